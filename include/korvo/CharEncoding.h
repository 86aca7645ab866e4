// Character encodings: code points to bytes and back.
//
// Every string stores encoded bytes with one encoding object and reaches its
// bytes only through it. The encodings are stateless singletons, usable from
// any thread. Offsets are byte offsets into a range [0, byteLength); -1 as a
// result means that no (valid) character is there.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"

#include <cstdint>

namespace korvo {

class ICharEncoding : public virtual IBase {
public:
    // Four ASCII letters as a little-endian 32-bit value.
    virtual uint32_t getTag() const = 0;
    virtual const char* getName() const = 0;
    virtual int32_t getMaxCharSize() const = 0;

    // Writes the code point at buffer + offset when it fits before capacity
    // and the encoding can hold it; returns the offset after it, or the
    // offset unchanged when nothing was written.
    virtual int32_t encode(uint32_t codePoint, uint8_t* buffer, int32_t capacity, int32_t offset) const = 0;
    // Bytes that encode writes for the code point, 0 when it cannot hold it;
    // for 0, the size of the terminator.
    virtual int32_t getEncodedSize(uint32_t codePoint) const = 0;
    virtual int32_t getCharSize(const uint8_t* data, int32_t byteLength, int32_t offset) const = 0;
    // Valid characters from the offset to the end; invalid bytes are skipped.
    virtual int32_t countChars(const uint8_t* data, int32_t byteLength, int32_t offset) const = 0;
    virtual int32_t terminatedByteLength(const uint8_t* data) const = 0;
    // Offset after the first n characters, -1 when there are fewer.
    virtual int32_t advanceChars(const uint8_t* data, int32_t byteLength, int32_t n) const = 0;
    virtual int32_t findNextCharStart(const uint8_t* data, int32_t byteLength, int32_t offset) const = 0;
    // Decodes the character that starts exactly at the offset.
    virtual int32_t decode(int32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t offset) const = 0;
    // Decodes the first valid character at or after the offset.
    virtual int32_t decodeNext(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                               int32_t offset) const = 0;
    virtual bool canDecodeBackward() const = 0;
    virtual int32_t findPrevCharStart(const uint8_t* data, int32_t byteLength, int32_t offset) const = 0;
    virtual int32_t decodeEndingAt(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                                   int32_t offset) const = 0;
    virtual int32_t decodePrevious(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                                   int32_t offset) const = 0;
    // Decode up to maxCount code points in their direction, storing each and
    // (when startOffsets is given) the offset where it starts; return the
    // offset where the next batch begins.
    virtual int32_t decodeForward(int32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* data,
                                  int32_t byteLength, int32_t offset, int32_t* startOffsets) const = 0;
    virtual int32_t decodeBackward(int32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* data,
                                   int32_t byteLength, int32_t offset, int32_t* startOffsets) const = 0;
};

// The process's encoding objects, built on first use.
const P<ICharEncoding>& latin1Encoding();
const P<ICharEncoding>& codePageEncoding();
const P<ICharEncoding>& utf8Encoding();
// Also the encoding of wide (char16_t) text.
const P<ICharEncoding>& utf16Encoding();
const P<ICharEncoding>& utf32Encoding();

}
