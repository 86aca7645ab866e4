// Typed reading of the ini history files of older installations. Section,
// key and default are escaped with escapeName; values are percent-decoded.
// Reading never raises: a value that is not a number is logged (channel
// "lvx") and gives the default.
#pragma once

#include "korvo/String.h"

#include <cstdint>

namespace lvx {

class CIniFileTools {
public:
    // At most 999 characters of the value.
    static korvo::String readStringEntry(const korvo::String& file, const korvo::String& section,
                                         const korvo::String& key, const korvo::String& defaultValue);
    // 0 when absent, empty or not a decimal integer.
    static int32_t readIntEntry(const korvo::String& file, const korvo::String& section, const korvo::String& key);
    // The default also for a number beyond the range of double.
    static double readDoubleEntry(const korvo::String& file, const korvo::String& section, const korvo::String& key,
                                  double defaultValue);
    // Percent-encoded UTF-8, every character outside letters, digits, "%",
    // "-", "." and "_" written as "%" and two lower-case hex digits.
    static korvo::String escapeName(const korvo::String& name);
};

}
