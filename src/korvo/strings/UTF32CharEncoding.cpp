/*
 * Implements UTF-32, where each character takes one 4-byte unit in the machine's byte order.
 * Sizes, counts and character starts therefore come from arithmetic on byte offsets without
 * reading the data; only decoding and the search for the terminator load units. Lengths and
 * offsets are in bytes, and -1 means that no whole unit is there.
 */
#include "korvo/CharEncodings.h"

#include <cstring>

namespace korvo {

namespace {

constexpr int32_t utf32UnitSize = 4;

// Units need not be aligned in the caller's bytes.
int32_t loadUtf32Unit(const uint8_t* data, int32_t offset)
{
    int32_t unit;
    std::memcpy(&unit, data + offset, utf32UnitSize);
    return unit;
}

}

uint32_t CUTF32CharEncoding::getTag() const
{
    return tag;
}

const char* CUTF32CharEncoding::getName() const
{
    return "UTF-32";
}

int32_t CUTF32CharEncoding::getMaxCharSize() const
{
    return utf32UnitSize;
}

int32_t CUTF32CharEncoding::encode(uint32_t codePoint, uint8_t* buffer, int32_t capacity, int32_t offset) const
{
    // The subtraction is done in 64 bits so that it cannot overflow. Getting the same offset back
    // tells the caller that nothing was written, as with capacity 6 and offset 4, where only 2
    // bytes are left.
    if (capacity - int64_t{offset} < utf32UnitSize)
        return offset;
    std::memcpy(buffer + offset, &codePoint, utf32UnitSize);
    return offset + utf32UnitSize;
}

int32_t CUTF32CharEncoding::getEncodedSize(uint32_t) const
{
    return utf32UnitSize;
}

int32_t CUTF32CharEncoding::getCharSize(const uint8_t*, int32_t byteLength, int32_t offset) const
{
    return byteLength - int64_t{offset} >= utf32UnitSize ? utf32UnitSize : -1;
}

int32_t CUTF32CharEncoding::countChars(const uint8_t*, int32_t byteLength, int32_t offset) const
{
    // The division drops a partial unit at the end: 11 bytes from offset 0 count as 2 characters.
    return (byteLength - offset) / utf32UnitSize;
}

int32_t CUTF32CharEncoding::terminatedByteLength(const uint8_t* data) const
{
    int32_t length = 0;
    // No length bounds this loop, so the data must hold a zero unit. A single zero byte does not
    // end it, since the unit of 'A' already contains three.
    while (loadUtf32Unit(data, length) != 0)
        length += utf32UnitSize;
    return length;
}

int32_t CUTF32CharEncoding::advanceChars(const uint8_t*, int32_t byteLength, int32_t n) const
{
    // Widened before multiplying: n = 600000000 gives 2400000000, which no int32_t holds. The cast
    // back is reached only when the end lies within byteLength.
    const int64_t end = int64_t{n} * utf32UnitSize;
    return end <= byteLength ? static_cast<int32_t>(end) : -1;
}

int32_t CUTF32CharEncoding::findNextCharStart(const uint8_t*, int32_t byteLength, int32_t offset) const
{
    return byteLength - int64_t{offset} >= utf32UnitSize ? offset : -1;
}

int32_t CUTF32CharEncoding::decode(int32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t offset) const
{
    if (byteLength - int64_t{offset} < utf32UnitSize)
        return -1;
    // A unit with its top bit set arrives as a negative number, so judge success by the returned
    // offset and not by codePoint.
    codePoint = loadUtf32Unit(data, offset);
    return offset + utf32UnitSize;
}

// Every unit is valid, so there is nothing to skip.
int32_t CUTF32CharEncoding::decodeNext(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                                       int32_t offset) const
{
    return decode(codePoint, data, byteLength, offset);
}

bool CUTF32CharEncoding::canDecodeBackward() const
{
    return true;
}

int32_t CUTF32CharEncoding::findPrevCharStart(const uint8_t*, int32_t, int32_t offset) const
{
    return offset >= utf32UnitSize ? offset - utf32UnitSize : -1;
}

int32_t CUTF32CharEncoding::decodeEndingAt(int32_t& codePoint, const uint8_t* data, int32_t, int32_t offset) const
{
    // The offset is the end of the wanted character: offset 8 reads bytes 4 to 7 and returns 4.
    if (offset < utf32UnitSize)
        return -1;
    codePoint = loadUtf32Unit(data, offset - utf32UnitSize);
    return offset - utf32UnitSize;
}

int32_t CUTF32CharEncoding::decodePrevious(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                                           int32_t offset) const
{
    return decodeEndingAt(codePoint, data, byteLength, offset);
}

}
