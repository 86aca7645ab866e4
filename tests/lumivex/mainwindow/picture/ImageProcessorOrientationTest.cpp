#include "ImageProcessorFixture.h"
#include "lumivex/image/formats/OrientedPictureFiles.h"

namespace {

using namespace processortest;
using korvo::P;
using picturetest::ETiffFixture;
using picturetest::OrientedFileWriter;
using picturetest::SDeclaredOrientation;
using picturetest::SRaster;

class ImageProcessorOrientation : public ImageProcessorTest {
protected:
    SRaster loadedRaster(const std::string& name)
    {
        const P<korvo::gui::IImage> picture = spy->loadImage(*uri(name), nullptr);
        EXPECT_TRUE(picture) << name;
        return picture ? picturetest::rasterOf(*picture) : SRaster{};
    }
};

enum class ESavedForm { tiff, jpeg, png };

// A picture of the quarters in the form, of the size.
OrientedFileWriter savedPictureWriter(ESavedForm form, int32_t width, int32_t height,
                                      ETiffFixture layout = ETiffFixture::rgb)
{
    return [=](const std::string& path, int orientation) {
        const auto colour = [width, height](int32_t x, int32_t y) {
            return picturetest::quarterColour(x, y, width, height);
        };
        switch (form) {
        case ESavedForm::tiff:
            return picturetest::writeOrientedTiff(path, layout, width, height, colour, orientation);
        case ESavedForm::jpeg:
            return picturetest::writeOrientedJpeg(path, width, height, colour, orientation);
        case ESavedForm::png:
            return picturetest::writeOrientedPng(path, width, height, colour, orientation);
        }
        return SRaster{};
    };
}

struct SOrientedSave {
    const char* name;
    const char* extension;
    OrientedFileWriter write;
    std::vector<int> orientations;
    // How far a saved pixel may be from the stored one.
    int tolerance;
    bool alpha;
    bool turnsLosslessly;
};

// A JPEG of whole blocks both ways turns losslessly; one of blocks cut at
// both edges is turned as a picture and written again.
std::vector<SOrientedSave> orientedSaves()
{
    const std::vector<int> every = {1, 2, 3, 4, 5, 6, 7, 8};
    return {
        {"RGB TIFF", ".tif", savedPictureWriter(ESavedForm::tiff, 32, 16), every, 0, false, false},
        {"RGB TIFF with associated alpha", ".tif",
         savedPictureWriter(ESavedForm::tiff, 32, 16, ETiffFixture::rgbWithAssociatedAlpha), every, 0, true, false},
        {"luminance and chrominance TIFF in JPEG", ".tif",
         savedPictureWriter(ESavedForm::tiff, 32, 16, ETiffFixture::lumaChromaJpeg), every, 0, false, false},
        {"JPEG of whole blocks", ".jpg", savedPictureWriter(ESavedForm::jpeg, 32, 16), every, 40, false, true},
        {"JPEG of cut blocks", ".jpg", savedPictureWriter(ESavedForm::jpeg, 40, 24), every, 40, false, false},
        {"PNG", ".png", savedPictureWriter(ESavedForm::png, 32, 16), every, 0, false, false},
        {"tif-assoc-alpha-orient6.tif",
         ".tif",
         picturetest::copyOfTestData("tif-assoc-alpha-orient6.tif"),
         {6},
         1,
         true,
         false},
        {"tif-rgb-orient3.tif", ".tif", picturetest::copyOfTestData("tif-rgb-orient3.tif"), {3}, 0, false, false},
        {"gah_orient3.tif", ".tif", picturetest::copyOfTestData("gah_orient3.tif"), {3}, 0, true, false},
    };
}

SRaster invertedRaster(SRaster raster)
{
    for (picturetest::SPixel& pixel : raster.pixels) {
        pixel.blue = static_cast<uint8_t>(255 - pixel.blue);
        pixel.green = static_cast<uint8_t>(255 - pixel.green);
        pixel.red = static_cast<uint8_t>(255 - pixel.red);
    }
    return raster;
}

// Regression: a TIFF that libtiff's RGBA reader decodes was turned to its
// orientation on load (mirrored where it declares a quarter turn) and saved
// so, declaring rows from the top left, so that every viewer showed the
// wrong picture from then on. Every picture now shows as stored, and a
// save that changes no geometry, a copy without an edit or a colour edit,
// keeps the stored raster's geometry and the orientation it declares in
// Exif (TIFF tag 274) and XMP: viewers show the file as before.
TEST_F(ImageProcessorOrientation, keepsTheOrientationWhereTheGeometryStays)
{
    enum class EEdit { none, invert };
    for (const SOrientedSave& fixture : orientedSaves()) {
        for (const int orientation : fixture.orientations) {
            for (const EEdit edit : {EEdit::none, EEdit::invert}) {
                // A name of its own: the history and backup of a saved
                // picture stay with its name.
                const std::string name = std::string(fixture.name) + ", orientation " + std::to_string(orientation)
                    + (edit == EEdit::none ? "" : ", inverted") + fixture.extension;
                SCOPED_TRACE(name);
                const SRaster stored = fixture.write(path(name), orientation);
                const SDeclaredOrientation declared = picturetest::declaredOrientationOf(path(name));
                ASSERT_EQ(declared.exif, orientation);
                const P<lvx::CImageProcessor> processor = open(name);
                picturetest::expectRasterNear(picturetest::rasterOf(*processor->getResultImage()), stored, 1,
                                              fixture.alpha);
                std::string saved = name;
                if (edit == EEdit::none) {
                    saved = "copy of " + name;
                    processor->saveAs(*uri(saved));
                } else {
                    processor->invert();
                    processor->saveChanges();
                }
                EXPECT_EQ(picturetest::declaredOrientationOf(path(saved)), declared);
                picturetest::expectRasterNear(loadedRaster(saved),
                                              edit == EEdit::none ? stored : invertedRaster(stored),
                                              fixture.tolerance + 1, fixture.alpha);
            }
        }
    }
    EXPECT_EQ(services.entriesWith("Exiv2: "), 0);
}

}
