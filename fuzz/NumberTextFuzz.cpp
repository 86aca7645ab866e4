// Number texts: every parser over a text from the input, in any encoding,
// with the whole-text and prefix forms checked against each other and doubles
// against the C library's strtod; and the round trips of numbers and bytes
// through their texts. A parser may refuse a text with CParseError (and a
// base outside 2 to 36 with CInvalidArgError); any other error is a finding.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "FuzzText.h"
#include "korvo/Errors.h"
#include "korvo/MemoryBlock.h"
#include "korvo/NumberText.h"
#include "korvo/StringCursor.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

using namespace korvo;

namespace {

template <class Parse>
auto parsed(Parse parse) -> std::optional<decltype(parse())>
{
    try {
        return parse();
    } catch (const CParseError&) {
        return std::nullopt;
    }
}

String latin1(const std::string& text)
{
    return String::fromLatin1Count(text.data(), static_cast<int32_t>(text.size()));
}

// The whole-text parser accepts a text exactly when the prefix parser reads
// all of it; what the prefix parser read parses whole to the same value.
template <class Value>
void checkPrefixAgainstWhole(const String& text, Value (*whole)(const String&),
                             Value (*prefix)(const String&, int32_t*))
{
    int32_t count = -1;
    const std::optional<Value> prefixValue = parsed([&] { return prefix(text, &count); });
    const std::optional<Value> wholeValue = parsed([&] { return whole(text); });
    if (wholeValue)
        FUZZ_CHECK(prefixValue && *prefixValue == *wholeValue && count == text.length());
    if (!prefixValue)
        return;
    FUZZ_CHECK(count >= 1 && count <= text.length());
    FUZZ_CHECK(whole(text.substring(0, count)) == *prefixValue);
}

// A number text our parser accepted, in the C library's grammar: "d" and
// "D" mark the exponent as "e", and a mark without digits goes.
std::string cNumberText(const String& text)
{
    std::string number;
    SStringCursor cursor(*text);
    while (cursor.advance())
        number += static_cast<char>(cursor.current());
    const size_t mark = number.find_first_of("eEdD");
    if (mark == std::string::npos)
        return number;
    number[mark] = 'e';
    if (number.find_first_of("0123456789", mark) == std::string::npos)
        number.erase(mark);
    return number;
}

// Both parsers round correctly, so they agree to the bit.
void checkDoubleAgainstStrtod(const String& text)
{
    const std::optional<double> value = parsed([&] { return parseDouble(text); });
    if (!value)
        return;
    const double expected = std::strtod(cNumberText(text).c_str(), nullptr);
    FUZZ_CHECK(std::memcmp(&*value, &expected, sizeof expected) == 0);
}

void checkTextParsers(const String& text, int32_t base)
{
    checkPrefixAgainstWhole<int32_t>(text, parseInt, parseIntPrefix);
    checkPrefixAgainstWhole<int64_t>(text, parseInt64, parseInt64Prefix);
    checkPrefixAgainstWhole<uint64_t>(text, parseUnsignedInt64, parseUnsignedInt64Prefix);
    checkPrefixAgainstWhole<double>(text, parseDouble, parseDoublePrefix);
    checkDoubleAgainstStrtod(text);
    if (const std::optional<uint32_t> value = parsed([&] { return parseUnsigned(text); }))
        FUZZ_CHECK(parseUnsignedPrefix(text, nullptr, 10) == *value);
    try {
        int32_t count = -1;
        if (parsed([&] { return parseUnsignedPrefix(text, &count, base); }))
            FUZZ_CHECK(count >= 1 && count <= text.length());
        FUZZ_CHECK(base >= 2 && base <= 36);
    } catch (const CInvalidArgError&) {
        FUZZ_CHECK(base < 2 || base > 36);
    }

    const std::optional<bool> truth = parsed([&] { return parseBool(text); });
    FUZZ_CHECK(truth.has_value()
               == (text->equalsIgnoreCaseLatin1("true", 0, -1) || text->equalsIgnoreCaseLatin1("false", 0, -1)));

    const P<IMemoryBlock> block = createMemoryBlock(0);
    parsed([&] {
        fromHexText(*block, text);
        return true;
    });
    FUZZ_CHECK(block->getSize() == text.length() / 2 + 2);
}

void checkRoundTrips(fuzz::SFuzzInput& input)
{
    const auto int32Value = input.take<int32_t>();
    FUZZ_CHECK(parseInt(String::fromInt(int32Value)) == int32Value);
    const auto int64Value = input.take<int64_t>();
    FUZZ_CHECK(parseInt64(String::fromInt64(int64Value)) == int64Value);
    const auto unsigned64Value = input.take<uint64_t>();
    FUZZ_CHECK(parseUnsignedInt64(latin1(std::to_string(unsigned64Value))) == unsigned64Value);

    const auto unsignedValue = input.take<uint32_t>();
    const int32_t base = 2 + static_cast<int32_t>(input.takeUpTo(34));
    char digits[40];
    const auto written = std::to_chars(digits, digits + sizeof digits, unsignedValue, base);
    const std::string digitText(digits, written.ptr);
    int32_t count = -1;
    FUZZ_CHECK(parseUnsignedPrefix(latin1(digitText), &count, base) == unsignedValue);
    FUZZ_CHECK(count == static_cast<int32_t>(digitText.size()));

    // Six significant digits lose precision once; the text then stays.
    double doubleValue = 0;
    const auto doubleBits = input.take<uint64_t>();
    std::memcpy(&doubleValue, &doubleBits, sizeof doubleValue);
    if (std::isfinite(doubleValue)) {
        const String text = String::fromDouble(doubleValue);
        FUZZ_CHECK(String::fromDouble(parseDouble(text)) == text);
    }

    const std::vector<uint8_t> bytes = input.takeShortBytes();
    const auto byteCount = static_cast<int32_t>(bytes.size());
    const String hex = toHexText(byteCount, bytes.data());
    const P<IMemoryBlock> block = createMemoryBlock(0);
    fromHexText(*block, String::fromP(hex->toUpperCase()));
    FUZZ_CHECK(block->getSize() == byteCount + 2);
    FUZZ_CHECK(byteCount == 0 || std::memcmp(block->getData() + 2, bytes.data(), bytes.size()) == 0);
}

}

// The first byte picks the round trips or the encoding of a text to parse;
// a text's second byte is the base of the prefix parse with a base.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SFuzzInput input(data, size);
    const int choice = input.takeByte() % (fuzz::textEncodingCount + 1);
    if (choice == fuzz::textEncodingCount) {
        checkRoundTrips(input);
        return 0;
    }
    const auto base = static_cast<int32_t>(input.takeByte() % 40);
    checkTextParsers(fuzz::textOf(input.takeRest(), fuzz::textEncodingFrom(choice)), base);
    return 0;
}
