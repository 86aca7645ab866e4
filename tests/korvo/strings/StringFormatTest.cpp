/*
 * Drives CStringFormat through tables of format strings, arguments and expected UTF-8 text, and
 * checks which errors come from bad formats and bad pushes. Each table row builds a formatter,
 * pushes its arguments in order and reads the result, with a variant choosing the push method for
 * each argument. Parsing goes only as far as the next field that needs an argument, so a format
 * error can surface in the constructor or in a later push. Several tests reuse a formatter after
 * an exception to confirm that its text and its waiting field survive.
 */
#include "korvo/StringFormat.h"
#include "korvo/Errors.h"
#include "support/StringText.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <variant>
#include <vector>

using namespace korvo;
using testsupport::fromUtf8;
using testsupport::utf8;

namespace {

// pushInteger's two arguments.
struct SInteger {
    int64_t value;
    // False makes the formatter read the same 64 bits as unsigned, so -1 prints as
    // 18446744073709551615.
    bool isSigned;
};

// An argument, pushed with the push that matches its type; texts are UTF-8.
using Argument = std::variant<int32_t, uint32_t, SInteger, double, const char*>;

// The case numbers follow the order of the alternatives in Argument. Reordering the variant
// without changing them makes std::get throw, and a new alternative placed last would fall into
// the text branch.
void push(CStringFormat& format, const Argument& argument)
{
    switch (argument.index()) {
    case 0:
        format.pushInt(std::get<int32_t>(argument));
        break;
    case 1:
        format.pushUnsigned(std::get<uint32_t>(argument));
        break;
    case 2:
        format.pushInteger(std::get<SInteger>(argument).value, std::get<SInteger>(argument).isSigned);
        break;
    case 3:
        format.pushDouble(std::get<double>(argument));
        break;
    default:
        format.pushString(fromUtf8(std::get<const char*>(argument)));
    }
}

// Throws if an argument is refused or if too few are given, since toString insists on every field
// being filled.
std::string formatted(const char* format, const std::vector<Argument>& arguments)
{
    CStringFormat text{fromUtf8(format)};
    for (const Argument& argument : arguments)
        push(text, argument);
    return utf8(text.toString());
}

struct SCase {
    const char* format;
    std::vector<Argument> arguments;
    const char* expected;
};

// Catching inside the loop turns an unexpected exception into a failure for that row, and the
// remaining rows still run.
void expectFormats(const std::vector<SCase>& cases)
{
    for (const SCase& c : cases) {
        try {
            EXPECT_EQ(formatted(c.format, c.arguments), c.expected) << c.format;
        } catch (const CException& error) {
            ADD_FAILURE() << c.format << ": " << utf8(error.getDescription());
        }
    }
}

// These texts are compared character for character with the end of the description, so they must
// change together with the formatter's messages.
const char invalidFormat[] = "CStringFormat: invalid format string.";
const char tooManyFlags[] = "CStringFormat: too many field flags specified.";
const char widthExpected[] = "CStringFormat: expected integer value (field width).";
const char precisionExpected[] = "CStringFormat: expected integer value (field precision).";
const char mismatch[] = "CStringFormat: argument does not match the field's format.";

// CInvalidArgError puts the text at the end of its description.
::testing::AssertionResult failsWith(const std::function<void()>& call, const char* text)
{
    // Only CInvalidArgError is caught; another exception type passes through and fails the calling
    // test directly.
    try {
        call();
    } catch (const CInvalidArgError& error) {
        const std::string description = utf8(error.getDescription());
        // The leading separator makes the whole message match, not merely the tail of a longer
        // one.
        const std::string ending = std::string(": ") + text;
        // The size test must come first: with a shorter description the unsigned subtraction would
        // wrap and compare would throw std::out_of_range.
        if (description.size() >= ending.size()
            && description.compare(description.size() - ending.size(), ending.size(), ending) == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "description: " << description;
    }
    return ::testing::AssertionFailure() << "no CInvalidArgError";
}

}

TEST(StringFormat, literalTextAndPercentSigns)
{
    // In "%%%02x" the first two signs give one literal percent and the third opens a field, so 10
    // becomes "%0a".
    expectFormats({
        {"", {}, ""},
        {"plain text", {}, "plain text"},
        {"100%% sure, %%%%", {}, "100% sure, %%"},
        {"%%%02x", {uint32_t{10}}, "%0a"},
        {"winsysicon:%d", {3}, "winsysicon:3"},
        {"\xc3\xa9t\xc3\xa9 %s \xf0\x9f\x98\x80",
         {"\xe6\x97\xa5"},
         "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80"},
    });
}

TEST(StringFormat, integers)
{
    // Signedness comes from the push, not from the conversion letter: "%u" with -5 prints "-5",
    // and "%d" with an unsigned 4294967295 prints it in full. A pushed int is widened to 64 bits,
    // so -1 in hex has sixteen digits where the unsigned 32-bit value has eight. Width includes
    // sign and prefix, and zero padding goes after them: "%#06x" of 255 is "0x" plus "00ff". Minus
    // overrides zero, and plus overrides space.
    expectFormats({
        {"%d", {0}, "0"},
        {"%i", {-42}, "-42"},
        {"%5d", {-42}, "   -42"},
        {"%05d", {-42}, "-00042"},
        {"%-5d|", {-42}, "-42   |"},
        {"%+d %+d", {5, -5}, "+5 -5"},
        {"% d", {5}, " 5"},
        {"%.0d", {0}, ""},
        {"%.3d", {7}, "007"},
        {"%5.3d", {7}, "  007"},
        {"%08X", {uint32_t{0xBEEF}}, "0000BEEF"},
        {"%x", {-1}, "ffffffffffffffff"},
        {"%x", {uint32_t{4294967295}}, "ffffffff"},
        {"%X", {SInteger{0x1234abcdLL, true}}, "1234ABCD"},
        {"%#x %#X", {255, 255}, "0xff 0XFF"},
        {"%#06x", {255}, "0x00ff"},
        {"%#6x", {255}, "  0xff"},
        {"%o %#o", {8, 8}, "10 010"},
        {"%+x", {5}, "5"},
        {"%u", {-5}, "-5"},
        {"%+u", {uint32_t{5}}, "5"},
        {"%d", {uint32_t{4294967295}}, "4294967295"},
        {"%I64d", {SInteger{1099511627776LL, true}}, "1099511627776"},
        {"%lld", {SInteger{std::numeric_limits<int64_t>::min(), true}}, "-9223372036854775808"},
        {"%I64u", {SInteger{-1, false}}, "18446744073709551615"},
        {"%hhd %hd %ld %jd %td %zu", {1, 2, 3, 4, 5, uint32_t{6}}, "1 2 3 4 5 6"},
        {"%-+0 #d|", {5}, "+5|"},
    });
}

TEST(StringFormat, starTakesWidthAndPrecisionFromPushes)
{
    // Values are taken in the order width, precision, argument. A negative star value acts as
    // zero, unlike in C: width -3 neither pads nor left-aligns, and precision -1 prints nothing
    // for the value 0.
    expectFormats({
        {"%*d", {4, 7}, "   7"},
        {"%*d", {-3, 7}, "7"},
        {"%.*f", {2, 3.14159}, "3.14"},
        {"%*.*f", {8, 3, 3.14159}, "   3.142"},
        {"%.*s", {uint32_t{1}, "abc"}, "a"},
        {"%.*d", {-1, 0}, ""},
    });
}

TEST(StringFormat, strings)
{
    // Width and precision count code points, not UTF-8 bytes or UTF-16 units. The three-letter
    // accented word therefore gets one space at width 4, and precision 1 keeps a whole emoji. The
    // zero flag pads text with zeros too, unless minus is present.
    expectFormats({
        {"%s", {"abc"}, "abc"},
        {"%S", {""}, ""},
        {"%5s|%-5s|", {"ab", "cd"}, "   ab|cd   |"},
        {"%.2s", {"abcdef"}, "ab"},
        {"%8.2s", {"abcdef"}, "ab"},
        {"%.9s", {"abc"}, "abc"},
        {"%05s", {"ab"}, "000ab"},
        {"%-05s|", {"ab"}, "ab   |"},
        {"%4s", {"\xc3\xa9t\xc3\xa9"}, " \xc3\xa9t\xc3\xa9"},
        {"%.1s", {"\xf0\x9f\x98\x80x"}, "\xf0\x9f\x98\x80"},
    });
}

TEST(StringFormat, characters)
{
    // Surrogates and values above 0x10FFFF come out as U+FFFD instead of raising an error.
    expectFormats({
        {"%c", {65}, "A"},
        {"%c", {233}, "\xc3\xa9"},
        {"%C", {0x1F600}, "\xf0\x9f\x98\x80"},
        {"%3c|%-3c|", {65, 66}, "  A|B  |"},
        {"%03c", {65}, "00A"},
        {"%3c", {0x3B1}, "  \xce\xb1"},
        {"%c", {0x110000}, "\xef\xbf\xbd"},
        {"%c", {0xD800}, "\xef\xbf\xbd"},
    });
}

TEST(StringFormat, floatingPointWithThreeDigitExponents)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Exponents have at least three digits on every platform, so 1234.5 gives "e+003". Integer
    // pushes are accepted and converted, which turns an unsigned 64-bit -1 into 2 to the power 64.
    // "%g" uses its default precision of 6: 100000 has exponent 5 and stays plain, while 1e6
    // reaches 6 and switches to exponent form. Infinity is padded with spaces even under the zero
    // flag.
    expectFormats({
        {"%f", {3}, "3.000000"},
        {"%f", {SInteger{-1, false}}, "18446744073709551616.000000"},
        {"%1.2f", {3.14159}, "3.14"},
        {"%.0f", {2.7}, "3"},
        {"%#.0f", {3.0}, "3."},
        {"%10.3f|%-10.3f|", {3.14159, 3.14159}, "     3.142|3.142     |"},
        {"%010.3f", {-3.14159}, "-00003.142"},
        {"%+f % f", {1.0, 1.0}, "+1.000000  1.000000"},
        {"%f", {-0.0}, "-0.000000"},
        {"%f", {1e20}, "100000000000000000000.000000"},
        {"%e", {1234.5}, "1.234500e+003"},
        {"%E", {0.00012}, "1.200000E-004"},
        {"%.2e", {0.0}, "0.00e+000"},
        {"%#.0e", {5.0}, "5.e+000"},
        {"%e", {1e-300}, "1.000000e-300"},
        {"%e", {-4.25e-12}, "-4.250000e-012"},
        {"%g", {1e6}, "1e+006"},
        {"%g", {100000.0}, "100000"},
        {"%g", {0.0001}, "0.0001"},
        {"%G", {1e-5}, "1E-005"},
        {"%#g", {1.0}, "1.00000"},
        {"%.3g", {1234.0}, "1.23e+003"},
        {"%.0g", {123.0}, "1e+002"},
        {"%Lf", {0.5}, "0.500000"},
        {"%f|%5f|%05f|%-5f|", {infinity, -infinity, infinity, infinity}, "inf| -inf|  inf|inf  |"},
        {"%E %g", {nan, nan}, "NAN nan"},
    });
    const std::string big = formatted("%f", {std::numeric_limits<double>::max()});
    // The largest double has 309 digits before the point; the point and six decimals add 7.
    EXPECT_EQ(big.size(), 309u + 7u);
    EXPECT_EQ(big.substr(0, 6), "179769");
    EXPECT_EQ(big.substr(309), ".000000");
}

// Fault: a field's flags, width and precision overflowed a fixed six-character buffer.
TEST(StringFormat, fieldsWithAllFlagsWidthAndPrecision)
{
    // In the first row the number with its sign takes 18 characters, so seven zeros go between
    // sign and digits to reach 25. In the last row 33 characters are followed by seven spaces,
    // because minus cancels the zero flag.
    expectFormats({
        {"%+ #025.10e", {12345.678}, "+00000001.2345678000e+004"},
        {"%-+0 #30.12E|", {12345.678}, "+1.234567800000E+004          |"},
        {"%- #+020.8f|", {-2.5}, "-2.50000000         |"},
        {"%0 #+-40.30g|", {0.1}, "+0.100000000000000005551115123126       |"},
    });
}

// Fault: a "*" value near 2^31 sized a huge buffer.
TEST(StringFormat, oversizedWidthsAndPrecisionsAreInvalid)
{
    // Each row offers a star value above the limit. 0x80000000 and the unsigned -1 would look
    // negative if narrowed to a signed type, and would then wrongly pass as zero. The last row is
    // the smallest value that must be refused.
    const struct {
        const char* format;
        std::vector<Argument> arguments;
    } cases[] = {
        {"%*d", {std::numeric_limits<int32_t>::max()}},
        {"%*d", {uint32_t{0x80000000}}},
        {"%*s", {uint32_t{0xFFFFFFFF}}},
        {"%.*f", {SInteger{1LL << 40, true}}},
        {"%.*s", {SInteger{-1, false}}},
        {"%*d", {CStringFormat::maxFieldSize + 1}},
    };
    for (const auto& c : cases) {
        CStringFormat format{String(c.format)};
        EXPECT_TRUE(failsWith([&] { push(format, c.arguments[0]); }, invalidFormat)) << c.format;
        // The "*" still waits and takes a sane value.
        format.pushInt(2);
        // The format's last letter tells which kind of value the field takes once its star has
        // been filled.
        if (c.format[std::string(c.format).size() - 1] == 's')
            format.pushString(String("x"));
        else if (c.format[std::string(c.format).size() - 1] == 'f')
            format.pushDouble(1.0);
        else
            format.pushInt(1);
        EXPECT_FALSE(utf8(format.toString()).empty()) << c.format;
    }
    // Sizes written in the format are refused by the constructor, before any push. The long run of
    // nines does not fit a signed 64-bit integer, so digits must not be accumulated without a
    // bound.
    for (const char* text : {"%2147483648d", "%99999999999999999999d", "%.2147483647f", "%65537s"})
        EXPECT_TRUE(failsWith([&] { CStringFormat format{String(text)}; }, invalidFormat)) << text;

    // The limit itself is still allowed. For 0.5 the "0." adds two characters to the 65536
    // decimals.
    EXPECT_EQ(formatted("%*d", {CStringFormat::maxFieldSize, 1}).size(), size_t{CStringFormat::maxFieldSize});
    EXPECT_EQ(formatted("%.65536f", {0.5}).size(), size_t{2 + CStringFormat::maxFieldSize});
}

TEST(StringFormat, invalidFormatsAreRefused)
{
    // Repeated flags count towards the limit of five, so six zeros fail just as five different
    // flags plus a second minus do. In "%%%" the first pair is literal text and the last sign has
    // no conversion.
    const struct {
        const char* format;
        const char* error;
    } cases[] = {
        {"%", invalidFormat},       {"abc%", invalidFormat},  {"%5", invalidFormat},    {"%.", invalidFormat},
        {"%l", invalidFormat},      {"%k", invalidFormat},    {"%I32d", invalidFormat}, {"%I6", invalidFormat},
        {"%lk", invalidFormat},     {"%hhhd", invalidFormat}, {"%*", invalidFormat},    {"%-+0 #-d", tooManyFlags},
        {"%000000d", tooManyFlags}, {"%%%", invalidFormat},   {"%y", invalidFormat},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(failsWith([&] { CStringFormat format{String(c.format)}; }, c.error)) << c.format;
}

TEST(StringFormat, pushesThatDoNotFitTheFieldAreRefused)
{
    const struct {
        const char* format;
        // Pushed first to bring the formatter to the state under test, such as filling the width
        // so that the next value meets the precision.
        std::vector<Argument> accepted;
        Argument refused;
        const char* error;
    } cases[] = {
        {"%d", {}, 1.5, mismatch},
        {"%d", {}, "x", mismatch},
        {"%s", {}, 1, mismatch},
        {"%s", {}, 1.5, mismatch},
        {"%c", {}, "x", mismatch},
        {"%c", {}, 1.5, mismatch},
        {"%f", {}, "x", mismatch},
        {"abc", {}, 1, mismatch},
        {"%d", {1}, 2, mismatch},
        {"%*d", {}, 1.5, widthExpected},
        {"%*s", {}, "x", widthExpected},
        {"%.*f", {}, 1.5, precisionExpected},
        {"%*.*f", {5}, 1.5, precisionExpected},
    };
    // Accepted arguments are pushed outside failsWith, so an error there fails the test and cannot
    // pass for the expected refusal.
    for (const auto& c : cases) {
        CStringFormat format{String(c.format)};
        for (const Argument& argument : c.accepted)
            push(format, argument);
        EXPECT_TRUE(failsWith([&] { push(format, c.refused); }, c.error)) << c.format;
    }
}

TEST(StringFormat, errorsKeepTheTextFormattedSoFar)
{
    // The refused double leaves the field waiting; the later int fills it and the literal tail
    // follows.
    CStringFormat refused{String("ab%d|")};
    EXPECT_THROW(refused.pushDouble(1.0), CInvalidArgError);
    refused.pushInt(1);
    EXPECT_EQ(utf8(refused.toString()), "ab1|");

    // Construction succeeds because parsing stops at "%d". Pushing 1 formats that field, moves on
    // and only then meets the bad "%q". The finished "1 " remains readable, and no field is left
    // to accept another push.
    CStringFormat broken{String("%d %q")};
    EXPECT_TRUE(failsWith([&] { broken.pushInt(1); }, invalidFormat));
    EXPECT_EQ(utf8(broken.toString()), "1 ");
    EXPECT_TRUE(failsWith([&] { broken.pushInt(2); }, mismatch));
}

TEST(StringFormat, toStringWaitsForEveryArgument)
{
    CStringFormat format{String("%*d and %s")};
    // The three rounds ask for the text while the width, the number and then the string are
    // missing. A failed toString must change nothing, or the pushes that follow would land in the
    // wrong field.
    for (int step = 0; step < 3; ++step) {
        try {
            format.toString();
            ADD_FAILURE() << "no error at step " << step;
        } catch (const CInvalidObjectStateError& error) {
            EXPECT_NE(
                utf8(error.getDescription()).find("CStringFormat: not all parameters have been pushed in yet."),
                std::string::npos);
        }
        if (step == 0)
            format.pushInt(3);
        else if (step == 1)
            format.pushInt(4);
    }
    format.pushString(String("more"));
    EXPECT_EQ(utf8(format.toString()), "  4 and more");
    // Reading the result does not consume it, so a second call returns the same text.
    EXPECT_EQ(utf8(format.toString()), "  4 and more");
}

TEST(StringFormat, pushesChain)
{
    // Chaining works on a temporary because it lives until the end of the full expression, by
    // which time toString has produced the result.
    const String text =
        CStringFormat(String("%s=%d (%.1f)")).pushStringValue(String("a")).pushInt(1).pushDouble(0.26).toString();
    EXPECT_EQ(utf8(text), "a=1 (0.3)");
    // An empty format gives an empty string, not a null one.
    EXPECT_FALSE(CStringFormat(String("")).toString().isNull());
}
