#include "lumivex/image/BitmapLoading.h"

#include "lumivex/image/ToolsLog.h"

namespace lvx {

using korvo::String;

namespace {

constexpr unsigned largestSide = 16000;

// Logs and answers false for a size outside 1 .. 16000.
bool hasSaneSize(FIBITMAP* bitmap, const String& pathText)
{
    const unsigned width = FreeImage_GetWidth(bitmap);
    const unsigned height = FreeImage_GetHeight(bitmap);
    if (width >= 1 && width <= largestSide && height >= 1 && height <= largestSide)
        return true;
    logInsaneSize(pathText, width, height);
    return false;
}

}

UBitmap loadBitmap(FREE_IMAGE_FORMAT format, int flags, const std::string& path, const String& pathText)
{
    int formatFlags = 0;
    if (format == FIF_JPEG)
        formatFlags = JPEG_CMYK;
    else if (format == FIF_TIFF)
        formatFlags = TIFF_CMYK;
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
    if (!hasSaneSize(bitmap.get(), pathText))
        return nullptr;
    return bitmap;
}

}
