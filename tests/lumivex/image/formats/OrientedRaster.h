// Rasters of pixels as viewers show them: the eight orientations a picture
// file may declare (TIFF tag 274, Exif and XMP orientation), each read from
// where it puts the stored raster's first row and first column, and a
// user's quarter turns. The tests compare what a file shows through its
// orientation with what it showed before, turned as the user turned it.
#pragma once

#include "lumivex/image/PictureToolsFixture.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace picturetest {

struct SRaster {
    int32_t width = 0;
    int32_t height = 0;
    // Row by row from the top.
    std::vector<SPixel> pixels;

    const SPixel& at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    SPixel& at(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }

    friend bool operator==(const SRaster&, const SRaster&) = default;
};

inline SRaster rasterOf(korvo::gui::IImage& image)
{
    const korvo::CSize size = image.getSize();
    SRaster raster{size.width, size.height, {}};
    for (int32_t y = 0; y < size.height; ++y)
        for (int32_t x = 0; x < size.width; ++x)
            raster.pixels.push_back(pixelAt(image, x, y));
    return raster;
}

inline SRaster rasterFrom(int32_t width, int32_t height, const PixelFunction& pixel)
{
    SRaster raster{width, height, {}};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            raster.pixels.push_back(pixel(x, y));
    return raster;
}

enum class ESide { top, bottom, left, right };

// Where an orientation puts the stored raster's first row and first column.
struct SOrientationSides {
    ESide firstRow;
    ESide firstColumn;
};

inline SOrientationSides sidesOf(int orientation)
{
    switch (orientation) {
    case 2:
        return {ESide::top, ESide::right};
    case 3:
        return {ESide::bottom, ESide::right};
    case 4:
        return {ESide::bottom, ESide::left};
    case 5:
        return {ESide::left, ESide::top};
    case 6:
        return {ESide::right, ESide::top};
    case 7:
        return {ESide::right, ESide::bottom};
    case 8:
        return {ESide::left, ESide::bottom};
    default:
        return {ESide::top, ESide::left};
    }
}

// The stored raster as a viewer shows it under the orientation.
inline SRaster shownAs(const SRaster& stored, int orientation)
{
    const SOrientationSides sides = sidesOf(orientation);
    const bool rowsAcross = sides.firstRow == ESide::top || sides.firstRow == ESide::bottom;
    SRaster shown{rowsAcross ? stored.width : stored.height, rowsAcross ? stored.height : stored.width, {}};
    shown.pixels.resize(stored.pixels.size());
    // Row y lies y rows in from its side, column x x columns in from its.
    for (int32_t y = 0; y < stored.height; ++y) {
        for (int32_t x = 0; x < stored.width; ++x) {
            if (rowsAcross) {
                const int32_t shownX = sides.firstColumn == ESide::left ? x : shown.width - 1 - x;
                const int32_t shownY = sides.firstRow == ESide::top ? y : shown.height - 1 - y;
                shown.at(shownX, shownY) = stored.at(x, y);
            } else {
                const int32_t shownX = sides.firstRow == ESide::left ? y : shown.width - 1 - y;
                const int32_t shownY = sides.firstColumn == ESide::top ? x : shown.height - 1 - x;
                shown.at(shownX, shownY) = stored.at(x, y);
            }
        }
    }
    return shown;
}

// The raster turned by whole quarter turns, clockwise for a positive angle.
inline SRaster turnedBy(const SRaster& raster, int32_t angle)
{
    SRaster turned = raster;
    for (int32_t quarters = ((angle / 90) % 4 + 4) % 4; quarters > 0; --quarters) {
        SRaster clockwise{turned.height, turned.width, turned.pixels};
        for (int32_t y = 0; y < turned.height; ++y)
            for (int32_t x = 0; x < turned.width; ++x)
                clockwise.at(turned.height - 1 - y, x) = turned.at(x, y);
        turned = clockwise;
    }
    return turned;
}

inline std::string textOf(const SPixel& pixel)
{
    return std::to_string(pixel.red) + " " + std::to_string(pixel.green) + " " + std::to_string(pixel.blue) + " "
        + std::to_string(pixel.alpha);
}

// The same size, every sample within `tolerance`; alphas compared only
// when `alpha` is set.
inline void expectRasterNear(const SRaster& got, const SRaster& want, int tolerance, bool alpha = true)
{
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    int32_t wrong = 0;
    std::string first;
    for (size_t index = 0; index < want.pixels.size(); ++index) {
        const SPixel& g = got.pixels[index];
        const SPixel& w = want.pixels[index];
        if (std::abs(g.red - w.red) <= tolerance && std::abs(g.green - w.green) <= tolerance
            && std::abs(g.blue - w.blue) <= tolerance && (!alpha || std::abs(g.alpha - w.alpha) <= tolerance))
            continue;
        if (wrong++ == 0)
            first = "at (" + std::to_string(index % want.width) + ", " + std::to_string(index / want.width)
                + "): red, green, blue, alpha " + textOf(g) + " instead of " + textOf(w);
    }
    EXPECT_EQ(wrong, 0) << "of " << want.pixels.size() << " pixels, first " << first;
}

}
