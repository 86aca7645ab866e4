/*
 * Converts numbers through the framework's number text and turns its exceptions into the default
 * or an empty text, so that callers need no handler.
 */
#include "lumivex/util/XmlNumbers.h"

#include "lumivex/util/XmlTools.h"

#include "korvo/Errors.h"
#include "korvo/NumberText.h"

#include <clocale>
#include <cmath>

namespace lvx {

double textToDouble(const wxString& text, double defaultValue)
{
    try {
        const double value = korvo::parseDouble(fromWxString(text));
        return std::isfinite(value) ? value : defaultValue;
    } catch (const korvo::CException&) {
        return defaultValue;
    }
}

wxString doubleToText(double value)
{
    try {
        wxString text = toWxString(korvo::String::fromDouble(value));
        const wxString point = localeDecimalPoint();
        // The locale's own point goes first, as it may be neither "." nor ",". The comma is then
        // replaced whatever the locale says; "%g" writes no thousands separators, so a comma can
        // only be the decimal point.
        if (point != ".")
            text.Replace(point, ".");
        text.Replace(",", ".");
        return text;
    } catch (const korvo::CException&) {
        return {};
    }
}

wxString localeDecimalPoint()
{
    const std::lconv* conventions = std::localeconv();
    // An empty decimal point must not get through, since doubleToText uses the result as its
    // search text.
    if (!conventions || !conventions->decimal_point || !*conventions->decimal_point)
        return ".";
    return wxString::FromUTF8(conventions->decimal_point);
}

wxString intToText(int32_t value)
{
    return toWxString(korvo::String::fromInt(value));
}

}
