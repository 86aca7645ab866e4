// A photo file read by FreeImage as a bitmap of four bytes a pixel, bottom
// row first (FreeImage's order); the caller unloads it. And such a bitmap's
// pixels top row first, as the judges take them.
#pragma once

#include <FreeImage.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace benchsupport {

// Null when FreeImage cannot read the file.
inline FIBITMAP* loadColourBitmap(const std::filesystem::path& path)
{
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN)
        return nullptr;
    FIBITMAP* loaded = FreeImage_Load(format, path.c_str(), 0);
    if (!loaded)
        return nullptr;
    FIBITMAP* colour = FreeImage_ConvertTo32Bits(loaded);
    FreeImage_Unload(loaded);
    return colour;
}

// The bitmap's width × height × 4 bytes into `pixels`, top row first,
// every alpha 255 (FreeImage leaves it 0 for pictures without one).
inline void copyOpaqueRows(FIBITMAP* colour, uint8_t* pixels)
{
    const auto width = static_cast<size_t>(FreeImage_GetWidth(colour));
    const unsigned height = FreeImage_GetHeight(colour);
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(colour, static_cast<int>(height - 1 - y));
        uint8_t* row = pixels + y * width * 4;
        std::copy(line, line + width * 4, row);
        for (size_t x = 0; x < width; ++x)
            row[x * 4 + 3] = 255;
    }
}

}
