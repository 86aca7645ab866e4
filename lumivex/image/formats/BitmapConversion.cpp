#include "lumivex/image/formats/BitmapConversion.h"

#include "lumivex/image/PictureImage.h"
#include "lumivex/image/formats/ToolsLog.h"

#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <cstring>

namespace lvx {

using korvo::P;
using korvo::String;
using namespace korvo::gui;

namespace {

P<CRGBAPixelFormat> formatWithAlpha(bool hasAlpha)
{
    return newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, hasAlpha ? 8 : 0, 24);
}

constexpr size_t alphaByte = 3;

}

P<IImage> toRGBAImage(FIBITMAP* bitmap, const String& path)
{
    const auto width = static_cast<int32_t>(FreeImage_GetWidth(bitmap));
    const auto height = static_cast<int32_t>(FreeImage_GetHeight(bitmap));
    // 16-bit grey, which FreeImage does not convert to 32 bits, goes through
    // 8-bit grey (the high byte of each sample).
    UBitmap grey;
    FIBITMAP* source = bitmap;
    if (FreeImage_GetImageType(bitmap) == FIT_UINT16) {
        grey.reset(FreeImage_ConvertTo8Bits(bitmap));
        source = grey.get();
    }
    // A 32-bit bitmap is read as it is; FreeImage would only copy it.
    UBitmap converted;
    if (source && (FreeImage_GetImageType(source) != FIT_BITMAP || FreeImage_GetBPP(source) != 32)) {
        converted.reset(FreeImage_ConvertTo32Bits(source));
        source = converted.get();
    }
    if (!holdsPixels(source) || FreeImage_GetBPP(source) != 32) {
        logNot32Bits(path);
        return nullptr;
    }
    if (static_cast<int32_t>(FreeImage_GetWidth(source)) != width
        || static_cast<int32_t>(FreeImage_GetHeight(source)) != height)
        return nullptr;
    const P<IRGBAImage> image = newPictureImage({width, height}, *formatWithAlpha(FreeImage_IsTransparent(source)));
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    uint8_t* row = image->getFirstRow();
    for (int32_t y = 0; y < height; ++y, row += image->getStride())
        std::memcpy(row, FreeImage_GetScanLine(source, height - 1 - y), rowBytes);
    return image;
}

UBitmap fromRGBAImage(IImage& image)
{
    const korvo::CSize size = image.getSize();
    const bool opaque = image.isOpaque();
    const P<CRGBAPixelFormat> format = formatWithAlpha(!opaque);
    UBitmap bitmap(FreeImage_Allocate(size.width, size.height, 32, 0xFF0000, 0x00FF00, 0x0000FF));
    if (!bitmap)
        return nullptr;
    const P<IImageScan> scan = image.mustCreateScan(format.get(), nullptr, nullptr);
    const size_t rowBytes = static_cast<size_t>(size.width) * 4;
    bool transparentSeen = false;
    for (int32_t line = size.height - 1; line >= 0 && scan->nextLine(); --line) {
        uint8_t* target = FreeImage_GetScanLine(bitmap.get(), line);
        std::memcpy(target, scan->getLine(0), rowBytes);
        if (opaque) {
            for (size_t offset = alphaByte; offset < rowBytes; offset += 4)
                target[offset] = 0xFF;
        } else {
            for (size_t offset = alphaByte; !transparentSeen && offset < rowBytes; offset += 4)
                transparentSeen = target[offset] != 0xFF;
        }
    }
    FreeImage_SetTransparent(bitmap.get(), transparentSeen);
    return bitmap;
}

}
