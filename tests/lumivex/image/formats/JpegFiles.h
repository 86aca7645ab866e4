// JPEG files made with libturbojpeg for the picture tools' tests, and the
// damage of files met in use: bytes between segments, a scan that stops the
// decoder.
#pragma once

#include "lumivex/image/PictureToolsFixture.h"

#include <turbojpeg.h>

namespace picturetest {

enum class EJpegCoding { baseline, progressive };

// The picture at quality 90, chroma halved both ways unless told
// otherwise; empty when libturbojpeg fails.
inline std::string jpegOf(int32_t width, int32_t height, const PixelFunction& pixel, EJpegCoding coding,
                          int subsampling = TJSAMP_420)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const SPixel p = pixel(x, y);
            uint8_t* target =
                &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            target[0] = p.blue;
            target[1] = p.green;
            target[2] = p.red;
        }
    }
    tjhandle encoder = tjInitCompress();
    unsigned char* data = nullptr;
    unsigned long size = 0;
    const int flags = coding == EJpegCoding::progressive ? TJFLAG_PROGRESSIVE : 0;
    std::string jpeg;
    if (tjCompress2(encoder, pixels.data(), width, 0, height, TJPF_BGRX, &data, &size, subsampling, 90, flags) == 0)
        jpeg.assign(reinterpret_cast<const char*>(data), size);
    tjFree(data);
    tjDestroy(encoder);
    return jpeg;
}

// The offset of the file's second start-of-scan marker (FF DA); 0 when it
// has fewer scans. In a file libturbojpeg wrote, an FF byte followed by
// anything but 00 is a marker: its tables hold no FF, its scans stuff each
// FF with a 00.
inline size_t secondScanOf(const std::string& jpeg)
{
    int32_t scans = 0;
    for (size_t at = 2; at + 1 < jpeg.size(); ++at) {
        if (static_cast<uint8_t>(jpeg[at]) == 0xFF && static_cast<uint8_t>(jpeg[at + 1]) == 0xDA && ++scans == 2)
            return at;
    }
    return 0;
}

// A stray byte before the second scan: the decoder warns and goes on.
inline std::string withStrayByteBeforeSecondScan(std::string jpeg)
{
    const size_t scan = secondScanOf(jpeg);
    if (scan == 0)
        return {};
    return jpeg.insert(scan, "\x12", 1);
}

// The second scan of a progressive file, its first of AC coefficients of
// one component, made to end past the last coefficient (64): the decoder
// stops on the error before it writes a row.
inline std::string withSecondScanPastTheCoefficients(std::string jpeg)
{
    const size_t scan = secondScanOf(jpeg);
    // FF DA, the length, one component (its id and tables), the spectral
    // start and end.
    constexpr size_t componentCount = 4;
    constexpr size_t spectralStart = 7;
    constexpr size_t spectralEnd = 8;
    if (scan == 0 || scan + spectralEnd >= jpeg.size() || jpeg[scan + componentCount] != 1
        || jpeg[scan + spectralStart] != 1)
        return {};
    jpeg[scan + spectralEnd] = 64;
    return jpeg;
}

}
