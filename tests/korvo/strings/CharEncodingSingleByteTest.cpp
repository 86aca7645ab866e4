// The two single-byte encodings: Latin-1, and the code page of the runtime's
// initial C locale. In both a byte's value is its code point; they differ in
// what they do above 0xFF and in reading backward.
#include "korvo/CharEncodings.h"
#include "korvo/Errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace korvo {
namespace {

using Bytes = std::vector<uint8_t>;

// What the shared tests need to know of an encoding: a name for failure messages, how to get it,
// and the one point in which the two differ when encoding.
struct SSingleByte {
    const char* name;
    // A function, not a reference, so that the encoding is fetched when a test runs and not while
    // the table is being initialised.
    const ICharEncoding& (*encoding)();
    // Latin-1 writes "?" for what it cannot hold; the code page writes nothing.
    bool replacesWithQuestionMark;
};

// The lambdas spell out their return type because deduction would drop the reference.
const SSingleByte singleByteEncodings[] = {
    {"Latin-1", []() -> const ICharEncoding& { return *latin1Encoding(); }, true},
    {"code page", []() -> const ICharEncoding& { return *codePageEncoding(); }, false},
};

TEST(CharEncodingSingleByte, encodesBytesAndWhatItCannotHoldByItsOwnRule)
{
    // The values step across the limit: 0xFF is the last one a single byte can hold, 0x100 the
    // first one it cannot. The rest reach up to the largest 32-bit value.
    const uint32_t codePoints[] = {0x0, 0x41, 0xE9, 0xFF, 0x100, 0x20AC, 0xFFFF, 0x10000, 0x10FFFF, 0xFFFFFFFF};
    for (const SSingleByte& single : singleByteEncodings) {
        const ICharEncoding& encoding = single.encoding();
        for (const uint32_t codePoint : codePoints) {
            SCOPED_TRACE(testing::Message() << single.name << ", code point 0x" << std::hex << codePoint);
            const bool holds = codePoint <= 0xFF;
            // The condition covers both operands of the "or". For 0x20AC, Latin-1 gives 1 because
            // it writes a replacement, and the code page gives 0; for 0xE9 both give 1.
            const int32_t size = holds || single.replacesWithQuestionMark ? 1 : 0;
            EXPECT_EQ(encoding.getEncodedSize(codePoint), size);

            Bytes buffer(4, 0xEE);
            // encode answers the offset behind what it wrote. Starting at 2, 0x20AC gives 3 in
            // Latin-1 with "?" in byte 2, and 2 in the code page with the buffer unchanged.
            EXPECT_EQ(encoding.encode(codePoint, buffer.data(), 4, 2), 2 + size);
            Bytes expected(4, 0xEE);
            if (size == 1)
                expected[2] = holds ? static_cast<uint8_t>(codePoint) : uint8_t{'?'};
            EXPECT_EQ(buffer, expected);

            // No room left: nothing is written.
            Bytes full(4, 0xEE);
            EXPECT_EQ(encoding.encode(codePoint, full.data(), 2, 2), 2);
            // The offset already lies beyond the given length. It still comes back as it was, just
            // as when it lies exactly at the end.
            EXPECT_EQ(encoding.encode(codePoint, full.data(), 1, 2), 2);
            EXPECT_EQ(full, Bytes(4, 0xEE));
        }
    }
}

TEST(CharEncodingSingleByte, everyByteIsACharacterReadForward)
{
    const Bytes bytes = {0x41, 0xE9, 0x00, 0xFF, 0x80};
    const int32_t length = static_cast<int32_t>(bytes.size());
    for (const SSingleByte& single : singleByteEncodings) {
        const ICharEncoding& encoding = single.encoding();
        // The loop includes the offset equal to the length, where nothing is left to read and the
        // reading calls answer -1.
        for (int32_t offset = 0; offset <= length; ++offset) {
            SCOPED_TRACE(testing::Message() << single.name << ", offset " << offset);
            const bool atEnd = offset == length;
            // Neither a byte value nor the -1 that marks the end, so a result that was not stored
            // is noticed.
            int32_t codePoint = -2;
            EXPECT_EQ(encoding.decode(codePoint, bytes.data(), length, offset), atEnd ? -1 : offset + 1);
            if (!atEnd) {
                // Bytes from 0x80 up must come out positive: 0xFF is 255, not -1.
                EXPECT_EQ(codePoint, bytes[offset]);
            }
            codePoint = -2;
            EXPECT_EQ(encoding.decodeNext(codePoint, bytes.data(), length, offset), atEnd ? -1 : offset + 1);
            if (!atEnd) {
                EXPECT_EQ(codePoint, bytes[offset]);
            }
            EXPECT_EQ(encoding.getCharSize(bytes.data(), length, offset), atEnd ? -1 : 1);
            // Each byte starts a character, so the search stops where it begins.
            EXPECT_EQ(encoding.findNextCharStart(bytes.data(), length, offset), atEnd ? -1 : offset);
            EXPECT_EQ(encoding.countChars(bytes.data(), length, offset), length - offset);
            // Here the loop variable serves as a number of characters. With one byte each, n
            // characters end at offset n, and a count of 5 gives the end of the text, not a
            // failure.
            EXPECT_EQ(encoding.advanceChars(bytes.data(), length, offset), offset);
        }
        EXPECT_EQ(encoding.advanceChars(bytes.data(), length, length + 1), -1);
        // The NUL character is bounded by the range like any other.
        int32_t codePoint = -2;
        // Byte 2 is the NUL. With length 2 it lies outside the range and is not read; with length
        // 3 it decodes to 0 and the offset moves to 3.
        EXPECT_EQ(encoding.decode(codePoint, bytes.data(), 2, 2), -1);
        EXPECT_EQ(encoding.decode(codePoint, bytes.data(), 3, 2), 3);
        EXPECT_EQ(codePoint, 0);

        const uint8_t text[] = {0xE9, 0xFF, 0x41, 0x00, 0x42, 0x00};
        // Counts the bytes before the first zero and ignores the text behind it. Starting at the
        // zero itself gives 0.
        EXPECT_EQ(encoding.terminatedByteLength(text), 3);
        EXPECT_EQ(encoding.terminatedByteLength(text + 3), 0);
    }
}

TEST(CharEncodingSingleByte, latin1ReadsBackwardByteByByte)
{
    const ICharEncoding& latin1 = *latin1Encoding();
    const Bytes bytes = {0x41, 0xE9, 0x00, 0xFF, 0x80};
    const int32_t length = static_cast<int32_t>(bytes.size());
    for (int32_t offset = 0; offset <= length; ++offset) {
        SCOPED_TRACE(testing::Message() << "offset " << offset);
        const bool atStart = offset == 0;
        // Reading backward, the offset marks the end of the character, so the byte looked at is
        // the one before it. At offset 0 there is none, and the answer is -1.
        EXPECT_EQ(latin1.findPrevCharStart(bytes.data(), length, offset), atStart ? -1 : offset - 1);
        int32_t codePoint = -2;
        EXPECT_EQ(latin1.decodeEndingAt(codePoint, bytes.data(), length, offset), atStart ? -1 : offset - 1);
        if (!atStart) {
            EXPECT_EQ(codePoint, bytes[offset - 1]);
        }
        codePoint = -2;
        EXPECT_EQ(latin1.decodePrevious(codePoint, bytes.data(), length, offset), atStart ? -1 : offset - 1);
        if (!atStart) {
            EXPECT_EQ(codePoint, bytes[offset - 1]);
        }
    }
}

// The code page's backward operations throw wherever they are asked, even
// with nothing to decode.
TEST(CharEncodingSingleByte, codePageCannotReadBackward)
{
    const ICharEncoding& codePage = *codePageEncoding();
    const Bytes bytes = {0x41, 0xE9, 0x42};
    int32_t codePoint = 0;
    int32_t codePoints[4] = {};
    int32_t starts[4] = {};
    int32_t count = 0;
    // Offset 0 has nothing before it, 2 lies inside the text and 3 is its end. The code page
    // throws at each, where Latin-1 answers -1 or a position.
    for (int32_t offset : {0, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "offset " << offset);
        EXPECT_THROW(codePage.findPrevCharStart(bytes.data(), 3, offset), CMethodNotImplementedError);
        EXPECT_THROW(codePage.decodeEndingAt(codePoint, bytes.data(), 3, offset), CMethodNotImplementedError);
        EXPECT_THROW(codePage.decodePrevious(codePoint, bytes.data(), 3, offset), CMethodNotImplementedError);
        EXPECT_THROW(codePage.decodeBackward(codePoints, 4, count, bytes.data(), 3, offset, starts),
                     CMethodNotImplementedError);
        // Room for no code points and no array for the starts: even a call that asks for nothing
        // throws.
        EXPECT_THROW(codePage.decodeBackward(codePoints, 0, count, bytes.data(), 3, offset, nullptr),
                     CMethodNotImplementedError);
    }
}

}
}
