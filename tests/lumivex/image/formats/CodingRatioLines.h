// The lines the coding-ratio tests print, one a file: its coding, the
// writer and options or what was crafted, the file's bytes, the picture it
// declares, the ratio its stored bytes reach in the unit of its coding's row
// and the row's bound, whether it loaded, and whether its pixels are those of
// the reference decoder.
#pragma once

#include "codingratios/CodingRatios.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace picturetest {

inline const char* codingName(codingratios::ECoding coding)
{
    using codingratios::ECoding;
    switch (coding) {
    case ECoding::tiffUncompressed:
        return "TIFF none";
    case ECoding::tiffUncompressedSubsampled:
        return "TIFF none YCbCr";
    case ECoding::tiffPackBits:
        return "TIFF PackBits";
    case ECoding::tiffLzw:
        return "TIFF LZW";
    case ECoding::tiffDeflate:
        return "TIFF Deflate";
    case ECoding::tiffCcittRunLength:
        return "TIFF CCITT RLE";
    case ECoding::tiffCcittGroup3:
        return "TIFF CCITT G3";
    case ECoding::tiffCcittGroup4:
        return "TIFF CCITT G4";
    case ECoding::tiffJpeg:
        return "TIFF JPEG";
    case ECoding::tiffZstd:
        return "TIFF ZSTD";
    case ECoding::tiffLzma:
        return "TIFF LZMA";
    case ECoding::tiffWebp:
        return "TIFF WebP";
    case ECoding::tiffLerc:
        return "TIFF LERC";
    case ECoding::tiffOther:
        return "TIFF other";
    case ECoding::bmpUncompressed:
        return "BMP none";
    case ECoding::bmpRunLength:
        return "BMP RLE";
    case ECoding::pngDeflate:
        return "PNG";
    case ECoding::tgaRaw:
        return "TGA raw";
    case ECoding::tgaRunLength:
        return "TGA RLE";
    default:
        return "other";
    }
}

inline const char* unitName(codingratios::ECodingUnit unit)
{
    switch (unit) {
    case codingratios::ECodingUnit::sampleBytes:
        return "sample bytes";
    case codingratios::ECodingUnit::pixels:
        return "pixels";
    case codingratios::ECodingUnit::blocks:
        return "blocks";
    case codingratios::ECodingUnit::rows:
        return "rows";
    }
    return "";
}

struct SRatioLine {
    codingratios::ECoding coding = codingratios::ECoding::tiffOther;
    std::string file;
    uint64_t fileBytes = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    // What the screen counts: the stored bytes and the picture in units.
    uint64_t storedBytes = 0;
    uint64_t units = 0;
    std::string result;
    std::string pixels;
};

inline void printRatioLine(const SRatioLine& line)
{
    const codingratios::SCodingRatio& row = codingratios::codingRatio(line.coding);
    const double reached =
        line.storedBytes != 0 ? static_cast<double>(line.units) / static_cast<double>(line.storedBytes) : 0.0;
    const double bound = static_cast<double>(row.units) / static_cast<double>(row.bytes);
    std::printf("%-16s | %-62s | %10llu B | %5ux%-5u | %14.4f %-12s a byte | bound %8.2f | %-8s | %s\n",
                codingName(line.coding), line.file.c_str(), static_cast<unsigned long long>(line.fileBytes),
                line.width, line.height, reached, unitName(row.unit), bound, line.result.c_str(),
                line.pixels.c_str());
}

}
