// Scans have one plane; asking for another is a caller's error.
#pragma once

#include "korvo/Errors.h"

#include <cstdint>

namespace korvo::gui {

inline void checkScanPlane(int32_t plane)
{
    if (plane != 0)
        throw CInvalidArgError(String(), String());
}

}
