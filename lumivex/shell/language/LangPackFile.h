// A language pack: a chunk file with the magic "URESFILE" whose top-level
// chunks describe the pack and hold its texts.
//
//   "RSID"  skipped; may stand before "lang"
//   "lang"  tag, native name, second native name; it counts only when
//           nothing but "RSID" chunks stand before it
//   "apid"  application identifier, second identifier (the first "apid")
//   "cmnt"  comment (the first "cmnt")
//   "STMP"  nested chunks; the first "data" among them holds the texts
//           (CLangPackStringTable::read), and of several "STMP" chunks the
//           last one with a "data" chunk wins
//
// Any other top-level chunk is skipped. Every failure throws a
// standard-library exception (chf::CStreamError for a file that cannot be
// opened, a wrong magic, a read past the end of the file or of a chunk, or a
// string or entry count of more than the rest of its chunk holds); callers
// treat the pack as unusable. Owned by one caller at a time.
#pragma once

#include "chunkfile/BaseStream.h"
#include "chunkfile/ChunkIterator.h"
#include "lumivex/shell/language/LangPackStringTable.h"
#include "lumivex/shell/language/LangText.h"
#include "lumivex/shell/language/LanguageID.h"

#include <cstdint>
#include <string>

namespace lvx {

// The 32-bit value of a four-letter chunk tag as the file holds it.
constexpr uint32_t chunkTag(const char (&name)[5])
{
    return uint32_t{static_cast<uint8_t>(name[0])} | uint32_t{static_cast<uint8_t>(name[1])} << 8
        | uint32_t{static_cast<uint8_t>(name[2])} << 16 | uint32_t{static_cast<uint8_t>(name[3])} << 24;
}

class CLangPackFile {
public:
    static constexpr const char* magic = "URESFILE";

    CLangPackFile() = default;
    CLangPackFile(const CLangPackFile&) = delete;
    CLangPackFile& operator=(const CLangPackFile&) = delete;

    // The header and the texts of the pack at the native path.
    void load(const std::u16string& path);
    // Only the header.
    void loadHeader(const std::u16string& path);
    // The same from a stream at the start of the pack's bytes.
    void load(chf::CBaseStream& base);
    void loadHeader(chf::CBaseStream& base);

    // The empty tag when the pack has no "lang" chunk where it counts.
    const langid::CLanguageID& getLanguage() const { return m_language; }
    const langid::CText& getTagText() const { return m_tagText; }
    const langid::CText& getNativeName() const { return m_nativeName; }
    const langid::CText& getSecondNativeName() const { return m_secondNativeName; }
    const langid::CText& getApplicationId() const { return m_applicationId; }
    const langid::CText& getSecondApplicationId() const { return m_secondApplicationId; }
    const langid::CText& getComment() const { return m_comment; }
    CLangPackStringTable& getStringTable() { return m_stringTable; }
    const CLangPackStringTable& getStringTable() const { return m_stringTable; }

private:
    void loadChunks(chf::CChunkIterator& chunks);
    void readHeader(chf::CChunkIterator& chunks);
    void readLangChunk(chf::CChunkIterator& chunks);
    void readApplicationIdChunk(chf::CChunkIterator& chunks);
    void readCommentChunk(chf::CChunkIterator& chunks);
    // Moves on until the current chunk has the tag; false when the sequence
    // ends first.
    static bool findChunk(uint32_t tag, chf::CChunkIterator& chunks);

    langid::CLanguageID m_language;
    langid::CText m_tagText;
    langid::CText m_nativeName;
    langid::CText m_secondNativeName;
    langid::CText m_applicationId;
    langid::CText m_secondApplicationId;
    langid::CText m_comment;
    CLangPackStringTable m_stringTable;
};

}
