/*
 * Draws rows of a scanned 32-bit image onto a pixel buffer, by plain copy or by alpha blending in
 * integer arithmetic. drawScanLines() picks one of three entry points; each checks its arguments,
 * then forEachRow() pulls one source line per row and hands it to a row loop. blendRows() chooses
 * between a loop for opacity 1 and one that scales the alpha. The source is read forward only, so
 * its next line must be the first row wanted. A scan that ends early gives false, with the rows
 * before it already drawn.
 */
#include "korvo/gui/image/ScanLineBlending.h"

#include "PixelLoop.h"

#include "korvo/Errors.h"

#include <algorithm>
#include <cstring>

namespace korvo::gui {

namespace {

constexpr int32_t pixelBytes = 4;

void checkArguments(const IImageScan& source, int32_t sourceX, int32_t width, int32_t height, const char* method)
{
    if (sourceX < 0 || width < 0 || height < 0)
        throw CInvalidArgError(String("source x, width or height below 0"), String(method));
    // Widened before the sum and the product, so that a large x or width cannot wrap round and
    // pass the test. Source x 10 and width 5 need lines of at least 60 bytes.
    if ((int64_t{sourceX} + width) * pixelBytes > source.getLineSize(0))
        throw CInvalidArgError(String("columns outside the source lines"), String(method));
}

// Runs the row body over each row with the next source line, from the
// source x on.
template <class RowBody>
bool forEachRow(uint8_t* destination, int32_t destinationStride, IImageScan& source, int32_t sourceX, int32_t height,
                RowBody body)
{
    for (int32_t y = 0; y < height; ++y) {
        if (!source.nextLine())
            return false;
        body(destination + int64_t{y} * destinationStride, source.getLine(0) + int64_t{sourceX} * pixelBytes);
    }
    return true;
}

// The opacity as 0 to 1.
double clampedOpacity(double opacity)
{
    // NaN fails the comparison and gives 0, as a negative opacity does; 1.5 gives 1.
    return opacity > 0.0 ? std::min(opacity, 1.0) : 0.0;
}

// factors[i] of the opacity table, floor(i x 65536 / 255) + 1, which is
// 257 i + 1, plus 1 more for i = 255 (65536 = 255 x 257 + 1). Computed
// rather than looked up, so that the pixel loops vectorise.
inline uint32_t factor(uint32_t i)
{
    // The ends are factor(0) = 1 and factor(255) = 65537. With these two weights a sum is s x
    // 65537 + d, which still shifts down to exactly s, as the excess s + d stays below 65536.
    return i * 257 + 1 + ((i + 1) >> 8);
}

inline uint32_t loadPixel(const uint8_t* pixels, int32_t x)
{
    uint32_t pixel;
    // memcpy, because the row need not be aligned for a 32-bit read.
    std::memcpy(&pixel, pixels + int64_t{x} * pixelBytes, sizeof pixel);
    return pixel;
}

inline void storePixel(uint8_t* pixels, int32_t x, uint32_t pixel)
{
    std::memcpy(pixels + int64_t{x} * pixelBytes, &pixel, sizeof pixel);
}

// Bits 16-23 of each colour component's weighted sum.
inline uint32_t weightedColor(uint32_t source, uint32_t sourceWeight, uint32_t destination,
                              uint32_t destinationWeight)
{
    // The two weights of a pixel add up to at most 65538, and 255 x 65538 >> 16 is still 255, so
    // no component overflows into the next. The top byte stays 0 for the caller to fill with
    // alpha.
    const auto mixed = [&](int32_t shift) {
        return ((((source >> shift) & 0xFF) * sourceWeight + ((destination >> shift) & 0xFF) * destinationWeight)
                    >> 16
                & 0xFF)
            << shift;
    };
    return mixed(0) | mixed(8) | mixed(16);
}

// The blending alpha of a source alpha: the alpha itself at opacity 1, else
// trunc(opacity x alpha).
template <bool Scaled>
inline uint32_t blendingAlpha(uint32_t sourceAlpha, double opacity)
{
    // Truncated, not rounded: opacity 0.5 and alpha 255 give 127. The opacity must already be
    // within 0 to 1, so that the result stays a valid argument of factor().
    if constexpr (Scaled)
        return static_cast<uint32_t>(opacity * sourceAlpha);
    else
        return sourceAlpha;
}

// For a destination with an alpha of its own, which lowers the weight of its colours. Blending
// alpha 128 over destination alpha 128 gives the destination (32640 >> 2) x 32897 >> 14 = 16384, a
// quarter of 65536.
template <bool Scaled>
inline void blendRow(uint8_t* to, const uint8_t* from, int32_t width, double opacity)
{
    for (int32_t x = 0; x < width; ++x) {
        const uint32_t s = loadPixel(from, x);
        const uint32_t d = loadPixel(to, x);
        const uint32_t sourceAlpha = s >> 24;
        const uint32_t destinationAlpha = d >> 24;
        const uint32_t a = blendingAlpha<Scaled>(sourceAlpha, opacity);
        // (1 - a) x destination alpha in 16.16; the pre-shift keeps the
        // product within 32 bits.
        const uint32_t destinationWeight = ((factor(255 - a) >> 2) * factor(destinationAlpha)) >> 14;
        const uint32_t alpha = 255 - (((255 - sourceAlpha) * (255 - destinationAlpha)) >> 8);
        storePixel(to, x, weightedColor(s, factor(a), d, destinationWeight) | alpha << 24);
    }
}

// For a destination known to be opaque: its alpha is not read, the weights come from a and 255 -
// a, and alpha is stored as 255. With a = 128, source 200 and destination 100, the sum 200 x 32897
// + 100 x 32640 = 9843400 shifts down to 150.
template <bool Scaled>
inline void blendRowOpaque(uint8_t* to, const uint8_t* from, int32_t width, double opacity)
{
    for (int32_t x = 0; x < width; ++x) {
        const uint32_t s = loadPixel(from, x);
        const uint32_t a = blendingAlpha<Scaled>(s >> 24, opacity);
        storePixel(to, x, weightedColor(s, factor(a), loadPixel(to, x), factor(255 - a)) | 0xFF000000u);
    }
}

// The pixel loops, each a function of its own compiled for the widest
// instruction set.
KORVO_PIXEL_LOOP void blendRowFull(uint8_t* to, const uint8_t* from, int32_t width, double opacity)
{
    blendRow<false>(to, from, width, opacity);
}

KORVO_PIXEL_LOOP void blendRowScaled(uint8_t* to, const uint8_t* from, int32_t width, double opacity)
{
    blendRow<true>(to, from, width, opacity);
}

KORVO_PIXEL_LOOP void blendRowOpaqueFull(uint8_t* to, const uint8_t* from, int32_t width, double opacity)
{
    blendRowOpaque<false>(to, from, width, opacity);
}

KORVO_PIXEL_LOOP void blendRowOpaqueScaled(uint8_t* to, const uint8_t* from, int32_t width, double opacity)
{
    blendRowOpaque<true>(to, from, width, opacity);
}

using RowLoop = void (*)(uint8_t* to, const uint8_t* from, int32_t width, double opacity);

bool blendRows(uint8_t* destination, int32_t destinationStride, IImageScan& source, int32_t sourceX, int32_t width,
               int32_t height, double opacity, RowLoop full, RowLoop scaled)
{
    // The opacity test once per call: the loops of opacity 1 have no
    // floating point.
    const RowLoop loop = opacity == 1.0 ? full : scaled;
    // An opacity above 1 runs the scaled loop with 1.0, which gives the same pixels as the full
    // loop.
    const double clamped = clampedOpacity(opacity);
    return forEachRow(destination, destinationStride, source, sourceX, height,
                      [&](uint8_t* to, const uint8_t* from) { loop(to, from, width, clamped); });
}

}

bool drawScanLines(uint8_t* destination, int32_t destinationStride, IImageScan& source, int32_t sourceX,
                   int32_t width, int32_t height, double opacity, bool destinationOpaque, bool sourceOpaque)
{
    // Both opaque flags are the caller's word and are not compared with the pixels. The copy takes
    // the source alpha along unchanged, so it fits only where no source pixel needs blending.
    if (sourceOpaque && opacity == 1.0)
        return copyScanLines(destination, destinationStride, source, sourceX, width, height, opacity);
    if (destinationOpaque)
        return blendScanLinesOpaque(destination, destinationStride, source, sourceX, width, height, opacity);
    return blendScanLines(destination, destinationStride, source, sourceX, width, height, opacity);
}

bool copyScanLines(uint8_t* destination, int32_t destinationStride, IImageScan& source, int32_t sourceX,
                   int32_t width, int32_t height, double)
{
    checkArguments(source, sourceX, width, height, "korvo::gui::copyScanLines");
    // The check above has ruled out a negative width, which would become a huge size_t here.
    const size_t rowBytes = size_t(width) * pixelBytes;
    return forEachRow(destination, destinationStride, source, sourceX, height,
                      [rowBytes](uint8_t* to, const uint8_t* from) { std::memcpy(to, from, rowBytes); });
}

bool blendScanLines(uint8_t* destination, int32_t destinationStride, IImageScan& source, int32_t sourceX,
                    int32_t width, int32_t height, double opacity)
{
    checkArguments(source, sourceX, width, height, "korvo::gui::blendScanLines");
    return blendRows(destination, destinationStride, source, sourceX, width, height, opacity, blendRowFull,
                     blendRowScaled);
}

bool blendScanLinesOpaque(uint8_t* destination, int32_t destinationStride, IImageScan& source, int32_t sourceX,
                          int32_t width, int32_t height, double opacity)
{
    checkArguments(source, sourceX, width, height, "korvo::gui::blendScanLinesOpaque");
    return blendRows(destination, destinationStride, source, sourceX, width, height, opacity, blendRowOpaqueFull,
                     blendRowOpaqueScaled);
}

}
