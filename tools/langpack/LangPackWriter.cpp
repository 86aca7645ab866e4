/*
 * Builds a pack from the inside out: each payload is finished as a byte string before its size is
 * written in front of it. writeLangPack fills the payloads with the append functions, chunk frames
 * each one, and chunkFile frames the joined result the same way under the longer magic.
 */
#include "tools/langpack/LangPackWriter.h"

#include <stdexcept>

namespace langpack {

namespace {

template <class Unsigned>
void appendLittleEndian(std::string& bytes, Unsigned value)
{
    // Shifting the value, not copying its memory, keeps the order the same on any host: 0x01020304
    // as uint32_t gives 04 03 02 01.
    for (size_t i = 0; i < sizeof(Unsigned); ++i)
        bytes += static_cast<char>(value >> (8 * i));
}

// The name, the payload's size as a uint64 and the payload.
std::string framed(std::string_view name, std::string_view payload)
{
    std::string bytes(name);
    // The explicit uint64_t keeps the size field at eight bytes even where size_t has four.
    appendLittleEndian<uint64_t>(bytes, payload.size());
    bytes += payload;
    return bytes;
}

}

void appendUInt32(std::string& bytes, uint32_t value)
{
    appendLittleEndian(bytes, value);
}

void appendUInt64(std::string& bytes, uint64_t value)
{
    appendLittleEndian(bytes, value);
}

void appendString(std::string& bytes, const std::optional<std::u16string>& text)
{
    if (!text) {
        appendUInt32(bytes, 0);
        return;
    }
    // The terminator is counted, so an empty text has the count 1 and stays distinct from an
    // absent one; "de" has the count 3 and six bytes after it.
    appendUInt32(bytes, static_cast<uint32_t>(text->size() + 1));
    for (const char16_t unit : *text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    bytes.append(2, '\0');
}

void appendTableEntry(std::string& bytes, std::u16string_view key, std::u16string_view text)
{
    appendUInt32(bytes, 0);
    appendString(bytes, std::u16string(key));
    appendString(bytes, std::u16string(text));
    appendString(bytes, std::nullopt);
    appendString(bytes, std::nullopt);
}

std::string chunk(std::string_view tag, std::string_view payload)
{
    if (tag.size() != 4)
        throw std::invalid_argument("a chunk tag has four characters");
    return framed(tag, payload);
}

std::string chunkFile(std::string_view payload, std::string_view magic)
{
    return framed(magic, payload);
}

std::string dataPayload(const SPackSource& source)
{
    std::string bytes;
    appendUInt32(bytes, static_cast<uint32_t>(source.texts.size()));
    for (const SPackText& entry : source.texts)
        appendTableEntry(bytes, entry.key, entry.text);
    return bytes;
}

std::string writeLangPack(const SPackSource& source)
{
    std::string lang;
    appendString(lang, source.language);
    appendString(lang, source.nativeName);
    appendString(lang, source.secondNativeName);
    std::string apid;
    appendString(apid, source.application);
    appendString(apid, std::nullopt);
    std::string payload = chunk("lang", lang) + chunk("apid", apid);
    // A comment given as empty still gets its chunk; only an absent one leaves it out.
    if (source.comment) {
        std::string cmnt;
        appendString(cmnt, source.comment);
        payload += chunk("cmnt", cmnt);
    }
    // The nested frame counts too: a data payload of 100 bytes makes the STMP payload 112, with 4
    // for the tag and 8 for the size.
    payload += chunk("STMP", chunk("data", dataPayload(source)));
    return chunkFile(payload);
}

}
