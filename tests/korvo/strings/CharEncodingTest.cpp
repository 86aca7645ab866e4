// Properties every encoding shares: identity, terminator, encode/decode round
// trips, advancing and batch decoding.
#include "korvo/CharEncodings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <vector>

namespace korvo {
namespace {

// One row per encoding with the values its object must report, plus the limits that tell the
// shared tests which checks apply to it.
struct SEncodingCase {
    const char* label;
    // Yields a reference to the smart pointer itself, which lets a test check that repeated calls
    // answer the same variable and not merely an equal pointer.
    const P<ICharEncoding>& (*accessor)();
    const std::type_info& type;
    const char* tagLetters;
    // The four letters as a number, with the first letter in the lowest byte: "LAT1" is 4C 41 54
    // 31, hence 0x3154414C.
    uint32_t tag;
    const char* name;
    int32_t maxCharSize;
    int32_t terminatorSize;
    // False means that the backward operations are not supported, so the tests must leave them
    // out.
    bool backward;
    // Code points up to this one decode to themselves after encode.
    uint32_t largestExact;
};

// The last column bounds the round trip. The single-byte encodings are exact up to 0xFF, UTF-8 and
// UTF-16 up to the last Unicode code point, and UTF-32 for any 32-bit value.
const SEncodingCase encodings[] = {
    {"Latin-1", latin1Encoding, typeid(CLatin1CharEncoding), "LAT1", 0x3154414C, "Latin-1", 1, 1, true, 0xFF},
    {"code page", codePageEncoding, typeid(CCPCharEncoding), "CDPG", 0x47504443, "CodePage", 1, 1, false, 0xFF},
    {"UTF-8", utf8Encoding, typeid(CUTF8CharEncoding), "UTF8", 0x38465455, "UTF-8", 4, 1, true, 0x10FFFF},
    {"UTF-16", utf16Encoding, typeid(CUTF16CharEncoding), "UF16", 0x36314655, "UTF-16", 4, 2, true, 0x10FFFF},
    {"UTF-32", utf32Encoding, typeid(CUTF32CharEncoding), "UF32", 0x32334655, "UTF-32", 4, 4, true, 0xFFFFFFFF},
};

// Encoded text with the offset where each character starts.
struct SEncodedText {
    std::vector<uint8_t> bytes;
    std::vector<int32_t> starts;
};

// Encodes the code points one after another. For 0x41, 0xE9, 0x42 in UTF-8 the starts are 0, 1 and
// 3 with 4 bytes in all; in UTF-16 they are 0, 2 and 4 with 6 bytes.
SEncodedText encodeAll(const ICharEncoding& encoding, const std::vector<uint32_t>& codePoints)
{
    SEncodedText text;
    // Four bytes are the largest character size in the table, so there is room for each code
    // point. The unused rest is cut off at the end.
    text.bytes.resize(codePoints.size() * 4);
    int32_t offset = 0;
    for (uint32_t codePoint : codePoints) {
        text.starts.push_back(offset);
        // The returned offset is where the next character starts. A code point that the encoding
        // cannot write would leave it unchanged and give two equal starts, so callers pass values
        // that all five encodings hold.
        offset = encoding.encode(codePoint, text.bytes.data(), static_cast<int32_t>(text.bytes.size()), offset);
    }
    text.bytes.resize(static_cast<size_t>(offset));
    return text;
}

int32_t sizeOf(const std::vector<uint8_t>& bytes)
{
    return static_cast<int32_t>(bytes.size());
}

TEST(CharEncoding, accessorsAnswerOneObjectWithItsIdentity)
{
    for (const SEncodingCase& c : encodings) {
        SCOPED_TRACE(c.label);
        const P<ICharEncoding>& first = c.accessor();
        ASSERT_TRUE(first);
        // Compares the addresses of the smart pointers, while the next line compares the objects
        // they point to.
        EXPECT_EQ(&c.accessor(), &first);
        EXPECT_EQ(c.accessor().get(), first.get());
        // Dereferencing makes typeid look at the object's actual class, not at the interface
        // through which it is held.
        EXPECT_EQ(typeid(*first), c.type);

        const uint32_t tag = first->getTag();
        EXPECT_EQ(tag, c.tag);
        // Compares the tag as it lies in memory with the letters, which holds where the lowest
        // byte comes first.
        EXPECT_EQ(std::memcmp(&tag, c.tagLetters, 4), 0);
        EXPECT_STREQ(first->getName(), c.name);
        EXPECT_EQ(first->getMaxCharSize(), c.maxCharSize);
        EXPECT_EQ(first->canDecodeBackward(), c.backward);
    }
}

TEST(CharEncoding, accessorsAnswerDistinctObjects)
{
    for (const SEncodingCase& a : encodings) {
        for (const SEncodingCase& b : encodings) {
            // Compares addresses of rows, so a row is skipped only against itself.
            if (&a != &b) {
                EXPECT_NE(a.accessor().get(), b.accessor().get()) << a.label << " / " << b.label;
            }
        }
    }
}

TEST(CharEncoding, terminatorIsEncodedZero)
{
    for (const SEncodingCase& c : encodings) {
        SCOPED_TRACE(c.label);
        const ICharEncoding& encoding = *c.accessor();
        EXPECT_EQ(encoding.getEncodedSize(0), c.terminatorSize);

        std::vector<uint8_t> buffer(8, 0xEE);
        // Starting at 1 leaves a marked byte before the terminator as well as behind it. For
        // UTF-32 bytes 1 to 4 become zero and the answer is 5.
        EXPECT_EQ(encoding.encode(0, buffer.data(), sizeOf(buffer), 1), 1 + c.terminatorSize);
        for (int32_t i = 0; i < sizeOf(buffer); ++i) {
            const bool inTerminator = i >= 1 && i < 1 + c.terminatorSize;
            EXPECT_EQ(buffer[i], inTerminator ? 0 : 0xEE) << "byte " << i;
        }

        // 'A', 0xE9, then the terminator and text behind it that must not count.
        SEncodedText text = encodeAll(encoding, {0x41, 0xE9, 0, 0x42, 0});
        // The length is in bytes: 3 in UTF-8, 4 in UTF-16 and 8 in UTF-32. In the two wide
        // encodings 'A' itself contains zero bytes, so the search has to look for a whole zero
        // unit.
        EXPECT_EQ(encoding.terminatedByteLength(text.bytes.data()), text.starts[2]);
        EXPECT_EQ(encoding.terminatedByteLength(text.bytes.data() + text.starts[2]), 0);
    }
}

// Uses getEncodedSize as the prediction and checks that encode keeps to it, then reads the result
// back forward and, where supported, backward.
TEST(CharEncoding, encodeThenDecodeGivesTheCodePointBack)
{
    const uint32_t codePoints[] = {0x0,     0x41,    0x7F,     0x80,     0xE9,       0xFF,      0x100,  0x7FF,
                                   0x800,   0x20AC,  0xD7FF,   0xD800,   0xDFFF,     0xE000,    0xFFFD, 0xFFFF,
                                   0x10000, 0x1F600, 0x10FFFF, 0x110000, 0x7FFFFFFF, 0xFFFFFFFF};
    // An odd start that is not zero shows that the calls work from the offset and need no
    // alignment.
    constexpr int32_t start = 3;
    for (const SEncodingCase& c : encodings) {
        const ICharEncoding& encoding = *c.accessor();
        for (uint32_t codePoint : codePoints) {
            SCOPED_TRACE(testing::Message() << c.label << ", code point 0x" << std::hex << codePoint);
            const int32_t size = encoding.getEncodedSize(codePoint);
            std::vector<uint8_t> buffer(16, 0xAA);
            const std::vector<uint8_t> untouched = buffer;
            // A size of 0 means that the encoding writes nothing for this value, as the code page
            // does for 0x100. There is nothing to read back then.
            if (size == 0) {
                EXPECT_EQ(encoding.encode(codePoint, buffer.data(), sizeOf(buffer), start), start);
                EXPECT_EQ(buffer, untouched);
                continue;
            }
            ASSERT_LE(size, c.maxCharSize);

            // One byte short writes nothing.
            EXPECT_EQ(encoding.encode(codePoint, buffer.data(), start + size - 1, start), start);
            EXPECT_EQ(buffer, untouched);

            // Exactly enough room must do. The UTF-8 form of 0x20AC takes 3 bytes: a length of 5
            // writes nothing and answers 3, a length of 6 answers 6.
            const int32_t end = encoding.encode(codePoint, buffer.data(), start + size, start);
            ASSERT_EQ(end, start + size);
            // Beyond the limit a replacement may have been written: Latin-1 turns 0x100 into "?",
            // which decodes to 0x3F and not to the original value.
            if (codePoint > c.largestExact)
                continue;

            int32_t decoded = -2;
            EXPECT_EQ(encoding.decode(decoded, buffer.data(), end, start), end);
            // Code points are decoded into a signed number, so 0xFFFFFFFF comes back from UTF-32
            // as -1. Success therefore shows in the returned offset, not in the code point.
            EXPECT_EQ(decoded, static_cast<int32_t>(codePoint));
            EXPECT_EQ(encoding.getCharSize(buffer.data(), end, start), size);
            EXPECT_EQ(encoding.countChars(buffer.data(), end, start), 1);
            if (!c.backward)
                continue;
            decoded = -2;
            // Both the length and the offset are the end of the character, and the answer is where
            // it starts.
            EXPECT_EQ(encoding.decodeEndingAt(decoded, buffer.data(), end, end), start);
            EXPECT_EQ(decoded, static_cast<int32_t>(codePoint));
            decoded = -2;
            EXPECT_EQ(encoding.decodePrevious(decoded, buffer.data(), end, end), start);
            EXPECT_EQ(decoded, static_cast<int32_t>(codePoint));
            EXPECT_EQ(encoding.findPrevCharStart(buffer.data(), end, end), start);
        }
    }
}

TEST(CharEncoding, advanceCharsStopsAtTheCount)
{
    for (const SEncodingCase& c : encodings) {
        SCOPED_TRACE(c.label);
        const ICharEncoding& encoding = *c.accessor();
        SEncodedText text = encodeAll(encoding, {0x41, 0xE9, 0x42});
        const int32_t length = sizeOf(text.bytes);
        ASSERT_EQ(encoding.countChars(text.bytes.data(), length, 0), 3);
        for (int32_t n = 0; n < 3; ++n)
            EXPECT_EQ(encoding.advanceChars(text.bytes.data(), length, n), text.starts[n]) << "n = " << n;
        // Advancing by exactly the number of characters gives the end of the text. One more is a
        // failure, as there is no further position to answer.
        EXPECT_EQ(encoding.advanceChars(text.bytes.data(), length, 3), length);
        EXPECT_EQ(encoding.advanceChars(text.bytes.data(), length, 4), -1);
        EXPECT_EQ(encoding.advanceChars(text.bytes.data(), length, 1000), -1);

        // An empty range may come with a null pointer: advancing by nothing succeeds at 0, and
        // advancing by one fails.
        EXPECT_EQ(encoding.advanceChars(nullptr, 0, 0), 0);
        EXPECT_EQ(encoding.advanceChars(nullptr, 0, 1), -1);
        EXPECT_EQ(encoding.countChars(nullptr, 0, 0), 0);
    }
}

TEST(CharEncoding, decodeForwardInBatches)
{
    // The zero in the middle shows that decoding is bounded by the length and does not stop at a
    // terminator.
    const std::vector<uint32_t> codePoints = {0x41, 0xE9, 0, 0x42, 0x7A};
    for (const SEncodingCase& c : encodings) {
        SCOPED_TRACE(c.label);
        const ICharEncoding& encoding = *c.accessor();
        SEncodedText text = encodeAll(encoding, codePoints);
        const int32_t length = sizeOf(text.bytes);

        int32_t decoded[8] = {-2, -2, -2, -2, -2, -2, -2, -2};
        int32_t starts[8] = {-2, -2, -2, -2, -2, -2, -2, -2};
        int32_t count = -2;
        // With room for no code points the offset comes back unchanged and the arrays keep their
        // -2. It starts at the second character so that an answer of 0 would not pass by chance.
        EXPECT_EQ(encoding.decodeForward(decoded, 0, count, text.bytes.data(), length, text.starts[1], starts),
                  text.starts[1]);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(decoded[0], -2);
        EXPECT_EQ(starts[0], -2);

        // Batches of two, each continuing where the last one ended.
        std::vector<int32_t> allDecoded;
        std::vector<int32_t> allStarts;
        int32_t offset = 0;
        // A batch that is not full marks the end. The five code points come as 2, 2 and 1; with an
        // even number, one more call would answer a count of 0.
        do {
            offset = encoding.decodeForward(decoded, 2, count, text.bytes.data(), length, offset, starts);
            allDecoded.insert(allDecoded.end(), decoded, decoded + count);
            allStarts.insert(allStarts.end(), starts, starts + count);
        } while (count == 2);
        EXPECT_EQ(offset, length);
        EXPECT_EQ(allDecoded, std::vector<int32_t>(codePoints.begin(), codePoints.end()));
        EXPECT_EQ(allStarts, text.starts);

        // Without start offsets: the same code points.
        int32_t again[8] = {};
        EXPECT_EQ(encoding.decodeForward(again, 8, count, text.bytes.data(), length, 0, nullptr), length);
        EXPECT_EQ(std::vector<int32_t>(again, again + count), allDecoded);
    }
}

TEST(CharEncoding, decodeBackwardInBatches)
{
    const std::vector<uint32_t> codePoints = {0x41, 0xE9, 0, 0x42, 0x7A};
    for (const SEncodingCase& c : encodings) {
        // An encoding without backward reading throws from these calls, so it is left out.
        if (!c.backward)
            continue;
        SCOPED_TRACE(c.label);
        const ICharEncoding& encoding = *c.accessor();
        SEncodedText text = encodeAll(encoding, codePoints);
        const int32_t length = sizeOf(text.bytes);

        int32_t decoded[8] = {-2, -2, -2, -2, -2, -2, -2, -2};
        int32_t starts[8] = {-2, -2, -2, -2, -2, -2, -2, -2};
        int32_t count = -2;
        EXPECT_EQ(encoding.decodeBackward(decoded, 0, count, text.bytes.data(), length, length, starts), length);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(decoded[0], -2);
        EXPECT_EQ(starts[0], -2);

        std::vector<int32_t> allDecoded;
        std::vector<int32_t> allStarts;
        int32_t offset = length;
        do {
            // The offset is the end of the part still to be read, and each batch hands back the
            // start of its last character as the next end. The code points arrive as 0x7A, 0x42,
            // then 0, 0xE9, then 0x41.
            offset = encoding.decodeBackward(decoded, 2, count, text.bytes.data(), length, offset, starts);
            allDecoded.insert(allDecoded.end(), decoded, decoded + count);
            allStarts.insert(allStarts.end(), starts, starts + count);
        } while (count == 2);
        EXPECT_EQ(offset, 0);
        EXPECT_EQ(allDecoded, std::vector<int32_t>(codePoints.rbegin(), codePoints.rend()));
        // Each start still belongs to its code point, and only the order is reversed: in UTF-8 the
        // forward starts 0, 1, 3, 4, 5 arrive as 5, 4, 3, 1, 0.
        EXPECT_EQ(allStarts, std::vector<int32_t>(text.starts.rbegin(), text.starts.rend()));

        int32_t again[8] = {};
        EXPECT_EQ(encoding.decodeBackward(again, 8, count, text.bytes.data(), length, length, nullptr), 0);
        EXPECT_EQ(std::vector<int32_t>(again, again + count), allDecoded);
    }
}

}
}
