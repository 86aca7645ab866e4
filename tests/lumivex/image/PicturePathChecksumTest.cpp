// The pixels of the whole picture road stay the same however they travel:
// a JPEG loaded, made the working image, optimized through the library
// beside the program and saved as a JPEG of quality 90. The table holds
// checksums of the decoded and the optimized pixels and of the saved file,
// taken from the road as it was first built.
#include "PictureToolsFixture.h"

#include "lumivex/image/HDX4ImageEnhancer.h"
#include "lumivex/image/WorkingImage.h"

#include <cstdio>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::gui::IImage;
using korvo::gui::IRGBAImage;

constexpr int32_t jpegFormat = 2;

// FNV-1a, 64 bits.
uint64_t checksumOf(const uint8_t* bytes, size_t count, uint64_t hash = 14695981039346656037ull)
{
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

uint64_t checksumOfPixels(IImage& image)
{
    auto& rgba = dynamic_cast<IRGBAImage&>(image);
    const korvo::CSize size = rgba.getSize();
    uint64_t hash = 14695981039346656037ull;
    for (int32_t y = 0; y < size.height; ++y)
        hash = checksumOf(rgba.getFirstRow() + int64_t{y} * rgba.getStride(), static_cast<size_t>(size.width) * 4,
                          hash);
    return hash;
}

std::string hex(uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// A washed-out, warm picture: the cast, levels and mid-tones all move.
SPixel washedWarm(int32_t x, int32_t y)
{
    const int32_t base = 90 + (x * 3 + y * 5) % 97;
    return {static_cast<uint8_t>(base - 12), static_cast<uint8_t>(base), static_cast<uint8_t>(base + 18), 255};
}

// A dark, colourful picture with hard edges: mid-tones and saturation.
SPixel darkColourful(int32_t x, int32_t y)
{
    const bool edge = (x / 37 + y / 23) % 2 == 0;
    return {static_cast<uint8_t>((x * 7 + y) % 61), static_cast<uint8_t>(edge ? 20 + y % 40 : 70 - x % 50),
            static_cast<uint8_t>((x + y * 3) % 83), 255};
}

struct SRoad {
    const char* name;
    int32_t width;
    int32_t height;
    SPixel (*pixel)(int32_t, int32_t);
    bool fullOptimization;
    const char* decoded;
    const char* optimized;
    const char* saved;
};

// 1100 x 1000 is above the pixel count whose statistics the library samples.
const SRoad roads[] = {
    {"washed warm", 64, 48, washedWarm, true, "e75efc217f8b0301", "359e31cdca0aa4ba", "c7e5fbe424c077a6"},
    {"dark colourful, odd size", 97, 61, darkColourful, true, "a08adcff77ed10fe", "11340eac50f620e6",
     "885575fe087da357"},
    {"dark colourful, tones only", 97, 61, darkColourful, false, "a08adcff77ed10fe", "11340eac50f620e6",
     "885575fe087da357"},
    {"large washed warm", 1100, 1000, washedWarm, true, "d9d7c920846e7b17", "196396a2e206a819", "45f4d6a98dcf33bc"},
    {"large dark colourful", 1100, 1000, darkColourful, true, "f278ef4595410e9f", "67d82bcbb17f454e",
     "fedd6fa26e11ef72"},
};

class PicturePathChecksum : public PictureToolsTest {
protected:
    PicturePathChecksum() { lvx::CWorkingImage::getInstance()->setPixelFormat(workingFormat(8).get()); }
    ~PicturePathChecksum() override { lvx::CWorkingImage::getInstance()->setPixelFormat(nullptr); }
};

TEST_F(PicturePathChecksum, loadOptimizeAndSaveGiveTheSamePixelsAndBytes)
{
    const P<lvx::IImageEnhancer> enhancer = lvx::CHDX4ImageEnhancer::create();
    tools->setJpegQuality(0.9);
    for (const SRoad& road : roads) {
        SCOPED_TRACE(road.name);
        tools->saveImage(*makeImage(road.width, road.height, 8, road.pixel), *uri("source.jpg"), jpegFormat,
                         nullptr);
        int32_t format = 0;
        const P<IImage> loaded = tools->loadImage(*uri("source.jpg"), &format);
        ASSERT_TRUE(loaded);
        const P<lvx::CWorkingImage>& working = lvx::CWorkingImage::getInstance();
        working->setImage(*loaded);
        const P<IImage> workingPicture = working->getImage();
        EXPECT_EQ(hex(checksumOfPixels(*workingPicture)), road.decoded);
        enhancer->setModeFlag(road.fullOptimization);
        const P<IImage> optimized = enhancer->enhance(*workingPicture);
        EXPECT_EQ(hex(checksumOfPixels(*optimized)), road.optimized);
        tools->saveImage(*optimized, *uri("saved.jpg"), jpegFormat, uri("source.jpg").get());
        const std::string saved = testsupport::readText(path("saved.jpg"));
        EXPECT_EQ(hex(checksumOf(reinterpret_cast<const uint8_t*>(saved.data()), saved.size())), road.saved);
    }
}

}
