/*
 * Marks the pixels of known red eyes in a mask, ties connected areas to those eyes, and draws
 * areas and eye circles for display. markEyePixels sets the red byte, the one the collector's
 * search tests; assignEyeArea then works on the listed areas. The link between area and eye is
 * kept only in the area's state, where findEyeArea looks it up, so a new search, which replaces
 * the areas, loses it.
 */
#include "redeye/CImageModifier.h"

#include "redeye/ColourMeasures.h"

#include <algorithm>
#include <cmath>

namespace imgu {

namespace {

// The first and last column (or row) of the rectangle's span [from, from +
// size - 1] that the eye's extent [low, high] reaches, as the refinement
// rounds them.
void clipExtent(double low, double high, int32_t from, int32_t size, int32_t& first, int32_t& last)
{
    // The span's last position, inclusive. For from 10 and size 5 it is 14: an extent of 8.2 to
    // 12.6 gives 10 to 13, and one wholly beyond, 20 to 24, gives 14 to 14, so a span that is not
    // empty always yields at least one position.
    const int32_t end = from + size - 1;
    first = std::min(roundToInt(std::max(low, double(from))), end);
    last = std::max(roundToInt(std::min(high, double(end))), from);
}

// A pixel of the eye as the refinement marks it: a red of the eye's kind
// (its red excess at least this share of the eye's mean excess, so that the
// softer edge of the glow joins; saturation near the eye's and clearly
// coloured, so that the iris and the skin stay out) and, in the strict pass,
// of nearly the eye's red, so that a brighter red beside it stays out.
constexpr double eyePixelLeastShareOfExcess = 0.4;
constexpr double eyePixelSaturationWithin = 20.0;
constexpr double eyePixelSaturationAbove = 40.0;
// A mean red of 180 admits reds above 120 and below 240.
constexpr double eyePixelStrictRedWithinParts = 3.0;

void setOpaque(uint8_t* pixel, int32_t channelByte)
{
    pixel[channelByte] = 255;
    pixel[alphaByte] = 255;
}

}

void CImageModifier::addEyeInfo(korvo::P<SRedEyeInfo> info)
{
    eyeInfos.push_back(std::move(info));
}

// The box lies inside the rectangle and holds at least one pixel, even for an eye outside it,
// provided the rectangle is not empty.
korvo::CRect CImageModifier::eyeBox(int32_t eye, const korvo::CRect& rect) const
{
    const SRedEyeInfo& info = getEyeInfo(eye);
    int32_t firstX = 0;
    int32_t lastX = 0;
    int32_t firstY = 0;
    int32_t lastY = 0;
    clipExtent(info.centreX - info.radius, info.centreX + info.radius, rect.x, rect.width, firstX, lastX);
    clipExtent(info.centreY - info.radius, info.centreY + info.radius, rect.y, rect.height, firstY, lastY);
    return {firstX, firstY, lastX - firstX + 1, lastY - firstY + 1};
}

void CImageModifier::markEyePixels(const SConstPixelPlane& picture, uint8_t* eyeMask, double hueTolerance,
                                   bool strict, const korvo::CRect& rect, int32_t eye) const
{
    // An empty rectangle must stop here: with size 0, clipExtent would give a span of two
    // positions outside it.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    const SRedEyeInfo& info = getEyeInfo(eye);
    // Means of 180 red, 68 green and 60 blue give an excess of 112, a share of 44.8 and a
    // threshold of 44; the test below is strict, so a pixel needs 45.
    const double threshold =
        std::trunc((info.meanRed - std::max(info.meanGreen, info.meanBlue)) * eyePixelLeastShareOfExcess);
    // A rescued eye's rim may carry the pupil's red (SRedEyeInfo.h).
    const double reach = info.rescuedInAnEye ? info.outlineRadius : info.radius;
    const korvo::CRect box = eyeBox(eye, rect);
    for (int32_t y = box.y; y < box.y + box.height; ++y) {
        for (int32_t x = box.x; x < box.x + box.width; ++x) {
            const uint8_t* pixel = picture.pixel(x, y);
            const int32_t red = pixel[redByte];
            double hue = 0.0;
            double saturation = 0.0;
            double value = 0.0;
            rgbToHsv(pixel[redByte], pixel[greenByte], pixel[blueByte], hue, saturation, value);
            const double dx = x - info.centreX;
            const double dy = y - info.centreY;
            const bool matches = std::fabs(hue - info.meanHue) <= hueTolerance
                && std::fabs(saturation - info.meanSaturation) < eyePixelSaturationWithin
                && red - std::max(pixel[greenByte], pixel[blueByte]) > threshold
                && saturation > eyePixelSaturationAbove
                && (!strict || std::fabs(red - info.meanRed) < info.meanRed / eyePixelStrictRedWithinParts)
                && std::sqrt(dx * dx + dy * dy) <= reach;
            // The mask is packed to the rectangle, while x and y are picture coordinates: with a
            // rectangle at 10, 20 and 30 wide, pixel 12, 21 starts at byte (1 * 30 + 2) * 4 = 128.
            // Pixels that do not match are left as they were.
            if (matches)
                setOpaque(eyeMask + ((int64_t{y} - rect.y) * rect.width + (x - rect.x)) * 4, redByte);
        }
    }
}

// Gives the eye the largest listed area whose centre, moved by the origin into the eye's
// coordinates, lies within three radii, and returns its point count, or -1 when there is none. Of
// equally large areas the first in the list wins. The new state takes the area out of the choice
// for later eyes, so the order of calls matters.
int32_t CImageModifier::assignEyeArea(int32_t eye, int32_t originX, int32_t originY)
{
    const SRedEyeInfo& info = getEyeInfo(eye);
    CPixelArea* best = nullptr;
    for (const korvo::P<CPixelArea>& area : areas) {
        if (area->state != CPixelArea::stateListed)
            continue;
        area->computeGeometry();
        const double dx = area->centreX + originX - info.centreX;
        const double dy = area->centreY + originY - info.centreY;
        if (std::sqrt(dx * dx + dy * dy) <= 3.0 * info.radius
            && (!best || area->getPointCount() > best->getPointCount()))
            best = area.get();
    }
    if (!best)
        return -1;
    best->state = CPixelArea::stateAssignedToEye + eye;
    return best->getPointCount();
}

int32_t CImageModifier::findEyeArea(int32_t eye) const
{
    for (int32_t i = 0; i < getAreaCount(); ++i) {
        if (getArea(i).state == CPixelArea::stateAssignedToEye + eye)
            return i;
    }
    return -1;
}

// New areas get red and green, listed ones red and blue, others red alone; channels not set keep
// the buffer's values.
void CImageModifier::drawAreas(uint8_t* buffer, int32_t width, int32_t height) const
{
    for (const korvo::P<CPixelArea>& area : areas) {
        for (const SAreaPoint& point : area->getPoints()) {
            if (point.x >= width || point.y >= height)
                continue;
            uint8_t* pixel = buffer + (int64_t{point.y} * width + point.x) * 4;
            setOpaque(pixel, redByte);
            if (area->state == CPixelArea::stateNew)
                pixel[greenByte] = 255;
            else if (area->state == CPixelArea::stateListed)
                pixel[blueByte] = 255;
        }
    }
}

void CImageModifier::drawEyeCircles(uint8_t* buffer, int32_t width, int32_t height, int32_t offsetX,
                                    int32_t offsetY) const
{
    for (const korvo::P<SRedEyeInfo>& info : eyeInfos) {
        const double centreX = info->centreX - offsetX;
        const double centreY = info->centreY - offsetY;
        // The extra pixel leaves room for the ring, which reaches 0.4 beyond the radius. For a
        // circle wholly outside the buffer, first exceeds last and nothing is drawn.
        const double reach = info->radius + 1.0;
        const int32_t firstX = std::max(roundToInt(centreX - reach), 0);
        const int32_t lastX = std::min(roundToInt(centreX + reach), width - 1);
        const int32_t firstY = std::max(roundToInt(centreY - reach), 0);
        const int32_t lastY = std::min(roundToInt(centreY + reach), height - 1);
        for (int32_t y = firstY; y <= lastY; ++y) {
            for (int32_t x = firstX; x <= lastX; ++x) {
                const double dx = x - centreX;
                const double dy = y - centreY;
                // With radius 5 round a whole-pixel centre, the offset 5, 2 (distance 5.39) is
                // drawn and 4, 2 (4.47) is not.
                if (std::fabs(std::sqrt(dx * dx + dy * dy) - info->radius) < 0.4) {
                    uint8_t* pixel = buffer + (int64_t{y} * width + x) * 4;
                    pixel[blueByte] = 255;
                    pixel[greenByte] = 0;
                    pixel[redByte] = 0;
                    pixel[alphaByte] = 255;
                }
            }
        }
    }
}

}
