/*
 * Formats a double in two stages. finiteText turns the magnitude into digits through digitText and
 * then adjusts the exponent, the trailing zeros and the point to the printf rules. formatFloat
 * handles infinities and NaNs itself, chooses the sign and pads to the width. The digits are made
 * without a sign, which lets zero padding go between the two.
 */
#include "FloatText.h"

#include <cassert>
#include <charconv>
#include <cmath>

namespace korvo {

namespace {

// std::to_chars is exact, correctly rounded and locale-independent.
std::string digitText(double magnitude, std::chars_format format, int32_t precision)
{
    // 309 integer digits, the point, the exponent and the precision's digits.
    std::string text(static_cast<size_t>(precision) + 330, '\0');
    // to_chars reports a buffer that is too small as an error, and the text is then doubled and
    // tried again.
    for (;;) {
        const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude, format, precision);
        if (result.ec == std::errc()) {
            text.resize(static_cast<size_t>(result.ptr - text.data()));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// "d.ddde+XX" from std::to_chars becomes "d.ddde+0XX"; answers the exponent.
int32_t widenExponent(std::string& text)
{
    const size_t mark = text.find('e');
    assert(mark != std::string::npos && mark + 2 < text.size());
    const char sign = text[mark + 1];
    int32_t exponent = 0;
    for (size_t i = mark + 2; i < text.size(); ++i)
        exponent = exponent * 10 + (text[i] - '0');
    std::string digits = std::to_string(exponent);
    // to_string drops leading zeros, so they are put back up to three digits: "1e+06" gives 6 and
    // becomes "1e+006".
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    text.replace(mark + 1, std::string::npos, sign + digits);
    return sign == '-' ? -exponent : exponent;
}

// Trailing zeros of the fraction go, and the point when nothing follows it.
void dropTrailingZeros(std::string& text)
{
    const size_t point = text.find('.');
    // Without a point the zeros belong to the integer, so "100" must stay whole.
    if (point == std::string::npos)
        return;
    size_t end = text.find('e');
    if (end == std::string::npos)
        end = text.size();
    size_t keep = end;
    while (keep > point + 1 && text[keep - 1] == '0')
        --keep;
    // Only zeros followed the point, so it goes too: "2.000" becomes "2", and "1.500e+006" becomes
    // "1.5e+006".
    if (keep == point + 1)
        keep = point;
    text.erase(keep, end - keep);
}

// Puts the point after the digits and before an exponent: "5" becomes "5." and "1e+006" becomes
// "1.e+006".
void insertPoint(std::string& text)
{
    if (text.find('.') != std::string::npos)
        return;
    const size_t mark = text.find('e');
    text.insert(mark == std::string::npos ? text.size() : mark, 1, '.');
}

std::string finiteText(double magnitude, const SFloatField& field)
{
    const int32_t precision = field.precision < 0 ? 6 : field.precision;
    std::string text;
    switch (field.conversion) {
    case 'e':
    case 'E':
        text = digitText(magnitude, std::chars_format::scientific, precision);
        widenExponent(text);
        break;
    case 'f':
        text = digitText(magnitude, std::chars_format::fixed, precision);
        break;
    default: {
        // %g: the exponent of the value rounded to p significant digits
        // decides between the two forms.
        const int32_t significant = precision == 0 ? 1 : precision;
        text = digitText(magnitude, std::chars_format::scientific, significant - 1);
        const int32_t exponent = widenExponent(text);
        // The exponent has to come from the rounded text: with six digits 999999.7 rounds to
        // 1.00000e+06, so it stays scientific and ends as "1e+006". For 0.0001 the exponent is -4,
        // which asks for 9 decimals and gives "0.0001" after trimming. Since exponent is below
        // significant, the precision passed here is never negative.
        if (exponent >= -4 && exponent < significant)
            text = digitText(magnitude, std::chars_format::fixed, significant - 1 - exponent);
        if (!field.alternate)
            dropTrailingZeros(text);
        break;
    }
    }
    if (field.alternate)
        insertPoint(text);
    if (field.conversion == 'E' || field.conversion == 'G') {
        const size_t mark = text.find('e');
        if (mark != std::string::npos)
            text[mark] = 'E';
    }
    return text;
}

}

std::string formatFloat(double value, const SFloatField& field)
{
    const bool upper = field.conversion == 'E' || field.conversion == 'G';
    const bool finite = std::isfinite(value);
    // signbit also catches negative zero, which prints as "-0". A NaN never gets a minus, but the
    // plus and blank flags still apply to it.
    const bool negative = std::signbit(value) && !std::isnan(value);
    std::string body;
    if (std::isnan(value))
        body = upper ? "NAN" : "nan";
    else if (!finite)
        body = upper ? "INF" : "inf";
    else
        body = finiteText(std::fabs(value), field);

    std::string sign;
    if (negative)
        sign = "-";
    else if (field.plusSign)
        sign = "+";
    else if (field.blankSign)
        sign = " ";

    const size_t length = sign.size() + body.size();
    const size_t width = field.width > 0 ? static_cast<size_t>(field.width) : 0;
    if (width <= length)
        return sign + body;
    const size_t fill = width - length;
    // Left alignment wins over zero padding.
    if (field.leftAlign)
        return sign + body + std::string(fill, ' ');
    // Infinities and NaNs are padded with blanks even when zeros are asked for. With width 8, -1.5
    // becomes "-00001.5".
    if (field.zeroPad && finite)
        return sign + std::string(fill, '0') + body;
    return std::string(fill, ' ') + sign + body;
}

}
