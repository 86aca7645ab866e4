// The pictures of the red-eye tests' JPEG fixtures in the working format,
// decoded with libturbojpeg, and pictures saved again as JPEGs.
#pragma once

#include "RedEyeTestSupport.h"

#include <turbojpeg.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace redeyetest {

struct STurboJpegCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// How a JPEG is decoded: with the accurate transform and smooth chroma, or
// as the program's picture loader decodes a photo (FreeImage's default: the
// fast transform, each chroma sample repeated), which gives a few levels
// other pixels.
enum class EJpegDecoding { accurate, asThePictureLoader };

// The picture coded in the JPEG bytes, in the working format; null when they
// cannot be decoded.
inline korvo::P<korvo::gui::IRGBAImage> decodeJpeg(const std::vector<unsigned char>& bytes,
                                                   EJpegDecoding decoding = EJpegDecoding::accurate)
{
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
                      width * 4, height, TJPF_BGRA,
                      decoding == EJpegDecoding::asThePictureLoader ? TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE : 0)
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

// The JPEG file's picture in the working format; null when it cannot be
// read.
inline korvo::P<korvo::gui::IRGBAImage> readJpegPicture(const std::string& path,
                                                        EJpegDecoding decoding = EJpegDecoding::accurate)
{
    std::ifstream file(path, std::ios::binary);
    return decodeJpeg({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()}, decoding);
}

// The picture saved again as a JPEG of the quality with its chroma at half
// resolution both ways (4:2:0, as most programs save one) and decoded; null
// when it cannot be coded.
inline korvo::P<korvo::gui::IRGBAImage> resavedAsJpeg(korvo::gui::IRGBAImage& picture, int quality,
                                                      EJpegDecoding decoding = EJpegDecoding::accurate)
{
    const std::unique_ptr<void, STurboJpegCloser> encoder(tjInitCompress());
    const korvo::CSize size = picture.getSize();
    std::vector<unsigned char> pixels(static_cast<size_t>(size.width) * size.height * 4);
    const imgu::SConstPixelPlane plane = imgu::constPlaneOf(picture);
    for (int32_t y = 0; y < size.height; ++y)
        std::copy_n(plane.pixel(0, y), size.width * 4, pixels.data() + static_cast<size_t>(y) * size.width * 4);
    unsigned char* coded = nullptr;
    unsigned long codedSize = 0;
    if (!encoder
        || tjCompress2(encoder.get(), pixels.data(), size.width, size.width * 4, size.height, TJPF_BGRA, &coded,
                       &codedSize, TJSAMP_420, quality, 0)
            != 0) {
        tjFree(coded);
        return nullptr;
    }
    const std::vector<unsigned char> bytes(coded, coded + codedSize);
    tjFree(coded);
    return decodeJpeg(bytes, decoding);
}

}
