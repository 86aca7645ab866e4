// A flash's red pupil painted flat into a picture, as the red-eye judge
// paints its flat pupils: a glow falling off a quarter towards its soft
// edge, a dark rim (what lay there at 40 %) round it and a pale catch light
// up left.
#pragma once

#include "RedEyeTestSupport.h"

#include <algorithm>
#include <cmath>

namespace redeyetest {

// The glows in the middle of the judge's bright and dim pupils.
inline constexpr SColour flatBrightGlow{215, 40, 38};
inline constexpr SColour flatDimGlow{135, 32, 32};
// The dark rim painted round a pupil reaches this many of its radii.
inline constexpr double flatPupilRimReach = 1.4;

inline uint8_t mixedChannel(double cover, double paint, uint8_t old)
{
    return static_cast<uint8_t>(std::lround(std::clamp(cover * paint + (1.0 - cover) * old, 0.0, 255.0)));
}

inline void paintFlatPupil(const imgu::SPixelPlane& plane, double centreX, double centreY, double radius,
                           SColour glow)
{
    const double glintRadius = std::max(0.5, radius / 4.0);
    const double glintX = centreX - radius / 3.0;
    const double glintY = centreY - radius / 3.0;
    const auto reach = static_cast<int32_t>(std::ceil(flatPupilRimReach * radius + 1.0));
    for (int32_t y = static_cast<int32_t>(centreY) - reach; y <= static_cast<int32_t>(centreY) + reach; ++y) {
        for (int32_t x = static_cast<int32_t>(centreX) - reach; x <= static_cast<int32_t>(centreX) + reach; ++x) {
            if (!isInside(plane, x, y))
                continue;
            uint8_t* pixel = plane.pixel(x, y);
            const double distance = std::hypot(x - centreX, y - centreY);
            const double rimCover = std::clamp(flatPupilRimReach * radius + 0.5 - distance, 0.0, 1.0);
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
