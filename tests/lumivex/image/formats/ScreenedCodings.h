// What the picture tools' screens count of a TIFF, PNG, BMP or TGA file
// for its coding's row (CodingRatios.h): the stored bytes, and the picture
// they must fill in the row's unit. Read through the screens' own readers.
#pragma once

#include "codingratios/CodingRatios.h"

#include "lumivex/image/FileReader.h"
#include "lumivex/image/formats/BmpDecoding.h"
#include "lumivex/image/formats/BmpFileHeader.h"
#include "lumivex/image/formats/PngChunks.h"
#include "lumivex/image/formats/TgaFileHeader.h"
#include "lumivex/image/formats/TiffDirectory.h"
#include "lumivex/image/formats/TiffPixelData.h"
#include "lumivex/image/formats/TiffSampleLayout.h"

#include <cstdint>
#include <optional>
#include <string>

namespace picturetest {

// Turns a picture file into one record of its coding, size, stored bytes and units. The extension
// picks one of four functions, which reads the file from its path and returns no record as soon as
// a step fails. They share no state, so the order of calls does not matter. What a unit is depends
// on the coding, so the units of two records compare only when their codings match.
struct SScreenedCoding {
    // Only a starting value: each function below sets all five fields in the order they are
    // declared here, so a new field belongs at the end.
    codingratios::ECoding coding = codingratios::ECoding::tiffOther;
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t storedBytes = 0;
    uint64_t units = 0;
};

inline std::optional<SScreenedCoding> screenedTiffCoding(const std::string& path)
{
    lvx::CFileReader file(path);
    // A file that does not open and one without a readable header both end at the check below.
    const std::optional<lvx::STiffHeader> header = file.isOpen() ? lvx::readTiffHeader(file) : std::nullopt;
    if (!header)
        return std::nullopt;
    // Only the first directory is followed, so further pages of a TIFF are not counted.
    lvx::CTiffDirectory directory(file, *header, header->firstDirectory);
    const std::optional<uint64_t> width = directory.value(lvx::tifftag::imageWidth, 0);
    const std::optional<uint64_t> height = directory.value(lvx::tifftag::imageLength, 0);
    const std::optional<lvx::STiffSampleLayout> layout = lvx::readTiffSampleLayout(directory);
    if (!width || !height || !layout)
        return std::nullopt;
    const std::optional<lvx::STiffPixelData> data =
        lvx::readTiffPixelData(directory, *layout, {*width, *height}, file.size());
    if (!data)
        return std::nullopt;
    return SScreenedCoding{data->coding, static_cast<uint32_t>(*width), static_cast<uint32_t>(*height),
                           data->storedBytes, data->pictureUnits};
}

inline std::optional<SScreenedCoding> screenedPngCoding(const std::string& path)
{
    const std::optional<lvx::SPngFile> png = lvx::readPngFile(path);
    if (!png)
        return std::nullopt;
    // The units here are bytes of samples, not pixels.
    return SScreenedCoding{codingratios::ECoding::pngDeflate, png->width, png->height, png->imageDataBytes,
                           png->sampleBytes()};
}

// Run-length codes count the bytes their pixels make up (BmpDecoding.h).
inline std::optional<SScreenedCoding> screenedBmpCoding(const std::string& path)
{
    const std::optional<lvx::SBmpHeader> header = lvx::readBmpHeader(path);
    if (!header)
        return std::nullopt;
    const auto width = static_cast<uint32_t>(header->width);
    const auto height = static_cast<uint32_t>(header->height);
    // Stored bytes run from the pixel offset to the file's end, whatever follows the pixels
    // included. With an offset of 54, a file of 70 bytes stores 16; two rows of stride 8 need 16
    // units.
    if (!header->runLength)
        return SScreenedCoding{codingratios::ECoding::bmpUncompressed, width, height,
                               header->fileSize - header->pixelOffset, header->rowStride() * height};
    lvx::CFileReader file(path);
    const std::optional<uint64_t> counted = lvx::countRunLengthCodeBytes(file, *header);
    if (!counted)
        return std::nullopt;
    // Units are pixels here, unlike the uncompressed case. The width is widened before
    // multiplying, as 70000 x 70000 is 4 900 000 000, more than 32 bits hold.
    return SScreenedCoding{codingratios::ECoding::bmpRunLength, width, height, *counted, uint64_t{width} * height};
}

inline std::optional<SScreenedCoding> screenedTgaCoding(const std::string& path)
{
    const std::optional<lvx::STgaFileHeader> tga = lvx::readTgaFileHeader(path);
    if (!tga)
        return std::nullopt;
    // Raw and run-length files both count pixels as units, and all bytes after the pixel offset as
    // stored.
    return SScreenedCoding{tga->runLength ? codingratios::ECoding::tgaRunLength : codingratios::ECoding::tgaRaw,
                           tga->header.width, tga->header.height, tga->fileSize - tga->pixelOffset(),
                           static_cast<uint64_t>(tga->header.pixelCount())};
}

// The coding as the screen of the file's format counts it, by the name's
// extension.
inline std::optional<SScreenedCoding> screenedCoding(const std::string& path)
{
    // Without a dot, rfind gives npos, and adding 1 wraps to 0, so the whole path is compared.
    // Case matters: "a.PNG" matches none.
    const std::string extension = path.substr(path.rfind('.') + 1);
    if (extension == "tif")
        return screenedTiffCoding(path);
    if (extension == "png")
        return screenedPngCoding(path);
    if (extension == "bmp")
        return screenedBmpCoding(path);
    if (extension == "tga")
        return screenedTgaCoding(path);
    // An unknown extension gives the same empty result as an unreadable file.
    return std::nullopt;
}

}
