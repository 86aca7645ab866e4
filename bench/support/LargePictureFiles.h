// Large PNG and TIFF files written a row at a time through libpng and
// libtiff, so that the benchmark never holds their pictures whole: RGB of
// 8 or 16 bits a sample, each row's samples made by a painter.
#pragma once

#include <png.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace benchsupport {

// Fills one row of `width` pixels of three samples (red, green, blue),
// each a byte or, at 16 bits, two bytes in the machine's order.
using RowPainter = std::function<void(uint32_t row, uint8_t* samples)>;

struct SLargePicture {
    uint32_t width = 0;
    uint32_t height = 0;
    // 8 or 16.
    int bitsPerSample = 8;
    RowPainter paint;

    size_t rowBytes() const { return size_t{width} * 3 * static_cast<size_t>(bitsPerSample / 8); }
};

// False when the file cannot be written.
inline bool writeLargePng(const std::string& path, const SLargePicture& picture)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> row(picture.rowBytes());
    bool written = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, picture.width, picture.height, picture.bitsPerSample, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // PNG's samples are big-endian.
        if (picture.bitsPerSample == 16)
            png_set_swap(png);
        for (uint32_t y = 0; y < picture.height; ++y) {
            picture.paint(y, row.data());
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

// Deflate-coded strips of 16 rows.
inline bool writeLargeTiff(const std::string& path, const SLargePicture& picture, uint32_t rowsPerStrip = 16)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, picture.bitsPerSample);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    std::vector<uint8_t> row(picture.rowBytes());
    bool written = true;
    for (uint32_t y = 0; y < picture.height && written; ++y) {
        picture.paint(y, row.data());
        written = TIFFWriteScanline(tiff, row.data(), y, 0) == 1;
    }
    TIFFClose(tiff);
    return written;
}

}
