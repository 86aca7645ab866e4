// Numbers as the text of history files: "%g" with "." as the decimal
// separator and decimal integers, read and written whatever the C
// runtime's locale. None of them raises.
#pragma once

#include <cstdint>
#include <wx/string.h>

namespace lvx {

// The default when the text is not a number or beyond the range of double.
double textToDouble(const wxString& text, double defaultValue);
// "%g" with "."; the empty text when the number cannot be written.
wxString doubleToText(double value);
// The C runtime's current decimal point; "." when it has none.
wxString localeDecimalPoint();
wxString intToText(int32_t value);

}
