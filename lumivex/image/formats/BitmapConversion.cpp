/*
 * Converts between FreeImage bitmaps and the framework's RGBA images. Towards an image, the bitmap
 * is sorted into a row kind, and a converter for that kind runs over the rows up to twice: first
 * to look for alpha, which decides the image's format, then to write the pixels. Towards a bitmap,
 * a scan delivers the image's rows in a matching format and they are copied in. Both directions
 * reverse the row order.
 */
#include "lumivex/image/formats/BitmapConversion.h"

#include "lumivex/image/PictureImage.h"
#include "lumivex/image/formats/DecodedPicture.h"
#include "lumivex/image/formats/ReadRowsRelease.h"
#include "lumivex/image/formats/ToolsLog.h"

#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <cstring>
#include <vector>

namespace lvx {

using korvo::P;
using korvo::String;
using namespace korvo::gui;

namespace {

constexpr size_t alphaByte = 3;

// How a bitmap's rows become 32-bit pixels: as FreeImage_ConvertTo32Bits
// makes them, 16-bit grey as FreeImage's 8-bit grey (the high byte).
enum class ERowKind { none, palette1, palette4, palette8, rgb555, rgb565, rgb24, rgb32, grey16, rgb16, rgba16 };

// Sorts by image type first and by depth only for standard bitmaps. A palette depth without a
// palette gives none, as its pixels are only indices and have no colours to convert to.
ERowKind rowKindOf(FIBITMAP* bitmap)
{
    switch (FreeImage_GetImageType(bitmap)) {
    case FIT_BITMAP:
        switch (FreeImage_GetBPP(bitmap)) {
        case 1:
            return FreeImage_GetPalette(bitmap) ? ERowKind::palette1 : ERowKind::none;
        case 4:
            return FreeImage_GetPalette(bitmap) ? ERowKind::palette4 : ERowKind::none;
        case 8:
            return FreeImage_GetPalette(bitmap) ? ERowKind::palette8 : ERowKind::none;
        case 16:
            // All three masks must match for 5-6-5; a 16-bit bitmap with any other masks is read
            // as 5-5-5.
            return FreeImage_GetRedMask(bitmap) == FI16_565_RED_MASK
                    && FreeImage_GetGreenMask(bitmap) == FI16_565_GREEN_MASK
                    && FreeImage_GetBlueMask(bitmap) == FI16_565_BLUE_MASK
                ? ERowKind::rgb565
                : ERowKind::rgb555;
        case 24:
            return ERowKind::rgb24;
        case 32:
            return ERowKind::rgb32;
        default:
            return ERowKind::none;
        }
    case FIT_UINT16:
        return ERowKind::grey16;
    case FIT_RGB16:
        return ERowKind::rgb16;
    case FIT_RGBA16:
        return ERowKind::rgba16;
    default:
        return ERowKind::none;
    }
}

uint16_t sampleAt(const BYTE* samples, size_t index)
{
    uint16_t sample;
    // Copied byte by byte because a BYTE pointer promises no alignment for a 16-bit read.
    std::memcpy(&sample, samples + index * 2, 2);
    return sample;
}

// One bitmap row into 32-bit pixels (blue, green, red, alpha in memory).
class CRowConverter {
public:
    CRowConverter(FIBITMAP* bitmap, ERowKind kind)
        : m_kind(kind)
        , m_width(static_cast<int>(FreeImage_GetWidth(bitmap)))
        , m_palette(FreeImage_GetPalette(bitmap))
    {
        // FreeImage maps a palette's transparency only where it marks the
        // bitmap transparent.
        if (m_palette && FreeImage_IsTransparent(bitmap)) {
            // The table stays null for a bitmap not marked transparent, which selects the plain
            // line conversions below and lets mayHoldAlpha rule out palette kinds.
            m_table = FreeImage_GetTransparencyTable(bitmap);
            m_tableEntries = FreeImage_GetTransparencyCount(bitmap);
        }
    }

    // Writes width * 4 bytes, so the target row must have room for them.
    void convert(BYTE* source, BYTE* target) const
    {
        switch (m_kind) {
        case ERowKind::palette1:
            if (m_table)
                FreeImage_ConvertLine1To32MapTransparency(target, source, m_width, m_palette, m_table,
                                                          m_tableEntries);
            else
                FreeImage_ConvertLine1To32(target, source, m_width, m_palette);
            return;
        case ERowKind::palette4:
            if (m_table)
                FreeImage_ConvertLine4To32MapTransparency(target, source, m_width, m_palette, m_table,
                                                          m_tableEntries);
            else
                FreeImage_ConvertLine4To32(target, source, m_width, m_palette);
            return;
        case ERowKind::palette8:
            if (m_table)
                FreeImage_ConvertLine8To32MapTransparency(target, source, m_width, m_palette, m_table,
                                                          m_tableEntries);
            else
                FreeImage_ConvertLine8To32(target, source, m_width, m_palette);
            return;
        case ERowKind::rgb555:
            FreeImage_ConvertLine16To32_555(target, source, m_width);
            return;
        case ERowKind::rgb565:
            FreeImage_ConvertLine16To32_565(target, source, m_width);
            return;
        case ERowKind::rgb24:
            FreeImage_ConvertLine24To32(target, source, m_width);
            return;
        case ERowKind::rgb32:
            std::memcpy(target, source, static_cast<size_t>(m_width) * 4);
            return;
        case ERowKind::grey16:
        case ERowKind::rgb16:
        case ERowKind::rgba16:
            convertSixteenBits(source, target);
            return;
        case ERowKind::none:
            return;
        }
    }

    // Whether a converted pixel can hold alpha below 255.
    bool mayHoldAlpha() const
    {
        // The other kinds get alpha 255 in every pixel, which spares them the search through all
        // rows.
        return m_kind == ERowKind::rgb32 || m_kind == ERowKind::rgba16 || m_table != nullptr;
    }

private:
    // Keeps the high byte of each 16-bit sample without rounding, so 0x12FF becomes 0x12. The
    // source holds red first and the target blue first, hence the crossed order of the colours.
    void convertSixteenBits(const BYTE* source, BYTE* target) const
    {
        // Samples in a pixel, which is also the step between source pixels; convert calls this for
        // the three 16-bit kinds only, so the last case is rgba16.
        const size_t samples = m_kind == ERowKind::grey16 ? 1 : m_kind == ERowKind::rgb16 ? 3 : 4;
        for (size_t x = 0; x < static_cast<size_t>(m_width); ++x, target += 4) {
            const size_t first = x * samples;
            if (samples == 1) {
                const auto grey = static_cast<BYTE>(sampleAt(source, first) >> 8);
                target[FI_RGBA_BLUE] = grey;
                target[FI_RGBA_GREEN] = grey;
                target[FI_RGBA_RED] = grey;
            } else {
                target[FI_RGBA_RED] = static_cast<BYTE>(sampleAt(source, first) >> 8);
                target[FI_RGBA_GREEN] = static_cast<BYTE>(sampleAt(source, first + 1) >> 8);
                target[FI_RGBA_BLUE] = static_cast<BYTE>(sampleAt(source, first + 2) >> 8);
            }
            target[FI_RGBA_ALPHA] = samples == 4 ? static_cast<BYTE>(sampleAt(source, first + 3) >> 8) : 0xFF;
        }
    }

    ERowKind m_kind;
    int m_width;
    // Palette and table belong to the bitmap, so a converter must not be used after the bitmap is
    // freed.
    RGBQUAD* m_palette;
    BYTE* m_table = nullptr;
    int m_tableEntries = 0;
};

// A converted pixel has alpha below 255: the bitmap converts to a
// transparent picture, as FreeImage takes a 32-bit bitmap.
bool convertsWithAlpha(FIBITMAP* bitmap, const CRowConverter& converter)
{
    if (!converter.mayHoldAlpha())
        return false;
    const auto width = static_cast<size_t>(FreeImage_GetWidth(bitmap));
    std::vector<BYTE> row(width * 4);
    for (unsigned line = 0; line < FreeImage_GetHeight(bitmap); ++line) {
        // Runs the real conversion into a scratch row, so the answer rests on the same alpha
        // values that the image will receive, a palette's transparency included.
        converter.convert(FreeImage_GetScanLine(bitmap, static_cast<int>(line)), row.data());
        for (size_t offset = alphaByte; offset < row.size(); offset += 4) {
            if (row[offset] != 0xFF)
                return true;
        }
    }
    return false;
}

}

P<IImage> toRGBAImage(UBitmap bitmap, const String& path)
{
    // A bitmap without pixels, such as one loaded as a header only, takes the same path as an
    // unsupported type: logged, and null returned.
    const ERowKind kind = holdsPixels(bitmap.get()) ? rowKindOf(bitmap.get()) : ERowKind::none;
    if (kind == ERowKind::none) {
        logNot32Bits(path);
        return nullptr;
    }
    const auto width = static_cast<int32_t>(FreeImage_GetWidth(bitmap.get()));
    const auto height = static_cast<int32_t>(FreeImage_GetHeight(bitmap.get()));
    const CRowConverter converter(bitmap.get(), kind);
    // The format is fixed when the image is made, so the search for alpha has to come first.
    const P<IRGBAImage> image =
        newPictureImage({width, height}, *pictureFormat(convertsWithAlpha(bitmap.get(), converter)));
    // From here on rows may be dropped once read. The search for alpha reads the same rows and
    // must therefore be finished before this point.
    CReadRowsRelease release(bitmap.get());
    uint8_t* row = image->getFirstRow();
    for (int32_t y = 0; y < height; ++y, row += image->getStride()) {
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
        converter.convert(line, row);
        // Reported only after the conversion, which still needs the line's bytes.
        release.readFrom(line);
    }
    bitmap.reset();
    return image;
}

UBitmap fromRGBAImage(IImage& image)
{
    const korvo::CSize size = image.getSize();
    const bool opaque = image.isOpaque();
    // An opaque image is scanned in the format without alpha bits; either way a pixel takes 4
    // bytes, which the row copy relies on.
    const P<CRGBAPixelFormat> format = pictureFormat(!opaque);
    UBitmap bitmap(FreeImage_Allocate(size.width, size.height, 32, 0xFF0000, 0x00FF00, 0x0000FF));
    if (!bitmap)
        return nullptr;
    const P<IImageScan> scan = image.mustCreateScan(format.get(), nullptr, nullptr);
    const size_t rowBytes = static_cast<size_t>(size.width) * 4;
    bool transparentSeen = false;
    // The scan starts at the image's top row, which belongs in the bitmap's highest scan line, so
    // the lines count down.
    for (int32_t line = size.height - 1; line >= 0 && scan->nextLine(); --line) {
        uint8_t* target = FreeImage_GetScanLine(bitmap.get(), line);
        std::memcpy(target, scan->getLine(0), rowBytes);
        if (opaque) {
            for (size_t offset = alphaByte; offset < rowBytes; offset += 4)
                target[offset] = 0xFF;
        } else {
            // The search ends at the first alpha below 255, and later rows are then only copied.
            for (size_t offset = alphaByte; !transparentSeen && offset < rowBytes; offset += 4)
                transparentSeen = target[offset] != 0xFF;
        }
    }
    // For an opaque image the flag is still false here, as its alpha bytes were overwritten and
    // not searched.
    FreeImage_SetTransparent(bitmap.get(), transparentSeen);
    return bitmap;
}

}
