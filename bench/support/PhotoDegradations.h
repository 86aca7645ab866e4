// The degradations a one-click optimization should undo, each of a kind
// whose strength runs continuously from mild (0) to strong (1): a colour map
// of one pixel's channels (blue, green, red, in 0 .. 255), applied to every
// visible pixel and rounded and clamped to bytes. Alpha is left as it is.
// Each photo gets its copies' strengths drawn from a seed of its own, one in
// each third of the range, so that no threshold can sit between a few fixed
// strengths and the same photo always gets the same copies.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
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
    // The map at a strength in [0, 1].
    std::function<Colour(const Colour&, double)> map;
};

// Copies of each kind made of every photo.
inline constexpr size_t copiesPerKind = 3;

namespace degradationmaps {

// From the mild value to the strong one.
inline double between(double mild, double strong, double strength)
{
    return mild + (strong - mild) * strength;
}

inline Colour between(const Colour& mild, const Colour& strong, double strength)
{
    return {between(mild[0], strong[0], strength), between(mild[1], strong[1], strength),
            between(mild[2], strong[2], strength)};
}

inline Colour scaled(const Colour& colour, const Colour& gains)
{
    return {colour[0] * gains[0], colour[1] * gains[1], colour[2] * gains[2]};
}

inline Colour flattened(const Colour& colour, double lift, double scale)
{
    return {255 * lift + colour[0] * scale, 255 * lift + colour[1] * scale, 255 * lift + colour[2] * scale};
}

// The range squeezed to a scale of it about a grey a little below the middle,
// as a loss of contrast does.
inline Colour contrastLost(const Colour& colour, double scale)
{
    return flattened(colour, (1 - scale) * 0.45, scale);
}

// Black lifted by the levels, white kept at or near the level: a camera's or
// a scanner's over-exposure.
inline Colour scaledAndLifted(const Colour& colour, double lift, double white)
{
    return flattened(colour, lift / 255, (white - lift) / 255);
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
        {"contrast loss", EKindGroup::tone,
         [](const Colour& c, double s) { return contrastLost(c, between(0.88, 0.3, s)); }},
        {"under-exposure", EKindGroup::tone,
         [](const Colour& c, double s) {
             const double gain = between(0.65, 0.25, s);
             return scaled(c, {gain, gain, gain});
         }},
        {"over-exposure, lift", EKindGroup::tone,
         [](const Colour& c, double s) { return flattened(c, between(24, 96, s) / 255, 1); }},
        {"over-exposure, scale", EKindGroup::tone,
         [](const Colour& c, double s) { return scaledAndLifted(c, between(16, 140, s), between(255, 250, s)); }},
        {"faded print", EKindGroup::tone,
         [](const Colour& c, double s) {
             return faded(c, between(20, 60, s), between(235, 195, s), between(0.8, 0.5, s));
         }},
        {"warm cast", EKindGroup::cast,
         [](const Colour& c, double s) {
             return scaled(c, between({0.8, 0.95, 1}, {0.45, 0.85, 1}, s));
         }},
        {"cool cast", EKindGroup::cast,
         [](const Colour& c, double s) {
             return scaled(c, between({1.07, 1, 0.9}, {1.25, 1, 0.7}, s));
         }},
        {"green cast", EKindGroup::cast,
         [](const Colour& c, double s) {
             return scaled(c, between({0.92, 1.03, 0.92}, {0.75, 1.1, 0.75}, s));
         }},
        {"magenta cast", EKindGroup::cast,
         [](const Colour& c, double s) {
             return scaled(c, between({1.03, 0.92, 1.03}, {1.1, 0.75, 1.1}, s));
         }},
        {"contrast, red loss", EKindGroup::cast,
         [](const Colour& c, double s) {
             return scaled(flattened(c, between(0.1, 0.2, s), between(0.8, 0.6, s)), {1, 1, between(0.9, 0.7, s)});
         }},
        {"under, warm cast", EKindGroup::cast,
         [](const Colour& c, double s) {
             const double exposure = between(0.7, 0.35, s);
             const Colour tint = between({0.8, 0.95, 1}, {0.5, 0.85, 1}, s);
             return scaled(c, {exposure * tint[0], exposure * tint[1], exposure * tint[2]});
         }},
        {"gamma 0.6", EKindGroup::gamma,
         [](const Colour& c, double s) { return gammaShifted(c, between(0.75, 0.45, s)); }},
        {"gamma 1.6", EKindGroup::gamma,
         [](const Colour& c, double s) { return gammaShifted(c, between(1.3, 2.0, s)); }},
    };
    return kinds;
}

// The photo's copies' strengths by kind: one drawn in each third of [0, 1],
// from a seed made of the photo's name (the same on every machine).
inline std::vector<std::array<double, copiesPerKind>> drawnStrengths(const std::string& photoName)
{
    uint32_t seed = 2166136261u;
    for (const char character : photoName)
        seed = (seed ^ static_cast<uint8_t>(character)) * 16777619u;
    std::mt19937 generator(seed);
    std::vector<std::array<double, copiesPerKind>> strengths(degradationKinds().size());
    for (auto& kind : strengths) {
        for (size_t copy = 0; copy < copiesPerKind; ++copy) {
            // 24 bits of the generator's 32: the same on every machine.
            const double fraction = static_cast<double>(generator() >> 8) / double{1 << 24};
            kind[copy] = (static_cast<double>(copy) + fraction) / copiesPerKind;
        }
    }
    return strengths;
}

// The pixels (four bytes each: blue, green, red, alpha) through the map.
inline std::vector<uint8_t> degraded(const std::vector<uint8_t>& pixels, const SDegradationKind& kind,
                                     double strength)
{
    std::vector<uint8_t> result = pixels;
    for (size_t i = 0; i + 3 < result.size(); i += 4) {
        const Colour colour = kind.map(
            {static_cast<double>(result[i]), static_cast<double>(result[i + 1]), static_cast<double>(result[i + 2])},
            strength);
        for (size_t c = 0; c < 3; ++c)
            result[i + c] = static_cast<uint8_t>(std::clamp(std::lround(colour[c]), 0L, 255L));
    }
    return result;
}

}
