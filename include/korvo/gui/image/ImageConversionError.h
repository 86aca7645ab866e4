// The failure to read pixels in a wanted format: no converter exists between
// the two formats, or a scan delivered less than its area promised.
#pragma once

#include "korvo/Errors.h"

namespace korvo::gui {

class CImageConversionError : public CError {
public:
    // "Error converting image data (details)." with the details, "Error
    // converting image data." without them (a null string).
    explicit CImageConversionError(const String& details = String());
    P<CException> clone() const override;
};

}
