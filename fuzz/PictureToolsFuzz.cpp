// The picture tools' readers of every format the program opens, over a file:
// the input's first byte picks the file's name (a.bmp, a.jpg, a.png, a.tga,
// a.tif, as the byte modulo 5), the rest is the file; PICTURE_TOOLS_FORMAT
// (bmp, jpg, png, tga or tif) keeps every input to that one reader, so that a
// run spends its time on one format. The picture and its
// thumbnail must each be null or an image of sides 1 .. 16000 (the
// thumbnail no larger than asked) whose rows can all be read.
#include "FuzzCheck.h"
#include "korvo/gui/image/PictureLimits.h"
#include "korvo/gui/image/RGBAImage.h"
#include "lumivex/image/formats/FreeImageTools.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <string>

namespace {

constexpr std::array<const char*, 5> fileNames = {"a.bmp", "a.jpg", "a.png", "a.tga", "a.tif"};
constexpr int32_t thumbnailSize = 64;

// The tools and a folder for the input, set up once for the process; the
// folder goes at exit.
struct SPictureToolsServices {
    SPictureToolsServices() { korvo::ISystem::global = korvo::adopt(new testsupport::CTestSystem); }

    testsupport::TemporaryFolder folder;
    korvo::P<lvx::IImageTools> tools = lvx::CFreeImageTools::create();
};

// The file name chosen by PICTURE_TOOLS_FORMAT, or null when every reader
// takes its share.
const char* pinnedFileName()
{
    const char* format = std::getenv("PICTURE_TOOLS_FORMAT");
    if (!format)
        return nullptr;
    const std::string name = std::string("a.") + format;
    const auto* found =
        std::find_if(fileNames.begin(), fileNames.end(), [&](const char* each) { return name == each; });
    FUZZ_CHECK(found != fileNames.end());
    return *found;
}

SPictureToolsServices& services()
{
    static SPictureToolsServices instance;
    return instance;
}

// Where the rows' bytes are summed, so that reading them is not left out.
volatile unsigned rowSum = 0;

// Reads every byte of every row, so that a row the image does not hold is
// found by the sanitizers.
void checkImage(korvo::gui::IImage* image, int32_t largestSide)
{
    if (!image)
        return;
    const korvo::CSize size = image->getSize();
    FUZZ_CHECK(size.width >= 1 && size.width <= largestSide && size.height >= 1 && size.height <= largestSide);
    auto* rgba = dynamic_cast<korvo::gui::IRGBAImage*>(image);
    FUZZ_CHECK(rgba != nullptr);
    unsigned sum = 0;
    for (int32_t y = 0; y < size.height; ++y) {
        const uint8_t* row = rgba->getFirstRow() + int64_t{y} * rgba->getStride();
        sum = std::accumulate(row, row + int64_t{size.width} * 4, sum);
    }
    rowSum = sum;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    SPictureToolsServices& fixed = services();
    static const char* const pinned = pinnedFileName();
    const std::string path = fixed.folder.file(pinned ? pinned : fileNames[data[0] % fileNames.size()]);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    const korvo::P<korvo::IURI> file = korvo::nativePathToURI(testsupport::fromUtf8(path));
    const korvo::P<korvo::gui::IImage> picture = fixed.tools->loadImage(*file, nullptr);
    checkImage(picture.get(), korvo::gui::maxPictureSide);
    const korvo::P<korvo::gui::IImage> thumbnail = fixed.tools->loadThumbnail(*file, thumbnailSize);
    checkImage(thumbnail.get(), thumbnailSize);
    return 0;
}
