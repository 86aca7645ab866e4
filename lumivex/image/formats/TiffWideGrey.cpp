#include "lumivex/image/formats/TiffWideGrey.h"

#include <cstring>

namespace lvx {

namespace {

constexpr uint16_t wideGreyBits = 32;

bool whiteIsZero(TIFF* tiff)
{
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    return photometric == PHOTOMETRIC_MINISWHITE;
}

}

bool isWideTiffGrey(TIFF* tiff)
{
    uint16_t photometric = 0;
    uint16_t bits = 0;
    uint16_t samples = 0;
    uint16_t sampleFormat = 0;
    return TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) == 1
        && (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE)
        && TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits) == 1 && bits == wideGreyBits
        && TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples) == 1 && samples == 1
        && TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat) == 1 && sampleFormat == SAMPLEFORMAT_UINT
        && !TIFFIsTiled(tiff);
}

bool readWideTiffGreyRow(TIFF* tiff, uint32_t row, std::vector<unsigned char>& scanline, uint32_t* pixels)
{
    uint32_t width = 0;
    if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) != 1)
        return false;
    if (scanline.empty())
        scanline.resize(static_cast<size_t>(TIFFScanlineSize64(tiff)));
    if (scanline.size() < size_t{width} * sizeof(uint32_t) || TIFFReadScanline(tiff, scanline.data(), row, 0) != 1)
        return false;
    const uint32_t inverted = whiteIsZero(tiff) ? 0xFFu : 0;
    for (uint32_t x = 0; x < width; ++x) {
        uint32_t sample = 0;
        std::memcpy(&sample, scanline.data() + size_t{x} * sizeof(sample), sizeof(sample));
        const uint32_t level = (sample >> 24) ^ inverted;
        pixels[x] = level | level << 8 | level << 16 | 0xFFu << 24;
    }
    return true;
}

}
