#include "OrientedPictureFiles.h"

#include <filesystem>

namespace {

using namespace picturetest;

class FreeImageToolsOrientation : public PictureToolsTest {};

constexpr int32_t loadedWidth = 32;
constexpr int32_t loadedHeight = 16;

SPixel loadedColour(int32_t x, int32_t y)
{
    return quarterColour(x, y, loadedWidth, loadedHeight);
}

OrientedFileWriter loadedTiffWriter(ETiffFixture layout)
{
    return [layout](const std::string& path, int orientation) {
        return writeOrientedTiff(path, layout, loadedWidth, loadedHeight, loadedColour, orientation);
    };
}

SRaster writeLoadedOldStyleJpegTiff(const std::string& path, int orientation)
{
    return writeOrientedOldStyleJpegTiff(path, loadedWidth, loadedHeight, loadedColour, orientation);
}

SRaster writeLoadedJpeg(const std::string& path, int orientation)
{
    return writeOrientedJpeg(path, loadedWidth, loadedHeight, loadedColour, orientation);
}

SRaster writeLoadedPng(const std::string& path, int orientation)
{
    return writeOrientedPng(path, loadedWidth, loadedHeight, loadedColour, orientation);
}

struct SOrientedLoad {
    const char* name;
    const char* fileName;
    OrientedFileWriter write;
    std::vector<int> orientations;
    bool alpha;
    // What the TIFF reader warns of while it reads the file, if anything.
    const char* readerWarning = nullptr;
};

// Regression: libtiff's RGBA reader, which decodes the TIFF layouts that
// FreeImage gets wrong, turned and mirrored the pixels to the orientation
// the file declares (a quarter turn it took for a mirror: the 64 x 48
// picture of orientation 6 loaded as 64 x 48, mirrored), and so did
// FreeImage through the same reader for luminance and chrominance and for
// CIE L*a*b*, while FreeImage's other layouts, JPEG and PNG files showed
// the pixels as stored. Every picture, and its thumbnail, now shows as
// stored, rows from the top of the stored raster, whatever orientation it
// declares.
TEST_F(FreeImageToolsOrientation, showsEveryPictureAsStored)
{
    const std::vector<int> every = {1, 2, 3, 4, 5, 6, 7, 8};
    const SOrientedLoad cases[] = {
        {"RGB TIFF, FreeImage", "a.tif", loadedTiffWriter(ETiffFixture::rgb), every, false},
        {"RGB TIFF with associated alpha, libtiff's RGBA reader", "a.tif",
         loadedTiffWriter(ETiffFixture::rgbWithAssociatedAlpha), every, true},
        {"grey TIFF with alpha, libtiff's RGBA reader", "a.tif", loadedTiffWriter(ETiffFixture::greyWithAlpha),
         every, true},
        {"luminance and chrominance TIFF", "a.tif", loadedTiffWriter(ETiffFixture::lumaChroma), every, false},
        {"luminance and chrominance TIFF in JPEG", "a.tif", loadedTiffWriter(ETiffFixture::lumaChromaJpeg), every,
         false},
        {"luminance and chrominance TIFF in old-style JPEG", "a.tif", writeLoadedOldStyleJpegTiff, every, false,
         "OJPEGSetupDecode: Deprecated and troublesome old-style JPEG compression mode"},
        {"CIE L*a*b* TIFF", "a.tif", loadedTiffWriter(ETiffFixture::cieLab), every, false},
        {"JPEG", "a.jpg", writeLoadedJpeg, every, false},
        {"PNG", "a.png", writeLoadedPng, every, false},
        {"tif-assoc-alpha-orient6.tif", "a.tif", copyOfTestData("tif-assoc-alpha-orient6.tif"), {6}, true},
        {"tif-rgb-orient3.tif", "a.tif", copyOfTestData("tif-rgb-orient3.tif"), {3}, false},
        {"gah_orient3.tif", "a.tif", copyOfTestData("gah_orient3.tif"), {3}, true},
    };
    for (const SOrientedLoad& c : cases) {
        for (const int orientation : c.orientations) {
            SCOPED_TRACE(std::string(c.name) + ", orientation " + std::to_string(orientation));
            std::filesystem::remove(path(c.fileName));
            const SRaster stored = c.write(path(c.fileName), orientation);
            ASSERT_EQ(declaredOrientationOf(path(c.fileName)).exif, orientation);
            const korvo::P<korvo::gui::IImage> picture = tools->loadImage(*uri(c.fileName), nullptr);
            ASSERT_TRUE(picture) << testing::PrintToString(log->entries);
            expectRasterNear(rasterOf(*picture), stored, 1, c.alpha);
            // Larger than the picture: the thumbnail holds its pixels.
            const korvo::P<korvo::gui::IImage> thumbnail = tools->loadThumbnail(*uri(c.fileName), 256);
            ASSERT_TRUE(thumbnail);
            expectRasterNear(rasterOf(*thumbnail), stored, 1, c.alpha);
            for (const std::string& entry : log->entries)
                EXPECT_TRUE(c.readerWarning && entry.find(c.readerWarning) != std::string::npos) << entry;
            log->entries.clear();
        }
    }
}

}
