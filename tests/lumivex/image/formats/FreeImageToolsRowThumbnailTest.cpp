// Thumbnails of PNG and TIFF pictures larger than the thumbnail, made from
// their rows as they are decoded: the same pixels as the whole picture
// gives, resampled, and the same refusals.
#include "OrientedPictureFiles.h"
#include "PngFiles.h"

#include "lumivex/image/formats/PngChunks.h"
#include "lumivex/image/formats/ThumbnailResampling.h"
#include "lumivex/image/formats/TiffThumbnail.h"

#include <filesystem>
#include <tiffio.h>

namespace rowthumbnailtest {

using namespace picturetest;
using korvo::P;
using korvo::gui::IImage;

// The reference is not a stored picture: the file is decoded whole, its rows go through the same
// resampler, and the thumbnail must match that result pixel for pixel. A change to the resampler
// moves both sides alike, so these tests catch differences in decoding rather than in filtering.
class FreeImageToolsRowThumbnail : public PictureToolsTest {
protected:
    // The whole picture resampled as the thumbnail is.
    SRaster resampledPicture(const std::string& name, int32_t size)
    {
        // A function that returns a value cannot use the ASSERT macros, so a picture that does not
        // load is recorded as a failure and an empty raster is returned.
        const P<IImage> picture = tools->loadImage(*uri(name), nullptr);
        EXPECT_TRUE(picture);
        if (!picture)
            return {};
        const SRaster whole = rasterOf(*picture);
        const korvo::CSize wholeSize{whole.width, whole.height};
        // The target size comes from the function the tall strip test also checks against, so both
        // tests expect one rule of proportions.
        lvx::CRowResampler resampler(wholeSize, lvx::thumbnailSizeOf(wholeSize, size),
                                     lvx::EThumbnailAlpha::filtered);
        // Rows go in one at a time from the top. Each pointer is to the first of `width` pixels of
        // four bytes, and the index is computed in size_t so that a large picture does not
        // overflow int32_t.
        for (int32_t y = 0; y < whole.height; ++y)
            resampler.addRow(reinterpret_cast<const uint8_t*>(&whole.pixels[static_cast<size_t>(y) * whole.width]));
        const korvo::CSize thumbnailSize = resampler.targetSize();
        SRaster resampled{thumbnailSize.width, thumbnailSize.height,
                          std::vector<SPixel>(static_cast<size_t>(thumbnailSize.width) * thumbnailSize.height)};
        // The step from row to row is four bytes a pixel without padding, which matches the packed
        // vector: a thumbnail 9 pixels wide advances 36 bytes.
        resampler.writeTo(reinterpret_cast<uint8_t*>(resampled.pixels.data()), thumbnailSize.width * 4);
        return resampled;
    }

    // The thumbnail holds the whole picture's pixels resampled, with alpha
    // bits as the picture has them where a thumbnail pixel is transparent.
    void expectResampledPicture(const std::string& name, int32_t size)
    {
        // The reference is made first, from the same file, so the file has to be in place before
        // this call. An ASSERT that fails below ends only this helper; the caller's loop goes on
        // to its next case.
        const SRaster expected = resampledPicture(name, size);
        const P<IImage> thumbnail = tools->loadThumbnail(*uri(name), size);
        ASSERT_TRUE(thumbnail) << testing::PrintToString(log->entries);
        // One reference pixel below full alpha is enough to expect an alpha channel. A picture
        // whose file has alpha but whose resampled pixels are all opaque has to give a thumbnail
        // without alpha bits.
        const bool transparent = std::any_of(expected.pixels.begin(), expected.pixels.end(),
                                             [](const SPixel& pixel) { return pixel.alpha != 255; });
        EXPECT_EQ(alphaBitsOf(*thumbnail), transparent ? 8 : 0);
        const SRaster got = rasterOf(*thumbnail);
        ASSERT_EQ(got.width, expected.width);
        ASSERT_EQ(got.height, expected.height);
        // The comparison has no tolerance, unlike one between differently compressed pictures:
        // both roads have to round alike. The index is turned back into a position for the
        // message, so index 20 in a thumbnail 9 wide is pixel 2, 2.
        for (size_t index = 0; index < got.pixels.size(); ++index) {
            const SPixel& want = expected.pixels[index];
            const SPixel& pixel = got.pixels[index];
            ASSERT_EQ(pixel, (SPixel{want.blue, want.green, want.red, transparent ? want.alpha : uint8_t{255}}))
                << "pixel " << index % got.width << ", " << index / got.width;
        }
        // Entries are dropped so that the message of a later case that fails shows only what was
        // logged for that case.
        log->entries.clear();
    }
};

// The sides are chosen to divide badly. 37 samples of 1 bit end 5 bits into a byte, tiles of 16
// reach 11 columns and 9 rows past the edges, and strips of 5 rows leave a last strip of 3.
constexpr uint32_t pictureWidth = 37;
constexpr uint32_t pictureHeight = 23;
// Smaller than both sides of the standard picture, so its thumbnail is really resampled and not
// just a copy of the pixels.
constexpr int32_t thumbnailSide = 9;

// A sample of `bits` bits that differs from pixel to pixel and channel to
// channel, and spans the depth.
uint32_t sampleAt(uint32_t x, uint32_t y, uint32_t channel, uint32_t bits)
{
    // Unsigned arithmetic wraps, so the mix is the same on every platform. Pixel 1, 0 of channel 0
    // gives 243 at 8 bits. Because the value depends on nothing but its arguments, a test can ask
    // for the sample of one pixel and declare exactly that colour transparent.
    const uint32_t mixed = (x * 2654435761u) ^ (y * 40503u + channel * 9973u) ^ ((x + y) * 31u);
    // The mask keeps the result below 2^bits, which the packing code relies on: a larger value
    // would spill into the samples already packed. `bits` has to stay below 32 for the shift.
    return (mixed >> 7) & ((1u << bits) - 1);
}

// PNG colour types.
constexpr uint8_t pngRgb = 2;
constexpr uint8_t pngPalette = 3;
constexpr uint8_t pngRgba = 6;

uint32_t pngChannelsOf(uint8_t colourType)
{
    switch (colourType) {
    case pngRgb:
        return 3;
    case pngGreyAlpha:
        return 2;
    case pngRgba:
        return 4;
    // Grey and palette pictures both have one sample a pixel; for a palette that sample is the
    // index.
    default:
        return 1;
    }
}

// A PNG of the picture's samples, packed at the depth, filter "none".
std::string rowPng(uint8_t bitDepth, uint8_t colourType, const std::string& chunksBeforeData,
                   uint32_t width = pictureWidth, uint32_t height = pictureHeight)
{
    const uint32_t channels = pngChannelsOf(colourType);
    // A palette picture's indices stay within its palette of 5 colours.
    const auto sample = [&](uint32_t x, uint32_t y, uint32_t channel) {
        // The index is taken from an 8-bit sample and then reduced, so a shallow depth limits the
        // range first: 1 bit leaves 2 indices, 2 bits leave 4, and 4 or 8 bits use all 5. The
        // sample 243 becomes index 1 at 1 bit and index 3 at 8 bits.
        return colourType == pngPalette ? sampleAt(x, y, channel, 8) % std::min(5u, 1u << bitDepth)
                                        : sampleAt(x, y, channel, bitDepth);
    };
    std::string rows;
    for (uint32_t y = 0; y < height; ++y) {
        // Each PNG row is preceded by a byte naming its filter; without it the decoder would take
        // the first samples for the filter.
        rows.push_back(0);
        // The bit buffer starts anew for each row, because a PNG row begins at a byte boundary.
        uint32_t bits = 0;
        int32_t bitCount = 0;
        for (uint32_t x = 0; x < width; ++x) {
            for (uint32_t channel = 0; channel < channels; ++channel) {
                // Samples enter at the low end and leave from the high end, so the first sample of
                // a byte takes its highest bits. A 16-bit sample leaves as its high byte and then
                // its low byte, the order PNG stores. Bits already written stay in the buffer, but
                // the cast to one byte cuts them off.
                bits = (bits << bitDepth) | sample(x, y, channel);
                bitCount += bitDepth;
                while (bitCount >= 8) {
                    bitCount -= 8;
                    rows.push_back(static_cast<char>(bits >> bitCount));
                }
            }
        }
        // The rest of a row is moved to the top of its last byte and filled with zeros: 37 samples
        // of 1 bit give 4 whole bytes and 5 bits, which are shifted left by 3.
        if (bitCount > 0)
            rows.push_back(static_cast<char>(bits << (8 - bitCount)));
    }
    // The extra chunks go before the image data because PLTE and tRNS are only valid there.
    return pngOfRows(width, height, bitDepth, colourType, rows, chunksBeforeData);
}

std::string pngChunk(const std::string& type, const std::string& data)
{
    std::string chunk;
    appendPngChunk(chunk, type, data);
    return chunk;
}

// `size` is the number of bytes for each value. A tRNS level takes 2 bytes whatever the depth, so
// even a 2-bit grey level is written with size 2, while the width and height in the header take 4
// each.
std::string pngNumbers(std::initializer_list<uint32_t> values, int32_t size)
{
    std::string bytes;
    for (const uint32_t value : values)
        appendPngNumber(bytes, value, size);
    return bytes;
}

// Five entries of red, green and blue. The TIFF palette below holds the same colours at 16 bits,
// and both sample generators keep their indices below 5 to stay within them.
const std::string fivePaletteColours =
    pngChunk("PLTE", bytesOf({200, 10, 30, 20, 180, 40, 15, 25, 220, 250, 250, 250, 0, 0, 0}));

// Regression: the thumbnail of a PNG was made from the whole picture
// decoded into one bitmap, which a 16000 x 16000 picture of 16-bit samples
// made 1.5 GB. Every colour type and depth gives its thumbnail from its
// rows, as the whole picture shows them: 16-bit samples by their high
// byte, low-depth grey scaled, palette colours, transparency as alpha.
TEST_F(FreeImageToolsRowThumbnail, makesPngThumbnailsOfThePicturesPixels)
{
    // The transparent levels and colours are samples of pixels 3, 4 and 5, 6, so at least one
    // pixel really matches; level 1 is one of the four a 2-bit grey can have. The palette's tRNS
    // chunk covers only the first three entries, which leaves the last two opaque. The picture of
    // a single row checks a side that cannot shrink.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"grey 1", rowPng(1, pngGrey, "")},
        {"grey 2", rowPng(2, pngGrey, "")},
        {"grey 4", rowPng(4, pngGrey, "")},
        {"grey 8", rowPng(8, pngGrey, "")},
        {"grey 16", rowPng(16, pngGrey, "")},
        {"grey 2, a level transparent", rowPng(2, pngGrey, pngChunk("tRNS", pngNumbers({1}, 2)))},
        {"grey 8, a level transparent", rowPng(8, pngGrey, pngChunk("tRNS", pngNumbers({sampleAt(3, 4, 0, 8)}, 2)))},
        {"grey 16, a level transparent",
         rowPng(16, pngGrey, pngChunk("tRNS", pngNumbers({sampleAt(3, 4, 0, 16)}, 2)))},
        {"grey and alpha 8", rowPng(8, pngGreyAlpha, "")},
        {"grey and alpha 16", rowPng(16, pngGreyAlpha, "")},
        {"RGB 8", rowPng(8, pngRgb, "")},
        {"RGB 16", rowPng(16, pngRgb, "")},
        {"RGB 8, a colour transparent",
         rowPng(
             8, pngRgb,
             pngChunk("tRNS", pngNumbers({sampleAt(5, 6, 0, 8), sampleAt(5, 6, 1, 8), sampleAt(5, 6, 2, 8)}, 2)))},
        {"RGB 16, a colour transparent",
         rowPng(16, pngRgb,
                pngChunk("tRNS",
                         pngNumbers({sampleAt(5, 6, 0, 16), sampleAt(5, 6, 1, 16), sampleAt(5, 6, 2, 16)}, 2)))},
        {"RGBA 8", rowPng(8, pngRgba, "")},
        {"RGBA 16", rowPng(16, pngRgba, "")},
        {"palette 1", rowPng(1, pngPalette, fivePaletteColours)},
        {"palette 2", rowPng(2, pngPalette, fivePaletteColours)},
        {"palette 4", rowPng(4, pngPalette, fivePaletteColours)},
        {"palette 8", rowPng(8, pngPalette, fivePaletteColours)},
        {"palette 8, entries transparent",
         rowPng(8, pngPalette, fivePaletteColours + pngChunk("tRNS", bytesOf({255, 0, 128})))},
        {"RGB 8, taller than wide", rowPng(8, pngRgb, "", 19, 41)},
        {"RGB 8, a row", rowPng(8, pngRgb, "", 40, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeText(path("a.png"), c.bytes);
        expectResampledPicture("a.png", thumbnailSide);
    }
}

// A TIFF layout written with libtiff: samples from sampleAt.
struct STiffLayout {
    // The cases fill this struct by position, so the order of the fields is part of their meaning.
    // Moving one would still compile, as all are integers, and would quietly change what many
    // cases write.
    uint16_t photometric = PHOTOMETRIC_RGB;
    uint16_t bits = 8;
    // Counts the alpha or other extra sample too: 4 for RGB with alpha, 2 for grey with alpha.
    uint16_t samples = 3;
    // 0 for none.
    uint16_t extraKind = 0;
    // With separate planes each channel is stored in strips or tiles of its own, and the writer
    // goes through the picture once for every sample.
    uint16_t planar = PLANARCONFIG_CONTIG;
    // 0 for strips.
    uint32_t tileSide = 0;
    // Used only when there are no tiles. Five rows split the standard height of 23 into four full
    // strips and one of 3 rows.
    uint32_t rowsPerStrip = 5;
    uint16_t compression = COMPRESSION_ADOBE_DEFLATE;
};

// Each plane's (or the one plane's) samples of a block of pixels.
std::vector<uint8_t> tiffSamples(const STiffLayout& layout, uint32_t left, uint32_t top, uint32_t width,
                                 uint32_t height, int plane)
{
    // For separate planes the block holds just the one channel `plane`; otherwise it holds all
    // channels interleaved and `plane` is ignored.
    const uint32_t first = layout.planar == PLANARCONFIG_SEPARATE ? static_cast<uint32_t>(plane) : 0;
    const uint32_t count = layout.planar == PLANARCONFIG_SEPARATE ? 1 : layout.samples;
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    int32_t bitCount = 0;
    for (uint32_t y = top; y < top + height; ++y) {
        for (uint32_t x = left; x < left + width; ++x) {
            for (uint32_t channel = first; channel < first + count; ++channel) {
                // Only channel 0 of a palette picture is an index and is held below the 5 colours.
                // An alpha next to it keeps the full range of its depth.
                uint32_t value = layout.photometric == PHOTOMETRIC_PALETTE && channel == 0
                    ? sampleAt(x, y, channel, 8) % 5
                    : sampleAt(x, y, channel, layout.bits);
                // With associated alpha the colours are stored already multiplied by it: a sample
                // of 200 under an alpha of 128 is written as 200 * 128 / 255 = 100. The last
                // sample is the alpha itself and is left as it is. At 16 bits the largest product,
                // 65535 * 65535, still fits in 32 bits.
                if (layout.extraKind == EXTRASAMPLE_ASSOCALPHA && channel + 1 < layout.samples) {
                    const uint32_t alpha = sampleAt(x, y, layout.samples - 1, layout.bits);
                    value = value * alpha / ((1u << layout.bits) - 1);
                }
                if (layout.bits == 16) {
                    // libtiff takes 16-bit samples in the byte order of the machine, so the two
                    // bytes are copied as they lie in memory. This differs from the PNG writer
                    // above, which has to put the high byte first.
                    const auto sample = static_cast<uint16_t>(value);
                    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&sample),
                                 reinterpret_cast<const uint8_t*>(&sample) + 2);
                    continue;
                }
                // The same packing as for PNG, highest bits first; it serves depths up to 8, since
                // 16-bit samples have left the loop body already.
                bits = (bits << layout.bits) | value;
                bitCount += layout.bits;
                while (bitCount >= 8) {
                    bitCount -= 8;
                    bytes.push_back(static_cast<uint8_t>(bits >> bitCount));
                }
            }
        }
        // Each row starts at a byte.
        if (bitCount > 0) {
            bytes.push_back(static_cast<uint8_t>(bits << (8 - bitCount)));
            // Resetting the count is enough. Old bits remain higher up in the buffer, and the cast
            // to a byte drops them.
            bitCount = 0;
        }
    }
    return bytes;
}

// Returns void because the ASSERT macros need it. A failure inside ends this function, not the
// test that called it.
void writeRowTiff(const std::string& path, const STiffLayout& layout, uint32_t width = pictureWidth,
                  uint32_t height = pictureHeight)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_TRUE(tiff);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    // The depth has to be set before the colour map, because libtiff copies 2^bits entries from
    // each of the three arrays.
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, layout.planar);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
    // Zero leaves the tag unset, which is how the case with an undeclared fourth sample gets 4
    // samples without saying what the last one is.
    if (layout.extraKind != 0)
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &layout.extraKind);
    if (layout.photometric == PHOTOMETRIC_PALETTE) {
        // The arrays must have a full 2^bits entries, 16 for 4 bits and 256 for 8, although only
        // five are used; the rest stay black.
        std::vector<uint16_t> red(size_t{1} << layout.bits, 0);
        std::vector<uint16_t> green(red.size(), 0);
        std::vector<uint16_t> blue(red.size(), 0);
        // TIFF palettes hold 16-bit values, so each 8-bit colour is multiplied by 257: 200 becomes
        // 51400.
        const uint16_t colours[5][3] = {
            {51400, 2570, 7710}, {5140, 46260, 10280}, {3855, 6425, 56540}, {64250, 64250, 64250}, {0, 0, 0}};
        for (size_t index = 0; index < 5 && index < red.size(); ++index) {
            red[index] = colours[index][0];
            green[index] = colours[index][1];
            blue[index] = colours[index][2];
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    const int planes = layout.planar == PLANARCONFIG_SEPARATE ? layout.samples : 1;
    if (layout.tileSide != 0) {
        // libtiff accepts only multiples of 16 as tile sides when writing.
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, layout.tileSide);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, layout.tileSide);
        for (int plane = 0; plane < planes; ++plane) {
            for (uint32_t top = 0; top < height; top += layout.tileSide) {
                // The standard picture in tiles of 16 starts tiles at 0, 16 and 32 across and at 0
                // and 16 down, six for each plane. Every tile is written in full size, even where
                // it crosses an edge.
                for (uint32_t left = 0; left < width; left += layout.tileSide) {
                    // The tile's samples past the picture's edges are those
                    // the picture would have there.
                    std::vector<uint8_t> tile =
                        tiffSamples(layout, left, top, layout.tileSide, layout.tileSide, plane);
                    ASSERT_NE(TIFFWriteTile(tiff, tile.data(), left, top, 0, static_cast<uint16_t>(plane)), -1);
                }
            }
        }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip);
        for (int plane = 0; plane < planes; ++plane) {
            // Compressed rows have to be written in sequence, so a plane is finished from top to
            // bottom before the next one begins.
            for (uint32_t y = 0; y < height; ++y) {
                std::vector<uint8_t> row = tiffSamples(layout, 0, y, width, 1, plane);
                ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), y, static_cast<uint16_t>(plane)), 1);
            }
        }
    }
    // Closing writes the last strip and the directory; the file cannot be read before that.
    TIFFClose(tiff);
}

// Regression: the thumbnail of a TIFF was made from the whole picture
// decoded into one bitmap. Every layout either decoder takes gives its
// thumbnail from its strips or tiles as the whole picture shows it, rows
// as stored, whatever orientation the file declares; the layouts whose
// whole picture FreeImage gives in a form made right afterwards take the
// whole picture's road.
TEST_F(FreeImageToolsRowThumbnail, makesTiffThumbnailsOfThePicturesPixels)
{
    // The layout and size are captured by value, since the function runs later, when its case
    // comes up in the loop.
    const auto written = [](STiffLayout layout, uint32_t width = pictureWidth, uint32_t height = pictureHeight) {
        return [layout, width, height](const std::string& path) { writeRowTiff(path, layout, width, height); };
    };
    const auto copied = [](const char* name) {
        return [name](const std::string& path) {
            std::filesystem::copy_file(std::string(PICTURE_FORMATS_TEST_DATA_FOLDER) + "/" + name, path);
        };
    };
    // The orientation is fixed at 6, a quarter turn, so a reader that obeyed it would swap the
    // sides of this 48 x 32 picture.
    const auto oriented = [](ETiffFixture fixture) {
        return [fixture](const std::string& path) {
            writeOrientedTiff(
                path, fixture, 48, 32, [](int32_t x, int32_t y) { return quarterColour(x, y, 48, 32); }, 6);
        };
    };
    constexpr uint16_t rgb = PHOTOMETRIC_RGB;
    constexpr uint16_t grey = PHOTOMETRIC_MINISBLACK;
    constexpr uint16_t whiteIsZero = PHOTOMETRIC_MINISWHITE;
    constexpr uint16_t palette = PHOTOMETRIC_PALETTE;
    constexpr uint16_t plain = EXTRASAMPLE_UNASSALPHA;
    constexpr uint16_t associated = EXTRASAMPLE_ASSOCALPHA;
    constexpr uint16_t separate = PLANARCONFIG_SEPARATE;
    // A tile of 16 x 16 is 768 bytes for interleaved RGB and 256 for grey or a single plane, which
    // is why the uncompressed tiles are no whole kibibytes. Passing pictureHeight as rows per
    // strip puts the whole picture into one strip.
    const struct {
        const char* name;
        std::function<void(const std::string&)> write;
    } cases[] = {
        {"RGB 8 in strips", written({rgb, 8, 3})},
        {"RGB 8 in one strip", written({rgb, 8, 3, 0, PLANARCONFIG_CONTIG, 0, pictureHeight})},
        {"RGB 8 uncompressed", written({rgb, 8, 3, 0, PLANARCONFIG_CONTIG, 0, 5, COMPRESSION_NONE})},
        {"RGB 8 in tiles past the edges", written({rgb, 8, 3, 0, PLANARCONFIG_CONTIG, 16})},
        // Tiles of bytes that are no whole kibibytes, uncompressed.
        {"RGB 8 uncompressed in tiles", written({rgb, 8, 3, 0, PLANARCONFIG_CONTIG, 16, 5, COMPRESSION_NONE})},
        {"grey 8 uncompressed in tiles", written({grey, 8, 1, 0, PLANARCONFIG_CONTIG, 16, 5, COMPRESSION_NONE})},
        {"RGB 8 uncompressed in separate tiles", written({rgb, 8, 3, 0, separate, 16, 5, COMPRESSION_NONE})},
        {"RGB 8 in separate strips", written({rgb, 8, 3, 0, separate})},
        {"RGB 8 in separate tiles", written({rgb, 8, 3, 0, separate, 16})},
        {"RGB 8 with a plain alpha", written({rgb, 8, 4, plain})},
        {"RGB 8 with an undeclared fourth sample", written({rgb, 8, 4})},
        {"RGB 8 with an associated alpha", written({rgb, 8, 4, associated})},
        {"RGB 16", written({rgb, 16, 3})},
        {"RGB 16 with a plain alpha", written({rgb, 16, 4, plain})},
        {"RGB 16 with a plain alpha in tiles", written({rgb, 16, 4, plain, PLANARCONFIG_CONTIG, 16})},
        {"grey 1", written({grey, 1, 1})},
        {"grey 4", written({grey, 4, 1})},
        {"grey 8", written({grey, 8, 1})},
        {"grey 8 in tiles past the edges", written({grey, 8, 1, 0, PLANARCONFIG_CONTIG, 16})},
        {"grey 16", written({grey, 16, 1})},
        {"grey 8 with a plain alpha", written({grey, 8, 2, plain})},
        {"grey 8 with a plain alpha in tiles", written({grey, 8, 2, plain, PLANARCONFIG_CONTIG, 16})},
        {"white-is-zero grey 8", written({whiteIsZero, 8, 1})},
        {"white-is-zero grey 16", written({whiteIsZero, 16, 1})},
        {"palette 4", written({palette, 4, 1})},
        {"palette 8", written({palette, 8, 1})},
        {"palette 8 with an alpha", written({palette, 8, 2, plain})},
        {"RGB 8, taller than wide", written({rgb, 8, 3}, 19, 41)},
        {"luminance and chrominance in JPEG", oriented(ETiffFixture::lumaChromaJpeg)},
        {"CIE L*a*b*", oriented(ETiffFixture::cieLab)},
        {"tif-rgb-orient3.tif", copied("tif-rgb-orient3.tif")},
        {"tif-assoc-alpha-orient6.tif", copied("tif-assoc-alpha-orient6.tif")},
        {"gah_orient3.tif", copied("gah_orient3.tif")},
        {"vips-tiled-grey-alpha.tif", copied("vips-tiled-grey-alpha.tif")},
        {"tif-jpeg-good.tif", copied("tif-jpeg-good.tif")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // copy_file without options throws if the target exists, so the file of the previous case
        // has to go first.
        std::filesystem::remove(path("a.tif"));
        c.write(path("a.tif"));
        expectResampledPicture("a.tif", thumbnailSide);
    }
}

// Regression: the thumbnail of a picture stored in one strip of more than
// 64 MiB decoded was made from the whole picture (1.5 GB and 16 s for
// 16000 x 16000): a strip too tall for a band is decoded a few rows at a
// time through libtiff's scanline interface, in every coding and layout
// the reader's routines put a row at a time.
TEST_F(FreeImageToolsRowThumbnail, makesThumbnailsOfTallStripsAFewRowsAtATime)
{
    // 4200 x 4000 pixels are 67,200,000 bytes decoded, over a band's 64 MiB.
    constexpr uint32_t tallWidth = 4200;
    // The margin is small: at four bytes a pixel, 3994 rows would be 67,099,200 bytes and fall
    // below the 67,108,864 of 64 MiB, so the picture cannot be made much smaller without leaving
    // the case under test.
    constexpr uint32_t tallHeight = 4000;
    // The rows per strip equal the height, which makes the picture a single strip whatever its
    // coding.
    const auto oneStrip = [](uint16_t photometric, uint16_t bits, uint16_t samples, uint16_t compression,
                             uint16_t extraKind = 0) {
        const STiffLayout layout{photometric,         bits, samples,    extraKind,
                                 PLANARCONFIG_CONTIG, 0,    tallHeight, compression};
        return [layout](const std::string& path) { writeRowTiff(path, layout, tallWidth, tallHeight); };
    };
    constexpr korvo::CSize tall{static_cast<int32_t>(tallWidth), static_cast<int32_t>(tallHeight)};
    const struct {
        const char* name;
        std::function<void(const std::string&)> write;
        korvo::CSize pictureSize;
        // The reported file's whole picture is too large to decode here
        // for a reference: its thumbnail's size is checked.
        bool againstWholePicture;
    } cases[] = {
        {"the reported file: 12000 x 12000 RGB 8, Deflate",
         [](const std::string& path) {
             std::filesystem::copy_file(
                 std::string(PICTURE_FORMATS_TEST_DATA_FOLDER) + "/tif-12000-one-strip-deflate.tif", path);
         },
         {12000, 12000},
         false},
        {"RGB 8, Deflate", oneStrip(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_ADOBE_DEFLATE), tall, true},
        {"RGB 16 with a plain alpha, ZSTD",
         oneStrip(PHOTOMETRIC_RGB, 16, 4, COMPRESSION_ZSTD, EXTRASAMPLE_UNASSALPHA), tall, true},
        {"white-is-zero grey 16, LZMA", oneStrip(PHOTOMETRIC_MINISWHITE, 16, 1, COMPRESSION_LZMA), tall, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path("a.tif"));
        c.write(path("a.tif"));
        // The TIFF function is called directly, because a thumbnail from the loader would look the
        // same whichever road had made it. The optional and the pointer inside it are checked
        // separately.
        const std::optional<P<IImage>> rowThumbnail =
            lvx::makeTiffThumbnail(path("a.tif"), testsupport::fromUtf8(path("a.tif")), thumbnailSide);
        ASSERT_TRUE(rowThumbnail.has_value());
        ASSERT_TRUE(*rowThumbnail) << testing::PrintToString(log->entries);
        EXPECT_EQ((*rowThumbnail)->getSize(), lvx::thumbnailSizeOf(c.pictureSize, thumbnailSide));
        // This goes through the loader as well, so the pixels are compared for the thumbnail a
        // caller receives.
        if (c.againstWholePicture)
            expectResampledPicture("a.tif", thumbnailSide);
    }
}

// A copy of the bytes with `count` bytes from `offset` changed.
std::string damaged(std::string bytes, size_t offset, size_t count)
{
    // The exclusive or with a value other than zero changes every byte it touches, and the length
    // stays the same. A range that runs past the end stops there.
    for (size_t index = offset; index < offset + count && index < bytes.size(); ++index)
        bytes[index] = static_cast<char>(bytes[index] ^ 0x5A);
    return bytes;
}

std::string fileText(const std::string& path)
{
    return testsupport::readText(path);
}

// The offset of a PNG chunk's data (after its length and type).
size_t pngChunkData(const std::string& png, const std::string& type)
{
    // Finds the first place where the type's four letters occur, so the chunk has to be present:
    // for an absent one the sum would wrap round to 3.
    return png.find(type) + 4;
}

// Every file the whole picture's road refuses, its thumbnail's road
// refuses too, and the same damage it loads, the thumbnail loads; what one
// logs of a file (its size, libtiff's reports), the other logs too.
TEST_F(FreeImageToolsRowThumbnail, refusesWhatTheWholePictureRefuses)
{
    const std::string png = rowPng(8, pngRgb, "");
    const std::string sixteenBits = rowPng(16, pngRgb, "");
    const size_t pngData = pngChunkData(png, "IDAT");
    // Interlaced rows are stored in several passes instead of top to bottom, so this picture tests
    // a PNG whose rows do not arrive in order. It is saved by FreeImage, as rowPng writes plain
    // rows only.
    const std::string interlaced = [&] {
        const Bitmap bitmap =
            makeBitmap(static_cast<int32_t>(pictureWidth), static_cast<int32_t>(pictureHeight), 24, quarters);
        EXPECT_TRUE(FreeImage_Save(FIF_PNG, bitmap.get(), path("interlaced.png").c_str(), PNG_INTERLACED));
        return fileText(path("interlaced.png"));
    }();
    const std::string deflateTiff = [&] {
        writeRowTiff(path("deflate.tif"), {PHOTOMETRIC_RGB, 8, 3});
        return fileText(path("deflate.tif"));
    }();
    const std::string dataFile = std::string(PICTURE_FORMATS_TEST_DATA_FOLDER) + "/";
    // The rows of a picture 3 rows high.
    std::string threeRows;
    // The header of this picture will declare 23 rows of 112 bytes, a filter byte and 37 * 3
    // samples, but the data holds three, 336 bytes in all. Here x counts bytes, not pixels.
    for (uint32_t y = 0; y < 3; ++y) {
        threeRows.push_back(0);
        for (uint32_t x = 0; x < pictureWidth * 3; ++x)
            threeRows.push_back(static_cast<char>(sampleAt(x, y, 0, 8)));
    }
    std::string tooLarge = png;
    // The width and height start at byte 16, after the 8-byte signature and the length and type of
    // the header chunk, and take 4 bytes each.
    tooLarge.replace(16, 8, pngNumbers({20000, 23}, 4));
    // The offsets aim at certain parts. Six bytes before "IEND" lies in the checksum of the image
    // data, as the length of the end chunk takes the four bytes between. Two bytes before the end
    // of the file is in the last checksum, and byte 12 of the tEXt chunk is the "e" of its title.
    // Half of the TIFF lacks the directory, which libtiff writes after the strips.
    const struct {
        const char* name;
        const char* fileName;
        std::string bytes;
        // One expectation for both roads. A PNG chunk whose type starts with a capital is
        // critical, so the unknown CRIT has to be refused, while damage in the ancillary tEXt does
        // not cost the picture. The oversized tEXt is 6 bytes above the limit: the title and its
        // zero byte.
        bool loads;
    } cases[] = {
        {"PNG whole", "a.png", png, true},
        {"PNG image data changed", "a.png", damaged(png, pngData + 40, 8), false},
        {"PNG image data's sum wrong", "a.png", damaged(png, png.find("IEND") - 6, 1), false},
        {"PNG end's sum wrong", "a.png", damaged(png, png.size() - 2, 1), false},
        {"PNG cut in its image data", "a.png", png.substr(0, pngData + 60), false},
        {"PNG of rows missing", "a.png", pngOfRows(pictureWidth, pictureHeight, 8, pngRgb, threeRows, ""), false},
        {"PNG of an unknown critical chunk", "a.png", rowPng(8, pngRgb, pngChunk("CRIT", "not known")), false},
        {"PNG of an ancillary chunk's sum wrong", "a.png",
         rowPng(8, pngRgb, damaged(pngChunk("tEXt", std::string("Title\0a", 7)), 12, 1)), true},
        {"PNG of an ancillary chunk above libpng's limit", "a.png",
         rowPng(8, pngRgb,
                pngChunk("tEXt",
                         "Title" + std::string(1, '\0') + std::string(lvx::SPngFile::largestAncillaryData, 't'))),
         true},
        {"PNG interlaced", "a.png", interlaced, true},
        {"PNG 16-bit, image data changed", "a.png", damaged(sixteenBits, pngChunkData(sixteenBits, "IDAT") + 30, 4),
         false},
        {"PNG of a side above 16000", "a.png", tooLarge, false},
        {"TIFF whole", "a.tif", deflateTiff, true},
        {"TIFF strip data changed", "a.tif", damaged(deflateTiff, 40, 16), false},
        {"TIFF cut", "a.tif", deflateTiff.substr(0, deflateTiff.size() / 2), false},
        {"bilevel-g4-cut.tif", "a.tif", fileText(dataFile + "bilevel-g4-cut.tif"), false},
        {"tif-jpeg-damaged.tif", "a.tif", fileText(dataFile + "tif-jpeg-damaged.tif"), false},
        {"grey16-alpha-lzma-corrupt.tif", "a.tif", fileText(dataFile + "grey16-alpha-lzma-corrupt.tif"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeText(path(c.fileName), c.bytes);
        EXPECT_EQ(tools->loadImage(*uri(c.fileName), nullptr) != nullptr, c.loads);
        // The entries are copied and the log emptied before the second load, so each road's
        // messages can be told apart.
        const std::vector<std::string> wholeEntries = log->entries;
        log->entries.clear();
        // Side 8 is below both sides of these pictures, so the thumbnail is smaller than the
        // picture.
        EXPECT_EQ(tools->loadThumbnail(*uri(c.fileName), 8) != nullptr, c.loads);
        // Only whether something was logged is compared, not the wording or the number of entries.
        EXPECT_EQ(log->entries.empty(), wholeEntries.empty())
            << testing::PrintToString(log->entries) << " against " << testing::PrintToString(wholeEntries);
        log->entries.clear();
    }
}

}
