// The code page in the runtime's initial C locale: single bytes, byte value =
// code point, nothing above 0xFF.
#include "korvo/CharEncodings.h"
#include "korvo/Errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace korvo {
namespace {

using Bytes = std::vector<uint8_t>;

// Checks the encoding behind codePageEncoding() as a strict one-byte codec: code points 0 to 0xFF
// become the byte of the same value, and larger ones encode to nothing at all. The forward
// operations are run at every offset of a short buffer, its end included, because that is where
// results switch from an offset to -1. Operations that read backwards must throw instead of
// answering.
const ICharEncoding& codePage()
{
    return *codePageEncoding();
}

TEST(CharEncodingCodePageTest, Encode)
{
    struct SCase {
        uint32_t codePoint;
        int32_t size;
    };
    const SCase cases[] = {
        {0x0, 1},    {0x41, 1},     {0xE9, 1},     {0xFF, 1},         {0x100, 0},
        {0x20AC, 0}, {0xFFFF, 0},   {0x10000, 0},  {0x10041, 0},      {0xFFFFFFFF, 0},
    };
    // Offset 1 leaves a guard byte on either side of the target. For 0x41 the buffer must end as
    // EE 41 EE and the call return 2; for 0x100 the size is 0, so the call returns 1 and all three
    // bytes stay EE.
    constexpr int32_t offset = 1;
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code point 0x" << std::hex << c.codePoint);
        EXPECT_EQ(codePage().getEncodedSize(c.codePoint), c.size);

        Bytes buffer(3, 0xEE);
        EXPECT_EQ(codePage().encode(c.codePoint, buffer.data(), 3, offset), offset + c.size);
        if (c.size == 1) {
            EXPECT_EQ(buffer, (Bytes{0xEE, static_cast<uint8_t>(c.codePoint), 0xEE}));
        } else {
            EXPECT_EQ(buffer, Bytes(3, 0xEE));
        }

        // No room left: the conversion goes through scratch space and is
        // dropped.
        Bytes full(3, 0xEE);
        EXPECT_EQ(codePage().encode(c.codePoint, full.data(), offset, offset), offset);
        // The limit 0 lies below the offset 1. The result must still be the offset, not the limit
        // and not -1.
        EXPECT_EQ(codePage().encode(c.codePoint, full.data(), 0, offset), offset);
        EXPECT_EQ(full, Bytes(3, 0xEE));
    }
}

TEST(CharEncodingCodePageTest, EveryByteIsACharacter)
{
    const Bytes bytes = {0x41, 0xE9, 0x00, 0xFF, 0x80};
    const int32_t length = static_cast<int32_t>(bytes.size());
    for (int32_t offset = 0; offset <= length; ++offset) {
        SCOPED_TRACE(testing::Message() << "offset " << offset);
        const bool atEnd = offset == length;
        // -2 is neither a byte value nor the end result -1, so a decode that returns the right
        // offset but stores no character is caught.
        int32_t codePoint = -2;
        EXPECT_EQ(codePage().decode(codePoint, bytes.data(), length, offset), atEnd ? -1 : offset + 1);
        if (!atEnd) {
            EXPECT_EQ(codePoint, bytes[offset]);
        }
        codePoint = -2;
        EXPECT_EQ(codePage().decodeNext(codePoint, bytes.data(), length, offset), atEnd ? -1 : offset + 1);
        if (!atEnd) {
            EXPECT_EQ(codePoint, bytes[offset]);
        }
        EXPECT_EQ(codePage().getCharSize(bytes.data(), length, offset), atEnd ? -1 : 1);
        EXPECT_EQ(codePage().findNextCharStart(bytes.data(), length, offset), atEnd ? -1 : offset);
        EXPECT_EQ(codePage().countChars(bytes.data(), length, offset), length - offset);
        // With one byte per character, a number of characters and a byte offset are the same
        // value. Advancing by the full length is still valid; one more, as checked after the loop,
        // gives -1.
        EXPECT_EQ(codePage().advanceChars(bytes.data(), length, offset), offset);
    }
    EXPECT_EQ(codePage().advanceChars(bytes.data(), length, length + 1), -1);
    // The NUL character is bounded by the range like any other.
    int32_t codePoint = -2;
    // bytes[2] is 0x00. A limit of 2 ends the range just before it, a limit of 3 lets it be
    // decoded.
    EXPECT_EQ(codePage().decode(codePoint, bytes.data(), 2, 2), -1);
    EXPECT_EQ(codePage().decode(codePoint, bytes.data(), 3, 2), 3);
    EXPECT_EQ(codePoint, 0);
}

TEST(CharEncodingCodePageTest, TerminatedByteLength)
{
    const uint8_t text[] = {0xE9, 0xFF, 0x41, 0x00, 0x42, 0x00};
    EXPECT_EQ(codePage().terminatedByteLength(text), 3);
    // Starting on the terminator itself gives an empty text.
    EXPECT_EQ(codePage().terminatedByteLength(text + 3), 0);
}

// The backward operations throw wherever they are asked, even with nothing
// to decode.
TEST(CharEncodingCodePageTest, BackwardOperationsThrow)
{
    const Bytes bytes = {0x41, 0xE9, 0x42};
    int32_t codePoint = 0;
    int32_t codePoints[4] = {};
    int32_t starts[4] = {};
    int32_t count = 0;
    for (int32_t offset : {0, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "offset " << offset);
        EXPECT_THROW(codePage().findPrevCharStart(bytes.data(), 3, offset), CMethodNotImplementedError);
        EXPECT_THROW(codePage().decodeEndingAt(codePoint, bytes.data(), 3, offset), CMethodNotImplementedError);
        EXPECT_THROW(codePage().decodePrevious(codePoint, bytes.data(), 3, offset), CMethodNotImplementedError);
        EXPECT_THROW(codePage().decodeBackward(codePoints, 4, count, bytes.data(), 3, offset, starts),
                     CMethodNotImplementedError);
        // Zero capacity and no array for the starts must not turn into an early return of "nothing
        // decoded".
        EXPECT_THROW(codePage().decodeBackward(codePoints, 0, count, bytes.data(), 3, offset, nullptr),
                     CMethodNotImplementedError);
    }
}

}
}
