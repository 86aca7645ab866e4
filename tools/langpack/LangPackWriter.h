// Writes language packs: a chunk file "URESFILE" with a 64-bit payload
// length, then the chunks "lang", "apid", "cmnt" (when there is a comment)
// and "STMP" holding one "data" chunk with the texts. Numbers are
// little-endian; a chunk is a four-letter tag, a 64-bit payload size and the
// payload. A string is a 32-bit count of UTF-16LE units, terminator
// included, then the units; an absent string is the count 0.
//
// The pieces are there for tests that build packs of other shapes.
#pragma once

#include "tools/langpack/LangPackSource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace langpack {

void appendUInt32(std::string& bytes, uint32_t value);
void appendUInt64(std::string& bytes, uint64_t value);
// Absent text: the count 0.
void appendString(std::string& bytes, const std::optional<std::u16string>& text);
// A table entry: value, key, text, and two absent further strings.
void appendTableEntry(std::string& bytes, std::u16string_view key, std::u16string_view text);

// A chunk of the four-letter tag around the payload.
std::string chunk(std::string_view tag, std::string_view payload);
// The file: the magic, the payload length, the payload.
std::string chunkFile(std::string_view payload, std::string_view magic = "URESFILE");

// The pack's "data" chunk payload: the entry count and the entries.
std::string dataPayload(const SPackSource& source);
// The whole pack.
std::string writeLangPack(const SPackSource& source);

}
