/*
 * Turns an image into a file in memory by trying a chain of bitmap forms until FreeImage takes and
 * writes one. saveInOwnForm makes one 32-bit bitmap, scans it once with pixelFormOf, and derives
 * each attempt from that bitmap, so a failed attempt never degrades the next. The picture's own
 * form comes first, then the 32-bit bitmap if there is transparency, then shallower depths that
 * give up alpha. A failed conversion is passed on as null and simply counts as a form not taken.
 */
#include "lumivex/image/formats/BitmapSaving.h"

#include "lumivex/image/formats/BitmapConversion.h"
#include "lumivex/image/formats/TiffScreening.h"

#include <array>
#include <cstdint>
#include <optional>

namespace lvx {

namespace {

// Tried in this order, so the least colour is lost. A depth added here needs a case in
// convertToDepth, whose default makes 4 bits.
constexpr std::array<unsigned, 5> fallbackDepths = {24, 16, 15, 8, 4};
// Spreads 8 bits over the whole 16-bit range: 255 * 257 = 65535 and 0x80 becomes 0x8080, so white
// stays white and the high byte is the old value.
constexpr uint16_t widening = 257;

// The bitmap at the depth; null when FreeImage cannot convert it.
UBitmap convertToDepth(FIBITMAP* bitmap, unsigned depth)
{
    switch (depth) {
    case 24:
        return UBitmap(FreeImage_ConvertTo24Bits(bitmap));
    case 16:
        return UBitmap(FreeImage_ConvertTo16Bits565(bitmap));
    case 15:
        return UBitmap(FreeImage_ConvertTo16Bits555(bitmap));
    case 8:
        return UBitmap(FreeImage_ConvertTo8Bits(bitmap));
    default:
        return UBitmap(FreeImage_ConvertTo4Bits(bitmap));
    }
}

// The 32-bit bitmap with 16 bits per sample, in the type its form needs.
UBitmap widened(FIBITMAP* bitmap32, const SPixelForm& form)
{
    const unsigned width = FreeImage_GetWidth(bitmap32);
    const unsigned height = FreeImage_GetHeight(bitmap32);
    // Transparency is asked first: a picture both grey and transparent goes to RGBA16, since
    // FIT_UINT16 has no room for alpha.
    const FREE_IMAGE_TYPE type = form.transparent ? FIT_RGBA16 : form.grey ? FIT_UINT16 : FIT_RGB16;
    UBitmap wide(FreeImage_AllocateT(type, static_cast<int>(width), static_cast<int>(height)));
    if (!wide)
        return nullptr;
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* source = FreeImage_GetScanLine(bitmap32, static_cast<int>(y));
        BYTE* target = FreeImage_GetScanLine(wide.get(), static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x, source += 4) {
            const auto sample = [&](int channel) { return static_cast<uint16_t>(source[channel] * widening); };
            if (type == FIT_UINT16) {
                // Any colour channel would do, as form.grey is set only when all three are equal
                // in every pixel.
                reinterpret_cast<uint16_t*>(target)[x] = sample(FI_RGBA_GREEN);
            } else if (type == FIT_RGB16) {
                reinterpret_cast<FIRGB16*>(target)[x] = {sample(FI_RGBA_RED), sample(FI_RGBA_GREEN),
                                                         sample(FI_RGBA_BLUE)};
            } else {
                reinterpret_cast<FIRGBA16*>(target)[x] = {sample(FI_RGBA_RED), sample(FI_RGBA_GREEN),
                                                          sample(FI_RGBA_BLUE), sample(FI_RGBA_ALPHA)};
            }
        }
    }
    return wide;
}

// An 8-bit grey bitmap of the green samples.
UBitmap greyBitmap(FIBITMAP* bitmap32)
{
    const unsigned width = FreeImage_GetWidth(bitmap32);
    const unsigned height = FreeImage_GetHeight(bitmap32);
    UBitmap grey(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 8));
    if (!grey)
        return nullptr;
    // Index n shows grey n, so the samples can be stored as indexes unchanged.
    RGBQUAD* palette = FreeImage_GetPalette(grey.get());
    for (unsigned level = 0; level < 256; ++level) {
        const auto value = static_cast<BYTE>(level);
        palette[level] = {value, value, value, 0};
    }
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* source = FreeImage_GetScanLine(bitmap32, static_cast<int>(y));
        BYTE* target = FreeImage_GetScanLine(grey.get(), static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x)
            target[x] = source[x * 4 + FI_RGBA_GREEN];
    }
    return grey;
}

// The bitmap in the picture's own form; null when FreeImage cannot make it.
UBitmap inOwnForm(FIBITMAP* bitmap32, const SPixelForm& form, bool sixteenBits)
{
    if (sixteenBits)
        return widened(bitmap32, form);
    // No copy is made for 8-bit transparency: the 32-bit bitmap is already that form, and
    // saveInOwnForm tries it next.
    if (form.transparent)
        return nullptr;
    return form.grey ? greyBitmap(bitmap32) : UBitmap(FreeImage_ConvertTo24Bits(bitmap32));
}

bool takesType(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap)
{
    // Standard bitmaps are asked about by depth, the 16-bit sample types by type, because
    // FreeImage answers the two through separate calls.
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    return type == FIT_BITMAP ? FreeImage_FIFSupportsExportBPP(format, static_cast<int>(FreeImage_GetBPP(bitmap)))
                              : FreeImage_FIFSupportsExportType(format, type);
}

// A fresh stream a try, so that a failed one leaves nothing in the next.
UMemory savedIfTaken(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap)
{
    // Accepts null, so callers can hand over a conversion's result without checking it.
    if (!bitmap || !takesType(format, bitmap))
        return nullptr;
    UMemory memory(FreeImage_OpenMemory());
    if (!memory || !FreeImage_SaveToMemory(format, bitmap, memory.get(), 0))
        return nullptr;
    return memory;
}

}

SPixelForm pixelFormOf(FIBITMAP* bitmap32)
{
    SPixelForm form;
    const unsigned width = FreeImage_GetWidth(bitmap32);
    const unsigned height = FreeImage_GetHeight(bitmap32);
    // Stops at the first row after which the picture is both transparent and not grey, as neither
    // finding can be undone. A grey or opaque picture is read to its end.
    for (unsigned y = 0; y < height && (form.grey || !form.transparent); ++y) {
        const BYTE* pixel = FreeImage_GetScanLine(bitmap32, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x, pixel += 4) {
            // Any alpha below 255 counts, so a single pixel at 254 makes the whole picture
            // transparent.
            form.transparent = form.transparent || pixel[FI_RGBA_ALPHA] != 0xFF;
            form.grey = form.grey && pixel[FI_RGBA_RED] == pixel[FI_RGBA_GREEN]
                && pixel[FI_RGBA_GREEN] == pixel[FI_RGBA_BLUE];
        }
    }
    return form;
}

bool hasSixteenBitSamples(const std::string& path)
{
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_TIFF) {
        // Read from the file, not FreeImage: it decodes a TIFF's thumbnails
        // along with its header, and takes 16-bit grey with alpha for 8 bits.
        const std::optional<STiffFileScreen> file = screenTiffFile(path);
        return file && file->decoder != ETiffDecoder::refused && file->layout.bitsPerSample == 16;
    }
    if (format != FIF_PNG)
        return false;
    // The pixel type is known from the header, so the pixels are not decoded.
    const UBitmap header(FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS));
    if (!header)
        return false;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(header.get());
    return type == FIT_UINT16 || type == FIT_RGB16 || type == FIT_RGBA16;
}

UMemory saveInOwnForm(korvo::gui::IImage& image, FREE_IMAGE_FORMAT format, bool sixteenBits)
{
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(format))
        return nullptr;
    const UBitmap bitmap = fromRGBAImage(image);
    if (!bitmap)
        return nullptr;
    const SPixelForm form = pixelFormOf(bitmap.get());
    // Other formats get 8-bit samples even when 16 are asked for.
    const bool wide = sixteenBits && (format == FIF_PNG || format == FIF_TIFF);
    // The temporary bitmap lives until savedIfTaken has returned, and the stream it wrote to is a
    // separate object.
    if (UMemory saved = savedIfTaken(format, inOwnForm(bitmap.get(), form, wide).get()))
        return saved;
    // Also reached when the 16-bit form with alpha was not written: alpha at 8 bits per sample is
    // preferred to losing it.
    if (form.transparent) {
        if (UMemory saved = savedIfTaken(format, bitmap.get()))
            return saved;
    }
    for (const unsigned depth : fallbackDepths) {
        // Asked before converting, to spare a conversion of the whole picture that could not be
        // written.
        if (!FreeImage_FIFSupportsExportBPP(format, static_cast<int>(depth)))
            continue;
        if (UMemory saved = savedIfTaken(format, convertToDepth(bitmap.get(), depth).get()))
            return saved;
    }
    return nullptr;
}

}
