/*
 * Checks how korvo strings are built and converted, looking at the bytes, lengths, encoding tags
 * and body pointers that come out. Factory tests separate null input, referenced text, copied text
 * and buffers whose ownership moves into the string. Conversion tests use pointer identity to tell
 * a reused body from a new one, then compare exact bytes where an encoding cannot hold a code
 * point. The two helpers copy a string's contents into vectors so that such comparisons print
 * readable differences.
 */
#include "korvo/StringClasses.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace korvo;

namespace {

std::vector<uint8_t> bytesOf(const String& string)
{
    return {string->getData(), string->getData() + string->byteLength()};
}

// Needs a UTF-16 string: the byte length is halved to count units, and the terminator is left out
// because byteLength does not include it.
std::vector<uint16_t> unitsOf(const String& wide)
{
    const auto* units = reinterpret_cast<const uint16_t*>(wide->getData());
    return {units, units + wide->byteLength() / 2};
}

constexpr uint32_t tagUTF16 = 0x36314655;
constexpr uint32_t tagLatin1 = 0x3154414C;

}

TEST(StringFactories, nullInputGivesTheRightNullString)
{
    struct Case {
        const char* what;
        String made;
        uint32_t tag;
    };
    // A null pointer wins over a nonzero count, so the counted rows must not read 3 or 2 units.
    // The Latin-1 literal row expects the same tag as the UTF-8 and raw rows, not tagLatin1.
    const Case cases[] = {
        {"latin-1 literal", String::fromLatin1Literal(nullptr), 0x38465455},
        {"latin-1", String::fromLatin1(nullptr), tagLatin1},
        {"latin-1 count", String::fromLatin1Count(nullptr, 3), tagLatin1},
        {"code page", String::fromCodePage(nullptr), 0x47504443},
        {"wide", String::fromWide(nullptr), tagUTF16},
        {"wide literal", String::fromWideLiteral(nullptr), tagUTF16},
        {"wide count", String::fromWideCount(nullptr, 2), tagUTF16},
        {"utf-8", String::fromUTF8Count(nullptr, 2), 0x38465455},
        {"utf-32", String::fromUTF32(nullptr), 0x32334655},
        {"raw", String::fromRaw(nullptr), 0x38465455},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.made.isNull());
        EXPECT_EQ(c.made->getEncodingTag(), c.tag);
        // Even a null string has a body that can be dereferenced and reports itself terminated.
        EXPECT_TRUE(c.made->isTerminated());
    }
}

TEST(StringFactories, literalsReferenceAndOthersCopy)
{
    // The referenced string points straight at this array, so the array has to outlive it.
    static const char literal[] = "static";
    const String referenced = String::fromLatin1Literal(literal);
    EXPECT_EQ(referenced->getData(), reinterpret_cast<const uint8_t*>(literal));
    const String copied = String::fromLatin1(literal);
    EXPECT_NE(copied->getData(), reinterpret_cast<const uint8_t*>(literal));
    EXPECT_TRUE(copied.equals(referenced));

    const String abc = String::fromWideCount(u"abc", 2);
    EXPECT_EQ(abc.length(), 2);
    EXPECT_TRUE(abc->equalsWide(u"ab", 0, -1));

    // The zero ends the scan and is not counted: two code points of four bytes each give a byte
    // length of 8.
    const uint32_t units[] = {0x1F600, 0x41, 0};
    const String utf32 = String::fromUTF32(units);
    EXPECT_EQ(utf32.length(), 2);
    EXPECT_EQ(utf32->byteLength(), 8);

    // The size is in bytes and includes the terminator. After adoptWide the string owns the
    // buffer, so the test does not free it.
    auto* buffer = static_cast<char16_t*>(allocateTextBuffer(3 * sizeof(char16_t)));
    buffer[0] = u'o';
    buffer[1] = u'k';
    buffer[2] = 0;
    const String adopted = String::adoptWide(buffer);
    EXPECT_EQ(adopted->getData(), reinterpret_cast<const uint8_t*>(buffer));
    EXPECT_TRUE(adopted->equalsLatin1("ok", 0, -1));

    P<IString> pointer = adopt<IString>(new CLatin1String("taken", -1, CString::MODE_COPY));
    // Remembered before the call because fromP empties the pointer it is given; the same object
    // must turn up in the string.
    IString* raw = pointer.get();
    const String taken = String::fromP(pointer);
    EXPECT_TRUE(pointer.isNull());
    EXPECT_EQ(taken.get(), raw);
}

// A counted UTF-32 buffer was scanned for a terminator it need not have.
TEST(StringFactories, countedUTF32BufferIsNotReadPastItsCount)
{
    // Exactly two units with no zero after them, so any scan for a terminator would leave the
    // vector's storage.
    const std::vector<uint32_t> units{0x1F600, 0x41};
    const String counted(adopt<IString>(new CUTF32String(units.data(), 2)));
    EXPECT_EQ(counted.length(), 2);
    EXPECT_EQ(counted->byteLength(), 8);
    EXPECT_EQ(0, std::memcmp(counted->getData(), units.data(), 8));
}

TEST(StringConversions, sameEncodingCostsNothing)
{
    const String wide = String::fromWide(u"text");
    EXPECT_EQ(wide.toWChar().get(), wide.get());
    EXPECT_EQ(wide.toUTF16().get(), wide.get());
    const String latin1("text");
    EXPECT_EQ(latin1.toLatin1().get(), latin1.get());
    EXPECT_NE(latin1.toWChar().get(), latin1.get());
}

TEST(StringConversions, nullStaysNullAndEmptyStaysEmpty)
{
    const String null;
    EXPECT_TRUE(null.toWChar().isNull());
    // Converting null still switches the encoding tag, although the result remains null.
    EXPECT_EQ(null.toWChar()->getEncodingTag(), tagUTF16);
    EXPECT_TRUE(null.toLatin1().isNull());

    const String empty = String::emptyUTF8().toWChar();
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty->isTerminated());
    // Reads the terminator, which lies just past the zero bytes of content.
    EXPECT_EQ(reinterpret_cast<const char16_t*>(empty->getData())[0], 0);
}

TEST(StringConversions, unrepresentableCodePointsAreDroppedOrReplaced)
{
    // U+20AC becomes 0x3F in Latin-1, keeping length 4, but is dropped for the code page, leaving
    // 3.
    const String euro = String::fromWide(u"\u20acuro");
    EXPECT_EQ(bytesOf(euro.toLatin1()), (std::vector<uint8_t>{0x3F, 0x75, 0x72, 0x6F}));
    EXPECT_EQ(euro.toLatin1().length(), 4);
    EXPECT_EQ(bytesOf(euro.toCodePage()), (std::vector<uint8_t>{0x75, 0x72, 0x6F}));
    EXPECT_EQ(euro.toCodePage().length(), 3);

    // A lone surrogate vanishes in UTF-16, giving an empty string rather than null, while UTF-8
    // encodes it as an ordinary three-byte sequence.
    const uint32_t surrogate[] = {0xD800, 0};
    const String utf32 = String::fromUTF32(surrogate);
    EXPECT_TRUE(utf32.toUTF16().isEmpty());
    EXPECT_FALSE(utf32.toUTF16().isNull());
    EXPECT_EQ(bytesOf(utf32.toUTF8()), (std::vector<uint8_t>{0xED, 0xA0, 0x80}));

    // 0xFF cannot occur in UTF-8. Both the length and the conversion skip it, so three bytes count
    // as two characters.
    const uint8_t broken[] = {0x41, 0xFF, 0x42};
    const String skipped = String::fromUTF8Count(broken, 3);
    EXPECT_EQ(skipped.length(), 2);
    EXPECT_EQ(unitsOf(skipped.toWChar()), (std::vector<uint16_t>{0x41, 0x42}));
}

TEST(StringConversions, asUTF8KeepsASliceAndToUTF8TerminatesIt)
{
    const String whole = String::fromWide(u"hello").toUTF8();
    // Covers "ell" inside "hello"; the byte after it is "o", so the slice has no terminator of its
    // own and toUTF8 must build a new body.
    const String slice(
        adopt<IString>(new CStringSlice(P<IString>(whole.get()), whole->getData() + 1, 3, 3, whole->getEncoding())));
    EXPECT_EQ(slice.asUTF8().get(), slice.get());
    const String terminated = slice.toUTF8();
    EXPECT_NE(terminated.get(), slice.get());
    EXPECT_TRUE(terminated->isTerminated());
    EXPECT_TRUE(terminated->equalsLatin1("ell", 0, -1));
}
