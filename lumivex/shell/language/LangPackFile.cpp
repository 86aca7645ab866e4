/*
 * Loads a language pack by walking the top-level chunks of one file several times. The header
 * takes three walks, for the language, the application identifiers and the comment, with a rewind
 * after each so that the next begins at the first chunk; a full load adds a fourth walk for the
 * texts. The path overloads open the file and hand its stream to the stream overloads. Files,
 * streams and nested iterators sit in references that release them on every way out, exceptions
 * included.
 */
#include "lumivex/shell/language/LangPackFile.h"

#include "chunkfile/ChunkFile.h"
#include "chunkfile/StreamError.h"
#include "chunkfile/WinFileStream.h"
#include "lumivex/shell/language/ChunkString.h"

#include <cstring>
#include <memory>

namespace lvx {

namespace {

constexpr uint32_t rsidTag = chunkTag("RSID");
constexpr uint32_t langTag = chunkTag("lang");
constexpr uint32_t apidTag = chunkTag("apid");
constexpr uint32_t cmntTag = chunkTag("cmnt");
constexpr uint32_t stmpTag = chunkTag("STMP");
constexpr uint32_t dataTag = chunkTag("data");

struct SRelease {
    template <class T>
    void operator()(T* object) const
    {
        object->release();
    }
};

template <class T>
using TChunkRef = std::unique_ptr<T, SRelease>;

// Opens the chunk file on the stream and checks its magic.
TChunkRef<chf::CChunkFile> openChunkFile(chf::CBaseStream& base)
{
    // Owned before the magic is checked, so the throw below releases the file too.
    TChunkRef<chf::CChunkFile> file(chf::CChunkFile::open(&base));
    if (std::strcmp(file->getMagic(), CLangPackFile::magic) != 0)
        throw chf::CStreamError("language pack: the file is no language pack");
    return file;
}

TChunkRef<chf::CBaseStream> openFileStream(const std::u16string& path)
{
    const HANDLE file = chf::openFileHandle(path.c_str());
    if (file == INVALID_HANDLE_VALUE)
        throw chf::CStreamError("language pack: the file cannot be opened");
    return TChunkRef<chf::CBaseStream>(new chf::CWinFileStream(file));
}

}

void CLangPackFile::load(const std::u16string& path)
{
    // The temporary reference lives until the end of the full expression, which keeps the stream
    // open for the whole load.
    load(*openFileStream(path));
}

void CLangPackFile::loadHeader(const std::u16string& path)
{
    loadHeader(*openFileStream(path));
}

void CLangPackFile::load(chf::CBaseStream& base)
{
    const TChunkRef<chf::CChunkFile> file = openChunkFile(base);
    readHeader(*file);
    loadChunks(*file);
}

void CLangPackFile::loadHeader(chf::CBaseStream& base)
{
    readHeader(*openChunkFile(base));
}

void CLangPackFile::loadChunks(chf::CChunkIterator& chunks)
{
    while (chunks.next()) {
        if (chunks.getTag() != stmpTag)
            continue;
        const TChunkRef<chf::CChunkIterator> nested(chunks.openIterator());
        // Each "STMP" with a "data" chunk reads into the same table, and read() empties it first:
        // two of them with 10 and 3 entries leave 3.
        if (findChunk(dataTag, *nested))
            m_stringTable.read(*TChunkRef<chf::CChunkStream>(nested->openStream()));
    }
    chunks.rewind();
}

void CLangPackFile::readHeader(chf::CChunkIterator& chunks)
{
    // Cleared before the walk because a missing chunk leaves its members untouched; a second load
    // into this object would otherwise keep the first pack's texts.
    m_language = langid::CLanguageID();
    langid::freeText(m_tagText);
    langid::freeText(m_nativeName);
    langid::freeText(m_secondNativeName);
    readLangChunk(chunks);
    chunks.rewind();
    langid::freeText(m_applicationId);
    langid::freeText(m_secondApplicationId);
    readApplicationIdChunk(chunks);
    chunks.rewind();
    langid::freeText(m_comment);
    readCommentChunk(chunks);
    chunks.rewind();
}

void CLangPackFile::readLangChunk(chf::CChunkIterator& chunks)
{
    while (chunks.next()) {
        if (chunks.getTag() == rsidTag)
            continue;
        if (chunks.getTag() != langTag)
            return;
        const TChunkRef<chf::CChunkStream> stream(chunks.openStream());
        readChunkString(*stream, m_tagText);
        readChunkString(*stream, m_nativeName);
        readChunkString(*stream, m_secondNativeName);
        // Parsed after the three strings are in, so a chunk that is cut short throws with the
        // empty tag still in place.
        langid::parseLanguageTag(m_language, m_tagText.view());
        return;
    }
}

void CLangPackFile::readApplicationIdChunk(chf::CChunkIterator& chunks)
{
    if (!findChunk(apidTag, chunks))
        return;
    const TChunkRef<chf::CChunkStream> stream(chunks.openStream());
    readChunkString(*stream, m_applicationId);
    readChunkString(*stream, m_secondApplicationId);
}

void CLangPackFile::readCommentChunk(chf::CChunkIterator& chunks)
{
    if (!findChunk(cmntTag, chunks))
        return;
    const TChunkRef<chf::CChunkStream> stream(chunks.openStream());
    readChunkString(*stream, m_comment);
}

bool CLangPackFile::findChunk(uint32_t tag, chf::CChunkIterator& chunks)
{
    // The search moves before it looks, so it starts behind the current chunk; a caller that wants
    // the first match must pass a fresh or rewound iterator.
    while (chunks.next()) {
        if (chunks.getTag() == tag)
            return true;
    }
    return false;
}

}
