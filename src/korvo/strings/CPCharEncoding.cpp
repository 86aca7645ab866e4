#include "korvo/CharEncodings.h"

#include "korvo/Errors.h"
#include "korvo/String.h"

#include <cstring>

namespace korvo {

namespace {

// The C runtime's initial ("C") locale, done by our own code rather than the
// library's, whose C locale is 7-bit: one byte per character, and each byte
// value 0..255 is the wide character of the same value. The three functions
// keep the contracts of MB_CUR_MAX, wctomb and mbtowc, so the operations
// below read as they would for any code page.
constexpr int32_t maxMultibyteSize = 1;

// Room for the bytes of one wide character in any code page.
constexpr int32_t scratchSize = 12;

// Writes the bytes of the wide character; returns their number, or -1 when
// the code page has no such character.
int32_t wideToMultibyte(uint8_t* out, char16_t wide)
{
    if (wide > 0xFF)
        return -1;
    out[0] = static_cast<uint8_t>(wide);
    return 1;
}

// Reads one character from at most `available` bytes; returns the number of
// bytes used, 0 for the NUL character or when no byte is available, -1 for
// bytes that form no character.
int32_t multibyteToWide(char16_t& wide, const uint8_t* bytes, int64_t available)
{
    if (available <= 0 || bytes[0] == 0) {
        wide = 0;
        return 0;
    }
    wide = bytes[0];
    return 1;
}

}

uint32_t CCPCharEncoding::getTag() const
{
    return tag;
}

const char* CCPCharEncoding::getName() const
{
    return "CodePage";
}

int32_t CCPCharEncoding::getMaxCharSize() const
{
    return maxMultibyteSize;
}

int32_t CCPCharEncoding::encode(uint32_t codePoint, uint8_t* buffer, int32_t capacity, int32_t offset) const
{
    if (codePoint > 0xFFFF)
        return offset;
    const auto wide = static_cast<char16_t>(codePoint);
    const int64_t room = capacity - int64_t{offset};
    if (room < maxMultibyteSize) {
        // Too little room to convert in place: try aside and copy if it fits.
        uint8_t scratch[scratchSize];
        const int32_t size = wideToMultibyte(scratch, wide);
        if (size < 0 || size > room)
            return offset;
        std::memcpy(buffer + offset, scratch, static_cast<size_t>(size));
        return offset + size;
    }
    const int32_t size = wideToMultibyte(buffer + offset, wide);
    return size < 0 ? offset : offset + size;
}

int32_t CCPCharEncoding::getEncodedSize(uint32_t codePoint) const
{
    if (codePoint > 0xFFFF)
        return 0;
    uint8_t scratch[scratchSize];
    const int32_t size = wideToMultibyte(scratch, static_cast<char16_t>(codePoint));
    return size < 0 ? 0 : size;
}

int32_t CCPCharEncoding::terminatedByteLength(const uint8_t* data) const
{
    return static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(data)));
}

int32_t CCPCharEncoding::decode(int32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t offset) const
{
    const int64_t available = byteLength - int64_t{offset};
    char16_t wide;
    int32_t size = multibyteToWide(wide, data + offset, available);
    if (size < 0)
        return -1;
    if (size == 0) {
        // NUL, or nothing left: the NUL character takes the bytes of its
        // encoding, when they are there.
        size = getEncodedSize(0);
        if (size < 1)
            size = 1;
        if (size > available)
            return -1;
        codePoint = 0;
        return offset + size;
    }
    codePoint = wide;
    return offset + size;
}

bool CCPCharEncoding::canDecodeBackward() const
{
    return false;
}

// A multibyte code page cannot be walked backward.

int32_t CCPCharEncoding::findPrevCharStart(const uint8_t*, int32_t, int32_t) const
{
    throw CMethodNotImplementedError(String());
}

int32_t CCPCharEncoding::decodeEndingAt(int32_t&, const uint8_t*, int32_t, int32_t) const
{
    throw CMethodNotImplementedError(String());
}

int32_t CCPCharEncoding::decodePrevious(int32_t&, const uint8_t*, int32_t, int32_t) const
{
    throw CMethodNotImplementedError(String());
}

int32_t CCPCharEncoding::decodeBackward(int32_t*, int32_t, int32_t&, const uint8_t*, int32_t, int32_t,
                                        int32_t*) const
{
    throw CMethodNotImplementedError(String());
}

}
