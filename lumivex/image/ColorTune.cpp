#include "lumivex/image/ColorTune.h"

namespace lvx {

uint8_t clampToByte(double x)
{
    if (x < 0)
        return 0;
    if (x > 255)
        return 255;
    return static_cast<uint8_t>(x);
}

SContrastFactors computeContrastFactors(double brightness, double contrast)
{
    constexpr float contrastLimit = 1.01f;
    const double factor = contrast > 0 ? 1.0 / (static_cast<double>(contrastLimit) - contrast) : contrast + 1.0;
    return {factor, (brightness * 0.5 - factor * 0.5) * 255.0 + 127.5};
}

}
