// The string format: a format text from the input with arguments the input
// picks, fixed fields with values from the input, and floating-point fields
// compared with the C library's printf (whose exponents have two digits
// where ours have three). A format or a push may be refused with
// CInvalidArgError and toString with CInvalidObjectStateError; any other
// error is a finding.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "FuzzText.h"
#include "korvo/Errors.h"
#include "korvo/StringCursor.h"
#include "korvo/StringFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

using namespace korvo;

namespace {

constexpr int maxPushes = 16;
constexpr int32_t maxWidth = 64;
constexpr int32_t maxPrecision = 40;

double doubleFrom(uint64_t bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Code points a UTF-16 result can hold unchanged.
bool isWritable(const String& text)
{
    SStringCursor cursor(*text);
    while (cursor.advance()) {
        const int32_t c = cursor.current();
        if (c < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
    }
    return true;
}

void push(CStringFormat& format, fuzz::SFuzzInput& input)
{
    switch (input.takeByte() % 6) {
    case 0:
        format.pushInt(input.take<int32_t>());
        break;
    case 1:
        format.pushUnsigned(input.take<uint32_t>());
        break;
    case 2:
        format.pushInteger(input.take<int64_t>(), (input.takeByte() & 1) != 0);
        break;
    case 3:
        format.pushDouble(doubleFrom(input.take<uint64_t>()));
        break;
    case 4:
        format.pushString(fuzz::textOf(input.takeShortBytes(), fuzz::ETextEncoding::utf8));
        break;
    default:
        // A small number, as a width or precision for a "*".
        format.pushInt(static_cast<int8_t>(input.takeByte()));
        break;
    }
}

// The first byte after the choice picks the format's encoding; the format
// ends at the first line break and the rest picks the pushes.
void checkFormatFromInput(fuzz::SFuzzInput& input)
{
    const fuzz::ETextEncoding encoding = fuzz::textEncodingFrom(input.takeByte());
    const String formatText = fuzz::textOf(input.takeUntil('\n'), encoding);
    try {
        CStringFormat format(formatText);
        for (int i = 0; i < maxPushes && !input.isEmpty(); ++i) {
            try {
                push(format, input);
            } catch (const CInvalidArgError&) {
            }
        }
        const String result = format.toString();
        if (formatText->findChar('%', 0).isEnd() && isWritable(formatText))
            FUZZ_CHECK(result == formatText);
    } catch (const CInvalidArgError&) {
    } catch (const CInvalidObjectStateError&) {
    }
}

struct SPrintfField {
    bool leftAlign = false;
    bool zeroPad = false;
    int32_t width = -1;
    // The field for printf without its width, which is applied afterwards.
    std::string unpadded;
};

// printf's text with its exponent widened to three digits, then padded to
// the width as printf pads.
std::string printfText(const SPrintfField& field, double value)
{
    const int length = std::snprintf(nullptr, 0, field.unpadded.c_str(), value);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), field.unpadded.c_str(), value);
    text.resize(static_cast<size_t>(length));
    const size_t mark = text.find_first_of("eE");
    if (mark != std::string::npos && mark + 2 < text.size() && (text[mark + 1] == '+' || text[mark + 1] == '-')) {
        const size_t digitCount = text.size() - mark - 2;
        if (digitCount < 3)
            text.insert(mark + 2, 3 - digitCount, '0');
    }
    if (field.width < 0 || text.size() >= static_cast<size_t>(field.width))
        return text;
    const size_t fill = static_cast<size_t>(field.width) - text.size();
    if (field.leftAlign)
        return text + std::string(fill, ' ');
    if (field.zeroPad && std::isfinite(value)) {
        const size_t signLength = text[0] == '-' || text[0] == '+' || text[0] == ' ' ? 1 : 0;
        return text.insert(signLength, fill, '0');
    }
    return std::string(fill, ' ') + text;
}

void checkFloatAgainstPrintf(fuzz::SFuzzInput& input)
{
    const uint8_t flags = input.takeByte();
    SPrintfField field;
    field.leftAlign = (flags & 1) != 0;
    field.zeroPad = (flags & 16) != 0;
    std::string flagText;
    const char flagChars[] = {'-', '+', ' ', '#', '0'};
    for (int i = 0; i < 5; ++i) {
        if (flags & (1 << i))
            flagText += flagChars[i];
    }
    // A width of 0 would read as one more "0" flag.
    const auto width = static_cast<int32_t>(input.takeUpTo(maxWidth));
    field.width = width > 0 ? width : -1;
    std::string rest;
    const auto precision = static_cast<int32_t>(input.takeUpTo(maxPrecision + 1)) - 1;
    if (precision >= 0)
        rest += '.' + std::to_string(precision);
    rest += "eEfgG"[input.takeUpTo(4)];
    field.unpadded = '%' + flagText + rest;
    const double value = doubleFrom(input.take<uint64_t>());
    // printf writes a NaN's sign, which the format leaves out.
    if (std::isnan(value))
        return;

    const std::string format = '%' + flagText + (field.width >= 0 ? std::to_string(field.width) : "") + rest;
    const std::string expected = printfText(field, value);
    const String result = CStringFormat(String(format.c_str())).pushDouble(value).toString();
    FUZZ_CHECK(result == String::fromLatin1Count(expected.data(), static_cast<int32_t>(expected.size())));
}

void checkFixedFields(fuzz::SFuzzInput& input)
{
    const auto intValue = input.take<int32_t>();
    FUZZ_CHECK(CStringFormat(String("%d")).pushInt(intValue).toString() == String::fromInt(intValue));
    const auto int64Value = input.take<int64_t>();
    FUZZ_CHECK(CStringFormat(String("%I64d")).pushInteger(int64Value, true).toString()
               == String::fromInt64(int64Value));
    const double doubleValue = doubleFrom(input.take<uint64_t>());
    if (!std::isnan(doubleValue))
        FUZZ_CHECK(CStringFormat(String("%g")).pushDouble(doubleValue).toString()
                   == String::fromDouble(doubleValue));
    const String text = fuzz::textOf(input.takeRest(), fuzz::ETextEncoding::utf8);
    if (isWritable(text))
        FUZZ_CHECK(CStringFormat(String("%s")).pushString(text).toString() == text);
}

}

// The first byte picks one of the three checks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SFuzzInput input(data, size);
    switch (input.takeByte() % 3) {
    case 0:
        checkFormatFromInput(input);
        break;
    case 1:
        checkFloatAgainstPrintf(input);
        break;
    default:
        checkFixedFields(input);
        break;
    }
    return 0;
}
