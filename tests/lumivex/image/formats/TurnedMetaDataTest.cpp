#include "OrientedPictureFiles.h"

#include "lumivex/image/formats/TurnedMetaData.h"

#include "support/ExifBlock.h"

// Exiv2 0.27 hands its pictures over in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

using namespace picturetest;

class TurnedMetaData : public PictureToolsTest {};

// Every orientation after every turn shows the turned pixels as the old
// orientation showed the pixels, turned the same way; the expectation is
// worked out from where each orientation puts the first row and column,
// not from the mapping under test.
TEST_F(TurnedMetaData, turnsTheOrientationAsTheUserTurnedThePixels)
{
    const SRaster stored = rasterFrom(3, 2, [](int32_t x, int32_t y) {
        return SPixel{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255};
    });
    for (int orientation = 1; orientation <= 8; ++orientation) {
        for (const int32_t angle : {0, 90, 180, 270, 360, 450, -90, -180, -270, -450}) {
            SCOPED_TRACE("orientation " + std::to_string(orientation) + ", turned " + std::to_string(angle));
            const auto after = static_cast<int>(lvx::orientationAfterTurn(orientation, angle));
            EXPECT_EQ(shownAs(turnedBy(stored, angle), after), turnedBy(shownAs(stored, orientation), angle));
        }
    }
    // No orientation, and no turn of whole quarters, to follow.
    for (const int64_t orientation : {0, 9, 65535})
        EXPECT_EQ(lvx::orientationAfterTurn(orientation, 90), orientation);
    EXPECT_EQ(lvx::orientationAfterTurn(2, 45), 2);
}

// A JPEG file of the quarters with an Exif block holding the orientation
// and a thumbnail.
std::string jpegWithExifThumbnail(int orientation)
{
    const auto pixel = [](int32_t x, int32_t y) { return quarterColour(x, y, 32, 32); };
    const std::string thumbnail = jpegOf(
        16, 16, [](int32_t x, int32_t y) { return quarterColour(x, y, 16, 16); }, EJpegCoding::baseline);
    testsupport::CExifWriter exif = testsupport::exifTiff(thumbnail);
    exif.patch16(testsupport::exifOrientationValue, static_cast<uint32_t>(orientation));
    return testsupport::withSegment(jpegOf(32, 32, pixel, EJpegCoding::baseline),
                                    testsupport::exifSegment(exif.bytes()));
}

bool hasExifThumbnail(const std::string& path)
{
    const Exiv2::Image::AutoPtr picture = Exiv2::ImageFactory::open(path);
    picture->readMetadata();
    return Exiv2::ExifThumbC(picture->exifData()).copy().size_ > 0;
}

// The file's Exif and XMP orientations turn with its pixels, and its Exif
// thumbnail, which shows them unturned, goes; a whole turn leaves the
// file's bytes alone, and so does Exiv2's error on what is no picture.
TEST_F(TurnedMetaData, turnsTheMetaDataOfAFile)
{
    const struct {
        const char* name;
        int orientation;
        int32_t angle;
        SDeclaredOrientation declared;
        bool thumbnailKept;
    } cases[] = {
        {"a quarter turn of a mirror", 5, 90, {7, 7}, false},
        {"a quarter turn the other way", 2, -90, {4, 4}, false},
        {"a quarter turn of a turn", 6, 270, {6, 6}, false},
        {"a half turn", 7, 180, {7, 7}, false},
        {"a whole turn", 5, -360, {5, 5}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeText(path("camera.jpg"), jpegWithExifThumbnail(c.orientation));
        declareOrientation(path("camera.jpg"), c.orientation);
        ASSERT_TRUE(hasExifThumbnail(path("camera.jpg")));
        const std::string before = testsupport::readText(path("camera.jpg"));
        lvx::turnMetaDataOfFile(path("camera.jpg"), c.angle);
        EXPECT_EQ(declaredOrientationOf(path("camera.jpg")), c.declared);
        EXPECT_EQ(hasExifThumbnail(path("camera.jpg")), c.thumbnailKept);
        if (c.thumbnailKept) {
            EXPECT_EQ(testsupport::readText(path("camera.jpg")), before);
        }
    }
    testsupport::writeText(path("notes.jpg"), "shopping list");
    EXPECT_ANY_THROW(lvx::turnMetaDataOfFile(path("notes.jpg"), 90));
    EXPECT_EQ(testsupport::readText(path("notes.jpg")), "shopping list");
}

}

#pragma GCC diagnostic pop
