/*
 * Checks how the UTF-16 encoding reads, searches and writes 16-bit units held in plain byte
 * buffers. The tables give units, a byte range and an offset; a helper lays the units out as
 * bytes, and several methods are then run on the same row so that their answers must agree.
 * Offsets, lengths and results count bytes, not units, and -1 reports that there is no character.
 * The output code point is preset to -2, which no row expects, so a result that was not written
 * shows up.
 */
#include "korvo/CharEncodings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace korvo {
namespace {

using Bytes = std::vector<uint8_t>;
using Units = std::vector<uint16_t>;

const ICharEncoding& utf16()
{
    return *utf16Encoding();
}

// The units' bytes in machine order, behind `padding` bytes of 0xEE.
Bytes utf16BytesOf(const Units& units, size_t padding = 0)
{
    // The fill value makes padding distinct from zero and from the units used here. One unit
    // behind a padding of 1 gives three bytes: 0xEE, then the two bytes of the unit.
    Bytes bytes(padding + units.size() * 2, 0xEE);
    // data() of an empty vector may be null, and memcpy must not be given a null pointer even for
    // a size of zero.
    if (!units.empty())
        std::memcpy(bytes.data() + padding, units.data(), units.size() * 2);
    return bytes;
}

// Builds the label that a failing row prints: {0xD800, 0x41} with offset 2 gives "d800 41 at 2".
// The stream keeps its base, so it has to go back to decimal before the offset.
testing::Message unitsTrace(const Units& units, int32_t offset)
{
    testing::Message message;
    message << std::hex;
    for (uint16_t unit : units)
        message << unit << ' ';
    return message << "at " << std::dec << offset;
}

struct SUtf16DecodeCase {
    Units units;
    // In bytes; -1: all units.
    int32_t byteLength;
    int32_t offset;
    // Byte offset just past the character, or -1 if decode rejects the position; codePoint is not
    // compared in that case.
    int32_t end;
    int32_t codePoint;
};

TEST(CharEncodingUTF16, decode)
{
    // A pair stands for 0x10000 plus ten bits from each half: 0xDBFF, 0xDFFF gives 0x10000 +
    // (0x3FF << 10) + 0x3FF = 0x10FFFF. Whether a low surrogate counts alone depends on the unit
    // before it, so decode has to look back from the offset: in the row with offset 6, the unit
    // before 0xDC80 is the low half 0xDC00, and 0xDC80 stands for itself.
    const SUtf16DecodeCase cases[] = {
        {{0x41}, -1, 0, 2, 0x41},
        {{0x0}, -1, 0, 2, 0},
        {{0xD7FF}, -1, 0, 2, 0xD7FF},
        {{0xE000}, -1, 0, 2, 0xE000},
        {{0xFFFF}, -1, 0, 2, 0xFFFF},
        {{0xD800, 0xDC00}, -1, 0, 4, 0x10000},
        {{0xD83D, 0xDE00}, -1, 0, 4, 0x1F600},
        {{0xDBFF, 0xDFFF}, -1, 0, 4, 0x10FFFF},
        {{0x41, 0xD800, 0xDC00}, -1, 2, 6, 0x10000},
        // A high surrogate without its low half.
        {{0xD800}, -1, 0, -1, 0},
        {{0xD800, 0x41}, -1, 0, -1, 0},
        {{0xD800, 0xD800}, -1, 0, -1, 0},
        // A low surrogate after no high one stands for itself.
        {{0xDC00}, -1, 0, 2, 0xDC00},
        {{0xDFFF, 0x41}, -1, 0, 2, 0xDFFF},
        {{0x41, 0xDCE9}, -1, 2, 4, 0xDCE9},
        {{0xDCE9, 0xDCE9}, -1, 2, 4, 0xDCE9},
        {{0xD800, 0xD800, 0xDC00, 0xDC80}, -1, 6, 8, 0xDC80},
        // The second half of a pair.
        {{0xD800, 0xDC00}, -1, 2, -1, 0},
        // Cut short by the range.
        {{0xD800, 0xDC00}, 2, 0, -1, 0},
        {{0xD800, 0xDC00}, 3, 0, -1, 0},
        {{0x41}, 1, 0, -1, 0},
        {{0x41}, -1, 2, -1, 0},
    };
    for (const SUtf16DecodeCase& c : cases) {
        SCOPED_TRACE(unitsTrace(c.units, c.offset));
        const Bytes bytes = utf16BytesOf(c.units);
        const int32_t byteLength = c.byteLength < 0 ? static_cast<int32_t>(bytes.size()) : c.byteLength;
        int32_t codePoint = -2;
        EXPECT_EQ(utf16().decode(codePoint, bytes.data(), byteLength, c.offset), c.end);
        if (c.end >= 0) {
            EXPECT_EQ(codePoint, c.codePoint);
        }
        // Ties the size to decode: a pair at offset 2 that ends at 6 has size 4, and a rejected
        // position gives -1 rather than a difference.
        EXPECT_EQ(utf16().getCharSize(bytes.data(), byteLength, c.offset), c.end < 0 ? -1 : c.end - c.offset);
    }
}

TEST(CharEncodingUTF16, unitsNeedNoAlignment)
{
    // One byte of padding puts the units at the odd offsets 1, 3, 5 and 7, where reading through a
    // uint16_t pointer would be misaligned.
    const Bytes bytes = utf16BytesOf({0x41, 0xD800, 0xDC00, 0}, 1);
    const int32_t length = static_cast<int32_t>(bytes.size());
    int32_t codePoint = -2;
    EXPECT_EQ(utf16().decode(codePoint, bytes.data(), length, 3), 7);
    EXPECT_EQ(codePoint, 0x10000);
    // The character that ends at 3 is the unit in bytes 1 and 2. The surrogates after the offset
    // play no part.
    EXPECT_EQ(utf16().decodeEndingAt(codePoint, bytes.data(), length, 3), 1);
    EXPECT_EQ(codePoint, 0x41);
    EXPECT_EQ(utf16().terminatedByteLength(bytes.data() + 1), 6);

    Bytes buffer(7, 0xEE);
    // Bytes 3 to 6 are exactly the room that a pair needs, again from an odd offset.
    EXPECT_EQ(utf16().encode(0x10000, buffer.data(), 7, 3), 7);
    EXPECT_EQ(Bytes(buffer.begin() + 3, buffer.end()), Bytes(bytes.begin() + 3, bytes.begin() + 7));
}

struct SUtf16ForwardCase {
    Units units;
    // In bytes; -1: all units.
    int32_t byteLength;
    int32_t offset;
    // Where decodeNext ends, while nextStart is where the same character begins. nextStart lies
    // beyond offset when units were skipped.
    int32_t nextEnd;
    int32_t nextCodePoint;
    int32_t nextStart;
    // Characters from offset to the end of the range, not from the start of the text.
    int32_t count;
};

// decodeNext, findNextCharStart and countChars skip what decode rejects, one
// unit at a time.
TEST(CharEncodingUTF16, forwardSkipsInvalidUnits)
{
    // In {0xD800, 0xD800, 0xDC00} the first unit has no low half after it and is skipped; the pair
    // then spans bytes 2 to 6, hence end 6, start 2 and count 1. From offset 4 in {0x41, 0xD800,
    // 0xDCE9} nothing is found, because the low half belongs to the pair before it.
    const SUtf16ForwardCase cases[] = {
        {{0x41, 0x42}, -1, 0, 2, 0x41, 0, 2},
        {{0xDC00, 0x41}, -1, 0, 2, 0xDC00, 0, 2},
        {{0xD800, 0xD800, 0xDC00}, -1, 0, 6, 0x10000, 2, 1},
        {{0x41, 0xDC00, 0xD800}, -1, 0, 2, 0x41, 0, 2},
        {{0x41, 0xDC00, 0xD800}, -1, 2, 4, 0xDC00, 2, 1},
        {{0x41, 0xD800, 0xDCE9}, -1, 4, -1, 0, -1, 0},
        // From inside a pair.
        {{0xD800, 0xDC00, 0x42}, -1, 2, 6, 0x42, 4, 1},
        // A trailing odd byte is no unit.
        {{0x41, 0x42}, 3, 0, 2, 0x41, 0, 1},
        {{0x41, 0x42}, 3, 2, -1, 0, -1, 0},
        {{}, -1, 0, -1, 0, -1, 0},
    };
    for (const SUtf16ForwardCase& c : cases) {
        SCOPED_TRACE(unitsTrace(c.units, c.offset));
        const Bytes bytes = utf16BytesOf(c.units);
        const int32_t length = c.byteLength < 0 ? static_cast<int32_t>(bytes.size()) : c.byteLength;
        int32_t codePoint = -2;
        EXPECT_EQ(utf16().decodeNext(codePoint, bytes.data(), length, c.offset), c.nextEnd);
        if (c.nextEnd >= 0) {
            EXPECT_EQ(codePoint, c.nextCodePoint);
        }
        EXPECT_EQ(utf16().findNextCharStart(bytes.data(), length, c.offset), c.nextStart);
        EXPECT_EQ(utf16().countChars(bytes.data(), length, c.offset), c.count);
    }
}

TEST(CharEncodingUTF16, advanceCharsSkipsInvalidUnits)
{
    const Bytes bytes = utf16BytesOf({0xDC00, 0x41, 0xD800, 0xD800, 0xDC00, 0xD800});
    // Indexed by the number of characters to pass. The first two end at 2 and 4; the third skips
    // the lone unit at 4 and ends at 10. A fourth does not exist, since the last unit is a high
    // surrogate without a partner.
    const int32_t expected[] = {0, 2, 4, 10, -1, -1};
    for (int32_t n = 0; n < 6; ++n)
        EXPECT_EQ(utf16().advanceChars(bytes.data(), static_cast<int32_t>(bytes.size()), n), expected[n])
            << "n = " << n;
}

struct SUtf16BackwardCase {
    Units units;
    // In bytes; -1: all units.
    int32_t byteLength;
    int32_t offset;
    // Result of findPrevCharStart. The endingAt fields belong to decodeEndingAt and the decoded
    // fields to decodePrevious.
    int32_t previousStart;
    int32_t endingAtStart;
    int32_t endingAtCodePoint;
    int32_t decodedStart;
    int32_t decodedCodePoint;
};

// findPrevCharStart and decodeEndingAt take a lone surrogate of either half
// as a character; decodePrevious wants a character that decode accepts.
TEST(CharEncodingUTF16, backward)
{
    // In {0x41, 0xD800} from offset 4, the first two methods stop at the surrogate at 2, while
    // decodePrevious passes over it and returns 0x41 at 0. Offset 1 leaves less than a unit before
    // it, so there is no character.
    const SUtf16BackwardCase cases[] = {
        {{0x41, 0x42}, -1, 4, 2, 2, 0x42, 2, 0x42},
        {{0x41, 0xD800, 0xDC00}, -1, 6, 2, 2, 0x10000, 2, 0x10000},
        // A lone high surrogate just before the offset.
        {{0x41, 0xD800}, -1, 4, 2, 2, 0xD800, 0, 0x41},
        {{0x41, 0xD800, 0x42}, -1, 4, 2, 2, 0xD800, 0, 0x41},
        // A lone low surrogate.
        {{0x41, 0xDC00}, -1, 4, 2, 2, 0xDC00, 2, 0xDC00},
        {{0xDC00}, -1, 2, 0, 0, 0xDC00, 0, 0xDC00},
        {{0xDC00, 0xDC00}, -1, 4, 2, 2, 0xDC00, 2, 0xDC00},
        {{0xD800, 0xDC00, 0xDC00}, -1, 6, 4, 4, 0xDC00, 4, 0xDC00},
        {{0xD800, 0xDC00, 0xDC00}, -1, 4, 0, 0, 0x10000, 0, 0x10000},
        {{0xD800, 0xD800, 0xDC00}, -1, 6, 2, 2, 0x10000, 2, 0x10000},
        // The offset between the two halves of a pair: decodePrevious
        // decodes within the byte length, past the offset.
        {{0x41, 0xD800, 0xDC00}, -1, 4, 2, 2, 0xD800, 2, 0x10000},
        {{0x41, 0xD800, 0xDC00}, 4, 4, 2, 2, 0xD800, 0, 0x41},
        {{0x41}, -1, 0, -1, -1, 0, -1, 0},
        {{0x41}, -1, 1, -1, -1, 0, -1, 0},
    };
    for (const SUtf16BackwardCase& c : cases) {
        SCOPED_TRACE(unitsTrace(c.units, c.offset));
        const Bytes bytes = utf16BytesOf(c.units);
        const int32_t length = c.byteLength < 0 ? static_cast<int32_t>(bytes.size()) : c.byteLength;
        EXPECT_EQ(utf16().findPrevCharStart(bytes.data(), length, c.offset), c.previousStart);
        int32_t codePoint = -2;
        EXPECT_EQ(utf16().decodeEndingAt(codePoint, bytes.data(), length, c.offset), c.endingAtStart);
        if (c.endingAtStart >= 0) {
            EXPECT_EQ(codePoint, c.endingAtCodePoint);
        }
        // Preset again, so that the value left by decodeEndingAt cannot pass for a result of
        // decodePrevious.
        codePoint = -2;
        EXPECT_EQ(utf16().decodePrevious(codePoint, bytes.data(), length, c.offset), c.decodedStart);
        if (c.decodedStart >= 0) {
            EXPECT_EQ(codePoint, c.decodedCodePoint);
        }
    }
}

struct SUtf16EncodeCase {
    uint32_t codePoint;
    // Empty: the encoding cannot hold the code point.
    Units units;
};

TEST(CharEncodingUTF16, encode)
{
    // Encoding takes 0x10000 off and splits the remaining 20 bits: 0x1F600 leaves 0xF600, whose
    // upper ten bits are 0x3D and lower ten 0x200, giving 0xD83D, 0xDE00.
    const SUtf16EncodeCase cases[] = {
        {0x0, {0x0}},
        {0x41, {0x41}},
        {0xD7FF, {0xD7FF}},
        {0xE000, {0xE000}},
        {0xFFFF, {0xFFFF}},
        {0x10000, {0xD800, 0xDC00}},
        {0x1F600, {0xD83D, 0xDE00}},
        {0x10FFFF, {0xDBFF, 0xDFFF}},
        // A high surrogate could pair with what follows it; a low one cannot.
        {0xD800, {}},
        {0xDBFF, {}},
        {0xDC00, {0xDC00}},
        {0xDCE9, {0xDCE9}},
        {0xDFFF, {0xDFFF}},
        {0x110000, {}},
        {0xFFFFFFFF, {}},
    };
    constexpr int32_t offset = 2;
    for (const SUtf16EncodeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code point 0x" << std::hex << c.codePoint);
        const Bytes encoded = utf16BytesOf(c.units);
        const int32_t size = static_cast<int32_t>(encoded.size());
        EXPECT_EQ(utf16().getEncodedSize(c.codePoint), size);

        Bytes buffer(8, 0xEE);
        // For a code point that cannot be held, size is 0, so encode must return the offset
        // unchanged and leave the buffer as it was.
        EXPECT_EQ(utf16().encode(c.codePoint, buffer.data(), 8, offset), offset + size);
        Bytes expected(8, 0xEE);
        std::copy(encoded.begin(), encoded.end(), expected.begin() + offset);
        EXPECT_EQ(buffer, expected);

        // The length passed ends the buffer room bytes after the offset. With a pair, rooms 2 and
        // 3 would hold one half, and even that must not be written.
        for (int32_t room = 0; room < size; ++room) {
            Bytes small(8, 0xEE);
            EXPECT_EQ(utf16().encode(c.codePoint, small.data(), offset + room, offset), offset) << "room " << room;
            EXPECT_EQ(small, Bytes(8, 0xEE));
        }
    }
}

// A unit with a zero byte does not end the text; only a zero unit does.
TEST(CharEncodingUTF16, terminatedByteLength)
{
    // Zero bytes also meet across a unit border: in little-endian order 0x41 ends with one right
    // before the zero unit, so a search that moved byte by byte would stop at 5 instead of 6.
    const Bytes bytes = utf16BytesOf({0x0100, 0x4100, 0x41, 0x0, 0x42, 0x0});
    EXPECT_EQ(utf16().terminatedByteLength(bytes.data()), 6);
    EXPECT_EQ(utf16().terminatedByteLength(bytes.data() + 6), 0);
}

}
}
