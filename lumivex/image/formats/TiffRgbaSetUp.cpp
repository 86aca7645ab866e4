#include "lumivex/image/formats/TiffRgbaSetUp.h"

#include "lumivex/image/formats/TiffMemoryReader.h"

#include <FreeImage.h>

#include <algorithm>
#include <vector>

namespace lvx {

namespace {

constexpr size_t tiffPaletteEntries = std::tuple_size_v<TiffPalette>;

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

// The palette of 8-bit indices, its colours 8 bits each: indices of other
// depths, read as grey, would be scaled. A palette none of whose entries is
// over 255 holds 8-bit colours.
std::optional<TiffPalette> paletteOf(TIFF* tiff, uint64_t bitsPerSample)
{
    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    if (bitsPerSample != 8 || !TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
        return std::nullopt;
    const size_t entries = tiffPaletteEntries;
    const auto under256 = [](uint16_t value) { return value < 256; };
    const bool eightBits = std::all_of(red, red + entries, under256) && std::all_of(green, green + entries, under256)
        && std::all_of(blue, blue + entries, under256);
    const auto level = [eightBits](uint16_t value) { return static_cast<uint8_t>(eightBits ? value : value >> 8); };
    TiffPalette palette;
    for (size_t index = 0; index < entries; ++index)
        palette[index] = {level(red[index]), level(green[index]), level(blue[index])};
    return palette;
}

}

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

bool firstRowDecodes(TIFF* tiffOfItsOwn, const STiffSampleLayout& layout)
{
    return decodeJpegAsRgb(tiffOfItsOwn, layout) && tiffDecodesFirstRow(tiffOfItsOwn);
}

std::optional<STiffRgbaPixels> setUpTiffRgbaReader(TIFF* tiff, const STiffSampleLayout& layout)
{
    if (!declareAlphaAsStored(tiff, layout))
        return std::nullopt;
    STiffRgbaPixels form;
    form.alpha = pictureHasAlpha(layout);
    form.associatedAlpha = form.alpha && layout.alpha == ETiffAlpha::associated;
    // The reader colours indices alone itself; with an alpha, it would
    // take them for colours.
    if (layout.photometric == tiffphotometric::palette && layout.samplesPerPixel > 1) {
        form.palette = paletteOf(tiff, layout.bitsPerSample);
        if (!form.palette || TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK) != 1)
            return std::nullopt;
    }
    // The reader turns and mirrors the raster to the declared orientation:
    // declared from the top left, it gives the raster as stored.
    if (TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) != 1)
        return std::nullopt;
    return form;
}

void makeFreeImagePixels(uint32_t* pixels, size_t count, const STiffRgbaPixels& form)
{
    for (uint32_t* pixel = pixels; pixel != pixels + count; ++pixel) {
        const uint32_t read = *pixel;
        uint32_t red = TIFFGetR(read);
        uint32_t green = TIFFGetG(read);
        uint32_t blue = TIFFGetB(read);
        const uint32_t alpha = form.alpha ? TIFFGetA(read) : 0xFFu;
        if (form.palette) {
            const STiffPaletteColour& colour = (*form.palette)[red];
            red = colour.red;
            green = colour.green;
            blue = colour.blue;
        } else if (form.associatedAlpha && alpha != 0) {
            const auto divided = [alpha](uint32_t colour) {
                return std::min(255u, (colour * 255u + alpha / 2) / alpha);
            };
            red = divided(red);
            green = divided(green);
            blue = divided(blue);
        }
        *pixel = red << FI_RGBA_RED_SHIFT | green << FI_RGBA_GREEN_SHIFT | blue << FI_RGBA_BLUE_SHIFT
            | alpha << FI_RGBA_ALPHA_SHIFT;
    }
}

}
