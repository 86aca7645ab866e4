#include "PictureFormFixture.h"
#include "PngFiles.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using namespace picturetest;

class FreeImageToolsTiffLayout : public PictureFormTest {};

constexpr uint16_t shortType = 3;
constexpr uint32_t photometricWhiteIsZero = 0;
constexpr uint32_t photometricBlackIsZero = 1;
constexpr uint32_t photometricRgb = 2;
constexpr uint32_t photometricPalette = 3;
constexpr uint32_t photometricInks = 5;
constexpr uint32_t separatePlanes = 2;
constexpr uint32_t signedIntegers = 2;
constexpr uint32_t floatingPoint = 3;

// The pictures of the layouts are 4 x 2 pixels; tiles are 16 x 16.
constexpr int32_t layoutWidth = 4;
constexpr int32_t layoutHeight = 2;
constexpr int32_t tileSide = 16;

struct STiffLayoutForm {
    uint32_t photometric = photometricBlackIsZero;
    uint32_t bitsPerSample = 8;
    uint32_t samplesPerPixel = 1;
    uint32_t planar = 1;
    bool tiled = false;
    // 0: no sample format entry.
    uint32_t sampleFormat = 0;
};

// Sample `index` of the pixel at (x, y) from the top left.
using SampleFunction = std::function<uint32_t(int32_t x, int32_t y, uint32_t index)>;

uint32_t colourSamplesOf(uint32_t photometric)
{
    return photometric == photometricRgb ? 3 : photometric == photometricInks ? 4 : 1;
}

// The rows of one plane (of every sample when contiguous), each packed from
// the top bit and filled to a byte; 16 and 32-bit samples little-endian.
std::string packedPlane(const STiffLayoutForm& form, const SampleFunction& sample, int32_t blockWidth,
                        int32_t blockHeight, uint32_t plane)
{
    const bool separate = form.planar == separatePlanes;
    const uint32_t samplesInPlane = separate ? 1 : form.samplesPerPixel;
    std::string bytes;
    for (int32_t y = 0; y < blockHeight; ++y) {
        std::vector<bool> bits;
        for (int32_t x = 0; x < blockWidth; ++x) {
            for (uint32_t index = 0; index < samplesInPlane; ++index) {
                const uint32_t sampleIndex = separate ? plane : index;
                const bool inside = x < layoutWidth && y < layoutHeight;
                const uint32_t value = inside ? sample(x, y, sampleIndex) : 0;
                if (form.bitsPerSample >= 8) {
                    for (uint32_t byte = 0; byte < form.bitsPerSample / 8; ++byte)
                        for (int bit = 7; bit >= 0; --bit)
                            bits.push_back(((value >> (byte * 8)) >> bit) & 1);
                } else {
                    for (int bit = static_cast<int>(form.bitsPerSample) - 1; bit >= 0; --bit)
                        bits.push_back((value >> bit) & 1);
                }
            }
        }
        while (bits.size() % 8 != 0)
            bits.push_back(false);
        for (size_t at = 0; at < bits.size(); at += 8) {
            int byte = 0;
            for (size_t bit = 0; bit < 8; ++bit)
                byte = (byte << 1) | (bits[at + bit] ? 1 : 0);
            bytes += static_cast<char>(byte);
        }
    }
    return bytes;
}

// The fields of a picture of the form whose strips or tiles (one a plane)
// lie from `dataOffset` on, and their bytes.
std::vector<STiffField> layoutFields(const STiffLayoutForm& form, const SampleFunction& sample, uint32_t dataOffset,
                                     std::string& data)
{
    const uint32_t planes = form.planar == separatePlanes ? form.samplesPerPixel : 1;
    const int32_t blockWidth = form.tiled ? tileSide : layoutWidth;
    const int32_t blockHeight = form.tiled ? tileSide : layoutHeight;
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> byteCounts;
    for (uint32_t plane = 0; plane < planes; ++plane) {
        const std::string block = packedPlane(form, sample, blockWidth, blockHeight, plane);
        offsets.push_back(dataOffset + static_cast<uint32_t>(data.size()));
        byteCounts.push_back(static_cast<uint32_t>(block.size()));
        data += block;
    }
    std::vector<STiffField> fields = {
        {256, 4, {layoutWidth}},
        {257, 4, {layoutHeight}},
        {258, shortType, std::vector<uint32_t>(form.samplesPerPixel, form.bitsPerSample)},
        {259, shortType, {1}},
        {262, shortType, {form.photometric}}};
    if (!form.tiled)
        fields.push_back({273, 4, offsets});
    fields.push_back({277, shortType, {form.samplesPerPixel}});
    if (!form.tiled) {
        fields.push_back({278, 4, {layoutHeight}});
        fields.push_back({279, 4, byteCounts});
    }
    fields.push_back({284, shortType, {form.planar}});
    if (form.photometric == photometricPalette) {
        // Red rising, green falling, blue fixed.
        const uint32_t colours = 1u << form.bitsPerSample;
        std::vector<uint32_t> map;
        for (uint32_t index = 0; index < colours; ++index)
            map.push_back(index * 65535 / (colours - 1));
        for (uint32_t index = 0; index < colours; ++index)
            map.push_back(65535 - index * 65535 / (colours - 1));
        map.insert(map.end(), colours, 0x8080);
        fields.push_back({320, shortType, map});
    }
    if (form.tiled) {
        fields.push_back({322, shortType, {tileSide}});
        fields.push_back({323, shortType, {tileSide}});
        fields.push_back({324, 4, offsets});
        fields.push_back({325, 4, byteCounts});
    }
    const uint32_t colourSamples = colourSamplesOf(form.photometric);
    if (form.samplesPerPixel > colourSamples) {
        // Unassociated alpha.
        fields.push_back({338, shortType, std::vector<uint32_t>(form.samplesPerPixel - colourSamples, 2)});
    }
    if (form.sampleFormat != 0)
        fields.push_back({339, shortType, std::vector<uint32_t>(form.samplesPerPixel, form.sampleFormat)});
    return fields;
}

std::string layoutTiff(const STiffLayoutForm& form, const SampleFunction& sample)
{
    std::string data;
    const std::vector<STiffField> fields = layoutFields(form, sample, 8, data);
    return tiffFile(fields, data);
}

Pixels pixelsFrom(const std::function<SPixel(int32_t x, int32_t y)>& pixel)
{
    Pixels pixels;
    for (int32_t y = 0; y < layoutHeight; ++y)
        for (int32_t x = 0; x < layoutWidth; ++x)
            pixels.push_back(pixel(x, y));
    return pixels;
}

// A level of 8 bits for each pixel and sample, all different.
uint8_t levelOf(int32_t x, int32_t y, uint32_t index)
{
    return static_cast<uint8_t>(x * 50 + y * 20 + index * 70 + 10);
}

// A 16-bit sample whose high byte is the level and whose low byte differs
// from it.
uint32_t wideSample(int32_t x, int32_t y, uint32_t index)
{
    const uint8_t level = levelOf(x, y, index);
    return level * 256u + static_cast<uint8_t>(level * 7 + 3);
}

SPixel greyWithAlpha(int32_t x, int32_t y)
{
    const uint8_t grey = levelOf(x, y, 0);
    return {grey, grey, grey, levelOf(x, y, 1)};
}

SPixel greyOf(int32_t x, int32_t y)
{
    const uint8_t grey = levelOf(x, y, 0);
    return {grey, grey, grey, 255};
}

SPixel colourOf(int32_t x, int32_t y)
{
    return {levelOf(x, y, 2), levelOf(x, y, 1), levelOf(x, y, 0), 255};
}

SPixel colourWithAlpha(int32_t x, int32_t y)
{
    SPixel pixel = colourOf(x, y);
    pixel.alpha = levelOf(x, y, 3);
    return pixel;
}

uint32_t levelSample(int32_t x, int32_t y, uint32_t index)
{
    return levelOf(x, y, index);
}

// Regression: FreeImage gave 16-bit grey with alpha as a 32-bit bitmap of
// the samples' bytes mixed up, shown in false colours; it now loads as
// grey with its alpha, in strips, planes and tiles.
TEST_F(FreeImageToolsTiffLayout, loadsTheLayoutsFreeImageDecodesRight)
{
    const auto bilevel = [](int32_t x, int32_t y, uint32_t) { return static_cast<uint32_t>((x + y) % 2); };
    const auto bilevelWhiteIsZero = [](int32_t x, int32_t y) {
        const auto level = static_cast<uint8_t>((x + y) % 2 == 0 ? 255 : 0);
        return SPixel{level, level, level, 255};
    };
    const auto nibble = [](int32_t x, int32_t y, uint32_t) { return static_cast<uint32_t>(x * 4 + y * 3); };
    const auto paletteColour = [](int32_t x, int32_t y) {
        const auto index = static_cast<uint32_t>(x * 4 + y * 3);
        return SPixel{0x80, static_cast<uint8_t>(255 - index * 17), static_cast<uint8_t>(index * 17), 255};
    };
    const struct {
        const char* name;
        STiffLayoutForm form;
        SampleFunction sample;
        std::function<SPixel(int32_t, int32_t)> pixel;
        int32_t alphaBits;
    } cases[] = {
        {"16-bit grey with alpha", {photometricBlackIsZero, 16, 2}, wideSample, greyWithAlpha, 8},
        {"16-bit grey with alpha in planes",
         {photometricBlackIsZero, 16, 2, separatePlanes},
         wideSample,
         greyWithAlpha,
         8},
        {"16-bit grey with alpha in tiles", {photometricBlackIsZero, 16, 2, 1, true}, wideSample, greyWithAlpha, 8},
        {"1-bit white is zero", {photometricWhiteIsZero, 1, 1}, bilevel, bilevelWhiteIsZero, 0},
        {"4-bit palette", {photometricPalette, 4, 1}, nibble, paletteColour, 0},
        {"8-bit grey in a plane", {photometricBlackIsZero, 8, 1, separatePlanes}, levelSample, greyOf, 0},
        {"16-bit grey in tiles", {photometricBlackIsZero, 16, 1, 1, true, 1}, wideSample, greyOf, 0},
        {"8-bit RGB in planes", {photometricRgb, 8, 3, separatePlanes}, levelSample, colourOf, 0},
        {"8-bit RGB with alpha in tiles", {photometricRgb, 8, 4, 1, true}, levelSample, colourWithAlpha, 8},
        {"16-bit RGB in planes", {photometricRgb, 16, 3, separatePlanes}, wideSample, colourOf, 0},
        {"16-bit RGB with alpha", {photometricRgb, 16, 4}, wideSample, colourWithAlpha, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectLoads("a.tif", layoutTiff(c.form, c.sample), c.alphaBits, pixelsFrom(c.pixel), layoutWidth);
    }
    EXPECT_TRUE(log->entries.empty());
}

// Regression: FreeImage stopped the program on an assertion, or wrote past
// its bitmap, for samples under a byte several to a pixel or in separate
// planes and for two planes of CMYK inks; it showed grey with an 8-bit
// alpha with one alpha a grey level and 16-bit grey whose white is zero
// as if black were; it gave a thumbnail but no picture of floating-point
// and signed samples. None of them loads, neither picture nor thumbnail.
TEST_F(FreeImageToolsTiffLayout, refusesTheLayoutsFreeImageStopsOnOrGetsWrong)
{
    // The same grey with two alphas.
    const auto greyTwice = [](int32_t x, int32_t y, uint32_t index) {
        return index == 0 ? 100u : static_cast<uint32_t>(x * 60 + y);
    };
    uint32_t oneAsFloat = 0;
    const float one = 1.0f;
    std::memcpy(&oneAsFloat, &one, sizeof oneAsFloat);
    const auto red = [oneAsFloat](int32_t, int32_t, uint32_t index) { return index == 0 ? oneAsFloat : 0u; };
    const struct {
        const char* name;
        STiffLayoutForm form;
        SampleFunction sample;
    } cases[] = {
        {"1-bit grey, 8 samples", {photometricBlackIsZero, 1, 8}, levelSample},
        {"1-bit grey, 16 samples", {photometricBlackIsZero, 1, 16}, levelSample},
        {"1-bit grey, 24 samples", {photometricBlackIsZero, 1, 24}, levelSample},
        {"1-bit grey, 32 samples", {photometricBlackIsZero, 1, 32}, levelSample},
        {"4-bit palette, 4 samples", {photometricPalette, 4, 4}, levelSample},
        {"4-bit grey in 2 planes", {photometricBlackIsZero, 4, 2, separatePlanes}, levelSample},
        {"8-bit CMYK inks in 2 planes", {photometricInks, 8, 2, separatePlanes}, levelSample},
        {"8-bit grey with alpha", {photometricBlackIsZero, 8, 2}, greyTwice},
        {"8-bit grey with alpha in planes", {photometricBlackIsZero, 8, 2, separatePlanes}, greyTwice},
        {"16-bit grey, white is zero", {photometricWhiteIsZero, 16, 1}, wideSample},
        {"32-bit floating-point RGB", {photometricRgb, 32, 3, 1, false, floatingPoint}, red},
        {"16-bit signed grey", {photometricBlackIsZero, 16, 1, 1, false, signedIntegers}, wideSample},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused("a.tif", layoutTiff(c.form, c.sample));
    }
    EXPECT_TRUE(log->entries.empty());
}

struct SLinkedPicture {
    STiffLayoutForm form;
    // A field pointing at another directory: its tag (0: none) and the
    // directory's index.
    uint16_t linkTag = 0;
    size_t linked = 0;
};

uint32_t numberAt(const std::string& bytes, size_t offset, int byteCount)
{
    uint32_t value = 0;
    for (int byte = byteCount - 1; byte >= 0; --byte)
        value = (value << 8) | static_cast<uint8_t>(bytes[offset + byte]);
    return value;
}

// A file of a directory for each picture, in their order, with the links.
std::string linkedPictures(const std::vector<SLinkedPicture>& pictures)
{
    std::string data;
    std::vector<std::vector<STiffField>> directories;
    for (const SLinkedPicture& picture : pictures)
        directories.push_back(layoutFields(picture.form, levelSample, 8, data));
    const auto withLinks = [&](const std::vector<uint32_t>& offsets) {
        std::vector<std::vector<STiffField>> linked = directories;
        for (size_t index = 0; index < pictures.size(); ++index) {
            if (pictures[index].linkTag == 0)
                continue;
            linked[index].push_back({pictures[index].linkTag, 4, {offsets[pictures[index].linked]}});
            std::sort(linked[index].begin(), linked[index].end(),
                      [](const STiffField& left, const STiffField& right) { return left.tag < right.tag; });
        }
        return tiffFileOfDirectories(linked, data);
    };
    // The directories' offsets, from a file of the same size.
    const std::string sized = withLinks(std::vector<uint32_t>(pictures.size(), 0));
    std::vector<uint32_t> offsets = {numberAt(sized, 4, 4)};
    while (offsets.size() < pictures.size())
        offsets.push_back(numberAt(sized, offsets.back() + 2 + 12 * numberAt(sized, offsets.back(), 2), 4));
    return withLinks(offsets);
}

// The thumbnails FreeImage decodes along with a TIFF's picture: the second
// directory when the first has an Exif directory, and the first
// sub-directory, each once however they link. Regression: a thumbnail of a
// layout FreeImage stops on stopped the program although the picture had
// been screened.
TEST_F(FreeImageToolsTiffLayout, screensTheThumbnailsFreeImageDecodesAlong)
{
    constexpr uint16_t exif = 34665;
    constexpr uint16_t subDirectory = 330;
    const STiffLayoutForm grey{photometricBlackIsZero, 8, 1};
    const STiffLayoutForm stopping{photometricBlackIsZero, 1, 8};
    const struct {
        const char* name;
        std::vector<SLinkedPicture> pictures;
        bool loads;
    } cases[] = {
        {"Exif, then a grey thumbnail", {{grey, exif, 0}, {grey}}, true},
        {"a grey sub-directory", {{grey, subDirectory, 1}, {grey}}, true},
        {"Exif, then a thumbnail FreeImage stops on", {{grey, exif, 0}, {stopping}}, false},
        {"a sub-directory FreeImage stops on", {{grey, subDirectory, 1}, {stopping}}, false},
        {"Exif, then a thumbnail with Exif, not the last", {{grey, exif, 0}, {grey, exif, 0}, {grey}}, true},
        {"a sub-directory leading back to itself", {{grey, subDirectory, 1}, {grey, subDirectory, 1}}, true},
        {"Exif, then a sub-directory FreeImage stops on",
         {{grey, exif, 0}, {grey, subDirectory, 2}, {stopping}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = linkedPictures(c.pictures);
        if (c.loads) {
            expectLoads("a.tif", file, 0, pixelsFrom(greyOf), layoutWidth);
        } else {
            expectRefused("a.tif", file);
        }
    }
    EXPECT_TRUE(log->entries.empty());
}

// Grey with alpha in PNG files of 8 and 16 bits loads as grey with its
// alpha, as 16-bit grey with alpha in TIFF files does above.
TEST_F(FreeImageToolsTiffLayout, loadsGreyWithItsAlphaFromPngFiles)
{
    for (const uint8_t bits : {uint8_t{8}, uint8_t{16}}) {
        SCOPED_TRACE(int{bits});
        const SampleFunction sample = bits == 8 ? SampleFunction(levelSample) : SampleFunction(wideSample);
        expectLoads("a.png", greyAlphaPng(layoutWidth, layoutHeight, bits, sample), 8, pixelsFrom(greyWithAlpha),
                    layoutWidth);
    }
}

}
