#include "lumivex/image/BitmapLoading.h"

#include "lumivex/image/PictureSides.h"
#include "lumivex/image/PngGreyTransparency.h"
#include "lumivex/image/TgaFileHeader.h"
#include "lumivex/image/ToolsLog.h"

#include <optional>

namespace lvx {

using korvo::String;

namespace {

constexpr auto largestSide = static_cast<unsigned>(largestPictureSide);

// Logs and answers false for a size outside 1 .. 16000.
bool hasSaneSize(unsigned width, unsigned height, const String& pathText)
{
    if (width >= 1 && width <= largestSide && height >= 1 && height <= largestSide)
        return true;
    logInsaneSize(pathText, width, height);
    return false;
}

bool hasSaneSize(FIBITMAP* bitmap, const String& pathText)
{
    return hasSaneSize(FreeImage_GetWidth(bitmap), FreeImage_GetHeight(bitmap), pathText);
}

}

UBitmap loadBitmap(FREE_IMAGE_FORMAT format, int flags, const std::string& path, const String& pathText)
{
    int formatFlags = 0;
    if (format == FIF_JPEG)
        formatFlags = JPEG_CMYK;
    else if (format == FIF_TIFF)
        formatFlags = TIFF_CMYK;
    if (format == FIF_TARGA) {
        const std::optional<korvo::gui::STGAHeader> header = readTgaHeaderInsideFile(path);
        if (!header || !hasSaneSize(header->width, header->height, pathText))
            return nullptr;
    }
    if (FreeImage_FIFSupportsNoPixels(format)) {
        const UBitmap header(FreeImage_Load(format, path.c_str(), formatFlags | FIF_LOAD_NOPIXELS));
        if (!header || !hasSaneSize(header.get(), pathText))
            return nullptr;
    }
    UBitmap bitmap(FreeImage_Load(format, path.c_str(), flags | formatFlags));
    if (!bitmap)
        return nullptr;
    const FIICCPROFILE* profile = FreeImage_GetICCProfile(bitmap.get());
    if (profile && (profile->flags & FIICC_COLOR_IS_CMYK)) {
        logCmykPicture(pathText);
        return nullptr;
    }
    if (!hasSaneSize(bitmap.get(), pathText) || !holdsPixels(bitmap.get()))
        return nullptr;
    if (format == FIF_PNG)
        markTransparentGreyLevel(bitmap.get(), path);
    return bitmap;
}

}
