/*
 * Reads the sample layout from a TIFF directory and decides whether FreeImage may be given a
 * picture stored that way. The reader turns the directory's entries into one STiffSampleLayout;
 * the check then looks up its photometric interpretation, bit depth and sample count in a table
 * and tests its storage bit against those the row allows. A layout that no row names is refused,
 * so support for another one starts with a new row.
 */
#include "lumivex/image/TiffSampleLayout.h"

#include <algorithm>
#include <array>

namespace lvx {

namespace {

constexpr uint64_t planarContiguous = 1;
constexpr uint64_t planarSeparate = 2;
constexpr uint64_t unsignedIntegers = 1;

// Where the samples of a layout may be stored, as bits.
constexpr unsigned contiguousStrips = 1;
constexpr unsigned contiguousTiles = 2;
// Tiles in separate planes have no bit of their own, so no row of the table can admit them.
constexpr unsigned separateStrips = 4;
// FreeImage reads tiles only of samples in one plane.
constexpr unsigned contiguous = contiguousStrips | contiguousTiles;
constexpr unsigned anyStorage = contiguous | separateStrips;

// The first three fields are the key and storage is the set of allowed bits. The lookup stops at
// the first match, so each key may stand in the table only once.
struct SDecodedLayout {
    uint64_t photometric;
    uint64_t bitsPerSample;
    uint64_t samplesPerPixel;
    unsigned storage;
};

// FreeImage reads samples under a byte only contiguous, and converts
// luminance and chrominance or CIE L*a*b* through libtiff's RGBA reader,
// which takes one plane.
constexpr std::array<SDecodedLayout, 19> decodedLayouts = {{
    {tiffphotometric::whiteIsZero, 1, 1, contiguous},
    {tiffphotometric::whiteIsZero, 4, 1, contiguous},
    {tiffphotometric::whiteIsZero, 8, 1, anyStorage},
    {tiffphotometric::blackIsZero, 1, 1, contiguous},
    {tiffphotometric::blackIsZero, 4, 1, contiguous},
    {tiffphotometric::blackIsZero, 8, 1, anyStorage},
    {tiffphotometric::blackIsZero, 16, 1, anyStorage},
    {tiffphotometric::blackIsZero, 16, 2, anyStorage},
    {tiffphotometric::rgb, 8, 3, anyStorage},
    {tiffphotometric::rgb, 8, 4, anyStorage},
    {tiffphotometric::rgb, 16, 3, anyStorage},
    {tiffphotometric::rgb, 16, 4, anyStorage},
    {tiffphotometric::palette, 1, 1, contiguous},
    {tiffphotometric::palette, 4, 1, contiguous},
    {tiffphotometric::palette, 8, 1, anyStorage},
    {tiffphotometric::separatedInks, 8, 4, anyStorage},
    {tiffphotometric::separatedInks, 16, 4, anyStorage},
    {tiffphotometric::yCbCr, 8, 3, contiguous},
    {tiffphotometric::cieLab, 8, 3, contiguous},
}};

// Gives exactly one storage bit, or 0 for separate tiles, which matches no mask.
unsigned storageOf(const STiffSampleLayout& layout)
{
    if (layout.planes == ETiffPlanes::separate)
        return layout.blocks == ETiffBlocks::strips ? separateStrips : 0u;
    return layout.blocks == ETiffBlocks::strips ? contiguousStrips : contiguousTiles;
}

}

std::optional<STiffSampleLayout> readTiffSampleLayout(CTiffDirectory& directory)
{
    const std::optional<uint64_t> photometric = directory.value(tifftag::photometric, 0);
    const std::optional<uint64_t> bits = directory.value(tifftag::bitsPerSample, 1);
    const std::optional<uint64_t> samples = directory.value(tifftag::samplesPerPixel, 1);
    const std::optional<uint64_t> planar = directory.value(tifftag::planarConfiguration, planarContiguous);
    const std::optional<uint64_t> sampleFormat = directory.value(tifftag::sampleFormat, unsignedIntegers);
    // The fallback 0 passed for the photometric interpretation equals whiteIsZero, so only has()
    // tells a missing entry from a stored 0.
    if (!directory.has(tifftag::photometric) || !photometric || !bits || !samples || !planar || !sampleFormat
        || (*planar != planarContiguous && *planar != planarSeparate))
        return std::nullopt;
    STiffSampleLayout layout;
    layout.photometric = *photometric;
    layout.bitsPerSample = *bits;
    layout.samplesPerPixel = *samples;
    layout.planes = *planar == planarSeparate ? ETiffPlanes::separate : ETiffPlanes::contiguous;
    // Either tile entry alone is enough for the picture to count as tiled.
    layout.blocks = directory.has(tifftag::tileWidth) || directory.has(tifftag::tileOffsets) ? ETiffBlocks::tiles
                                                                                             : ETiffBlocks::strips;
    layout.sampleFormat = *sampleFormat;
    return layout;
}

bool freeImageDecodes(const STiffSampleLayout& layout)
{
    if (layout.sampleFormat != unsignedIntegers)
        return false;
    const auto decoded = std::find_if(decodedLayouts.begin(), decodedLayouts.end(), [&](const SDecodedLayout& each) {
        return each.photometric == layout.photometric && each.bitsPerSample == layout.bitsPerSample
            && each.samplesPerPixel == layout.samplesPerPixel;
    });
    // RGB of 3 samples of 8 bits in separate strips passes: anyStorage is 7, and 7 & 4 is 4. A
    // 4-bit palette in separate strips finds its row but fails, as contiguous is 3 and 3 & 4 is 0.
    return decoded != decodedLayouts.end() && (decoded->storage & storageOf(layout)) != 0;
}

// The table accepts this layout too, so a caller must ask here before it uses the decoded bitmap
// as an ordinary one.
bool isSixteenBitGreyWithAlpha(const STiffSampleLayout& layout)
{
    return layout.photometric == tiffphotometric::blackIsZero && layout.bitsPerSample == 16
        && layout.samplesPerPixel == 2;
}

}
