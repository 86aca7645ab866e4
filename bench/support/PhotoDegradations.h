// The degradations a one-click optimization should undo, each of a kind at
// a weaker, a middle and a stronger strength: a colour map of one pixel's
// channels (blue, green, red, in 0 .. 255), applied to every visible pixel
// and rounded and clamped to bytes. Alpha is left as it is.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace benchsupport {

using Colour = std::array<double, 3>;

enum class EKindGroup {
    // Contrast, exposure and a faded print: levels and mid-tones.
    tone,
    // A tinted light, alone or with a loss of contrast or exposure.
    cast,
    // Gamma shifts: the ends stay, the mid-tones move.
    gamma,
};

struct SDegradationKind {
    const char* name;
    EKindGroup group;
    // By strength, weaker to stronger.
    std::array<std::function<Colour(const Colour&)>, 3> strengths;
};

namespace degradationmaps {

inline Colour scaled(const Colour& colour, const Colour& gains)
{
    return {colour[0] * gains[0], colour[1] * gains[1], colour[2] * gains[2]};
}

inline Colour flattened(const Colour& colour, double lift, double scale)
{
    return {255 * lift + colour[0] * scale, 255 * lift + colour[1] * scale, 255 * lift + colour[2] * scale};
}

inline Colour gammaShifted(const Colour& colour, double exponent)
{
    Colour result{};
    for (size_t c = 0; c < 3; ++c)
        result[c] = 255 * std::pow(colour[c] / 255, exponent);
    return result;
}

// Lifted blacks, lowered whites and less saturation.
inline Colour faded(const Colour& colour, double black, double white, double saturation)
{
    const double luminance = 0.114 * colour[0] + 0.587 * colour[1] + 0.299 * colour[2];
    Colour result{};
    for (size_t c = 0; c < 3; ++c)
        result[c] = black + (luminance + (colour[c] - luminance) * saturation) * (white - black) / 255;
    return result;
}

}

inline const std::vector<SDegradationKind>& degradationKinds()
{
    using namespace degradationmaps;
    static const std::vector<SDegradationKind> kinds = {
        {"contrast loss",
         EKindGroup::tone,
         {[](const Colour& c) { return flattened(c, 0.15, 0.65); },
          [](const Colour& c) { return flattened(c, 0.25, 0.45); },
          [](const Colour& c) { return flattened(c, 0.33, 0.30); }}},
        {"under-exposure",
         EKindGroup::tone,
         {[](const Colour& c) {
              return scaled(c, {0.6, 0.6, 0.6});
          },
          [](const Colour& c) {
              return scaled(c, {0.4, 0.4, 0.4});
          },
          [](const Colour& c) {
              return scaled(c, {0.25, 0.25, 0.25});
          }}},
        {"over-exposure",
         EKindGroup::tone,
         {[](const Colour& c) { return flattened(c, 32.0 / 255, 1); },
          [](const Colour& c) { return flattened(c, 64.0 / 255, 1); },
          [](const Colour& c) { return flattened(c, 96.0 / 255, 1); }}},
        {"faded print",
         EKindGroup::tone,
         {[](const Colour& c) { return faded(c, 20, 235, 0.8); },
          [](const Colour& c) { return faded(c, 40, 215, 0.65); },
          [](const Colour& c) { return faded(c, 60, 195, 0.5); }}},
        {"warm cast",
         EKindGroup::cast,
         {[](const Colour& c) {
              return scaled(c, {0.8, 0.95, 1});
          },
          [](const Colour& c) {
              return scaled(c, {0.6, 0.9, 1});
          },
          [](const Colour& c) {
              return scaled(c, {0.45, 0.85, 1});
          }}},
        {"cool cast",
         EKindGroup::cast,
         {[](const Colour& c) {
              return scaled(c, {1.07, 1, 0.9});
          },
          [](const Colour& c) {
              return scaled(c, {1.15, 1, 0.8});
          },
          [](const Colour& c) {
              return scaled(c, {1.25, 1, 0.7});
          }}},
        {"green cast",
         EKindGroup::cast,
         {[](const Colour& c) {
              return scaled(c, {0.92, 1.03, 0.92});
          },
          [](const Colour& c) {
              return scaled(c, {0.85, 1.06, 0.85});
          },
          [](const Colour& c) {
              return scaled(c, {0.75, 1.1, 0.75});
          }}},
        {"magenta cast",
         EKindGroup::cast,
         {[](const Colour& c) {
              return scaled(c, {1.03, 0.92, 1.03});
          },
          [](const Colour& c) {
              return scaled(c, {1.06, 0.85, 1.06});
          },
          [](const Colour& c) {
              return scaled(c, {1.1, 0.75, 1.1});
          }}},
        {"contrast, red loss",
         EKindGroup::cast,
         {[](const Colour& c) {
              return scaled(flattened(c, 0.1, 0.8), {1, 1, 0.9});
          },
          [](const Colour& c) {
              return scaled(flattened(c, 0.15, 0.7), {1, 1, 0.8});
          },
          [](const Colour& c) {
              return scaled(flattened(c, 0.2, 0.6), {1, 1, 0.7});
          }}},
        {"under, warm cast",
         EKindGroup::cast,
         {[](const Colour& c) {
              return scaled(c, {0.7 * 0.8, 0.7 * 0.95, 0.7});
          },
          [](const Colour& c) {
              return scaled(c, {0.5 * 0.65, 0.5 * 0.9, 0.5});
          },
          [](const Colour& c) {
              return scaled(c, {0.35 * 0.5, 0.35 * 0.85, 0.35});
          }}},
        {"gamma 0.6",
         EKindGroup::gamma,
         {[](const Colour& c) { return gammaShifted(c, 0.75); },
          [](const Colour& c) { return gammaShifted(c, 0.6); },
          [](const Colour& c) { return gammaShifted(c, 0.45); }}},
        {"gamma 1.6",
         EKindGroup::gamma,
         {[](const Colour& c) { return gammaShifted(c, 1.3); }, [](const Colour& c) { return gammaShifted(c, 1.6); },
          [](const Colour& c) { return gammaShifted(c, 2.0); }}},
    };
    return kinds;
}

// The pixels (four bytes each: blue, green, red, alpha) through the map.
inline std::vector<uint8_t> degraded(const std::vector<uint8_t>& pixels,
                                     const std::function<Colour(const Colour&)>& map)
{
    std::vector<uint8_t> result = pixels;
    for (size_t i = 0; i + 3 < result.size(); i += 4) {
        const Colour colour = map({static_cast<double>(result[i]), static_cast<double>(result[i + 1]),
                                   static_cast<double>(result[i + 2])});
        for (size_t c = 0; c < 3; ++c)
            result[i + c] = static_cast<uint8_t>(std::clamp(std::lround(colour[c]), 0L, 255L));
    }
    return result;
}

}
