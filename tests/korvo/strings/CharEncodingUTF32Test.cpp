/*
 * Checks the UTF-32 encoding, where a character is any four bytes and its value is passed through
 * without a test. What remains to verify is therefore range handling: whether four whole bytes lie
 * after or before an offset, which need not be a multiple of four. Byte buffers are built from
 * 32-bit units in machine order, and the methods must agree on where a unit begins and ends.
 */
#include "korvo/CharEncodings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace korvo {
namespace {

using Bytes = std::vector<uint8_t>;

const ICharEncoding& utf32()
{
    return *utf32Encoding();
}

Bytes utf32BytesOf(const std::vector<uint32_t>& units)
{
    Bytes bytes(units.size() * 4);
    if (!units.empty())
        std::memcpy(bytes.data(), units.data(), bytes.size());
    return bytes;
}

// No value is checked: surrogates and values above 0x10FFFF pass unchanged.
TEST(CharEncodingUTF32, encodeStoresEveryValue)
{
    const uint32_t codePoints[] = {0x0, 0x41, 0xD800, 0xDFFF, 0x10FFFF, 0x110000, 0x7FFFFFFF, 0xFFFFFFFF};
    for (uint32_t codePoint : codePoints) {
        SCOPED_TRACE(testing::Message() << "code point 0x" << std::hex << codePoint);
        EXPECT_EQ(utf32().getEncodedSize(codePoint), 4);
        // Seven bytes with offset 3 leave exactly one unit of room at an unaligned position; the
        // three bytes before it must stay 0xEE.
        Bytes buffer(7, 0xEE);
        EXPECT_EQ(utf32().encode(codePoint, buffer.data(), 7, 3), 7);
        Bytes expected = {0xEE, 0xEE, 0xEE};
        const Bytes unit = utf32BytesOf({codePoint});
        expected.insert(expected.end(), unit.begin(), unit.end());
        EXPECT_EQ(buffer, expected);

        Bytes small(7, 0xEE);
        // A length of 6 leaves three bytes after the offset, so nothing is written and the offset
        // comes back, although the vector itself is longer.
        EXPECT_EQ(utf32().encode(codePoint, small.data(), 6, 3), 3);
        EXPECT_EQ(small, Bytes(7, 0xEE));
    }
}

struct SRangeCase {
    int32_t byteLength;
    int32_t offset;
    int32_t charSize;
    int32_t count;
    int32_t nextStart;
};

TEST(CharEncodingUTF32, wholeUnitsOnly)
{
    const Bytes bytes = utf32BytesOf({0x41, 0x110000, 0xFFFFFFFF});
    // Units are counted from the offset: length 11 and offset 2 leave nine bytes, which hold units
    // at 2 and 6 and one spare byte. Length 8 and offset 5 leave three bytes, too few for a
    // character.
    const SRangeCase cases[] = {
        {12, 0, 4, 3, 0},  {7, 0, 4, 1, 0},   {8, 0, 4, 2, 0},   {11, 2, 4, 2, 2},  {8, 4, 4, 1, 4},
        {8, 5, -1, 0, -1}, {8, 8, -1, 0, -1}, {3, 0, -1, 0, -1}, {0, 0, -1, 0, -1},
    };
    for (const SRangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.byteLength << ", offset " << c.offset);
        EXPECT_EQ(utf32().getCharSize(bytes.data(), c.byteLength, c.offset), c.charSize);
        EXPECT_EQ(utf32().countChars(bytes.data(), c.byteLength, c.offset), c.count);
        EXPECT_EQ(utf32().findNextCharStart(bytes.data(), c.byteLength, c.offset), c.nextStart);
        int32_t codePoint = -2;
        // One expected end serves decode and decodeNext, since with no invalid values there is
        // nothing to skip.
        const int32_t end = c.charSize < 0 ? -1 : c.offset + 4;
        EXPECT_EQ(utf32().decode(codePoint, bytes.data(), c.byteLength, c.offset), end);
        EXPECT_EQ(utf32().decodeNext(codePoint, bytes.data(), c.byteLength, c.offset), end);
    }
    // Two units end at 8; a third would need 12 bytes, more than the 11 in range.
    EXPECT_EQ(utf32().advanceChars(bytes.data(), 11, 2), 8);
    EXPECT_EQ(utf32().advanceChars(bytes.data(), 11, 3), -1);
}

TEST(CharEncodingUTF32, decodeGivesTheUnitUnchanged)
{
    const std::vector<uint32_t> units = {0x41, 0xD800, 0x110000, 0xFFFFFFFF};
    const Bytes bytes = utf32BytesOf(units);
    const int32_t length = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < static_cast<int32_t>(units.size()); ++i) {
        SCOPED_TRACE(testing::Message() << "unit " << i);
        // The output is signed, so 0xFFFFFFFF arrives as -1. Success has to be read from the
        // returned offset, not from the code point.
        const auto expected = static_cast<int32_t>(units[i]);
        int32_t codePoint = -2;
        EXPECT_EQ(utf32().decode(codePoint, bytes.data(), length, 4 * i), 4 * i + 4);
        EXPECT_EQ(codePoint, expected);
        codePoint = -2;
        EXPECT_EQ(utf32().decodeEndingAt(codePoint, bytes.data(), length, 4 * i + 4), 4 * i);
        EXPECT_EQ(codePoint, expected);
        codePoint = -2;
        EXPECT_EQ(utf32().decodePrevious(codePoint, bytes.data(), length, 4 * i + 4), 4 * i);
        EXPECT_EQ(codePoint, expected);
        EXPECT_EQ(utf32().findPrevCharStart(bytes.data(), length, 4 * i + 4), 4 * i);
    }
}

TEST(CharEncodingUTF32, backwardNeedsAWholeUnit)
{
    const Bytes bytes = utf32BytesOf({0x41, 0x42});
    int32_t codePoint = -2;
    // Offsets 0 to 3 have fewer than four bytes before them, so the backward methods find nothing
    // even though eight bytes are in range.
    for (int32_t offset = 0; offset < 4; ++offset) {
        SCOPED_TRACE(testing::Message() << "offset " << offset);
        EXPECT_EQ(utf32().findPrevCharStart(bytes.data(), 8, offset), -1);
        EXPECT_EQ(utf32().decodeEndingAt(codePoint, bytes.data(), 8, offset), -1);
        EXPECT_EQ(utf32().decodePrevious(codePoint, bytes.data(), 8, offset), -1);
    }
    // Not aligned to a unit: the four bytes before the offset.
    int32_t straddling;
    // Bytes 1 to 4 mix the end of the first unit with the start of the second. Copying them yields
    // the expected value in either byte order and without a misaligned read.
    std::memcpy(&straddling, bytes.data() + 1, 4);
    EXPECT_EQ(utf32().decodeEndingAt(codePoint, bytes.data(), 8, 5), 1);
    EXPECT_EQ(codePoint, straddling);
}

// A unit with zero bytes does not end the text; only a zero unit does.
TEST(CharEncodingUTF32, terminatedByteLength)
{
    // The three units before the terminator each contain zero bytes, so only a comparison of whole
    // units gives 12.
    const Bytes bytes = utf32BytesOf({0x4100, 0x10000, 0x41, 0x0, 0x42, 0x0});
    EXPECT_EQ(utf32().terminatedByteLength(bytes.data()), 12);
    EXPECT_EQ(utf32().terminatedByteLength(bytes.data() + 12), 0);
}

}
}
