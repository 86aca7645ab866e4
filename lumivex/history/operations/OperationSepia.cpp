#include "lumivex/history/operations/OperationSepia.h"

#include "lumivex/image/ColorTune.h"

#include <array>
#include <cmath>

namespace lvx {

namespace {

// Blue, green and red of the sepia tone of each grey value: 255 x a^e with
// a = grey / 255 and the exponents 1.2, 1.0 and 0.8.
struct SSepiaTable {
    SSepiaTable()
    {
        static constexpr double exponents[3] = {1.2, 1.0, 0.8};
        for (uint32_t grey = 0; grey < 256; ++grey) {
            const double a = grey / 255.0;
            for (size_t channel = 0; channel < 3; ++channel)
                tones[grey][channel] = clampToByte(255.0 * std::pow(a, exponents[channel]));
        }
    }

    std::array<std::array<uint8_t, 3>, 256> tones;
};

const SSepiaTable& sepiaTable()
{
    static const SSepiaTable table;
    return table;
}

}

void COperationSepia::mapRow(const uint8_t* source, uint8_t* target, int32_t width) const
{
    const auto& tones = sepiaTable().tones;
    for (int32_t x = 0; x < width; ++x, source += 4, target += 4) {
        const std::array<uint8_t, 3>& tone = tones[greyValue(source[2], source[1], source[0])];
        target[0] = tone[0];
        target[1] = tone[1];
        target[2] = tone[2];
        target[3] = source[3];
    }
}

}
