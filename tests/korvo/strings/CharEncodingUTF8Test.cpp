/*
 * Checks the UTF-8 encoding on byte sequences that are valid, malformed or cut short. Tables drive
 * the decoding, forward, backward and encoding tests, with several methods run on the same row so
 * that their offsets and code points can be compared. Decoding one character is the base: the
 * forward methods skip what it rejects, and the backward ones differ in how far they search. The
 * last test covers batches, which report a start offset for each character besides its code point.
 * Offsets are in bytes, and -1 means that no character was found.
 */
#include "korvo/CharEncodings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace korvo {
namespace {

using Bytes = std::vector<uint8_t>;

const ICharEncoding& utf8()
{
    return *utf8Encoding();
}

int32_t sizeOf(const Bytes& bytes)
{
    return static_cast<int32_t>(bytes.size());
}

// The bytes are widened to int because a uint8_t would be streamed as a character. {0xC3, 0xA9}
// with offset 1 gives "c3 a9 at 1".
testing::Message bytesTrace(const Bytes& bytes, int32_t offset)
{
    testing::Message message;
    message << std::hex;
    for (uint8_t byte : bytes)
        message << int{byte} << ' ';
    return message << "at " << std::dec << offset;
}

struct SUtf8DecodeCase {
    Bytes bytes;
    // -1: the whole vector.
    int32_t byteLength;
    int32_t offset;
    // Byte offset just past the sequence, or -1 if decode rejects it; codePoint is compared only
    // in the first case.
    int32_t end;
    int32_t codePoint;
};

TEST(CharEncodingUTF8, decode)
{
    // The lead byte gives the length and the top bits, and each continuation byte adds six: 0xE2,
    // 0x82, 0xAC is 0x2000 + 0x80 + 0x2C = 0x20AC. A sequence is overlong if a shorter one holds
    // its value: 0xE0, 0x9F, 0xBF would be 0x7FF, which fits in two bytes. 0xF4, 0x90, 0x80, 0x80
    // would be 0x110000, one past the highest code point.
    const SUtf8DecodeCase cases[] = {
        {{0x41}, -1, 0, 1, 0x41},
        {{0x00}, -1, 0, 1, 0},
        {{0x7F}, -1, 0, 1, 0x7F},
        {{0xC2, 0x80}, -1, 0, 2, 0x80},
        {{0xC3, 0xA9}, -1, 0, 2, 0xE9},
        {{0xDF, 0xBF}, -1, 0, 2, 0x7FF},
        {{0xE0, 0xA0, 0x80}, -1, 0, 3, 0x800},
        {{0xE2, 0x82, 0xAC}, -1, 0, 3, 0x20AC},
        {{0xEF, 0xBF, 0xBF}, -1, 0, 3, 0xFFFF},
        {{0xF0, 0x90, 0x80, 0x80}, -1, 0, 4, 0x10000},
        {{0xF4, 0x8F, 0xBF, 0xBF}, -1, 0, 4, 0x10FFFF},
        // Surrogate values are accepted as three-byte sequences.
        {{0xED, 0xA0, 0x80}, -1, 0, 3, 0xD800},
        {{0xED, 0xBF, 0xBF}, -1, 0, 3, 0xDFFF},
        {{0x41, 0xC3, 0xA9}, -1, 1, 3, 0xE9},
        // Overlong forms.
        {{0xC0, 0x80}, -1, 0, -1, 0},
        {{0xC1, 0xBF}, -1, 0, -1, 0},
        {{0xE0, 0x9F, 0xBF}, -1, 0, -1, 0},
        {{0xF0, 0x8F, 0xBF, 0xBF}, -1, 0, -1, 0},
        // Above 0x10FFFF.
        {{0xF4, 0x90, 0x80, 0x80}, -1, 0, -1, 0},
        {{0xF7, 0xBF, 0xBF, 0xBF}, -1, 0, -1, 0},
        // Bytes that start no sequence.
        {{0x80}, -1, 0, -1, 0},
        {{0xBF, 0x41}, -1, 0, -1, 0},
        {{0xF8, 0x88, 0x80, 0x80, 0x80}, -1, 0, -1, 0},
        {{0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, -1, 0, -1, 0},
        {{0xFF}, -1, 0, -1, 0},
        // A following byte that is no continuation byte.
        {{0xC3, 0x41}, -1, 0, -1, 0},
        {{0xE2, 0x82, 0xC3}, -1, 0, -1, 0},
        {{0xF0, 0x90, 0x80, 0x41}, -1, 0, -1, 0},
        // Cut short by the range, even though the bytes follow in memory.
        {{0xC3, 0xA9}, 1, 0, -1, 0},
        {{0x41, 0xC3}, -1, 1, -1, 0},
        {{0xE2, 0x82, 0xAC}, 2, 0, -1, 0},
        {{0xF0, 0x90, 0x80, 0x80}, 3, 0, -1, 0},
        {{0x41}, -1, 1, -1, 0},
        {{0x41}, 0, 0, -1, 0},
    };
    for (const SUtf8DecodeCase& c : cases) {
        SCOPED_TRACE(bytesTrace(c.bytes, c.offset));
        // A shorter explicit length hides bytes that are present in the vector, so a decoder that
        // read beyond its range would succeed where -1 is expected.
        const int32_t byteLength = c.byteLength < 0 ? sizeOf(c.bytes) : c.byteLength;
        int32_t codePoint = -2;
        const int32_t end = utf8().decode(codePoint, c.bytes.data(), byteLength, c.offset);
        EXPECT_EQ(end, c.end);
        if (c.end >= 0) {
            EXPECT_EQ(codePoint, c.codePoint);
        }
        EXPECT_EQ(utf8().getCharSize(c.bytes.data(), byteLength, c.offset), c.end < 0 ? -1 : c.end - c.offset);
    }
}

struct SUtf8ForwardCase {
    Bytes bytes;
    int32_t offset;
    int32_t nextEnd;
    int32_t nextCodePoint;
    // Start of the character whose end is nextEnd. Their difference is its size, and whatever lies
    // between offset and nextStart was skipped.
    int32_t nextStart;
    int32_t count;
};

// decodeNext, findNextCharStart and countChars skip what decode rejects.
TEST(CharEncodingUTF8, forwardSkipsInvalidBytes)
{
    // Skipping moves one byte at a time, so a valid sequence right behind a broken lead is still
    // found: in {0xE2, 0xC3, 0xA9} dropping 0xE2 leaves 0xE9 at bytes 1 to 3. In {0xF0, 0x90,
    // 0x80, 0x41} the two continuation bytes start nothing either, and the search arrives at 0x41
    // at 3.
    const SUtf8ForwardCase cases[] = {
        {{0x41, 0xFF, 0x42}, 0, 1, 0x41, 0, 2},
        {{0x41, 0xFF, 0x42}, 1, 3, 0x42, 2, 1},
        {{0x41, 0xFF, 0x42}, 3, -1, 0, -1, 0},
        {{0x80, 0x80}, 0, -1, 0, -1, 0},
        {{}, 0, -1, 0, -1, 0},
        // Inside a sequence: its continuation bytes are skipped.
        {{0xE2, 0x82, 0xAC, 0x41}, 1, 4, 0x41, 3, 1},
        {{0xE2, 0x82, 0xAC, 0x41}, 0, 3, 0x20AC, 0, 2},
        // A broken sequence gives up only its lead byte.
        {{0xF0, 0x90, 0x80, 0x41}, 0, 4, 0x41, 3, 1},
        {{0xE2, 0xC3, 0xA9}, 0, 3, 0xE9, 1, 1},
        {{0xC0, 0x80, 0xC3, 0xA9, 0xFF}, 0, 4, 0xE9, 2, 1},
        {{0xC3}, 0, -1, 0, -1, 0},
    };
    for (const SUtf8ForwardCase& c : cases) {
        SCOPED_TRACE(bytesTrace(c.bytes, c.offset));
        const int32_t length = sizeOf(c.bytes);
        int32_t codePoint = -2;
        EXPECT_EQ(utf8().decodeNext(codePoint, c.bytes.data(), length, c.offset), c.nextEnd);
        if (c.nextEnd >= 0) {
            EXPECT_EQ(codePoint, c.nextCodePoint);
        }
        EXPECT_EQ(utf8().findNextCharStart(c.bytes.data(), length, c.offset), c.nextStart);
        EXPECT_EQ(utf8().countChars(c.bytes.data(), length, c.offset), c.count);
    }
}

TEST(CharEncodingUTF8, advanceCharsSkipsInvalidBytes)
{
    const Bytes bytes = {0x80, 0x41, 0xFF, 0xFF, 0xC3, 0xA9, 0xC3};
    // Indexed by the number of characters to pass: one skips 0x80 and ends after 0x41 at 2; two
    // skip both 0xFF bytes and end at 6. For three, only an incomplete 0xC3 is left, hence -1.
    const int32_t expected[] = {0, 2, 6, -1, -1};
    for (int32_t n = 0; n < 5; ++n)
        EXPECT_EQ(utf8().advanceChars(bytes.data(), sizeOf(bytes), n), expected[n]) << "n = " << n;
}

struct SUtf8BackwardCase {
    Bytes bytes;
    int32_t offset;
    // Shared by findPrevCharStart and decodePrevious, which must return the same start.
    int32_t previousStart;
    int32_t previousCodePoint;
    int32_t endingAtStart;
    int32_t endingAtCodePoint;
};

// findPrevCharStart and decodePrevious search for the nearest character that
// fits before the offset; decodeEndingAt gives up at the first lead byte whose
// sequence does not end exactly there.
TEST(CharEncodingUTF8, backward)
{
    // From offset 2 in {0x41, 0xC3, 0xA9}, the sequence at 1 would run past the offset, so the
    // search falls back to 0x41 and decodeEndingAt fails. In {0xC3, 0xA9, 0x80} from offset 3, the
    // sequence ends at 2: near enough for the search, but not an exact end for decodeEndingAt.
    const SUtf8BackwardCase cases[] = {
        {{0x41, 0x42}, 2, 1, 0x42, 1, 0x42},
        {{0x41, 0xC3, 0xA9}, 3, 1, 0xE9, 1, 0xE9},
        {{0xE2, 0x82, 0xAC}, 3, 0, 0x20AC, 0, 0x20AC},
        {{0xF0, 0x90, 0x80, 0x80}, 4, 0, 0x10000, 0, 0x10000},
        {{0xED, 0xA0, 0x80}, 3, 0, 0xD800, 0, 0xD800},
        // The offset inside a sequence.
        {{0x41, 0xC3, 0xA9}, 2, 0, 0x41, -1, 0},
        {{0x41, 0xE2, 0x82, 0xAC}, 3, 0, 0x41, -1, 0},
        // A sequence that ends before the offset, stray bytes after it.
        {{0xC3, 0xA9, 0x80}, 3, 0, 0xE9, -1, 0},
        // Stray continuation bytes after an ASCII byte are passed over.
        {{0x41, 0x80}, 2, 0, 0x41, 0, 0x41},
        {{0x41, 0x80, 0xBF}, 3, 0, 0x41, 0, 0x41},
        // An invalid lead byte: the search goes on, decodeEndingAt stops.
        {{0x41, 0xFF}, 2, 0, 0x41, -1, 0},
        {{0x41, 0xC0, 0x80}, 3, 0, 0x41, -1, 0},
        {{0xFF}, 1, -1, 0, -1, 0},
        {{0x80, 0x80}, 2, -1, 0, -1, 0},
        {{0x41}, 0, -1, 0, -1, 0},
        // The offset bounds the search, not the byte length.
        {{0x41, 0xC3, 0xA9, 0x42}, 3, 1, 0xE9, 1, 0xE9},
    };
    for (const SUtf8BackwardCase& c : cases) {
        SCOPED_TRACE(bytesTrace(c.bytes, c.offset));
        const int32_t length = sizeOf(c.bytes);
        EXPECT_EQ(utf8().findPrevCharStart(c.bytes.data(), length, c.offset), c.previousStart);
        int32_t codePoint = -2;
        EXPECT_EQ(utf8().decodePrevious(codePoint, c.bytes.data(), length, c.offset), c.previousStart);
        if (c.previousStart >= 0) {
            EXPECT_EQ(codePoint, c.previousCodePoint);
        }
        // Clears the value from decodePrevious, which often equals the one expected next and would
        // hide a missing write.
        codePoint = -2;
        EXPECT_EQ(utf8().decodeEndingAt(codePoint, c.bytes.data(), length, c.offset), c.endingAtStart);
        if (c.endingAtStart >= 0) {
            EXPECT_EQ(codePoint, c.endingAtCodePoint);
        }
    }
}

struct SUtf8EncodeCase {
    uint32_t codePoint;
    // Empty: the encoding cannot hold the code point.
    Bytes bytes;
};

TEST(CharEncodingUTF8, encode)
{
    // The values sit on both sides of 0x7F, 0x7FF and 0xFFFF, where the sequence grows by a byte.
    // Surrogates of both halves are encoded in three bytes; values above 0x10FFFF have no form.
    const SUtf8EncodeCase cases[] = {
        {0x0, {0x00}},
        {0x41, {0x41}},
        {0x7F, {0x7F}},
        {0x80, {0xC2, 0x80}},
        {0xE9, {0xC3, 0xA9}},
        {0x7FF, {0xDF, 0xBF}},
        {0x800, {0xE0, 0xA0, 0x80}},
        {0x20AC, {0xE2, 0x82, 0xAC}},
        {0xD800, {0xED, 0xA0, 0x80}},
        {0xDFFF, {0xED, 0xBF, 0xBF}},
        {0xFFFF, {0xEF, 0xBF, 0xBF}},
        {0x10000, {0xF0, 0x90, 0x80, 0x80}},
        {0x1F600, {0xF0, 0x9F, 0x98, 0x80}},
        {0x10FFFF, {0xF4, 0x8F, 0xBF, 0xBF}},
        {0x110000, {}},
        {0x7FFFFFFF, {}},
        {0xFFFFFFFF, {}},
    };
    constexpr int32_t offset = 2;
    for (const SUtf8EncodeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code point 0x" << std::hex << c.codePoint);
        const int32_t size = sizeOf(c.bytes);
        EXPECT_EQ(utf8().getEncodedSize(c.codePoint), size);

        Bytes buffer(8, 0xEE);
        // For an empty sequence this demands the unchanged offset, so a caller can tell failure by
        // comparing the result with the offset it passed.
        EXPECT_EQ(utf8().encode(c.codePoint, buffer.data(), sizeOf(buffer), offset), offset + size);
        // Comparing the whole buffer with 0xEE around the sequence also catches writes before the
        // offset or after the end.
        Bytes expected(8, 0xEE);
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + offset);
        EXPECT_EQ(buffer, expected);

        // Every room smaller than the sequence writes nothing.
        for (int32_t room = 0; room < size; ++room) {
            Bytes small(8, 0xEE);
            EXPECT_EQ(utf8().encode(c.codePoint, small.data(), offset + room, offset), offset) << "room " << room;
            EXPECT_EQ(small, Bytes(8, 0xEE));
        }
    }
}

TEST(CharEncodingUTF8, terminatedByteLength)
{
    const uint8_t text[] = {0xC3, 0xA9, 0x41, 0x00, 0x42, 0x00};
    EXPECT_EQ(utf8().terminatedByteLength(text), 3);
    // Starting on the terminator gives an empty text of length 0.
    EXPECT_EQ(utf8().terminatedByteLength(text + 3), 0);
}

// Skipped invalid bytes lie between a character's stored start and the
// character itself.
TEST(CharEncodingUTF8, batchesOverInvalidBytes)
{
    const Bytes bytes = {0x41, 0xFF, 0x80, 0x42, 0xC3};
    const int32_t length = sizeOf(bytes);
    int32_t codePoints[4] = {};
    int32_t starts[4] = {};
    // Neither call may leave this value: both have to store the number of characters decoded,
    // which is below the capacity of 4.
    int32_t count = -1;
    // The result is the end of the last decoded character, 4, and not the length 5: the incomplete
    // 0xC3 at the end is not consumed.
    EXPECT_EQ(utf8().decodeForward(codePoints, 4, count, bytes.data(), length, 0, starts), 4);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(codePoints[0], 0x41);
    EXPECT_EQ(codePoints[1], 0x42);
    EXPECT_EQ(starts[0], 0);
    // The start stored for 0x42 is 1, where the search resumed after 0x41, although its byte is at
    // 3. Bytes 1 and 2 were skipped on the way.
    EXPECT_EQ(starts[1], 1);

    // Going backward from the end, the characters come out in reverse order and the result is the
    // start of the last one found, 0. The stored starts are exact here: 0x42 is reported at 3, not
    // at 1 as in the forward batch.
    EXPECT_EQ(utf8().decodeBackward(codePoints, 4, count, bytes.data(), length, length, starts), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(codePoints[0], 0x42);
    EXPECT_EQ(codePoints[1], 0x41);
    EXPECT_EQ(starts[0], 3);
    EXPECT_EQ(starts[1], 0);
}

}
}
