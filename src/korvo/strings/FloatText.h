// The printf forms of doubles (%e, %E, %f, %g, %G), made without the C
// library and its locale: "." is the decimal point whatever the locale, and
// exponents have a sign and at least three digits (1e+006, 2.5e-010).
// Infinities are written "inf" and NaNs "nan" ("INF", "NAN" for E and G).
#pragma once

#include <cstdint>
#include <string>

namespace korvo {

struct SFloatField {
    char conversion = 'g';
    int32_t width = -1; // -1: none
    int32_t precision = -1; // -1: six
    bool leftAlign = false; // -
    bool plusSign = false; // +
    bool blankSign = false; // blank
    bool alternate = false; // #: always a decimal point; %g keeps its trailing zeros
    bool zeroPad = false; // 0: zeros between the sign and the digits
};

// The caller keeps width and precision to a sane size: the text is at least
// width characters long and holds precision digits.
std::string formatFloat(double value, const SFloatField& field);

}
