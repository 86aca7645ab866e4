#include "lumivex/image/formats/TiffSampleLayout.h"

#include <algorithm>
#include <iterator>

namespace lvx {

namespace {

constexpr uint64_t planarContiguous = 1;
constexpr uint64_t planarSeparate = 2;
constexpr uint64_t unsignedIntegers = 1;
constexpr uint64_t floatingPoint = 3;

// Extra sample kinds; one writer marks a plain alpha as 999, which libtiff
// reads as a plain alpha too.
constexpr uint64_t associatedAlphaSample = 1;
constexpr uint64_t unassociatedAlphaSample = 2;
constexpr uint64_t miswrittenUnassociatedAlphaSample = 999;

// Where the samples of a layout may be stored, as bits.
constexpr unsigned contiguousStrips = 1;
constexpr unsigned contiguousTiles = 2;
constexpr unsigned separateStrips = 4;
constexpr unsigned separateTiles = 8;
constexpr unsigned contiguous = contiguousStrips | contiguousTiles;
constexpr unsigned separateBlocks = separateStrips | separateTiles;
// FreeImage reads tiles only of samples in one plane.
constexpr unsigned freeImageStorage = contiguous | separateStrips;
constexpr unsigned anyStorage = contiguous | separateBlocks;

// Which declared alphas a row takes, as bits.
constexpr unsigned undeclaredAlpha = 1;
constexpr unsigned associatedAlpha = 2;
constexpr unsigned unassociatedAlpha = 4;
constexpr unsigned anyAlpha = undeclaredAlpha | associatedAlpha | unassociatedAlpha;
constexpr unsigned plainOrUndeclaredAlpha = undeclaredAlpha | unassociatedAlpha;

// The most samples a pixel a TIFF file can declare.
constexpr uint64_t largestSampleCount = 0xFFFF;

struct SLayoutDecoder {
    uint64_t photometric;
    uint64_t bitsPerSample;
    uint64_t fewestSamples;
    uint64_t mostSamples;
    unsigned alphas;
    unsigned storage;
    ETiffDecoder decoder;
    // The samples' format; every row but floating-point grey's takes
    // unsigned integers.
    uint64_t sampleFormat = unsignedIntegers;
};

constexpr ETiffDecoder freeImage = ETiffDecoder::freeImage;
constexpr ETiffDecoder libtiffRgba = ETiffDecoder::libtiffRgba;

// The layouts each decoder gets right; no two rows take the same layout,
// and a layout that no row takes is refused. FreeImage reads samples under
// a byte only contiguous, and converts luminance and chrominance or CIE
// L*a*b* through libtiff's RGBA reader, which then turns and mirrors them
// to the orientation the file declares: they are read with that reader
// directly, as stored. That reader
// (TiffRgbaDecoding.h) takes 8-bit grey and palette indices with an alpha,
// 16-bit grey whose white is 0, 8-bit colours multiplied by their alpha
// (FreeImage gives 16-bit ones as stored, so that they are divided at 16
// bits; the reader cuts them to 8 bits first), RGB with more extra samples
// than an alpha, samples in separate tiled planes, and luminance and
// chrominance in separate planes, in strips and in tiles, whatever edges
// they pass (TiffRgbaRaster.h). It does not invert grey whose white is 0 in
// separate planes, and reads no CIE L*a*b* in separate planes. FreeImage
// reads no 2-bit grey, and gives 32-bit grey in a form no thumbnail or
// conversion takes: the reader takes 2-bit grey, and 32-bit grey, unsigned
// and floating point, is read a row at a time beside it (TiffWideGrey.h).
// Floating-point grey is read only where black is 0: the reference
// decoders show grey declared white at 0 uninverted.
constexpr SLayoutDecoder layoutDecoders[] = {
    {tiffphotometric::whiteIsZero, 1, 1, 1, anyAlpha, contiguous, freeImage},
    {tiffphotometric::whiteIsZero, 2, 1, 1, anyAlpha, contiguous, libtiffRgba},
    {tiffphotometric::whiteIsZero, 4, 1, 1, anyAlpha, contiguous, freeImage},
    {tiffphotometric::whiteIsZero, 8, 1, 1, anyAlpha, freeImageStorage, freeImage},
    {tiffphotometric::whiteIsZero, 8, 2, 2, anyAlpha, contiguous, libtiffRgba},
    {tiffphotometric::whiteIsZero, 16, 1, 1, anyAlpha, contiguous | separateStrips, libtiffRgba},
    {tiffphotometric::whiteIsZero, 32, 1, 1, anyAlpha, anyStorage, libtiffRgba},
    {tiffphotometric::blackIsZero, 1, 1, 1, anyAlpha, contiguous, freeImage},
    {tiffphotometric::blackIsZero, 2, 1, 1, anyAlpha, contiguous, libtiffRgba},
    {tiffphotometric::blackIsZero, 4, 1, 1, anyAlpha, contiguous, freeImage},
    {tiffphotometric::blackIsZero, 8, 1, 1, anyAlpha, freeImageStorage, freeImage},
    {tiffphotometric::blackIsZero, 8, 2, 2, anyAlpha, anyStorage, libtiffRgba},
    {tiffphotometric::blackIsZero, 16, 1, 1, anyAlpha, freeImageStorage, freeImage},
    {tiffphotometric::blackIsZero, 32, 1, 1, anyAlpha, anyStorage, libtiffRgba},
    {tiffphotometric::blackIsZero, 32, 1, 1, anyAlpha, anyStorage, libtiffRgba, floatingPoint},
    {tiffphotometric::blackIsZero, 16, 2, 2, anyAlpha, freeImageStorage, freeImage},
    {tiffphotometric::blackIsZero, 16, 2, 2, anyAlpha, separateTiles, libtiffRgba},
    {tiffphotometric::rgb, 8, 3, 3, anyAlpha, freeImageStorage, freeImage},
    {tiffphotometric::rgb, 8, 3, 3, anyAlpha, separateTiles, libtiffRgba},
    {tiffphotometric::rgb, 8, 4, 4, plainOrUndeclaredAlpha, freeImageStorage, freeImage},
    {tiffphotometric::rgb, 8, 4, 4, plainOrUndeclaredAlpha, separateTiles, libtiffRgba},
    {tiffphotometric::rgb, 8, 4, 4, associatedAlpha, anyStorage, libtiffRgba},
    {tiffphotometric::rgb, 8, 5, largestSampleCount, anyAlpha, anyStorage, libtiffRgba},
    {tiffphotometric::rgb, 16, 3, 3, anyAlpha, freeImageStorage, freeImage},
    {tiffphotometric::rgb, 16, 3, 3, anyAlpha, separateTiles, libtiffRgba},
    {tiffphotometric::rgb, 16, 4, 4, plainOrUndeclaredAlpha, freeImageStorage, freeImage},
    {tiffphotometric::rgb, 16, 4, 4, plainOrUndeclaredAlpha, separateTiles, libtiffRgba},
    {tiffphotometric::rgb, 16, 4, 4, associatedAlpha, freeImageStorage, freeImage},
    {tiffphotometric::rgb, 16, 4, 4, associatedAlpha, separateTiles, libtiffRgba},
    {tiffphotometric::rgb, 16, 5, largestSampleCount, anyAlpha, anyStorage, libtiffRgba},
    {tiffphotometric::palette, 1, 1, 1, anyAlpha, contiguous, freeImage},
    {tiffphotometric::palette, 4, 1, 1, anyAlpha, contiguous, freeImage},
    {tiffphotometric::palette, 8, 1, 1, anyAlpha, freeImageStorage, freeImage},
    {tiffphotometric::palette, 8, 2, 2, anyAlpha, anyStorage, libtiffRgba},
    {tiffphotometric::separatedInks, 8, 4, 4, anyAlpha, freeImageStorage, freeImage},
    {tiffphotometric::separatedInks, 16, 4, 4, anyAlpha, freeImageStorage, freeImage},
    {tiffphotometric::yCbCr, 8, 3, 3, anyAlpha, anyStorage, libtiffRgba},
    {tiffphotometric::cieLab, 8, 3, 3, anyAlpha, contiguous, libtiffRgba},
};

unsigned storageOf(const STiffSampleLayout& layout)
{
    if (layout.planes == ETiffPlanes::separate)
        return layout.blocks == ETiffBlocks::strips ? separateStrips : separateTiles;
    return layout.blocks == ETiffBlocks::strips ? contiguousStrips : contiguousTiles;
}

unsigned alphaBitOf(ETiffAlpha alpha)
{
    switch (alpha) {
    case ETiffAlpha::associated:
        return associatedAlpha;
    case ETiffAlpha::unassociated:
        return unassociatedAlpha;
    default:
        return undeclaredAlpha;
    }
}

ETiffAlpha declaredAlpha(CTiffDirectory& directory)
{
    switch (directory.value(tifftag::extraSamples, 0).value_or(0)) {
    case associatedAlphaSample:
        return ETiffAlpha::associated;
    case unassociatedAlphaSample:
    case miswrittenUnassociatedAlphaSample:
        return ETiffAlpha::unassociated;
    default:
        return ETiffAlpha::undeclared;
    }
}

}

std::optional<STiffSampleLayout> readTiffSampleLayout(CTiffDirectory& directory)
{
    const std::optional<uint64_t> photometric = directory.value(tifftag::photometric, 0);
    const std::optional<uint64_t> bits = directory.value(tifftag::bitsPerSample, 1);
    const std::optional<uint64_t> samples = directory.value(tifftag::samplesPerPixel, 1);
    const std::optional<uint64_t> planar = directory.value(tifftag::planarConfiguration, planarContiguous);
    const std::optional<uint64_t> sampleFormat = directory.value(tifftag::sampleFormat, unsignedIntegers);
    if (!directory.has(tifftag::photometric) || !photometric || !bits || !samples || !planar || !sampleFormat
        || (*planar != planarContiguous && *planar != planarSeparate))
        return std::nullopt;
    STiffSampleLayout layout;
    layout.photometric = *photometric;
    layout.bitsPerSample = *bits;
    layout.samplesPerPixel = *samples;
    layout.planes = *planar == planarSeparate ? ETiffPlanes::separate : ETiffPlanes::contiguous;
    layout.blocks = directory.has(tifftag::tileWidth) || directory.has(tifftag::tileOffsets) ? ETiffBlocks::tiles
                                                                                             : ETiffBlocks::strips;
    layout.sampleFormat = *sampleFormat;
    layout.alpha = declaredAlpha(directory);
    return layout;
}

ETiffDecoder tiffDecoderOf(const STiffSampleLayout& layout)
{
    const auto* row =
        std::find_if(std::begin(layoutDecoders), std::end(layoutDecoders), [&](const SLayoutDecoder& each) {
            return each.photometric == layout.photometric && each.bitsPerSample == layout.bitsPerSample
                && each.sampleFormat == layout.sampleFormat && each.fewestSamples <= layout.samplesPerPixel
                && layout.samplesPerPixel <= each.mostSamples && (each.alphas & alphaBitOf(layout.alpha)) != 0
                && (each.storage & storageOf(layout)) != 0;
        });
    return row != std::end(layoutDecoders) ? row->decoder : ETiffDecoder::refused;
}

bool isSixteenBitGreyWithAlpha(const STiffSampleLayout& layout)
{
    return layout.photometric == tiffphotometric::blackIsZero && layout.bitsPerSample == 16
        && layout.samplesPerPixel == 2;
}

}
