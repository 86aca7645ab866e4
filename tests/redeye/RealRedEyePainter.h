// Red pupils as a flash paints them, for the red-eye judge and the tests: the
// retina's glow is brightest in the middle and falls off to a soft edge; its
// red excess (red above the larger of green and blue) is 0.4 to 0.9 of its
// red; the iris round it is lit by the same flash, reddish, and darker than
// the glow in only one or two directions; one to three catch lights break
// the glow and may bite into its outline; the upper lid cuts the top off,
// and the lower lid sometimes the bottom.
//
// Each eye's look is drawn from a seed, so that a judge's figures repeat
// from run to run while its eyes differ from each other.
#pragma once

#include "redeye/PixelPlane.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace realredeye {

// A small generator of its own, so that the same seed draws the same look
// with every standard library.
class CLookDraws {
public:
    explicit CLookDraws(uint64_t seed) : state(seed) {}

    // Uniform in [from, to).
    double between(double from, double to) { return from + (to - from) * unit(); }
    bool chance(double share) { return unit() < share; }

private:
    double unit()
    {
        // splitmix64
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return double(z >> 11) / double(uint64_t{1} << 53);
    }

    uint64_t state;
};

struct SCatchLight {
    // From the pupil's centre, in its radii, and the angle.
    double distance = 0.0;
    double angle = 0.0;
    // In the pupil's radii; at least half a pixel when painted.
    double radius = 0.0;
    double brightness = 0.0;
};

struct SRealEyeLook {
    // The glow's red in the middle, and how much of it is gone at the edge.
    double peakRed = 0.0;
    double glowFall = 0.0;
    // The red excess's share of the red in the glow.
    double depth = 0.0;
    // The smaller of green and blue against the larger.
    double lesserShare = 0.0;
    bool greenIsLarger = true;
    // The soft edge's width, in the pupil's radii (at least a pixel painted).
    double edgeWidth = 0.0;
    // The iris: its outer radius in the pupil's radii, its red beside the
    // pupil against the glow's edge, its own depth of red against the glow's,
    // and the directions (angles) in which it lies in shadow.
    double irisReach = 0.0;
    double irisLight = 0.0;
    double irisDepthShare = 0.0;
    int32_t shadowCount = 0;
    std::array<double, 2> shadowAngles{};
    int32_t irisSpokes = 0;
    double irisSpokePhase = 0.0;
    int32_t catchLightCount = 0;
    std::array<SCatchLight, 3> catchLights{};
    // The lids' edges, in the pupil's radii from its centre (above and
    // below); a lower lid only where shown.
    double upperLid = 0.0;
    bool lowerLidShown = false;
    double lowerLid = 0.0;
    // The lids' skin, lit by the flash, where the picture shows none above
    // the eye.
    std::array<double, 3> skin{};
};

inline SRealEyeLook drawRealEyeLook(uint64_t seed)
{
    CLookDraws draw(seed);
    SRealEyeLook look;
    look.peakRed = draw.between(125.0, 245.0);
    look.glowFall = draw.between(0.2, 0.55);
    look.depth = draw.between(0.4, 0.9);
    look.lesserShare = draw.between(0.7, 1.0);
    look.greenIsLarger = draw.chance(0.6);
    look.edgeWidth = draw.between(0.15, 0.45);
    look.irisReach = draw.between(1.7, 2.4);
    look.irisLight = draw.between(0.45, 0.85);
    look.irisDepthShare = draw.between(0.45, 0.9);
    look.shadowCount = draw.chance(0.5) ? 1 : 2;
    for (double& angle : look.shadowAngles)
        angle = draw.between(0.0, 2.0 * std::numbers::pi);
    look.irisSpokes = static_cast<int32_t>(draw.between(7.0, 15.0));
    look.irisSpokePhase = draw.between(0.0, 2.0 * std::numbers::pi);
    look.catchLightCount = static_cast<int32_t>(draw.between(1.0, 4.0));
    for (SCatchLight& light : look.catchLights) {
        light.distance = draw.between(0.15, 0.95);
        light.angle = draw.between(0.0, 2.0 * std::numbers::pi);
        light.radius = draw.between(0.08, 0.25);
        light.brightness = draw.between(215.0, 255.0);
    }
    look.upperLid = draw.between(0.55, 1.05);
    look.lowerLidShown = draw.chance(0.35);
    look.lowerLid = draw.between(0.65, 1.0);
    const double skinLight = draw.between(0.45, 1.0);
    look.skin = {235.0 * skinLight, 180.0 * skinLight, 150.0 * skinLight};
    return look;
}

// The width of the iris's soft outer edge for a pupil of the radius.
inline double irisEdgeWidth(double pupilRadius)
{
    return std::max(1.0, 0.1 * pupilRadius);
}

// The radius of the painted eye (pupil, iris and its soft edge): nothing
// farther from the centre changes.
inline double paintedEyeRadius(double pupilRadius, const SRealEyeLook& look)
{
    return look.irisReach * pupilRadius + irisEdgeWidth(pupilRadius) / 2.0;
}

namespace painting {

struct SColour {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

inline SColour mix(const SColour& paint, const SColour& under, double cover)
{
    return {cover * paint.red + (1.0 - cover) * under.red, cover * paint.green + (1.0 - cover) * under.green,
            cover * paint.blue + (1.0 - cover) * under.blue};
}

// A red of the depth: the larger of green and blue is (1 - depth) of it.
inline SColour redOfDepth(double red, double depth, const SRealEyeLook& look)
{
    const double larger = red * (1.0 - depth);
    const double lesser = larger * look.lesserShare;
    return look.greenIsLarger ? SColour{red, larger, lesser} : SColour{red, lesser, larger};
}

// How much of the iris lies in shadow in the direction: up to 0.6 within
// some 35 degrees of a shadow's angle.
inline double irisShadow(double angle, const SRealEyeLook& look)
{
    double shadow = 0.0;
    for (int32_t i = 0; i < look.shadowCount; ++i) {
        const double apart =
            std::remainder(angle - look.shadowAngles[static_cast<size_t>(i)], 2.0 * std::numbers::pi);
        shadow = std::max(shadow, 0.6 * std::clamp(1.0 - std::fabs(apart) / 0.6, 0.0, 1.0));
    }
    return shadow;
}

// The mean colour of the picture in a square above the eye, past its
// painted radius: the skin of its upper lid; the look's where the picture
// ends first.
inline SColour lidSkin(const imgu::SPixelPlane& plane, double x, double y, double irisRadius,
                       const SRealEyeLook& look)
{
    const auto side = static_cast<int32_t>(std::max(1.0, irisRadius / 2.0));
    const auto left = static_cast<int32_t>(std::lround(x)) - side / 2;
    const auto top = static_cast<int32_t>(std::floor(y - irisRadius - 2.0)) - side;
    if (left < 0 || top < 0 || left + side > plane.width || top + side > plane.height)
        return {look.skin[0], look.skin[1], look.skin[2]};
    SColour sum;
    for (int32_t row = top; row < top + side; ++row) {
        for (int32_t column = left; column < left + side; ++column) {
            const uint8_t* pixel = plane.pixel(column, row);
            sum.red += pixel[imgu::redByte];
            sum.green += pixel[imgu::greenByte];
            sum.blue += pixel[imgu::blueByte];
        }
    }
    const double count = double(side) * side;
    return {sum.red / count, sum.green / count, sum.blue / count};
}

// Coverage of a disk of the radius at the distance, its edge blurred over
// the width (at least a pixel).
inline double diskCover(double distance, double radius, double edge)
{
    edge = std::max(edge, 1.0);
    return std::clamp((radius - distance) / edge + 0.5, 0.0, 1.0);
}

}

// Paints the eye centred at (x, y) (pixel centres at whole numbers) with a
// pupil of the radius over what the plane shows there.
inline void paintRealRedEye(const imgu::SPixelPlane& plane, double x, double y, double radius,
                            const SRealEyeLook& look)
{
    using painting::SColour;
    const double irisRadius = look.irisReach * radius;
    const double edgeRed = look.peakRed * (1.0 - look.glowFall);
    const double lashWidth = std::max(0.3, 0.12 * radius);
    // A small eye's lashes blur into its lid.
    const double lashDarkness = 0.7 * std::min(1.0, radius / 4.0);
    const SColour skin = painting::lidSkin(plane, x, y, irisRadius, look);
    const auto reach = static_cast<int32_t>(std::ceil(paintedEyeRadius(radius, look) + 1.0));
    for (int32_t row = static_cast<int32_t>(y) - reach; row <= static_cast<int32_t>(y) + reach; ++row) {
        for (int32_t column = static_cast<int32_t>(x) - reach; column <= static_cast<int32_t>(x) + reach; ++column) {
            if (column < 0 || row < 0 || column >= plane.width || row >= plane.height)
                continue;
            const double dx = column - x;
            const double dy = row - y;
            const double distance = std::hypot(dx, dy);
            const double eyeCover = painting::diskCover(distance, irisRadius, irisEdgeWidth(radius));
            if (eyeCover <= 0.0)
                continue;
            uint8_t* pixel = plane.pixel(column, row);
            const SColour photo{double(pixel[imgu::redByte]), double(pixel[imgu::greenByte]),
                                double(pixel[imgu::blueByte])};
            const double angle = std::atan2(dy, dx);
            const double ring = std::clamp((distance / radius - 1.0) / (look.irisReach - 1.0), 0.0, 1.0);
            const double irisRed = edgeRed * look.irisLight * (1.0 - painting::irisShadow(angle, look))
                * (1.0 - 0.35 * ring) * (1.0 + 0.12 * std::sin(look.irisSpokes * angle + look.irisSpokePhase));
            const SColour iris = painting::redOfDepth(irisRed, look.depth * look.irisDepthShare, look);
            const double share = std::min(distance / radius, 1.0);
            const SColour glow =
                painting::redOfDepth(look.peakRed * (1.0 - look.glowFall * share * share), look.depth, look);
            SColour colour =
                painting::mix(glow, iris, painting::diskCover(distance, radius, look.edgeWidth * radius));
            for (int32_t i = 0; i < look.catchLightCount; ++i) {
                const SCatchLight& light = look.catchLights[static_cast<size_t>(i)];
                const double lightX = x + light.distance * radius * std::cos(light.angle);
                const double lightY = y + light.distance * radius * std::sin(light.angle);
                // A light smaller than a pixel is as bright as its share of
                // one.
                const double trueRadius = light.radius * radius;
                const double lightRadius = std::max(0.5, trueRadius);
                const double cover = painting::diskCover(std::hypot(column - lightX, row - lightY), lightRadius, 0.0)
                    * std::min(1.0, (trueRadius / lightRadius) * (trueRadius / lightRadius));
                colour = painting::mix({light.brightness, light.brightness, light.brightness * 0.97}, colour, cover);
            }
            // The lids' edges bow towards the eye's corners.
            const double bow = 0.5 * dx * dx / irisRadius;
            const double upperEdge = y - look.upperLid * radius + bow;
            const double lowerEdge = y + look.lowerLid * radius - bow;
            double lidCover = std::clamp(upperEdge - row + 0.5, 0.0, 1.0);
            double lashCover = std::clamp(lashWidth - std::fabs(row - upperEdge) + 0.5, 0.0, 1.0);
            if (look.lowerLidShown) {
                lidCover = std::max(lidCover, std::clamp(row - lowerEdge + 0.5, 0.0, 1.0));
                lashCover =
                    std::max(lashCover, 0.6 * std::clamp(lashWidth - std::fabs(row - lowerEdge) + 0.5, 0.0, 1.0));
            }
            colour = painting::mix(skin, colour, lidCover);
            colour = painting::mix({skin.red * 0.3, skin.green * 0.25, skin.blue * 0.25}, colour,
                                   lashDarkness * lashCover);
            colour = painting::mix(colour, photo, eyeCover);
            pixel[imgu::redByte] = static_cast<uint8_t>(std::lround(std::clamp(colour.red, 0.0, 255.0)));
            pixel[imgu::greenByte] = static_cast<uint8_t>(std::lround(std::clamp(colour.green, 0.0, 255.0)));
            pixel[imgu::blueByte] = static_cast<uint8_t>(std::lround(std::clamp(colour.blue, 0.0, 255.0)));
        }
    }
}

}
