// The pictures of the red-eye tests' JPEG fixtures in the working format,
// decoded with libturbojpeg.
#pragma once

#include "RedEyeTestSupport.h"

#include <turbojpeg.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace redeyetest {

struct STurboJpegCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// The JPEG file's picture in the working format; null when it cannot be
// read.
inline korvo::P<korvo::gui::IRGBAImage> readJpegPicture(const std::string& path)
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
    korvo::P<korvo::gui::IRGBAImage> picture = pictureOf(width, height);
    const imgu::SPixelPlane plane = imgu::planeOf(*picture);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const unsigned char* pixel = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
            plane.setWord(x, y, wordOf({pixel[imgu::redByte], pixel[imgu::greenByte], pixel[imgu::blueByte]}));
        }
    }
    return picture;
}

}
