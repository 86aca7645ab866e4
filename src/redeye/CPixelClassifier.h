// Sorts every pixel of a scan rectangle into red pupil, white (bright and
// neutral) or skin, in the light of the picture's exposure
// (ColourMeasures.h), and finds the box that the skin pixels span.
//
// The caller owns the four buffers (4 bytes per pixel; classify writes
// every byte of the output ones, so they need not be cleared) and keeps them
// alive while classify runs. Outputs: the white mask
// has blue and alpha 255 at white pixels, the skin mask green and alpha 255
// at skin pixels; the class image has, with alpha 255 everywhere, red 255 for
// a red pupil pixel, blue 255 for a white one, green 255 for a skin one (the
// last test passed of red, white, skin wins) and black for the rest.
#pragma once

#include "korvo/Object.h"
#include "redeye/ProgressReactor.h"

#include <cstdint>

namespace imgu {

// The skin pixels' box: from the smallest x and y on, width and height the
// distance to the largest; the eye test reads it from the first column and
// row of skin to the last, both included. Without a single skin pixel the
// box is empty.
struct SSkinBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool isEmpty = true;
};

class CPixelClassifier : public korvo::CObject {
public:
    CPixelClassifier(const uint8_t* rectPixels, uint8_t* skinOutput, uint8_t* whiteOutput, uint8_t* classOutput,
                     int32_t rectWidth, int32_t rectHeight, double pictureExposure);

    // Fills the output buffers and answers the skin box. With a reactor:
    // step and isAborted after every 1000th pixel (the first included); an
    // abort is CError "CPixelClassifier::classify - abort by User", the
    // buffers keep what was written so far.
    SSkinBox classify(IProgressReactor* reactor);

private:
    const uint8_t* pixels;
    uint8_t* skinMask;
    uint8_t* whiteMask;
    uint8_t* classImage;
    int32_t skinMinX = 2147483647;
    int32_t skinMinY = 2147483647;
    int32_t skinMaxX = -2147483647;
    int32_t skinMaxY = -2147483647;
    int32_t width;
    int32_t height;
    int64_t pixelCount;
    double exposure;
};

}
