// A flash's red pupil painted flat into a picture, for the red-eye judge and
// the tests: a glow falling off a quarter towards its soft edge, a dark rim
// (what lay there at 40 %) round it and a pale catch light up left.
#pragma once

#include "redeye/PixelPlane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace flatredeye {

// The colour in the middle of a pupil.
struct SGlow {
    double red;
    double green;
    double blue;
};

inline constexpr SGlow brightGlow{215.0, 40.0, 38.0};
inline constexpr SGlow dimGlow{135.0, 32.0, 32.0};
// The dark rim painted round a pupil reaches this many of its radii.
inline constexpr double rimReach = 1.4;

inline uint8_t mixedChannel(double cover, double paint, uint8_t old)
{
    return static_cast<uint8_t>(std::lround(std::clamp(cover * paint + (1.0 - cover) * old, 0.0, 255.0)));
}

inline void paintPupil(const imgu::SPixelPlane& plane, double centreX, double centreY, double radius,
                       const SGlow& glow)
{
    const double glintRadius = std::max(0.5, radius / 4.0);
    const double glintX = centreX - radius / 3.0;
    const double glintY = centreY - radius / 3.0;
    const auto reach = static_cast<int32_t>(std::ceil(rimReach * radius + 1.0));
    for (int32_t y = static_cast<int32_t>(centreY) - reach; y <= static_cast<int32_t>(centreY) + reach; ++y) {
        for (int32_t x = static_cast<int32_t>(centreX) - reach; x <= static_cast<int32_t>(centreX) + reach; ++x) {
            if (x < 0 || y < 0 || x >= plane.width || y >= plane.height)
                continue;
            uint8_t* pixel = plane.pixel(x, y);
            const double distance = std::hypot(x - centreX, y - centreY);
            const double rimCover = std::clamp(rimReach * radius + 0.5 - distance, 0.0, 1.0);
            for (const int32_t channel : {imgu::redByte, imgu::greenByte, imgu::blueByte})
                pixel[channel] = mixedChannel(rimCover, 0.4 * pixel[channel], pixel[channel]);
            const double cover = std::clamp(radius + 0.5 - distance, 0.0, 1.0);
            const double fade = 1.0 - 0.25 * (distance / radius) * (distance / radius);
            pixel[imgu::redByte] = mixedChannel(cover, glow.red * fade, pixel[imgu::redByte]);
            pixel[imgu::greenByte] = mixedChannel(cover, glow.green * fade, pixel[imgu::greenByte]);
            pixel[imgu::blueByte] = mixedChannel(cover, glow.blue * fade, pixel[imgu::blueByte]);
            const double glintCover = std::clamp(glintRadius + 0.5 - std::hypot(x - glintX, y - glintY), 0.0, 1.0);
            pixel[imgu::redByte] = mixedChannel(glintCover, 245.0, pixel[imgu::redByte]);
            pixel[imgu::greenByte] = mixedChannel(glintCover, 238.0, pixel[imgu::greenByte]);
            pixel[imgu::blueByte] = mixedChannel(glintCover, 232.0, pixel[imgu::blueByte]);
        }
    }
}

}
