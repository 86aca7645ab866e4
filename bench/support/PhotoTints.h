// Good photos tinted on purpose: a uniform tint of one hue laid over a whole
// photo as a coloured light or a colour grade would lay it, from gentle (0)
// to strong (1). An optimization should keep such a photo as it is, as it
// keeps a good photo. Two forms:
// - a coloured light: each channel scaled by the light's colour, its
//   brightest channel at 1 (a stage light, a sunset, water, a filter);
// - a colour wash: each channel's mid-tones moved by the tint, black and
//   white kept where they are (a grade that leaves the tone range intact).
// Each photo gets one strength of each tint, drawn from a seed of its own.
#pragma once

#include "PhotoDegradations.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace benchsupport {

enum class ETintForm { light, wash };

struct STint {
    // The hue and form, as printed.
    std::string name;
    ETintForm form = ETintForm::light;
    // The channel gains (blue, green, red) at full strength, the largest 1.
    Colour strongest{};
};

inline const std::vector<STint>& photoTints()
{
    static const std::vector<STint> tints = [] {
        struct SHue {
            const char* name;
            Colour strongest;
        };
        const SHue hues[] = {
            {"sunset", {0.55, 0.78, 1.0}},   {"teal", {1.0, 0.95, 0.6}},  {"magenta", {1.0, 0.7, 1.0}},
            {"dusk blue", {1.0, 0.8, 0.62}}, {"green", {0.7, 1.0, 0.72}},
        };
        std::vector<STint> all;
        for (const SHue& hue : hues) {
            all.push_back({std::string(hue.name) + " light", ETintForm::light, hue.strongest});
            all.push_back({std::string(hue.name) + " wash", ETintForm::wash, hue.strongest});
        }
        return all;
    }();
    return tints;
}

// The photo's strength of each tint, in [0, 1], from a seed made of the
// photo's name (the same on every machine).
inline std::vector<double> drawnTintStrengths(const std::string& photoName)
{
    uint32_t seed = 2166136261u;
    for (const char character : "tint " + photoName)
        seed = (seed ^ static_cast<uint8_t>(character)) * 16777619u;
    std::mt19937 generator(seed);
    std::vector<double> strengths;
    for (size_t tint = 0; tint < photoTints().size(); ++tint)
        strengths.push_back(static_cast<double>(generator() >> 8) / double{1 << 24});
    return strengths;
}

// The tint's map of one pixel at the strength: gentle tints take a quarter of
// the strongest's stops, strong ones all of them.
inline Colour tinted(const STint& tint, const Colour& colour, double strength)
{
    const double part = 0.25 + 0.75 * strength;
    Colour result{};
    for (size_t c = 0; c < 3; ++c) {
        const double gain = std::pow(tint.strongest[c], part);
        if (tint.form == ETintForm::light) {
            result[c] = colour[c] * gain;
        } else {
            // A curve through black and white whose middle is scaled by the gain.
            result[c] = 255 * std::pow(colour[c] / 255, 1 - std::log2(gain));
        }
    }
    return result;
}

inline std::vector<uint8_t> tintedPixels(const std::vector<uint8_t>& pixels, const STint& tint, double strength)
{
    const SDegradationKind kind{tint.name.c_str(), EKindGroup::cast,
                                [&tint](const Colour& c, double s) { return tinted(tint, c, s); }};
    return degraded(pixels, kind, strength);
}

}
