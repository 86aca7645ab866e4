/*
 * Implements the encoding in which a byte is a character and its value is the code point. Offsets
 * and character counts therefore coincide, and most operations reduce to a bounds check and simple
 * arithmetic. A result of -1 means that no character lies in the wanted direction.
 */
#include "korvo/CharEncodings.h"

#include <cstring>

namespace korvo {

uint32_t CLatin1CharEncoding::getTag() const
{
    return tag;
}

const char* CLatin1CharEncoding::getName() const
{
    return "Latin-1";
}

int32_t CLatin1CharEncoding::getMaxCharSize() const
{
    return 1;
}

int32_t CLatin1CharEncoding::encode(uint32_t codePoint, uint8_t* buffer, int32_t capacity, int32_t offset) const
{
    // A full buffer is left untouched, and the unchanged offset tells the caller that nothing was
    // written.
    if (offset >= capacity)
        return offset;
    // Code points above 0xFF have no Latin-1 byte and become '?', so U+20AC is stored as 0x3F.
    buffer[offset] = codePoint <= 0xFF ? static_cast<uint8_t>(codePoint) : uint8_t{'?'};
    return offset + 1;
}

// Holds for every code point, because encode writes one byte even for those it replaces. The
// terminator is one byte too.
int32_t CLatin1CharEncoding::getEncodedSize(uint32_t) const
{
    return 1;
}

int32_t CLatin1CharEncoding::getCharSize(const uint8_t*, int32_t byteLength, int32_t offset) const
{
    return offset < byteLength ? 1 : -1;
}

int32_t CLatin1CharEncoding::countChars(const uint8_t*, int32_t byteLength, int32_t offset) const
{
    return byteLength - offset;
}

// The first zero byte ends the text, so data holding zeros needs an explicit length.
int32_t CLatin1CharEncoding::terminatedByteLength(const uint8_t* data) const
{
    return static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(data)));
}

int32_t CLatin1CharEncoding::advanceChars(const uint8_t*, int32_t byteLength, int32_t n) const
{
    return n <= byteLength ? n : -1;
}

int32_t CLatin1CharEncoding::findNextCharStart(const uint8_t*, int32_t byteLength, int32_t offset) const
{
    return offset < byteLength ? offset : -1;
}

int32_t CLatin1CharEncoding::decode(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                                    int32_t offset) const
{
    if (offset >= byteLength)
        return -1;
    codePoint = data[offset];
    return offset + 1;
}

// Every byte is valid, so there is nothing to skip.
int32_t CLatin1CharEncoding::decodeNext(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                                        int32_t offset) const
{
    return decode(codePoint, data, byteLength, offset);
}

bool CLatin1CharEncoding::canDecodeBackward() const
{
    return true;
}

int32_t CLatin1CharEncoding::findPrevCharStart(const uint8_t*, int32_t, int32_t offset) const
{
    return offset >= 1 ? offset - 1 : -1;
}

// Here offset is the end of the character, not its start: 3 reads data[2] and returns 2. At offset
// 0 nothing precedes, and codePoint is left unset.
int32_t CLatin1CharEncoding::decodeEndingAt(int32_t& codePoint, const uint8_t* data, int32_t, int32_t offset) const
{
    if (offset < 1)
        return -1;
    codePoint = data[offset - 1];
    return offset - 1;
}

int32_t CLatin1CharEncoding::decodePrevious(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                                            int32_t offset) const
{
    return decodeEndingAt(codePoint, data, byteLength, offset);
}

}
