// A photo file read by FreeImage as a bitmap of four bytes a pixel, bottom
// row first (FreeImage's order); the caller unloads it.
#pragma once

#include <FreeImage.h>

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

}
