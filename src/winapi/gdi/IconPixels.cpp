/*
 * Turns the bytes of an icon image into premultiplied top-down pixels with an AND mask, and an XOR
 * mask for 1-bit images. The first bytes choose the path: a PNG signature leads to the PNG
 * decoder, anything else is parsed as a DIB. Both paths start from cleared pixels and store
 * visible ones through the same helper, which keeps colour and mask in step. The result is
 * resampled only when the icon asks for a size other than the stream's. Bad input yields nothing
 * rather than a partial image.
 */
#include "winapi/gdi/IconPixels.h"

#include "byteorder/ByteOrder.h"

#include "winapi/gdi/PngDecoding.h"

#include <cairo.h>

#include <cstring>

namespace winapi {

namespace {

constexpr uint8_t pngSignature[] = {0x89, 'P', 'N', 'G'};
// Icon images are small; larger ones are refused undecoded.
constexpr int largestSide = 1024;

// Adding 127 rounds to the nearest value instead of down: channel 3 at alpha 128 gives (384 + 127)
// / 255 = 2, where plain division gives 1.
uint8_t premultiplied(uint8_t channel, uint8_t alpha)
{
    return static_cast<uint8_t>((channel * alpha + 127) / 255);
}

// Starts fully transparent but with the AND mask clear, so a caller must set each pixel's mask
// itself. `xorMask` stays empty until a monochrome caller sizes it.
IconPixels emptyPixels(int width, int height)
{
    IconPixels pixels;
    pixels.width = width;
    pixels.height = height;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    pixels.colour.assign(count * 4, 0);
    pixels.andMask.assign(count, 0);
    return pixels;
}

// Takes straight alpha and premultiplies it here. Only alpha 0 sets the AND mask; a faintly
// visible pixel counts as opaque there.
void setPixel(IconPixels& pixels, size_t at, uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha)
{
    uint8_t* out = pixels.colour.data() + at * 4;
    out[0] = premultiplied(blue, alpha);
    out[1] = premultiplied(green, alpha);
    out[2] = premultiplied(red, alpha);
    out[3] = alpha;
    pixels.andMask[at] = alpha == 0 ? 1 : 0;
}

std::optional<IconPixels> fromPng(const std::vector<uint8_t>& bytes)
{
    const std::optional<DecodedPng> png = decodePng(bytes, largestSide);
    if (!png)
        return std::nullopt;
    IconPixels pixels = emptyPixels(png->width, png->height);
    for (size_t at = 0; at < pixels.andMask.size(); ++at) {
        const uint8_t* in = png->pixels.data() + at * 4;
        setPixel(pixels, at, in[0], in[1], in[2], in[3]);
    }
    return pixels;
}

// The leftmost pixel is the highest bit: x = 10 tests 0x20 in byte 1.
bool bitSet(const uint8_t* row, int x)
{
    return (row[x / 8] & (0x80 >> (x % 8))) != 0;
}

// A DIB of an icon file: the header, the palette (1 bit), the colour rows
// bottom-up, then the AND mask's rows (the height counts both).
std::optional<IconPixels> fromDib(const std::vector<uint8_t>& bytes)
{
    // The fixed header fields read below end at byte 36, so this check must come before them.
    if (bytes.size() < 40)
        return std::nullopt;
    const uint32_t headerSize = byteorder::littleEndian32(bytes.data());
    const auto width = static_cast<int32_t>(byteorder::littleEndian32(bytes.data() + 4));
    const auto doubledHeight = static_cast<int32_t>(byteorder::littleEndian32(bytes.data() + 8));
    const uint16_t bitCount = byteorder::littleEndian16(bytes.data() + 14);
    const uint32_t coloursUsed = byteorder::littleEndian32(bytes.data() + 32);
    const int height = doubledHeight / 2;
    // Bounding the header size and both sides here keeps the offsets computed below small. A
    // negative height is refused, so the rows are known to be bottom-up.
    if (headerSize < 40 || headerSize > bytes.size() || width <= 0 || height <= 0 || width > largestSide
        || height > largestSide || (bitCount != 32 && bitCount != 24 && bitCount != 1))
        return std::nullopt;
    const size_t paletteCount = bitCount == 1 ? (coloursUsed == 0 || coloursUsed > 2 ? 2 : coloursUsed) : 0;
    // DIB rows are padded to 4 bytes: at width 17, a 24-bit row of 51 bytes takes 52 and a mask
    // row takes 4.
    const size_t colourStride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t colourStart = headerSize + paletteCount * 4;
    const size_t maskStart = colourStart + colourStride * static_cast<size_t>(height);
    const bool hasMask = bytes.size() >= maskStart + maskStride * static_cast<size_t>(height);
    // Only a 32-bit image may lack its mask, since alpha can stand in for it. Past this check
    // every colour and palette read lies within `bytes`.
    if (bytes.size() < maskStart || (bitCount != 32 && !hasMask))
        return std::nullopt;
    IconPixels pixels = emptyPixels(width, height);
    pixels.monochrome = bitCount == 1;
    if (pixels.monochrome)
        pixels.xorMask.assign(pixels.andMask.size(), 0);
    // 32-bit images with no alpha at all take their transparency from the mask.
    bool anyAlpha = false;
    if (bitCount == 32) {
        for (size_t at = colourStart + 3; at < maskStart; at += 4)
            anyAlpha = anyAlpha || bytes[at] != 0;
    }
    for (int y = 0; y < height; ++y) {
        // Flips the rows: at height 32, output row 0 reads stored row 31.
        const size_t sourceRow = static_cast<size_t>(height - 1 - y);
        const uint8_t* colours = bytes.data() + colourStart + colourStride * sourceRow;
        const uint8_t* mask = hasMask ? bytes.data() + maskStart + maskStride * sourceRow : nullptr;
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            const bool masked = mask && bitSet(mask, x);
            if (bitCount == 1) {
                // With a single palette entry both bit values use entry 0, so nothing is read past
                // the palette.
                const uint8_t* entry = bytes.data() + headerSize + (bitSet(colours, x) && paletteCount > 1 ? 4 : 0);
                const bool black = entry[0] == 0 && entry[1] == 0 && entry[2] == 0;
                pixels.xorMask[at] = black ? 0 : 1;
                // The colour stays transparent here while `xorMask` keeps its bit, which is how
                // drawing tells inverted pixels from plain see-through ones.
                if (masked)
                    pixels.andMask[at] = 1;
                else
                    setPixel(pixels, at, entry[0], entry[1], entry[2], 255);
            } else {
                const uint8_t* in = colours + static_cast<size_t>(x) * (bitCount / 8);
                // Real alpha wins over the mask. Without it, a masked pixel becomes fully
                // transparent and any other, including all when there is no mask, opaque.
                const uint8_t alpha = bitCount == 32 && anyAlpha ? in[3] : (masked ? 0 : 255);
                setPixel(pixels, at, in[0], in[1], in[2], alpha);
            }
        }
    }
    return pixels;
}

// Nearest pixels for the masks; the colours through cairo's filter.
IconPixels scaled(const IconPixels& source, int width, int height)
{
    IconPixels result = emptyPixels(width, height);
    result.monochrome = source.monochrome;
    if (source.monochrome)
        result.xorMask.assign(result.andMask.size(), 0);
    for (int y = 0; y < height; ++y) {
        // Multiplies before dividing to keep the fraction: scaling 48 rows to 32, row 31 reads
        // source row 46.
        const int sourceY = static_cast<int>(static_cast<int64_t>(y) * source.height / height);
        for (int x = 0; x < width; ++x) {
            const int sourceX = static_cast<int>(static_cast<int64_t>(x) * source.width / width);
            const size_t from =
                static_cast<size_t>(sourceY) * static_cast<size_t>(source.width) + static_cast<size_t>(sourceX);
            const size_t to = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            result.andMask[to] = source.andMask[from];
            if (source.monochrome) {
                result.xorMask[to] = source.xorMask[from];
                // Monochrome colours are picked from the same source pixel as the masks, so the
                // three stay aligned; blending would create in-between colours.
                std::memcpy(result.colour.data() + to * 4, source.colour.data() + from * 4, 4);
            }
        }
    }
    if (source.monochrome)
        return result;
    // Both surfaces borrow the vectors' memory, so `source` and `result` must outlive them and
    // must not be resized meanwhile.
    cairo_surface_t* from =
        cairo_image_surface_create_for_data(const_cast<uint8_t*>(source.colour.data()), CAIRO_FORMAT_ARGB32,
                                            source.width, source.height, source.width * 4);
    cairo_surface_t* to =
        cairo_image_surface_create_for_data(result.colour.data(), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cairo = cairo_create(to);
    cairo_scale(cairo, static_cast<double>(width) / source.width, static_cast<double>(height) / source.height);
    cairo_set_source_surface(cairo, from, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    // Pending drawing must reach `result.colour` before its alpha is read below.
    cairo_surface_flush(to);
    cairo_surface_destroy(to);
    cairo_surface_destroy(from);
    // Filtering changes the alpha along edges, so the mask copied above is replaced by one that
    // matches the final pixels.
    for (size_t at = 0; at < result.andMask.size(); ++at)
        result.andMask[at] = result.colour[at * 4 + 3] == 0 ? 1 : 0;
    return result;
}

}

std::optional<IconPixels> decodeIconStream(const IconImage& image)
{
    if (image.bytes.size() < sizeof pngSignature)
        return std::nullopt;
    return std::memcmp(image.bytes.data(), pngSignature, sizeof pngSignature) == 0 ? fromPng(image.bytes)
                                                                                   : fromDib(image.bytes);
}

std::optional<IconPixels> decodeIconImage(const IconImage& image)
{
    // Checked before decoding, as this size decides how much `scaled` allocates; the stream's own
    // size is checked by its decoder.
    if (image.width > largestSide || image.height > largestSide)
        return std::nullopt;
    std::optional<IconPixels> pixels = decodeIconStream(image);
    // An icon without a positive width and height keeps the stream's size.
    if (!pixels || image.width <= 0 || image.height <= 0
        || (pixels->width == image.width && pixels->height == image.height))
        return pixels;
    return scaled(*pixels, image.width, image.height);
}

}
