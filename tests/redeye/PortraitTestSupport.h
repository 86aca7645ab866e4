// A synthetic portrait for the red-eye tests: a face of pale skin with two
// open eyes (the white of the eye, a brown iris, a red pupil with a catch
// light) and a smiling mouth (lips around a row of teeth that ends in a
// dark-red shadow at each corner), painted after a layout; and a flag of
// upright red and white stripes to stand behind it, with dark cloth before
// it.
//
// The mouth corners are red enough to be red pupil pixels, with the teeth
// on one side and skin that passes the white test on the other, as in a
// photo of a smiling face. The flag's red stripes are red pupil pixels with
// white on both sides.
#pragma once

#include "RedEyeTestSupport.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace redeyetest {

inline constexpr SColour paleSkin{228, 190, 168};
inline constexpr SColour catchLight{250, 250, 248};
inline constexpr SColour lips{185, 95, 95};
inline constexpr SColour teeth{238, 232, 222};
inline constexpr SColour mouthShadow{92, 36, 34};
inline constexpr SColour flagRed{200, 30, 45};
inline constexpr SColour flagWhite{245, 245, 245};
// Half flag red, half flag white: skin to the classifier.
inline constexpr SColour flagSeam{223, 138, 145};

struct SPortraitLayout {
    const char* name;
    korvo::CRect face;
    int32_t pupilRadius;
    int32_t eyeSpacing; // between the pupils' centres
    int32_t mouthHalfWidth; // from the middle to a corner of the teeth row
    int32_t mouthOpening; // the teeth row's height in the middle
    int32_t smile; // how much higher the corners are than the middle
};

inline void PrintTo(const SPortraitLayout& layout, std::ostream* os)
{
    *os << layout.name;
}

struct SPortrait {
    korvo::CPoint leftEye;
    korvo::CPoint rightEye;
    int32_t pupilRadius;
    korvo::CRect eyes; // a frame over the two eyes alone
    korvo::CRect mouth; // the box of the lips
};

// An open eye: an almond of white four pupil radii to each side and 1.7
// high, a brown iris of two pupil radii inside it, the red pupil and a
// catch light up left in the pupil.
inline void paintOpenEye(const imgu::SPixelPlane& plane, korvo::CPoint centre, int32_t pupilRadius)
{
    const double halfWidth = 4.0 * pupilRadius;
    const double halfHeight = 1.7 * pupilRadius;
    const int32_t reachX = static_cast<int32_t>(halfWidth);
    const int32_t reachY = static_cast<int32_t>(halfHeight);
    for (int32_t dy = -reachY; dy <= reachY; ++dy) {
        for (int32_t dx = -reachX; dx <= reachX; ++dx) {
            const double u = dx / halfWidth;
            const double v = dy / halfHeight;
            if (u * u + v * v > 1.0 || !isInside(plane, centre.x + dx, centre.y + dy))
                continue;
            const bool inIris = dx * dx + dy * dy <= 4 * pupilRadius * pupilRadius;
            plane.setWord(centre.x + dx, centre.y + dy, wordOf(inIris ? brownIris : sclera));
        }
    }
    fillDisk(plane, centre.x, centre.y, pupilRadius, pupil);
    fillDisk(plane, centre.x - pupilRadius / 3, centre.y - pupilRadius / 3, std::max(1, pupilRadius / 4),
             catchLight);
}

// A smiling mouth around the centre: the teeth row is a lens whose middle
// line rises by the smile towards the corners; its outer three tenths on
// each side lie in shadow. Lips a third of the opening thick surround it.
inline korvo::CRect paintSmilingMouth(const imgu::SPixelPlane& plane, korvo::CPoint centre, int32_t halfWidth,
                                      int32_t opening, int32_t smile)
{
    const double lipThickness = std::max(2.0, opening / 3.0);
    const double outerHalfWidth = halfWidth + lipThickness / 2.0;
    const double outerHalfHeight = opening / 2.0 + lipThickness;
    const int32_t reachX = static_cast<int32_t>(std::ceil(outerHalfWidth));
    const int32_t top = centre.y - smile - static_cast<int32_t>(std::ceil(outerHalfHeight));
    const int32_t bottom = centre.y + static_cast<int32_t>(std::ceil(outerHalfHeight));
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t dx = -reachX; dx <= reachX; ++dx) {
            const double across = double(dx) / halfWidth;
            const double middle = centre.y - smile * across * across;
            const double outer = double(dx) / outerHalfWidth;
            if (std::fabs(outer) >= 1.0 || !isInside(plane, centre.x + dx, y))
                continue;
            const double distance = std::fabs(y - middle);
            if (std::fabs(across) < 1.0 && distance <= opening / 2.0 * std::sqrt(1.0 - across * across))
                plane.setWord(centre.x + dx, y, wordOf(std::fabs(across) > 0.7 ? mouthShadow : teeth));
            else if (distance <= outerHalfHeight * std::sqrt(1.0 - outer * outer))
                plane.setWord(centre.x + dx, y, wordOf(lips));
        }
    }
    return {centre.x - reachX, top, 2 * reachX + 1, bottom - top + 1};
}

// The face fills its area; the eyes lie at 0.38 of its height, the mouth at
// 0.72.
inline SPortrait paintPortrait(const imgu::SPixelPlane& plane, const SPortraitLayout& layout)
{
    const korvo::CRect& face = layout.face;
    fillRect(plane, face, paleSkin);
    const int32_t middle = face.x + face.width / 2;
    const int32_t eyeRow = face.y + face.height * 38 / 100;
    SPortrait portrait{{middle - layout.eyeSpacing / 2, eyeRow},
                       {middle + layout.eyeSpacing / 2, eyeRow},
                       layout.pupilRadius,
                       {},
                       {}};
    paintOpenEye(plane, portrait.leftEye, layout.pupilRadius);
    paintOpenEye(plane, portrait.rightEye, layout.pupilRadius);
    const int32_t eyeReach = 5 * layout.pupilRadius;
    portrait.eyes = {portrait.leftEye.x - eyeReach, eyeRow - 2 * layout.pupilRadius,
                     layout.eyeSpacing + 2 * eyeReach, 4 * layout.pupilRadius};
    portrait.mouth = paintSmilingMouth(plane, {middle, face.y + face.height * 72 / 100}, layout.mouthHalfWidth,
                                       layout.mouthOpening, layout.smile);
    return portrait;
}

// Upright stripes of the stripe width over the whole picture, a red one
// from the column on and the others in turn to both sides. Between two
// stripes lies a column of their mix, as the soft edge of a stripe in a
// photo; it passes the skin test, so that the skin box of a frame over a
// face spans the flag beside it too.
inline void paintStripedFlag(const imgu::SPixelPlane& plane, int32_t stripeWidth, int32_t firstRedColumn)
{
    for (int32_t x = 0; x < plane.width; ++x) {
        const int32_t period = 2 * stripeWidth;
        const int32_t phase = ((x - firstRedColumn) % period + period) % period;
        const SColour colour = phase == 0 || phase == stripeWidth ? flagSeam
            : phase < stripeWidth                                 ? flagRed
                                                                  : flagWhite;
        fillRect(plane, {x, 0, 1, plane.height}, colour);
    }
}

// Dark cloth before the flag left of the face: the band of a hat over the
// rows from its top to its bottom, and a shoulder below its top row, which
// rises by the rise towards the face (none for a top of 0).
struct SDarkCloth {
    int32_t hatTop;
    int32_t hatBottom;
    int32_t shoulderTop;
    int32_t shoulderRise;
};

inline constexpr SColour darkCloth{30, 30, 40};

inline void paintDarkCloth(const imgu::SPixelPlane& plane, const SDarkCloth& cloth, int32_t faceColumn)
{
    fillRect(plane, {0, cloth.hatTop, faceColumn, cloth.hatBottom - cloth.hatTop}, darkCloth);
    if (cloth.shoulderTop <= 0)
        return;
    for (int32_t x = 0; x < faceColumn; ++x) {
        const int32_t top = cloth.shoulderTop - cloth.shoulderRise * x / faceColumn;
        fillRect(plane, {x, top, 1, plane.height - top}, darkCloth);
    }
}

// Whether the pixel lies within the distance of one of the pupils' centres.
inline bool isNearAnEye(const SPortrait& portrait, int32_t x, int32_t y, double distance)
{
    for (const korvo::CPoint eye : {portrait.leftEye, portrait.rightEye}) {
        if (std::hypot(x - eye.x, y - eye.y) <= distance)
            return true;
    }
    return false;
}

}
