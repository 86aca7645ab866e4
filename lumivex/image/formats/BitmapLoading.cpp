#include "lumivex/image/formats/BitmapLoading.h"

#include "korvo/gui/image/PictureLimits.h"
#include "lumivex/image/FileBytes.h"
#include "lumivex/image/formats/AssociatedAlpha.h"
#include "lumivex/image/formats/BitmapConversion.h"
#include "lumivex/image/formats/BmpDecoding.h"
#include "lumivex/image/formats/BmpFileHeader.h"
#include "lumivex/image/formats/FreeImageMessages.h"
#include "lumivex/image/formats/FreeImageTiffReports.h"
#include "lumivex/image/formats/PngChunks.h"
#include "lumivex/image/formats/PngGreyTransparency.h"
#include "lumivex/image/formats/TgaDecoding.h"
#include "lumivex/image/formats/TgaFileHeader.h"
#include "lumivex/image/formats/TiffGreyAlpha.h"
#include "lumivex/image/formats/TiffJpegData.h"
#include "lumivex/image/formats/TiffRgbaDecoding.h"
#include "lumivex/image/formats/TiffScreening.h"
#include "lumivex/image/formats/ToolsLog.h"

#include <optional>

namespace lvx {

using korvo::P;
using korvo::String;
using korvo::gui::IImage;

namespace {

constexpr auto largestSide = static_cast<unsigned>(korvo::gui::maxPictureSide);

// Logs and answers false for a size outside 1 .. 16000.
bool hasSaneSize(uint64_t width, uint64_t height, const String& pathText)
{
    if (width >= 1 && width <= largestSide && height >= 1 && height <= largestSide)
        return true;
    logInsaneSize(pathText, static_cast<int64_t>(width), static_cast<int64_t>(height));
    return false;
}

bool hasSaneSize(FIBITMAP* bitmap, const String& pathText)
{
    return hasSaneSize(FreeImage_GetWidth(bitmap), FreeImage_GetHeight(bitmap), pathText);
}

// The file's headers when it is screened to be decoded.
std::optional<SBmpHeader> screenedBmpHeader(const std::string& path, const String& pathText)
{
    const std::optional<SBmpHeader> header = readBmpHeader(path);
    if (!header
        || !hasSaneSize(static_cast<uint64_t>(header->width), static_cast<uint64_t>(header->height), pathText)
        || !header->fileHoldsPixels())
        return std::nullopt;
    return header;
}

// The file's header when it is screened to be decoded.
std::optional<STgaFileHeader> screenedTgaHeader(const std::string& path, const String& pathText)
{
    const std::optional<STgaFileHeader> header = readTgaFileHeader(path);
    if (!header || !hasSaneSize(header->header.width, header->header.height, pathText) || !header->fileHoldsPixels())
        return std::nullopt;
    return header;
}

UBitmap loadBmp(const std::string& path, const String& pathText)
{
    const std::optional<SBmpHeader> header = screenedBmpHeader(path, pathText);
    return header ? decodeBmp(path, *header) : nullptr;
}

UBitmap loadTga(const std::string& path, const String& pathText)
{
    const std::optional<STgaFileHeader> header = screenedTgaHeader(path, pathText);
    return header ? decodeTga(path, *header) : nullptr;
}

// The TIFF's screen when it is to be decoded. Screened before a decoder
// reads any of it, its header too: FreeImage decodes the thumbnails along
// with a header.
std::optional<STiffFileScreen> screenedTiffFile(const std::string& path, const String& pathText)
{
    std::optional<STiffFileScreen> file = screenTiffFile(path);
    if (!file || !hasSaneSize(file->size.width, file->size.height, pathText))
        return std::nullopt;
    if (file->decoder == ETiffDecoder::refused) {
        if (!file->refusal.empty())
            logTiffRefused(pathText, file->refusal.c_str());
        return std::nullopt;
    }
    return file;
}

// The bitmap FreeImage decodes of a TIFF screened for it, 16-bit grey with
// alpha still mixed up (TiffGreyAlpha.h).
UBitmap loadTiffWithFreeImage(int flags, const std::string& path, const String& pathText,
                              const STiffFileScreen& file)
{
    UBitmap bitmap;
    {
        const CFreeImageTiffReports reports(pathText);
        const CFreeImageMessages messages;
        bitmap.reset(FreeImage_Load(FIF_TIFF, path.c_str(), flags));
        // FreeImage goes on past a strip it cannot decode, leaving its rows
        // black, and says so only in a message; past data libtiff decodes
        // only in part, it says nothing.
        for (const std::string& message : messages.messages())
            logFreeImageReport(pathText, message.c_str());
        if (!messages.messages().empty() || reports.lostPixels()
            || (reports.mayHideLostPixels() && !tiffFileJpegDataIsWhole(path, pathText)))
            return nullptr;
    }
    if (!bitmap || isSixteenBitGreyWithAlpha(file.layout))
        return bitmap;
    // Divided while the samples have their 16 bits.
    if (file.layout.alpha == ETiffAlpha::associated && FreeImage_GetImageType(bitmap.get()) == FIT_RGBA16)
        divideWideColoursByAlpha(bitmap.get());
    return bitmap;
}

UBitmap loadTiff(int flags, const std::string& path, const String& pathText)
{
    const std::optional<STiffFileScreen> file = screenedTiffFile(path, pathText);
    if (!file)
        return nullptr;
    if (file->decoder == ETiffDecoder::libtiffRgba)
        return decodeTiffWithRgbaReader(path, *file, pathText);
    UBitmap bitmap = loadTiffWithFreeImage(flags, path, pathText, *file);
    if (bitmap && isSixteenBitGreyWithAlpha(file->layout))
        return makeGreyWithAlphaPlain(std::move(bitmap), file->layout.alpha);
    return bitmap;
}

UBitmap loadPng(int flags, const std::string& path, const String& pathText)
{
    const std::optional<SPngFile> file = readPngFile(path);
    if (!file || !hasSaneSize(file->width, file->height, pathText) || !file->fileHoldsPixels())
        return nullptr;
    UBitmap bitmap;
    if (file->largeAncillaryChunks.empty()) {
        bitmap.reset(FreeImage_Load(FIF_PNG, path.c_str(), flags));
    } else if (const std::optional<FileBytes> kept = readPngWithoutLargeChunks(path, *file)) {
        bitmap = loadBitmapFromBytes(FIF_PNG, kept->data(), kept->size(), flags);
    }
    if (bitmap)
        markTransparentGreyLevel(bitmap.get(), *file);
    return bitmap;
}

// The header first where FreeImage reads it alone, so that a size outside
// 1 .. 16000 is refused before the pixels are decoded.
UBitmap loadHeaderFirst(FREE_IMAGE_FORMAT format, int flags, const std::string& path, const String& pathText)
{
    if (FreeImage_FIFSupportsNoPixels(format)) {
        const UBitmap header(FreeImage_Load(format, path.c_str(), flags | FIF_LOAD_NOPIXELS));
        if (!header || !hasSaneSize(header.get(), pathText))
            return nullptr;
    }
    return UBitmap(FreeImage_Load(format, path.c_str(), flags));
}

// The bitmap, or null when it is a CMYK picture, its size is outside 1 ..
// 16000 or it has no pixels.
UBitmap checkedBitmap(UBitmap bitmap, const String& pathText)
{
    if (!bitmap)
        return nullptr;
    const FIICCPROFILE* profile = FreeImage_GetICCProfile(bitmap.get());
    if (profile && (profile->flags & FIICC_COLOR_IS_CMYK)) {
        logCmykPicture(pathText);
        return nullptr;
    }
    if (!hasSaneSize(bitmap.get(), pathText) || !holdsPixels(bitmap.get()))
        return nullptr;
    return bitmap;
}

// A TIFF's picture; libtiff's RGBA reader and FreeImage's 16-bit grey
// with alpha made plain give their pixels straight to it.
P<IImage> loadTiffPicture(const std::string& path, const String& pathText)
{
    const std::optional<STiffFileScreen> file = screenedTiffFile(path, pathText);
    if (!file)
        return nullptr;
    if (file->decoder == ETiffDecoder::libtiffRgba)
        return decodeTiffPictureWithRgbaReader(path, *file, pathText);
    UBitmap bitmap = checkedBitmap(loadTiffWithFreeImage(TIFF_CMYK, path, pathText, *file), pathText);
    if (!bitmap)
        return nullptr;
    if (!isSixteenBitGreyWithAlpha(file->layout))
        return toRGBAImage(std::move(bitmap), pathText);
    P<IImage> picture = greyWithAlphaPicture(std::move(bitmap), file->layout.alpha);
    if (!picture)
        logNot32Bits(pathText);
    return picture;
}

}

UBitmap loadBitmap(FREE_IMAGE_FORMAT format, int flags, const std::string& path, const String& pathText)
{
    int formatFlags = 0;
    if (format == FIF_JPEG)
        formatFlags = JPEG_CMYK;
    else if (format == FIF_TIFF)
        formatFlags = TIFF_CMYK;
    UBitmap bitmap;
    if (format == FIF_BMP)
        bitmap = loadBmp(path, pathText);
    else if (format == FIF_TARGA)
        bitmap = loadTga(path, pathText);
    else if (format == FIF_TIFF)
        bitmap = loadTiff(flags | formatFlags, path, pathText);
    else if (format == FIF_PNG)
        bitmap = loadPng(flags, path, pathText);
    else
        bitmap = loadHeaderFirst(format, flags | formatFlags, path, pathText);
    return checkedBitmap(std::move(bitmap), pathText);
}

P<IImage> loadPicture(FREE_IMAGE_FORMAT format, const std::string& path, const String& pathText)
{
    if (format == FIF_BMP) {
        const std::optional<SBmpHeader> header = screenedBmpHeader(path, pathText);
        return header ? decodeBmpPicture(path, *header) : nullptr;
    }
    if (format == FIF_TARGA) {
        const std::optional<STgaFileHeader> header = screenedTgaHeader(path, pathText);
        return header ? decodeTgaPicture(path, *header) : nullptr;
    }
    if (format == FIF_TIFF)
        return loadTiffPicture(path, pathText);
    UBitmap bitmap = loadBitmap(format, 0, path, pathText);
    return bitmap ? toRGBAImage(std::move(bitmap), pathText) : nullptr;
}

}
