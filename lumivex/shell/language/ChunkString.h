// The strings and numbers of a language pack's chunks: little-endian 32-bit
// numbers, and strings of a 32-bit count n of UTF-16LE units followed by the
// units. The count includes a terminator: unit n - 1 is replaced by zero
// whatever it holds and the text is the n - 1 units before it. n = 0 stands
// for an absent text, n = 1 for the empty text.
#pragma once

#include "chunkfile/IStream.h"
#include "lumivex/shell/language/LangText.h"

#include <cstdint>

namespace lvx {

// The bytes of the stream after its position.
uint64_t bytesLeft(chf::IStream& stream);

// chf::CStreamError when the stream ends first.
uint32_t readChunkUInt32(chf::IStream& stream);

// Replaces the target's text with the string at the stream's position. A
// count of more units than the stream holds after it is refused with
// chf::CStreamError before anything is allocated for it.
void readChunkString(chf::IStream& stream, langid::CText& target);

}
