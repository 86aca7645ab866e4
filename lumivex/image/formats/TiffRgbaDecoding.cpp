#include "lumivex/image/formats/TiffRgbaDecoding.h"

#include "lumivex/image/FileBytes.h"
#include "lumivex/image/formats/AssociatedAlpha.h"
#include "lumivex/image/formats/TiffMemoryReader.h"
#include "lumivex/image/formats/TiffRgbaRaster.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace lvx {

namespace {

constexpr size_t paletteEntries = 256;

struct SPaletteColour {
    BYTE red;
    BYTE green;
    BYTE blue;
};
using Palette = std::array<SPaletteColour, paletteEntries>;

ETiffAlpha alphaLibtiffReads(TIFF* tiff)
{
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    if (!TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) || count == 0 || !kinds)
        return ETiffAlpha::undeclared;
    if (kinds[0] == EXTRASAMPLE_ASSOCALPHA)
        return ETiffAlpha::associated;
    return kinds[0] == EXTRASAMPLE_UNASSALPHA ? ETiffAlpha::unassociated : ETiffAlpha::undeclared;
}

// Whether libtiff reads the first directory as the screen did.
bool readsAsScreened(TIFF* tiff, const STiffFileScreen& file)
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t photometric = 0;
    uint16_t bits = 0;
    uint16_t samples = 0;
    uint16_t planar = 0;
    uint16_t sampleFormat = 0;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height)
        || !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)
        || !TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits)
        || !TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples)
        || !TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar)
        || !TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat))
        return false;
    const STiffSampleLayout& layout = file.layout;
    const bool separate = planar == PLANARCONFIG_SEPARATE;
    const bool tiled = TIFFIsTiled(tiff) != 0;
    return width == file.size.width && height == file.size.height && photometric == layout.photometric
        && bits == layout.bitsPerSample && samples == layout.samplesPerPixel
        && separate == (layout.planes == ETiffPlanes::separate) && tiled == (layout.blocks == ETiffBlocks::tiles)
        && sampleFormat == layout.sampleFormat && alphaLibtiffReads(tiff) == layout.alpha;
}

uint64_t extraSamplesOf(const STiffSampleLayout& layout)
{
    const uint64_t colourSamples =
        layout.photometric == tiffphotometric::rgb || layout.photometric == tiffphotometric::yCbCr ? 3 : 1;
    return layout.samplesPerPixel > colourSamples ? layout.samplesPerPixel - colourSamples : 0;
}

// The first extra sample when it is declared an alpha, and in RGB any
// fourth sample, as FreeImage takes it.
bool pictureHasAlpha(const STiffSampleLayout& layout)
{
    return extraSamplesOf(layout) > 0
        && (layout.photometric == tiffphotometric::rgb || layout.alpha != ETiffAlpha::undeclared);
}

// Declares an alpha associated, so that the reader passes it and the
// colours on as they are stored: it would multiply plain colours by a
// plain alpha. Without an alpha, declares no extra samples, so that the
// reader takes none of them for one.
bool declareAlphaAsStored(TIFF* tiff, const STiffSampleLayout& layout)
{
    // One unused kind at least, so that libtiff is given kinds to copy.
    std::vector<uint16_t> extras(std::max<uint64_t>(extraSamplesOf(layout), 1), EXTRASAMPLE_UNSPECIFIED);
    const bool alpha = pictureHasAlpha(layout);
    extras[0] = alpha ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNSPECIFIED;
    const auto count = static_cast<uint16_t>(alpha ? extras.size() : 0);
    return TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, count, extras.data()) == 1;
}

// Has libjpeg give JPEG-coded luminance and chrominance in one plane as
// RGB, as the reader will: so the codec decodes a row at a time, where it
// gives the chroma as stored only in whole strips.
bool decodeJpegAsRgb(TIFF* tiff, const STiffSampleLayout& layout)
{
    uint16_t compression = 0;
    if (layout.photometric != tiffphotometric::yCbCr || layout.planes != ETiffPlanes::contiguous
        || !TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression) || compression != COMPRESSION_JPEG)
        return true;
    return TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB) == 1;
}

// Whether libtiff decodes the first row, asked through a reader of its
// own: old-style JPEG goes on from where a first decoding stopped, and
// would give the picture's reader its rows from the second one on.
bool firstRowDecodes(const FileBytes& bytes, const std::string& path, const korvo::String& pathText,
                     const STiffSampleLayout& layout)
{
    const CTiffMemoryReader firstRowReader(bytes, path, pathText);
    TIFF* tiff = firstRowReader.tiff();
    return tiff && decodeJpegAsRgb(tiff, layout) && tiffDecodesFirstRow(tiff) && !firstRowReader.lostPixels();
}

// The palette's colours, 8 bits each. An 8-bit palette none of whose
// entries is over 255 holds 8-bit colours.
std::optional<Palette> paletteOf(TIFF* tiff)
{
    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
        return std::nullopt;
    const bool eightBits = std::all_of(red, red + paletteEntries, [](uint16_t value) { return value < 256; })
        && std::all_of(green, green + paletteEntries, [](uint16_t value) { return value < 256; })
        && std::all_of(blue, blue + paletteEntries, [](uint16_t value) { return value < 256; });
    const auto level = [eightBits](uint16_t value) { return static_cast<BYTE>(eightBits ? value : value >> 8); };
    Palette palette;
    for (size_t index = 0; index < paletteEntries; ++index)
        palette[index] = {level(red[index]), level(green[index]), level(blue[index])};
    return palette;
}

// The reader's pixels (red in the low byte, alpha in the high one) as
// FreeImage keeps them, the rows' pixels one after the other.
void storeAsFreeImageDoes(FIBITMAP* bitmap, bool alpha)
{
    auto* pixel = reinterpret_cast<uint32_t*>(FreeImage_GetBits(bitmap));
    uint32_t* const end = pixel + size_t{FreeImage_GetWidth(bitmap)} * FreeImage_GetHeight(bitmap);
    for (; pixel != end; ++pixel) {
        const uint32_t read = *pixel;
        *pixel = TIFFGetR(read) << FI_RGBA_RED_SHIFT | TIFFGetG(read) << FI_RGBA_GREEN_SHIFT
            | TIFFGetB(read) << FI_RGBA_BLUE_SHIFT | (alpha ? TIFFGetA(read) : 0xFFu) << FI_RGBA_ALPHA_SHIFT;
    }
}

// Palette indices, read as grey, coloured.
void colourFromPalette(FIBITMAP* bitmap, const Palette& palette)
{
    BYTE* pixel = FreeImage_GetBits(bitmap);
    BYTE* const end = pixel + size_t{FreeImage_GetPitch(bitmap)} * FreeImage_GetHeight(bitmap);
    for (; pixel != end; pixel += 4) {
        const SPaletteColour& colour = palette[pixel[FI_RGBA_RED]];
        pixel[FI_RGBA_RED] = colour.red;
        pixel[FI_RGBA_GREEN] = colour.green;
        pixel[FI_RGBA_BLUE] = colour.blue;
    }
}

}

UBitmap decodeTiffWithRgbaReader(const std::string& path, const STiffFileScreen& file, const korvo::String& pathText)
{
    FileBytes bytes;
    if (!readFileBytes(path, bytes))
        return nullptr;
    const CTiffMemoryReader reader(bytes, path, pathText);
    TIFF* tiff = reader.tiff();
    const STiffSampleLayout& layout = file.layout;
    if (!tiff || !readsAsScreened(tiff, file) || !firstRowDecodes(bytes, path, pathText, layout)
        || !declareAlphaAsStored(tiff, layout) || reader.lostPixels())
        return nullptr;
    std::optional<Palette> palette;
    if (layout.photometric == tiffphotometric::palette) {
        palette = paletteOf(tiff);
        if (!palette || TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK) != 1)
            return nullptr;
    }
    // The reader turns and mirrors the raster to the declared orientation:
    // declared from the top left, it gives the raster as stored.
    if (TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) != 1)
        return nullptr;
    const auto width = static_cast<uint32_t>(file.size.width);
    const auto height = static_cast<uint32_t>(file.size.height);
    UBitmap bitmap(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 32, FI_RGBA_RED_MASK,
                                      FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    // The reader fills a raster of rows without gaps, from the bottom as
    // FreeImage keeps them.
    if (!holdsPixels(bitmap.get()) || FreeImage_GetPitch(bitmap.get()) != width * 4
        || !readTiffRgbaRaster(tiff, width, height, reinterpret_cast<uint32_t*>(FreeImage_GetBits(bitmap.get())),
                               ORIENTATION_BOTLEFT)
        || reader.lostPixels())
        return nullptr;
    const bool alpha = pictureHasAlpha(layout);
    storeAsFreeImageDoes(bitmap.get(), alpha);
    if (palette)
        colourFromPalette(bitmap.get(), *palette);
    else if (alpha && layout.alpha == ETiffAlpha::associated)
        divideColoursByAlpha(bitmap.get());
    FreeImage_SetTransparent(bitmap.get(), alpha ? TRUE : FALSE);
    return bitmap;
}

}
