// Scans of a photo without red eyes: a portrait before a flag whose red
// stripes the white stripes and a dark shoulder close off inside the frames
// that users draw over the face. The fixture is a crop of the tuning photo
// portrait-officer.jpg (a US Navy portrait, public domain) cut on whole JPEG
// blocks, so that its pixels are the photo's; frames are given in the
// photo's coordinates.
#include "redeye/RedEyeRemover.h"

#include "RedEyeTestSupport.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace imgu;
using namespace redeyetest;
using korvo::P;
using korvo::gui::IRGBAImage;

namespace {

// Where the crop lies in the photo.
constexpr korvo::CPoint officerCropOrigin{0, 64};

struct STurboJpegCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// The JPEG file's picture in the working format; null when it cannot be
// read.
P<IRGBAImage> readJpegPicture(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::unique_ptr<void, STurboJpegCloser> decoder(tjInitDecompress());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (bytes.empty() || !decoder
        || tjDecompressHeader3(decoder.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width,
                               &height, &subsampling, &colourSpace)
            != 0)
        return nullptr;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    if (tjDecompress2(decoder.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), pixels.data(), width,
                      width * 4, height, TJPF_BGRA, 0)
        != 0)
        return nullptr;
    P<IRGBAImage> picture = pictureOf(width, height);
    const SPixelPlane plane = planeOf(*picture);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const unsigned char* pixel = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
            plane.setWord(x, y, wordOf({pixel[redByte], pixel[greenByte], pixel[blueByte]}));
        }
    }
    return picture;
}

struct SPhotoFrame {
    const char* name;
    korvo::CRect frame; // in the photo
};

void PrintTo(const SPhotoFrame& frame, std::ostream* os)
{
    *os << frame.name;
}

// The frame users reported, from (2, 82) to (376, 402), and frames around
// it.
const SPhotoFrame officerFrames[] = {
    {"the reported frame", {2, 82, 374, 320}},
    {"shifted right", {18, 82, 374, 320}},
    {"shifted up", {2, 66, 374, 320}},
    {"shifted down", {2, 98, 374, 320}},
    {"grown", {0, 66, 400, 352}},
    {"shrunk", {26, 106, 326, 272}},
    {"shrunk to the face and the flag beside it", {2, 150, 300, 200}},
    {"the flag and the shoulder", {2, 250, 200, 152}},
    {"the lower half", {2, 242, 374, 160}},
    {"the face", {150, 100, 220, 240}},
};

class OfficerPortraitScan : public testing::TestWithParam<SPhotoFrame> {
protected:
    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
};

// Regression: the red stripe closed off inside the frame passed for a pupil,
// "Red eyes were found" was shown and the stripe was darkened.
TEST_P(OfficerPortraitScan, findsNoRedEyeAndLeavesThePhotoAsItIs)
{
    const P<IRGBAImage> picture = readJpegPicture(REDEYE_TEST_DATA_FOLDER "/portrait-officer-crop.jpg");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->getSize(), (korvo::CSize{416, 384}));
    const korvo::CRect& frame = GetParam().frame;
    m_remover->init(picture.get());
    EXPECT_EQ(m_remover->doRedEyeScan(frame.x - officerCropOrigin.x, frame.y - officerCropOrigin.y, frame.width,
                                      frame.height, nullptr),
              0);

    const P<IRGBAImage> corrected = korvo::gui::newRGBAImageFrom(*picture, *imagetest::workingFormat());
    for (int32_t eye = 0; eye < m_remover->getRedEyeCount(); ++eye)
        m_remover->removeRedEye(corrected.get(), eye);
    EXPECT_TRUE(bytesOf(*corrected) == bytesOf(*picture));
}

INSTANTIATE_TEST_SUITE_P(Frames, OfficerPortraitScan, testing::ValuesIn(officerFrames), caseName<SPhotoFrame>);

}
