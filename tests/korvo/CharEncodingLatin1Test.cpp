/*
 * Checks the encoding behind latin1Encoding(): each byte stands for the code point of its own
 * value, and a code point above 0xFF is written as '?'. Encoding therefore takes one byte for
 * every input tested, and only lack of room keeps it from being written. The decoding test walks
 * one buffer over all its offsets and compares the forward and the backward operations at each.
 */
#include "korvo/CharEncodings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace korvo {
namespace {

using Bytes = std::vector<uint8_t>;

const ICharEncoding& latin1()
{
    return *latin1Encoding();
}

TEST(CharEncodingLatin1Test, EncodeReplacesWhatItCannotHold)
{
    struct SCase {
        uint32_t codePoint;
        uint8_t byte;
    };
    const SCase cases[] = {
        {0x0, 0x00},     {0x41, 0x41},     {0xE9, 0xE9},     {0xFF, 0xFF},
        {0x100, '?'},    {0x20AC, '?'},    {0x10FFFF, '?'},  {0xFFFFFFFF, '?'},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code point 0x" << std::hex << c.codePoint);
        EXPECT_EQ(latin1().getEncodedSize(c.codePoint), 1);
        Bytes buffer(4, 0xEE);
        // Offset 2 of 4 leaves guard bytes before and after the target. 0x20AC has to give EE EE
        // 3F EE and return 3, just as a character that fits does.
        EXPECT_EQ(latin1().encode(c.codePoint, buffer.data(), 4, 2), 3);
        EXPECT_EQ(buffer, (Bytes{0xEE, 0xEE, c.byte, 0xEE}));

        Bytes full(4, 0xEE);
        // A limit equal to the offset, then one below it: both return the offset 2 and write
        // nothing, although the encoded size is 1.
        EXPECT_EQ(latin1().encode(c.codePoint, full.data(), 2, 2), 2);
        EXPECT_EQ(latin1().encode(c.codePoint, full.data(), 1, 2), 2);
        EXPECT_EQ(full, Bytes(4, 0xEE));
    }
}

// Every byte is a character of its own value, whichever way the range is read.
TEST(CharEncodingLatin1Test, EveryByteIsACharacter)
{
    const Bytes bytes = {0x41, 0xE9, 0x00, 0xFF, 0x80};
    const int32_t length = static_cast<int32_t>(bytes.size());
    for (int32_t offset = 0; offset <= length; ++offset) {
        SCOPED_TRACE(testing::Message() << "offset " << offset);
        const bool atEnd = offset == length;
        int32_t codePoint = -2;
        EXPECT_EQ(latin1().decode(codePoint, bytes.data(), length, offset), atEnd ? -1 : offset + 1);
        if (!atEnd) {
            EXPECT_EQ(codePoint, bytes[offset]);
        }
        codePoint = -2;
        EXPECT_EQ(latin1().decodeNext(codePoint, bytes.data(), length, offset), atEnd ? -1 : offset + 1);
        if (!atEnd) {
            EXPECT_EQ(codePoint, bytes[offset]);
        }
        EXPECT_EQ(latin1().getCharSize(bytes.data(), length, offset), atEnd ? -1 : 1);
        EXPECT_EQ(latin1().findNextCharStart(bytes.data(), length, offset), atEnd ? -1 : offset);
        EXPECT_EQ(latin1().countChars(bytes.data(), length, offset), length - offset);
        EXPECT_EQ(latin1().advanceChars(bytes.data(), length, offset), offset);

        // The two ends mirror each other: forward calls give -1 at offset == length, backward
        // calls at offset 0. At offset 2 the backward calls return 1 and deliver bytes[1], which
        // is 0xE9.
        const bool atStart = offset == 0;
        EXPECT_EQ(latin1().findPrevCharStart(bytes.data(), length, offset), atStart ? -1 : offset - 1);
        codePoint = -2;
        EXPECT_EQ(latin1().decodeEndingAt(codePoint, bytes.data(), length, offset), atStart ? -1 : offset - 1);
        if (!atStart) {
            EXPECT_EQ(codePoint, bytes[offset - 1]);
        }
        codePoint = -2;
        EXPECT_EQ(latin1().decodePrevious(codePoint, bytes.data(), length, offset), atStart ? -1 : offset - 1);
        if (!atStart) {
            EXPECT_EQ(codePoint, bytes[offset - 1]);
        }
    }
    // Advancing by exactly the length is accepted in the loop, so this is the first count that
    // fails.
    EXPECT_EQ(latin1().advanceChars(bytes.data(), length, length + 1), -1);
}

TEST(CharEncodingLatin1Test, TerminatedByteLength)
{
    const uint8_t text[] = {0xE9, 0xFF, 0x41, 0x00, 0x42, 0x00};
    // The count leaves out the zero and ignores what follows it: three bytes come before the first
    // zero.
    EXPECT_EQ(latin1().terminatedByteLength(text), 3);
    EXPECT_EQ(latin1().terminatedByteLength(text + 3), 0);
}

}
}
