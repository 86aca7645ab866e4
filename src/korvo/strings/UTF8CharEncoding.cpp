/*
 * Implements UTF-8, with characters of one to four bytes. Decoding of multi-byte characters goes
 * through decodeSequence, which refuses truncated, overlong and too large sequences; the backward
 * methods step left to a byte that can start a character and let it judge the rest. encode takes
 * its size from getEncodedSize, so the two agree on what can be written. Decoders return a byte
 * offset or -1, while encode returns the unchanged offset when it writes nothing.
 */
#include "korvo/CharEncodings.h"

#include <cstring>

namespace korvo {

namespace {

bool isContinuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes the sequence that starts at the offset and lies wholly before end;
// returns the offset after it, or -1 for no valid sequence.
int32_t decodeSequence(int32_t& codePoint, const uint8_t* data, int32_t end, int32_t offset)
{
    if (offset >= end)
        return -1;
    const uint8_t lead = data[offset];
    if (lead < 0x80) {
        codePoint = lead;
        return offset + 1;
    }
    int32_t length;
    uint32_t value;
    // The lowest code point that needs this length. It exposes overlong forms after the loop: C0
    // AF yields 0x2F, which is below 0x80.
    uint32_t smallest;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07u;
        smallest = 0x10000;
    } else {
        // A continuation byte or 11111xxx.
        return -1;
    }
    // Checked before the loop so that no byte at or after end is read: E2 82 with end right behind
    // it has 2 of its 3 bytes and is refused.
    if (end - offset < length)
        return -1;
    for (int32_t i = 1; i < length; ++i) {
        const uint8_t byte = data[offset + i];
        if (!isContinuation(byte))
            return -1;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3Fu);
    }
    // Overlong forms would give one character several spellings.
    if (value < smallest || value > 0x10FFFF)
        return -1;
    // Stored only on success, so a failed decode leaves the caller's value alone.
    codePoint = static_cast<int32_t>(value);
    return offset + length;
}

// The backward search of findPrevCharStart and decodePrevious: the nearest
// ASCII byte, or the nearest lead byte whose sequence fits before the offset.
int32_t findPrevious(int32_t& codePoint, const uint8_t* data, int32_t offset)
{
    for (int32_t start = offset - 1; start >= 0; --start) {
        const uint8_t byte = data[start];
        if (byte < 0x80) {
            codePoint = byte;
            return start;
        }
        // The offset serves as the end, so a character that straddles it is not found. The
        // sequence need not reach the offset: in E2 82 AC 80 with offset 4 the answer is 0, and
        // the stray 80 is skipped.
        if (!isContinuation(byte) && decodeSequence(codePoint, data, offset, start) >= 0)
            return start;
    }
    return -1;
}

}

uint32_t CUTF8CharEncoding::getTag() const
{
    return tag;
}

const char* CUTF8CharEncoding::getName() const
{
    return "UTF-8";
}

int32_t CUTF8CharEncoding::getMaxCharSize() const
{
    return 4;
}

int32_t CUTF8CharEncoding::encode(uint32_t codePoint, uint8_t* buffer, int32_t capacity, int32_t offset) const
{
    const int32_t size = getEncodedSize(codePoint);
    // A character is written whole or not at all. Size 0 stands for a code point above 0x10FFFF.
    if (size == 0 || capacity - int64_t{offset} < size)
        return offset;
    uint8_t* out = buffer + offset;
    // The top bits of the first byte tell the length, and each later byte carries six bits: 0xE9
    // has size 2 and becomes C3 A9.
    switch (size) {
    case 1:
        out[0] = static_cast<uint8_t>(codePoint);
        break;
    case 2:
        out[0] = static_cast<uint8_t>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
        break;
    case 3:
        out[0] = static_cast<uint8_t>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<uint8_t>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
        break;
    // Size 4, as 0 has already returned above.
    default:
        out[0] = static_cast<uint8_t>(0xF0 | (codePoint >> 18));
        out[1] = static_cast<uint8_t>(0x80 | ((codePoint >> 12) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | ((codePoint >> 6) & 0x3F));
        out[3] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
        break;
    }
    return offset + size;
}

int32_t CUTF8CharEncoding::getEncodedSize(uint32_t codePoint) const
{
    // These limits mirror the smallest values in decodeSequence. Change both together, or encode
    // could write forms that decode refuses.
    if (codePoint <= 0x7F)
        return 1;
    if (codePoint <= 0x7FF)
        return 2;
    if (codePoint <= 0xFFFF)
        return 3;
    if (codePoint <= 0x10FFFF)
        return 4;
    return 0;
}

int32_t CUTF8CharEncoding::terminatedByteLength(const uint8_t* data) const
{
    // strlen suits UTF-8 because the bytes of multi-byte characters all have the top bit set, so a
    // zero byte can only be the terminator. The data must have one.
    return static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(data)));
}

int32_t CUTF8CharEncoding::decode(int32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t offset) const
{
    return decodeSequence(codePoint, data, byteLength, offset);
}

bool CUTF8CharEncoding::canDecodeBackward() const
{
    return true;
}

int32_t CUTF8CharEncoding::findPrevCharStart(const uint8_t* data, int32_t, int32_t offset) const
{
    int32_t codePoint;
    return findPrevious(codePoint, data, offset);
}

// Unlike decodePrevious, a lead byte whose sequence does not end exactly at
// the offset ends the search with -1.
int32_t CUTF8CharEncoding::decodeEndingAt(int32_t& codePoint, const uint8_t* data, int32_t, int32_t offset) const
{
    for (int32_t start = offset - 1; start >= 0; --start) {
        const uint8_t byte = data[start];
        if (byte < 0x80) {
            codePoint = byte;
            return start;
        }
        // The first byte that is no continuation decides. For E2 82 AC 80 with offset 4 the
        // sequence ends at 3, so the answer is -1, where decodePrevious gives 0.
        if (!isContinuation(byte))
            return decodeSequence(codePoint, data, offset, start) == offset ? start : -1;
    }
    return -1;
}

int32_t CUTF8CharEncoding::decodePrevious(int32_t& codePoint, const uint8_t* data, int32_t, int32_t offset) const
{
    return findPrevious(codePoint, data, offset);
}

}
