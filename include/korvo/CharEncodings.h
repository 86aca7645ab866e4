// The five encoding classes behind korvo::latin1Encoding() and its siblings.
//
// The objects hold no data, so one instance of each serves the whole process
// from any thread; reach them through the accessors of CharEncoding.h rather
// than making new ones. Each class's operations are declared in the order of
// ICharEncoding.
//
//   encoding    tag    max size  terminator
//   Latin-1     LAT1   1         one 0 byte
//   CodePage    CDPG   1         one 0 byte (the C locale: byte = code point)
//   UTF-8       UTF8   4         one 0 byte
//   UTF-16      UF16   4         one 0 unit (2 bytes, machine order)
//   UTF-32      UF32   4         one 0 unit (4 bytes, machine order)
#pragma once

#include "korvo/CharEncoding.h"
#include "korvo/Object.h"

#include <cstdint>

namespace korvo {

// What the encodings share: batch decoding written once over decodeNext and
// decodePrevious, and character counting over getCharSize and
// findNextCharStart (Latin-1 and UTF-32 count by arithmetic instead).
class CCharEncodingBase : public CObject, public ICharEncoding {
public:
    int32_t countChars(const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t decodeForward(int32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* data,
                          int32_t byteLength, int32_t offset, int32_t* startOffsets) const override;
    int32_t decodeBackward(int32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* data,
                           int32_t byteLength, int32_t offset, int32_t* startOffsets) const override;

protected:
    CCharEncodingBase() = default;
};

// Variable-width encodings, whose characters are found by trying decode at
// every step (one byte, or one unit) from an offset on.
class CSteppingCharEncoding : public CCharEncodingBase {
public:
    int32_t getCharSize(const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t advanceChars(const uint8_t* data, int32_t byteLength, int32_t n) const override;
    int32_t findNextCharStart(const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t decodeNext(int32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t offset) const override;

protected:
    CSteppingCharEncoding() = default;
    // Bytes from one try to the next.
    virtual int32_t searchStep() const { return 1; }
};

// One byte per character; every byte is the code point of its value.
// Code points above 0xFF are written as "?".
class CLatin1CharEncoding final : public CCharEncodingBase {
public:
    static constexpr uint32_t tag = 0x3154414C;

    uint32_t getTag() const override;
    const char* getName() const override;
    int32_t getMaxCharSize() const override;
    int32_t encode(uint32_t codePoint, uint8_t* buffer, int32_t capacity, int32_t offset) const override;
    int32_t getEncodedSize(uint32_t codePoint) const override;
    int32_t getCharSize(const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t countChars(const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t terminatedByteLength(const uint8_t* data) const override;
    int32_t advanceChars(const uint8_t* data, int32_t byteLength, int32_t n) const override;
    int32_t findNextCharStart(const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t decode(int32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t decodeNext(int32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    bool canDecodeBackward() const override;
    int32_t findPrevCharStart(const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t decodeEndingAt(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                           int32_t offset) const override;
    int32_t decodePrevious(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                           int32_t offset) const override;
};

// The C runtime's multibyte code page in its initial C locale, converted by
// our own code: single bytes, byte value = code point, nothing above 0xFF.
// It cannot walk backward: the backward operations throw
// CMethodNotImplementedError.
class CCPCharEncoding final : public CSteppingCharEncoding {
public:
    static constexpr uint32_t tag = 0x47504443;

    uint32_t getTag() const override;
    const char* getName() const override;
    int32_t getMaxCharSize() const override;
    int32_t encode(uint32_t codePoint, uint8_t* buffer, int32_t capacity, int32_t offset) const override;
    int32_t getEncodedSize(uint32_t codePoint) const override;
    int32_t terminatedByteLength(const uint8_t* data) const override;
    int32_t decode(int32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    bool canDecodeBackward() const override;
    int32_t findPrevCharStart(const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t decodeEndingAt(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                           int32_t offset) const override;
    int32_t decodePrevious(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                           int32_t offset) const override;
    int32_t decodeBackward(int32_t* codePoints, int32_t maxCount, int32_t& count, const uint8_t* data,
                           int32_t byteLength, int32_t offset, int32_t* startOffsets) const override;
};

// Sequences of 1 to 4 bytes for 0 .. 0x10FFFF. Overlong forms and values
// above 0x10FFFF are invalid; surrogate values pass as three-byte sequences.
class CUTF8CharEncoding final : public CSteppingCharEncoding {
public:
    static constexpr uint32_t tag = 0x38465455;

    uint32_t getTag() const override;
    const char* getName() const override;
    int32_t getMaxCharSize() const override;
    int32_t encode(uint32_t codePoint, uint8_t* buffer, int32_t capacity, int32_t offset) const override;
    int32_t getEncodedSize(uint32_t codePoint) const override;
    int32_t terminatedByteLength(const uint8_t* data) const override;
    int32_t decode(int32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    bool canDecodeBackward() const override;
    int32_t findPrevCharStart(const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t decodeEndingAt(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                           int32_t offset) const override;
    int32_t decodePrevious(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                           int32_t offset) const override;
};

// 16-bit units in machine byte order, surrogate pairs above 0xFFFF; the
// encoding of wide (char16_t) text. A low surrogate that follows no high one
// is a character of its own: written alone it cannot pair with a neighbour,
// so wide texts that hold one (file names may) keep it. A high surrogate
// without its low half is invalid.
class CUTF16CharEncoding final : public CSteppingCharEncoding {
public:
    static constexpr uint32_t tag = 0x36314655;

    uint32_t getTag() const override;
    const char* getName() const override;
    int32_t getMaxCharSize() const override;
    int32_t encode(uint32_t codePoint, uint8_t* buffer, int32_t capacity, int32_t offset) const override;
    int32_t getEncodedSize(uint32_t codePoint) const override;
    int32_t terminatedByteLength(const uint8_t* data) const override;
    int32_t decode(int32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    bool canDecodeBackward() const override;
    int32_t findPrevCharStart(const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t decodeEndingAt(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                           int32_t offset) const override;
    int32_t decodePrevious(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                           int32_t offset) const override;

protected:
    int32_t searchStep() const override;
};

// 32-bit units in machine byte order; every unit is a character and its
// value is not checked.
class CUTF32CharEncoding final : public CCharEncodingBase {
public:
    static constexpr uint32_t tag = 0x32334655;

    uint32_t getTag() const override;
    const char* getName() const override;
    int32_t getMaxCharSize() const override;
    int32_t encode(uint32_t codePoint, uint8_t* buffer, int32_t capacity, int32_t offset) const override;
    int32_t getEncodedSize(uint32_t codePoint) const override;
    int32_t getCharSize(const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t countChars(const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t terminatedByteLength(const uint8_t* data) const override;
    int32_t advanceChars(const uint8_t* data, int32_t byteLength, int32_t n) const override;
    int32_t findNextCharStart(const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t decode(int32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t decodeNext(int32_t& codePoint, const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    bool canDecodeBackward() const override;
    int32_t findPrevCharStart(const uint8_t* data, int32_t byteLength, int32_t offset) const override;
    int32_t decodeEndingAt(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                           int32_t offset) const override;
    int32_t decodePrevious(int32_t& codePoint, const uint8_t* data, int32_t byteLength,
                           int32_t offset) const override;
};

}
