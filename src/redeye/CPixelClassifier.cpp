/*
 * Tests the pixels of a rectangle in one pass and writes the answers to two masks and a class
 * image. The three tests are independent, so a pixel can be set in both masks while the class
 * image shows one colour for it. The skin box grows in member fields that classify does not reset,
 * so each scan needs a new object.
 */
#include "redeye/CPixelClassifier.h"

#include "korvo/Errors.h"
#include "redeye/ColourMeasures.h"
#include "redeye/PixelPlane.h"

#include <algorithm>
#include <cstring>

namespace imgu {

namespace {

constexpr int64_t pixelsPerClassifierStep = 1000;

void setClassifiedOpaque(uint8_t* pixel, int32_t channelByte)
{
    pixel[channelByte] = 255;
    pixel[alphaByte] = 255;
}

}

CPixelClassifier::CPixelClassifier(const uint8_t* rectPixels, uint8_t* skinOutput, uint8_t* whiteOutput,
                                   uint8_t* classOutput, int32_t rectWidth, int32_t rectHeight,
                                   double pictureExposure)
    : pixels(rectPixels)
    , skinMask(skinOutput)
    , whiteMask(whiteOutput)
    , classImage(classOutput)
    , width(rectWidth)
    , height(rectHeight)
    , pixelCount(int64_t{rectWidth} * rectHeight)
    , exposure(pictureExposure)
{
}

SSkinBox CPixelClassifier::classify(IProgressReactor* reactor)
{
    for (int64_t i = 0; i < pixelCount; ++i) {
        const int64_t at = i * 4;
        const SPixelMeasures pixel =
            measurePixel(pixels[at + redByte], pixels[at + greenByte], pixels[at + blueByte]);
        const bool red = isRedPupilPixel(pixel, exposure);
        const bool white = isWhitePixel(pixel, exposure);
        const bool skin = isSkinPixel(pixel, exposure);
        // Every byte of the outputs is written: the caller need not clear them.
        for (uint8_t* output : {whiteMask, skinMask, classImage})
            std::memset(output + at, 0, 4);
        if (white)
            setClassifiedOpaque(whiteMask + at, blueByte);
        if (skin) {
            setClassifiedOpaque(skinMask + at, greenByte);
            // With a width of 10, pixel 27 lies at x = 7, y = 2.
            const auto x = static_cast<int32_t>(i % width);
            const auto y = static_cast<int32_t>(i / width);
            skinMinX = std::min(skinMinX, x);
            skinMinY = std::min(skinMinY, y);
            skinMaxX = std::max(skinMaxX, x);
            skinMaxY = std::max(skinMaxY, y);
        }
        classImage[at + alphaByte] = 255;
        if (skin)
            classImage[at + greenByte] = 255;
        else if (white)
            classImage[at + blueByte] = 255;
        else if (red)
            classImage[at + redByte] = 255;

        // 2500 pixels give three steps, at 0, 1000 and 2000. The pixel at hand is already written
        // when an abort throws.
        if (reactor && i % pixelsPerClassifierStep == 0) {
            reactor->step();
            if (reactor->isAborted())
                throw korvo::CError(korvo::String("CPixelClassifier::classify - abort by User"));
        }
    }
    // The limits start crossed and stay so until a first skin pixel sets both.
    if (skinMaxX < skinMinX)
        return {};
    // A single skin pixel gives width and height 0, so only isEmpty tells it from no skin.
    return {skinMinX, skinMinY, skinMaxX - skinMinX, skinMaxY - skinMinY, false};
}

}
