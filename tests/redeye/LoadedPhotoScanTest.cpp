// Scans of whole photos without red eyes, decoded as the program's picture
// loader decodes them and framed whole, as a user frames a photo to look
// for red eyes in it: red lights that look like pupils on every measure of
// the pupil check but are lit from inside, with no lit face round them, and
// red cloth shaded by light falling across it, stay as they are. The
// fixtures are the photos byte for byte, or crops of them (SOURCE.md).
#include "redeye/RedEyeRemover.h"

#include "JpegTestPicture.h"
#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace imgu;
using namespace redeyetest;
using korvo::P;
using korvo::gui::IRGBAImage;

namespace {

struct SLoadedPhoto {
    const char* name;
    const char* fixture;
    // Turned clockwise by a quarter: the eyes' axis along the columns.
    bool turned;
};

void PrintTo(const SLoadedPhoto& photo, std::ostream* os)
{
    *os << photo.name;
}

const SLoadedPhoto loadedPhotos[] = {
    // A lit red sign in a dark concert hall.
    {"a lit sign in a dark hall, lamp-concert at its own size", "lamp-concert.jpg", false},
    {"a lit sign in a dark hall, lamp-concert at its own size turned", "lamp-concert.jpg", true},
    // Red cloth with light falling across it from one side, ringed by
    // darker things: a bow tie between a hand and a black jacket, a child's
    // jacket between the grey sea and a brown dress (brightened).
    {"a red bow tie under a hand, mariachi at its own size", "mariachi.jpg", false},
    {"a child's red jacket lit from one side, a brightened crop of overcast-beach", "overcast-beach-jacket-crop.jpg",
     false},
};

// The picture turned clockwise by a quarter.
P<IRGBAImage> turnedPicture(IRGBAImage& picture)
{
    const korvo::CSize size = picture.getSize();
    const P<IRGBAImage> turned = korvo::gui::newRGBAImage({size.height, size.width}, *imagetest::workingFormat());
    const SConstPixelPlane from = constPlaneOf(picture);
    const SPixelPlane to = planeOf(*turned);
    for (int32_t y = 0; y < size.height; ++y) {
        for (int32_t x = 0; x < size.width; ++x)
            to.setWord(size.height - 1 - y, x, from.word(x, y));
    }
    return turned;
}

class LoadedPhotoScan : public testing::TestWithParam<SLoadedPhoto> {
protected:
    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
};

// Regression: the whole photo at its own size was scanned, the red thing
// passed for a pupil and was darkened.
TEST_P(LoadedPhotoScan, findsNoRedEyeAndLeavesThePhotoAsItIs)
{
    const P<IRGBAImage> loaded = readJpegPicture(std::string(REDEYE_TEST_DATA_FOLDER "/") + GetParam().fixture,
                                                 EJpegDecoding::asThePictureLoader);
    ASSERT_TRUE(loaded);
    const P<IRGBAImage> picture = GetParam().turned ? turnedPicture(*loaded) : loaded;
    const korvo::CSize size = picture->getSize();
    m_remover->init(picture.get());
    EXPECT_EQ(m_remover->doRedEyeScan(0, 0, size.width, size.height, nullptr), 0);

    const P<IRGBAImage> corrected = korvo::gui::newRGBAImageFrom(*picture, *imagetest::workingFormat());
    for (int32_t eye = 0; eye < m_remover->getRedEyeCount(); ++eye)
        m_remover->removeRedEye(corrected.get(), eye);
    EXPECT_TRUE(bytesOf(*corrected) == bytesOf(*picture));
}

INSTANTIATE_TEST_SUITE_P(Photos, LoadedPhotoScan, testing::ValuesIn(loadedPhotos), caseName<SLoadedPhoto>);

}
