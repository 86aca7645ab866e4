#include "korvo/CharEncodings.h"

#include <cstring>

namespace korvo {

namespace {

constexpr int32_t utf16UnitSize = 2;

// Units need not be aligned in the caller's bytes.
uint16_t loadUnit(const uint8_t* data, int32_t offset)
{
    uint16_t unit;
    std::memcpy(&unit, data + offset, utf16UnitSize);
    return unit;
}

void storeUnit(uint8_t* buffer, int32_t offset, uint32_t unit)
{
    const auto value = static_cast<uint16_t>(unit);
    std::memcpy(buffer + offset, &value, utf16UnitSize);
}

bool isHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

int32_t combineSurrogates(uint32_t high, uint32_t low)
{
    return static_cast<int32_t>(0x10000 + ((high & 0x3FF) << 10) + (low & 0x3FF));
}

// Whether the low surrogate at the offset is the second half of a pair.
bool followsHighSurrogate(const uint8_t* data, int32_t offset)
{
    return offset >= utf16UnitSize && isHighSurrogate(loadUnit(data, offset - utf16UnitSize));
}

// Decodes the character that starts at the offset; returns the offset after
// it, or -1.
int32_t decodeUnits(int32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t offset)
{
    if (byteLength - int64_t{offset} < utf16UnitSize)
        return -1;
    const uint16_t first = loadUnit(data, offset);
    if (isLowSurrogate(first)) {
        if (followsHighSurrogate(data, offset))
            return -1;
        codePoint = first;
        return offset + utf16UnitSize;
    }
    if (!isHighSurrogate(first)) {
        codePoint = first;
        return offset + utf16UnitSize;
    }
    if (byteLength - int64_t{offset} < 2 * utf16UnitSize)
        return -1;
    const uint16_t second = loadUnit(data, offset + utf16UnitSize);
    if (!isLowSurrogate(second))
        return -1;
    codePoint = combineSurrogates(first, second);
    return offset + 2 * utf16UnitSize;
}

}

uint32_t CUTF16CharEncoding::getTag() const
{
    return tag;
}

const char* CUTF16CharEncoding::getName() const
{
    return "UTF-16";
}

int32_t CUTF16CharEncoding::getMaxCharSize() const
{
    return 4;
}

int32_t CUTF16CharEncoding::encode(uint32_t codePoint, uint8_t* buffer, int32_t capacity, int32_t offset) const
{
    const int32_t size = getEncodedSize(codePoint);
    if (size == 0 || capacity - int64_t{offset} < size)
        return offset;
    if (size == utf16UnitSize) {
        storeUnit(buffer, offset, codePoint);
    } else {
        storeUnit(buffer, offset, 0xD800 | ((codePoint - 0x10000) >> 10));
        storeUnit(buffer, offset + utf16UnitSize, 0xDC00 | (codePoint & 0x3FF));
    }
    return offset + size;
}

int32_t CUTF16CharEncoding::getEncodedSize(uint32_t codePoint) const
{
    if (isHighSurrogate(codePoint))
        return 0;
    if (codePoint <= 0xFFFF)
        return utf16UnitSize;
    if (codePoint <= 0x10FFFF)
        return 2 * utf16UnitSize;
    return 0;
}

int32_t CUTF16CharEncoding::terminatedByteLength(const uint8_t* data) const
{
    int32_t length = 0;
    while (loadUnit(data, length) != 0)
        length += utf16UnitSize;
    return length;
}

int32_t CUTF16CharEncoding::decode(int32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t offset) const
{
    return decodeUnits(codePoint, data, byteLength, offset);
}

bool CUTF16CharEncoding::canDecodeBackward() const
{
    return true;
}

// A lone high surrogate counts as a character start here, although decode
// rejects it.
int32_t CUTF16CharEncoding::findPrevCharStart(const uint8_t* data, int32_t, int32_t offset) const
{
    const int32_t start = offset - utf16UnitSize;
    if (start < 0)
        return -1;
    return isLowSurrogate(loadUnit(data, start)) && followsHighSurrogate(data, start) ? start - utf16UnitSize
                                                                                      : start;
}

// A low surrogate after a high one ends a pair; any other unit, a lone
// surrogate of either half included, is delivered as it is.
int32_t CUTF16CharEncoding::decodeEndingAt(int32_t& codePoint, const uint8_t* data, int32_t, int32_t offset) const
{
    if (offset < utf16UnitSize)
        return -1;
    const int32_t start = offset - utf16UnitSize;
    const uint16_t last = loadUnit(data, start);
    if (!isLowSurrogate(last) || !followsHighSurrogate(data, start)) {
        codePoint = last;
        return start;
    }
    codePoint = combineSurrogates(loadUnit(data, start - utf16UnitSize), last);
    return start - utf16UnitSize;
}

// Each candidate is decoded forward within the whole range, so a pair that
// straddles the offset counts.
int32_t CUTF16CharEncoding::decodePrevious(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                                           int32_t offset) const
{
    for (int32_t start = offset - utf16UnitSize; start >= 0; start -= utf16UnitSize) {
        if (decodeUnits(codePoint, data, byteLength, start) >= 0)
            return start;
    }
    return -1;
}

int32_t CUTF16CharEncoding::searchStep() const
{
    return utf16UnitSize;
}

}
