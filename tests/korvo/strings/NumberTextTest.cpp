/*
 * Tests the conversions between text and numbers, booleans and hex data, in both directions. The
 * parsers report bad text by throwing CParseError, which parseFailure turns into an optional
 * description, so a table row can hold either a value or a failure. Whole-text parsers refuse
 * leftover characters, while the prefix forms stop there and report how many characters they used.
 * Two pieces of global state matter: the string localizer, cleared after each NumberText test, and
 * the C locale, which one test switches and puts back.
 */
#include "korvo/NumberText.h"
#include "korvo/CharTables.h"
#include "korvo/Errors.h"
#include "korvo/MemoryBlock.h"
#include "korvo/StringLocalizer.h"
#include "support/StringText.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace korvo;
using testsupport::fromUtf8;
using testsupport::utf8;

namespace {

// The parse error's description, or nothing when the call succeeds.
template <class Call>
std::optional<std::string> parseFailure(Call call)
{
    // Only CParseError is caught; another exception, such as CInvalidArgError, passes through to
    // the caller. Callers compare the result with a message directly, and an empty optional equals
    // no string, so an unexpected success fails that comparison too.
    try {
        call();
    } catch (const CParseError& error) {
        EXPECT_EQ(utf8(error.getTitle()), "Parse error");
        return utf8(error.getDescription());
    }
    return std::nullopt;
}

// Stores texts under the UTF-8 form of their key. An unknown key gives the caller's default text,
// so untranslated messages stay as they are.
class CMapLocalizer : public CObject, public IStringLocalizer {
public:
    void clear() override { m_texts.clear(); }
    void setText(const String& key, const String& text) override { m_texts[utf8(key)] = text; }
    String getText(const String& key, const String& defaultText) override
    {
        const auto entry = m_texts.find(utf8(key));
        return entry == m_texts.end() ? defaultText : entry->second;
    }

private:
    std::map<std::string, String> m_texts;
};

class NumberText : public testing::Test {
protected:
    // The localizer is global, so one left in place would translate the messages that later tests
    // compare.
    void TearDown() override { IStringLocalizer::global = nullptr; }
};

constexpr double infinity = std::numeric_limits<double>::infinity();

}

TEST_F(NumberText, writesIntegersInDecimal)
{
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-1, "-1"},
        {INT32_MAX, "2147483647"},
        {INT32_MIN, "-2147483648"},
        {INT64_MAX, "9223372036854775807"},
        {INT64_MIN, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8(String::fromInt64(c.value)), c.text);
        if (c.value >= INT32_MIN && c.value <= INT32_MAX) {
            EXPECT_EQ(utf8(String::fromInt(static_cast<int32_t>(c.value))), c.text);
        }
    }
}

TEST_F(NumberText, writesDoublesInTheGFormWithThreeDigitExponents)
{
    // Six significant digits are written, without trailing zeros. The rounded value chooses the
    // form: 999999.7 rounds to 1000000, which needs seven digits, and so becomes 1e+006, while
    // 123456 stays plain. On the small side 0.0001 is still plain and 0.00001 is not. The exponent
    // has at least three digits.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {100, "100"},
        {-2.5, "-2.5"},
        {123456, "123456"},
        {1234567, "1.23457e+006"},
        {999999.7, "1e+006"},
        {1000000, "1e+006"},
        {0.0001, "0.0001"},
        {0.000123456789, "0.000123457"},
        {0.00001, "1e-005"},
        {2.5e10, "2.5e+010"},
        {1e-10, "1e-010"},
        {1e100, "1e+100"},
        {-1.5e-300, "-1.5e-300"},
        {std::numeric_limits<double>::max(), "1.79769e+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94066e-324"},
        {infinity, "inf"},
        {-infinity, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(String::fromDouble(c.value)), c.text) << c.value;
}

TEST_F(NumberText, parsesWholeIntegersWrappingAroundOnOverflow)
{
    // Too many digits are no error: the value is kept modulo 2^32 and read as signed. 99999999999
    // minus 23 × 4294967296 leaves 1215752191, and 4294967295 becomes -1.
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"-17", -17},
        {"+17", 17},
        {"0017", 17},
        {"0", 0},
        {"-0", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", INT32_MIN},
        {"4294967295", -1},
        {"4294967296", 0},
        {"99999999999", 1215752191},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {" 17", std::nullopt},
        {"17 ", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
        {"\xd9\xa1\xd9\xa2", std::nullopt}, // Arabic-Indic digits are no digits here
    };
    for (const auto& c : cases) {
        int32_t value = 0;
        const auto failure = parseFailure([&] { value = parseInt(fromUtf8(c.text)); });
        if (c.value) {
            EXPECT_FALSE(failure) << c.text;
            EXPECT_EQ(value, *c.value) << c.text;
        } else {
            EXPECT_EQ(failure, "Error parsing integer.") << c.text;
        }
    }
}

TEST_F(NumberText, parsesWholeUnsignedAnd64BitIntegers)
{
    EXPECT_EQ(parseUnsigned(String("4294967295")), UINT32_MAX);
    EXPECT_EQ(parseUnsigned(String("4294967296")), 0u);
    // 4294967301 is 2^32 + 5, so 5 remains. The 64-bit parsers wrap in the same way, modulo 2^64.
    EXPECT_EQ(parseUnsigned(String("4294967301")), 5u);
    EXPECT_EQ(parseInt64(String("-9223372036854775808")), INT64_MIN);
    EXPECT_EQ(parseInt64(String("9223372036854775808")), INT64_MIN);
    EXPECT_EQ(parseInt64(String("+42")), 42);
    EXPECT_EQ(parseInt64(String("18446744073709551615")), -1);
    EXPECT_EQ(parseUnsignedInt64(String("18446744073709551615")), UINT64_MAX);
    EXPECT_EQ(parseUnsignedInt64(String("18446744073709551616")), 0u);
    EXPECT_EQ(parseUnsignedInt64(String("00000000000000000000000001")), 1u);

    // The unsigned forms take no sign, and all of them want the whole text.
    const std::vector<std::pair<const char*, std::function<void(const String&)>>> parsers = {
        {"parseUnsigned", [](const String& s) { parseUnsigned(s); }},
        {"parseUnsignedInt64", [](const String& s) { parseUnsignedInt64(s); }},
        {"parseInt64", [](const String& s) { parseInt64(s); }},
    };
    for (const auto& parser : parsers) {
        for (const char* text : {"", " 1", "1 ", "1x", "-"}) {
            EXPECT_EQ(parseFailure([&] { parser.second(String(text)); }), "Error parsing integer.")
                << parser.first << " " << text;
        }
    }
    // The signs have a loop of their own because parseInt64, which is in the list above, accepts
    // them.
    for (const char* text : {"+1", "-1"}) {
        EXPECT_TRUE(parseFailure([&] { parseUnsigned(String(text)); })) << text;
        EXPECT_TRUE(parseFailure([&] { parseUnsignedInt64(String(text)); })) << text;
    }
}

TEST_F(NumberText, prefixParsersReportWhatTheyRead)
{
    // The base decides where the number ends: in base 2 "1028" stops before the 2, giving 2 from
    // two characters. Letters count as digits in either case, so "zZ" in base 36 is 35 × 36 + 35.
    // Nine hex digits wrap to the low 32 bits, 0xfffffff1.
    const struct {
        const char* text;
        int32_t base;
        uint32_t value;
        int32_t count;
    } unsignedCases[] = {
        {"1aZ", 16, 26, 2},        {"1AZ", 16, 26, 2}, {"zZ!", 36, 35 * 36 + 35, 2},
        {"777", 8, 511, 3},        {"1028", 2, 2, 2},  {"ffffffff1", 16, 0xfffffff1, 9},
        {"12345 6", 10, 12345, 5},
    };
    for (const auto& c : unsignedCases) {
        int32_t count = -1;
        EXPECT_EQ(parseUnsignedPrefix(String(c.text), &count, c.base), c.value) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
    EXPECT_EQ(parseUnsignedPrefix(String("99"), nullptr, 10), 99u);
    EXPECT_EQ(parseFailure([] { parseUnsignedPrefix(String("8"), nullptr, 8); }), "Error parsing integer.");
    EXPECT_EQ(parseFailure([] { parseUnsignedPrefix(String("+1"), nullptr, 10); }), "Error parsing integer.");
    // Bases 2 to 36 are taken, and both ends are used in the table above. A base outside them is a
    // wrong argument, not a parse error.
    for (int32_t base : {-1, 0, 1, 37})
        EXPECT_THROW(parseUnsignedPrefix(String("1"), nullptr, base), CInvalidArgError) << base;

    // The count includes the sign, so "-12abc" gives 3. In the 64-bit case -(2^63 + 1) wraps to
    // 2^63 - 1, which is INT64_MAX, after a sign and 19 digits.
    int32_t count = 0;
    EXPECT_EQ(parseIntPrefix(String("-12abc"), &count), -12);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(parseIntPrefix(String("+7"), &count), 7);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(parseIntPrefix(String("5-"), &count), 5);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(parseInt64Prefix(String("-9223372036854775809;"), &count), INT64_MAX);
    EXPECT_EQ(count, 20);
    // The 64-bit forms are decimal only.
    EXPECT_EQ(parseUnsignedInt64Prefix(String("1a"), &count), 1u);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(parseFailure([] { parseIntPrefix(String("-x"), nullptr); }), "Error parsing integer.");
    EXPECT_EQ(parseFailure([] { parseInt64Prefix(String(""), nullptr); }), "Error parsing integer.");
}

// Cursors skip bytes that are no UTF-8, so "1\xFF2" was read as 12.
TEST_F(NumberText, bytesThatAreNoCharacterAreAParseError)
{
    const auto utf8Bytes = [](const char* bytes) {
        return String::fromUTF8Count(reinterpret_cast<const uint8_t*>(bytes),
                                     static_cast<int32_t>(std::char_traits<char>::length(bytes)));
    };
    // The literals are split because a hex escape takes every hex digit that follows: "\xFF2"
    // would be one escape, not a byte and a 2. The bytes cover a stray byte at the start, middle
    // and end, a cut-off sequence and a lone continuation byte.
    for (const char* text : {"1\xFF"
                             "2",
                             "12\xFF",
                             "\xFF"
                             "12",
                             "1\xC3",
                             "-\x80"
                             "5"}) {
        SCOPED_TRACE(testing::PrintToString(text));
        const String number = utf8Bytes(text);
        EXPECT_TRUE(parseFailure([&] { parseInt(number); }));
        EXPECT_TRUE(parseFailure([&] { parseUnsigned(number); }));
        EXPECT_TRUE(parseFailure([&] { parseInt64(number); }));
        EXPECT_TRUE(parseFailure([&] { parseUnsignedInt64(number); }));
        EXPECT_TRUE(parseFailure([&] { parseDouble(number); }));
    }
    int32_t count = -1;
    EXPECT_EQ(parseIntPrefix(utf8Bytes("1\xFF"
                                       "2"),
                             &count),
              1)
        << "a prefix ends at the first such byte";
    EXPECT_EQ(count, 1);
    EXPECT_EQ(parseDoublePrefix(utf8Bytes("2.5\xFF"
                                          "1"),
                                &count),
              2.5);
    EXPECT_EQ(count, 3);
    // Character 2 lies at byte 4, since the euro sign takes three bytes. The parser must start at
    // the slice's own bytes.
    EXPECT_EQ(parseInt(utf8Bytes("-\xE2\x82\xAC"
                                 "12")
                           .substring(2, -1)),
              12)
        << "a slice after a wide character";
}

TEST_F(NumberText, parsesDoublesInTheirOwnFormsOnly)
{
    // The exponent letter may be e or d in either case, and its digits may be missing: "1e" is 1.
    // Unlike the integers, doubles do not wrap: too large gives infinity and too small gives zero,
    // even when the exponent itself fits no 64-bit integer. A zero mantissa stays zero whatever
    // the exponent.
    const struct {
        const char* text;
        double value;
    } accepted[] = {
        {"1.5", 1.5},
        {"-0.25", -0.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"+3", 3.0},
        {"1e10", 1e10},
        {"2.5E-3", 2.5e-3},
        {"1d2", 100.0},
        {"1D-2", 0.01},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"007.50", 7.5},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"0.1", 0.1},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"1e400", infinity},
        {"-1e400", -infinity},
        {"00012e400", infinity},
        {"1e99999999999999999999", infinity},
        {"1e-400", 0.0},
        {"0.0000001e-400", 0.0},
        {"0.05e-330", 0.0},
        {"0.0001e400", infinity},
        {"1e-99999999999999999999", 0.0},
        {"0e999999", 0.0},
    };
    for (const auto& c : accepted) {
        double value = -1;
        EXPECT_FALSE(parseFailure([&] { value = parseDouble(String(c.text)); })) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // -0.0 == 0.0 holds, so only signbit shows that the sign was kept.
    EXPECT_TRUE(std::signbit(parseDouble(String("-0"))));
    EXPECT_TRUE(std::signbit(parseDouble(String("-1e-400"))));

    // strtod would take several of these, such as leading blanks, hex, "inf" and "nan". The texts
    // that fromDouble writes for infinity and NaN therefore do not read back.
    for (const char* text : {"",    ".",    "-",     "+.",  "e5",   " 1.5",     "\t1.5", "1.5 ", "1.5x",  "1,5",
                             "--1", "0x10", "0X1p3", "inf", "-inf", "infinity", "nan",   "NAN",  "1e5.5", "1.5.2"}) {
        EXPECT_EQ(parseFailure([&] { parseDouble(String(text)); }), "Error parsing floating point value.") << text;
    }
}

TEST_F(NumberText, doublePrefixCountsTheCharactersOfTheNumber)
{
    // An exponent letter without digits still belongs to the number, so "1ez" counts 2. "0x10"
    // ends after the 0.
    const struct {
        const char* text;
        double value;
        int32_t count;
    } cases[] = {
        {"1.5x", 1.5, 3}, {"1e5z", 1e5, 3}, {"1ez", 1.0, 2},    {"-.5e-3;", -0.5e-3, 6},
        {"0x10", 0.0, 1}, {"2 3", 2.0, 1},  {"7.e2", 700.0, 4},
    };
    for (const auto& c : cases) {
        int32_t count = 0;
        EXPECT_EQ(parseDoublePrefix(String(c.text), &count), c.value) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
}

TEST_F(NumberText, writtenDoublesReadBack)
{
    // These values have at most six significant digits, so fromDouble loses nothing. 1e-5 is
    // written as 1e-005 and also checks that a padded exponent is read.
    for (double value : {0.5, -1234.5, 1e-5, 3e300, 2.5e-300, 1e6, 123456.0})
        EXPECT_EQ(parseDouble(String::fromDouble(value)), value) << value;
}

TEST_F(NumberText, parsesBooleansIgnoringCase)
{
    const struct {
        const char* text;
        std::optional<bool> value;
    } cases[] = {
        {"true", true},        {"TRUE", true},        {"False", false},        {"fAlSe", false},
        {"yes", std::nullopt}, {"1", std::nullopt},   {" true", std::nullopt}, {"true ", std::nullopt},
        {"", std::nullopt},    {"tru", std::nullopt}, {"truex", std::nullopt},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a parser that leaves it untouched
        // fails.
        bool value = !c.value.value_or(false);
        const auto failure = parseFailure([&] { value = parseBool(String(c.text)); });
        if (c.value) {
            EXPECT_FALSE(failure) << c.text;
            EXPECT_EQ(value, *c.value) << c.text;
        } else {
            EXPECT_EQ(failure, "Error parsing boolean value.") << c.text;
        }
    }
}

TEST_F(NumberText, keyedParseErrorsAreLocalized)
{
    P<CMapLocalizer> localizer = adopt(new CMapLocalizer);
    localizer->setText(String("korvo.CBool.parseError"), String("Kein Wahrheitswert."));
    localizer->setText(String("korvo.CDouble.parseError"), String("Keine Zahl."));
    IStringLocalizer::global = localizer;
    EXPECT_EQ(parseFailure([] { parseBool(String("ja")); }), "Kein Wahrheitswert.");
    EXPECT_EQ(parseFailure([] { parseDouble(String("x")); }), "Keine Zahl.");
    // The localizer holds no text for integers, so the default message must appear.
    EXPECT_EQ(parseFailure([] { parseInt(String("x")); }), "Error parsing integer.");
}

TEST_F(NumberText, numbersIgnoreTheCLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = previous ? previous : "C";
    const char* commaLocale = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        // A successful call has already switched the locale, so the loop stops there. If none
        // succeeds, nothing has changed and the skip below needs no restore.
        if (std::setlocale(LC_NUMERIC, name)) {
            commaLocale = name;
            break;
        }
    }
    if (!commaLocale)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // Results are gathered first and compared after the saved locale is back, so the checks and
    // their messages run under it.
    const std::string writtenHalf = utf8(String::fromDouble(1.5));
    const std::string writtenBig = utf8(String::fromDouble(2.5e10));
    const double parsed = parseDouble(String("2.25"));
    const bool commaRejected = parseFailure([] { parseDouble(String("2,25")); }).has_value();
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(writtenHalf, "1.5") << commaLocale;
    EXPECT_EQ(writtenBig, "2.5e+010") << commaLocale;
    EXPECT_EQ(parsed, 2.25) << commaLocale;
    EXPECT_TRUE(commaRejected) << commaLocale;
}

TEST_F(NumberText, writesBytesAsLowerCaseHex)
{
    const struct {
        std::vector<uint8_t> bytes;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{0x0A, 0xFF}, "0aff"},
        {{0x00, 0x01, 0x10, 0xAB, 0x7F}, "000110ab7f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(toHexText(static_cast<int32_t>(c.bytes.size()), c.bytes.data())), c.text);
    EXPECT_THROW(toHexText(-1, nullptr), CInvalidArgError);
}

TEST_F(NumberText, readsHexIntoABlockAfterTwoReservedBytes)
{
    // Two hex digits make a byte, and an odd last digit is dropped: "abc" gives 0xAB and "7" gives
    // nothing. The block keeps its first two bytes, and the data follows them.
    const struct {
        const char* text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"", {}},
        {"0aFf", {0x0A, 0xFF}},
        {"abc", {0xAB}},
        {"7", {}},
        {"0123456789abcdefABCDEF", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xAB, 0xCD, 0xEF}},
    };
    for (const auto& c : cases) {
        P<IMemoryBlock> block = createMemoryBlock(2);
        block->getData()[0] = 0x55;
        block->getData()[1] = 0x66;
        fromHexText(*block, String(c.text));
        ASSERT_EQ(block->getSize(), static_cast<int32_t>(c.bytes.size()) + 2) << c.text;
        EXPECT_EQ(block->getData()[0], 0x55) << c.text;
        EXPECT_EQ(block->getData()[1], 0x66) << c.text;
        EXPECT_EQ(std::vector<uint8_t>(block->getData() + 2, block->getData() + block->getSize()), c.bytes)
            << c.text;
    }
    for (const char* text : {"0g", "g0", "0a 1", "+1", "\xc3\xa9\xc3\xa9"}) {
        P<IMemoryBlock> block = createMemoryBlock(0);
        EXPECT_EQ(parseFailure([&] { fromHexText(*block, fromUtf8(text)); }), "Error parsing hex data.") << text;
    }
}

TEST_F(NumberText, everyByteSurvivesTheHexRoundTrip)
{
    std::vector<uint8_t> bytes(256);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    // The block starts empty, yet the two reserved bytes still come first: 256 + 2 = 258.
    P<IMemoryBlock> block = createMemoryBlock(0);
    fromHexText(*block, toHexText(256, bytes.data()));
    ASSERT_EQ(block->getSize(), 258);
    EXPECT_EQ(std::vector<uint8_t>(block->getData() + 2, block->getData() + 258), bytes);
}
