// The pixel helpers of the colour tune (brightness, contrast, gamma) and of
// the sepia effect.
#pragma once

#include <cstdint>

namespace lvx {

// 0 below 0, 255 above 255, otherwise x truncated toward zero.
uint8_t clampToByte(double x);

// A channel value v (0 .. 255) maps to v x factor + offset before it is
// clamped; (1, 0) leaves it as it is.
struct SContrastFactors {
    double factor;
    double offset;
};

// Brightness and contrast each in -1 .. 1, 0 neutral. A contrast above 0
// gives 1 / (1.01 - contrast) (1.01 in single precision), otherwise
// contrast + 1; the offset keeps mid grey where the brightness puts it.
SContrastFactors computeContrastFactors(double brightness, double contrast);

}
