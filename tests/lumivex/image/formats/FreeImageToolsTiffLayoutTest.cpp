#include "PictureFormFixture.h"
#include "PngFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <zlib.h>

namespace {

using namespace picturetest;

class FreeImageToolsTiffLayout : public PictureFormTest {};

constexpr uint16_t shortType = 3;
constexpr uint32_t photometricWhiteIsZero = 0;
constexpr uint32_t photometricBlackIsZero = 1;
constexpr uint32_t photometricRgb = 2;
constexpr uint32_t photometricPalette = 3;
constexpr uint32_t photometricInks = 5;
constexpr uint32_t photometricYCbCr = 6;
constexpr uint32_t photometricLab = 8;
constexpr uint32_t separatePlanes = 2;
constexpr uint32_t noMeaning = 0;
constexpr uint32_t associatedAlpha = 1;
constexpr uint32_t unassociatedAlpha = 2;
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
    // The first extra sample's kind; further ones are of no meaning.
    uint32_t firstExtraSample = unassociatedAlpha;
    std::vector<STiffField> moreFields = {};
    int32_t width = layoutWidth;
    int32_t height = layoutHeight;
    // Whether the planar configuration has an entry; without one it is 1.
    bool planarEntry = true;
    // The side of the tiles when tiled.
    int32_t sideOfTiles = tileSide;
};

// Sample `index` of the pixel at (x, y) from the top left.
using SampleFunction = std::function<uint32_t(int32_t x, int32_t y, uint32_t index)>;

uint32_t colourSamplesOf(uint32_t photometric)
{
    switch (photometric) {
    case photometricRgb:
    case photometricYCbCr:
    case photometricLab:
        return 3;
    case photometricInks:
        return 4;
    default:
        return 1;
    }
}

// A strip or tile of the picture: its top left pixel and its sides.
struct SPictureBlock {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The rows of a block of one plane (of every sample when contiguous), each
// packed from the top bit and filled to a byte; 16 and 32-bit samples
// little-endian. Pixels past the picture's edges are 0.
std::string packedPlane(const STiffLayoutForm& form, const SampleFunction& sample, const SPictureBlock& block,
                        uint32_t plane)
{
    const bool separate = form.planar == separatePlanes;
    const uint32_t samplesInPlane = separate ? 1 : form.samplesPerPixel;
    std::string bytes;
    for (int32_t y = block.top; y < block.top + block.height; ++y) {
        std::vector<bool> bits;
        for (int32_t x = block.left; x < block.left + block.width; ++x) {
            for (uint32_t index = 0; index < samplesInPlane; ++index) {
                const uint32_t sampleIndex = separate ? plane : index;
                const bool inside = x < form.width && y < form.height;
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

constexpr uint32_t noCompression = 1;
constexpr uint32_t lzw = 5;
constexpr uint32_t deflate = 8;

// The bytes as 9-bit LZW codes of one byte each, from the highest bit: a
// clear code before the table would need 10-bit codes, the end code last.
std::string lzwCoded(const std::string& bytes)
{
    constexpr uint32_t clearCode = 256;
    constexpr uint32_t endCode = 257;
    constexpr size_t codesPerTable = 250;
    std::vector<uint32_t> codes;
    for (size_t index = 0; index < bytes.size(); ++index) {
        if (index % codesPerTable == 0)
            codes.push_back(clearCode);
        codes.push_back(static_cast<uint8_t>(bytes[index]));
    }
    codes.push_back(endCode);
    std::string coded;
    uint32_t pending = 0;
    int pendingBits = 0;
    for (const uint32_t code : codes) {
        pending = (pending << 9) | code;
        pendingBits += 9;
        while (pendingBits >= 8) {
            coded += static_cast<char>((pending >> (pendingBits - 8)) & 0xFF);
            pendingBits -= 8;
        }
    }
    if (pendingBits > 0)
        coded += static_cast<char>((pending << (8 - pendingBits)) & 0xFF);
    return coded;
}

std::string deflated(const std::string& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string packed(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                        static_cast<uLong>(bytes.size()), 9),
              Z_OK);
    packed.resize(size);
    return packed;
}

std::string codedBlock(const std::string& block, uint32_t compression)
{
    if (compression == lzw)
        return lzwCoded(block);
    return compression == deflate ? deflated(block) : block;
}

// Past its first two bytes (the start of an LZW table, a Deflate header),
// every byte 0xFF: codes not yet in the table, a block of a kind Deflate
// does not have.
std::string damagedBlock(std::string block)
{
    for (size_t index = 2; index < block.size(); ++index)
        block[index] = '\xFF';
    return block;
}

// The picture's strip (one) or tiles, row by row, in the order a plane
// holds them.
std::vector<SPictureBlock> blocksOf(const STiffLayoutForm& form)
{
    if (!form.tiled)
        return {{0, 0, form.width, form.height}};
    std::vector<SPictureBlock> blocks;
    for (int32_t top = 0; top < form.height; top += form.sideOfTiles)
        for (int32_t left = 0; left < form.width; left += form.sideOfTiles)
            blocks.push_back({left, top, form.sideOfTiles, form.sideOfTiles});
    return blocks;
}

// The fields of a picture of the form whose strips or tiles (each plane's
// in turn) lie from `dataOffset` on, and their bytes, coded with the
// compression and damaged when asked.
std::vector<STiffField> layoutFields(const STiffLayoutForm& form, const SampleFunction& sample, uint32_t dataOffset,
                                     std::string& data, uint32_t compression = noCompression, bool damaged = false)
{
    const uint32_t planes = form.planar == separatePlanes ? form.samplesPerPixel : 1;
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> byteCounts;
    for (uint32_t plane = 0; plane < planes; ++plane) {
        for (const SPictureBlock& each : blocksOf(form)) {
            std::string block = codedBlock(packedPlane(form, sample, each, plane), compression);
            if (damaged)
                block = damagedBlock(block);
            offsets.push_back(dataOffset + static_cast<uint32_t>(data.size()));
            byteCounts.push_back(static_cast<uint32_t>(block.size()));
            data += block;
        }
    }
    std::vector<STiffField> fields = {
        {256, 4, {static_cast<uint32_t>(form.width)}},
        {257, 4, {static_cast<uint32_t>(form.height)}},
        {258, shortType, std::vector<uint32_t>(form.samplesPerPixel, form.bitsPerSample)},
        {259, shortType, {compression}},
        {262, shortType, {form.photometric}}};
    if (!form.tiled)
        fields.push_back({273, 4, offsets});
    fields.push_back({277, shortType, {form.samplesPerPixel}});
    if (!form.tiled) {
        fields.push_back({278, 4, {static_cast<uint32_t>(form.height)}});
        fields.push_back({279, 4, byteCounts});
    }
    if (form.planarEntry)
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
        fields.push_back({322, shortType, {static_cast<uint32_t>(form.sideOfTiles)}});
        fields.push_back({323, shortType, {static_cast<uint32_t>(form.sideOfTiles)}});
        fields.push_back({324, 4, offsets});
        fields.push_back({325, 4, byteCounts});
    }
    const uint32_t colourSamples = colourSamplesOf(form.photometric);
    if (form.samplesPerPixel > colourSamples) {
        std::vector<uint32_t> extraSamples(form.samplesPerPixel - colourSamples, noMeaning);
        extraSamples[0] = form.firstExtraSample;
        fields.push_back({338, shortType, extraSamples});
    }
    if (form.sampleFormat != 0)
        fields.push_back({339, shortType, std::vector<uint32_t>(form.samplesPerPixel, form.sampleFormat)});
    fields.insert(fields.end(), form.moreFields.begin(), form.moreFields.end());
    std::stable_sort(fields.begin(), fields.end(),
                     [](const STiffField& left, const STiffField& right) { return left.tag < right.tag; });
    return fields;
}

std::string layoutTiff(const STiffLayoutForm& form, const SampleFunction& sample,
                       uint32_t compression = noCompression, bool damaged = false)
{
    std::string data;
    const std::vector<STiffField> fields = layoutFields(form, sample, 8, data, compression, damaged);
    return tiffFile(fields, data);
}

// The form as it is, with the optional entries that may hold their
// defaults written out (samples of unsigned integers, bits from the
// highest, rows from the top left), and, in one plane, without the planar
// configuration's entry.
std::vector<std::pair<std::string, STiffLayoutForm>> formsWithAndWithoutDefaults(const STiffLayoutForm& form)
{
    std::vector<std::pair<std::string, STiffLayoutForm>> forms = {{"as it is", form}};
    STiffLayoutForm written = form;
    if (written.sampleFormat == 0)
        written.sampleFormat = 1;
    written.moreFields.push_back({266, shortType, {1}});
    if (std::none_of(form.moreFields.begin(), form.moreFields.end(),
                     [](const STiffField& field) { return field.tag == 274; }))
        written.moreFields.push_back({274, shortType, {1}});
    forms.emplace_back("with entries of default values", written);
    if (form.planar != separatePlanes) {
        STiffLayoutForm unwritten = form;
        unwritten.planarEntry = false;
        forms.emplace_back("without a planar configuration entry", unwritten);
    }
    return forms;
}

Pixels pixelsFrom(const std::function<SPixel(int32_t x, int32_t y)>& pixel, int32_t width = layoutWidth,
                  int32_t height = layoutHeight)
{
    Pixels pixels;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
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

// A 32-bit sample whose high byte is the level and whose lower bytes
// differ from it.
uint32_t widestSample(int32_t x, int32_t y, uint32_t index)
{
    return wideSample(x, y, index) << 16 | 0x5A3Cu;
}

// 32-bit floating-point samples, 0 to 1 from black to white, and past
// both ends, not a number among them, repeating every 8 pixels.
constexpr float floatLevels[] = {0.0f,  0.5f,  1.0f, 2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                                 0.25f, 0.999f};

uint32_t floatSample(int32_t x, int32_t y, uint32_t)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &floatLevels[(x + y * 3) % 8], sizeof bits);
    return bits;
}

// The levels vips gives the samples times 255: cut to a whole level,
// clamped, and black for not a number.
SPixel floatGrey(int32_t x, int32_t y)
{
    constexpr uint8_t levels[] = {0, 127, 255, 255, 0, 0, 63, 254};
    const uint8_t grey = levels[(x + y * 3) % 8];
    return {grey, grey, grey, 255};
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

SPixel whiteIsZeroGrey(int32_t x, int32_t y)
{
    const auto grey = static_cast<uint8_t>(255 - levelOf(x, y, 0));
    return {grey, grey, grey, 255};
}

SPixel whiteIsZeroGreyWithAlpha(int32_t x, int32_t y)
{
    SPixel pixel = whiteIsZeroGrey(x, y);
    pixel.alpha = levelOf(x, y, 1);
    return pixel;
}

// An 8-bit palette's colour: its red rises with the index, its green falls.
SPixel bytePaletteColour(int32_t x, int32_t y)
{
    const uint8_t index = levelOf(x, y, 0);
    return {0x80, static_cast<uint8_t>(255 - index), index, 255};
}

SPixel bytePaletteColourWithAlpha(int32_t x, int32_t y)
{
    SPixel pixel = bytePaletteColour(x, y);
    pixel.alpha = levelOf(x, y, 1);
    return pixel;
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

// Alphas a for which m * a / 255 is whole for every multiple m of 15.
uint8_t wholeDividingAlpha(int32_t x, int32_t y)
{
    constexpr uint8_t alphas[] = {255, 170, 85, 51};
    return alphas[(x + y) % 4];
}

// A multiple of 15 for each pixel and colour sample, mostly different.
uint8_t multipleOf15(int32_t x, int32_t y, uint32_t index)
{
    return static_cast<uint8_t>(15 * ((x + y * 4 + static_cast<int32_t>(index) * 5 + 1) % 17));
}

// Colour samples multiplied by their alpha (associated alpha), exactly:
// divided by it again, they give multipleOf15. 16-bit samples are the
// 8-bit ones times 257.
SampleFunction multipliedByAlpha(uint32_t colourSamples, uint32_t bits)
{
    const uint32_t scale = bits == 16 ? 257 : 1;
    return [colourSamples, scale](int32_t x, int32_t y, uint32_t index) {
        const uint32_t alpha = wholeDividingAlpha(x, y);
        return scale * (index < colourSamples ? multipleOf15(x, y, index) * alpha / 255 : alpha);
    };
}

SPixel plainGreyOfMultiplied(int32_t x, int32_t y)
{
    const uint8_t grey = multipleOf15(x, y, 0);
    return {grey, grey, grey, wholeDividingAlpha(x, y)};
}

SPixel plainColourOfMultiplied(int32_t x, int32_t y)
{
    return {multipleOf15(x, y, 2), multipleOf15(x, y, 1), multipleOf15(x, y, 0), wholeDividingAlpha(x, y)};
}

// A level from 0 to 255, to the nearest.
uint8_t levelOfColour(double value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// Chrominance repeating every 4 x 2 pixels.
uint32_t lumaChromaSample(int32_t x, int32_t y, uint32_t index)
{
    if (index == 0)
        return levelOf(x, y, 0);
    return static_cast<uint32_t>(index == 1 ? 128 + (x % layoutWidth - 2) * 20
                                            : 128 + (y % layoutHeight * 2 - 1) * 30);
}

// The colour of the luminance and chrominance samples, with the standard
// coefficients and reference black and white.
SPixel colourOfLumaChroma(int32_t x, int32_t y)
{
    const double luma = lumaChromaSample(x, y, 0);
    const double blueDifference = lumaChromaSample(x, y, 1) - 128.0;
    const double redDifference = lumaChromaSample(x, y, 2) - 128.0;
    return {levelOfColour(luma + 1.772 * blueDifference),
            levelOfColour(luma - 0.344136 * blueDifference - 0.714136 * redDifference),
            levelOfColour(luma + 1.402 * redDifference), 255};
}

// Alphas of 16 bits under 1 in 20, one for each pixel.
uint32_t littleAlpha(int32_t x, int32_t y)
{
    return 0x0300 + static_cast<uint32_t>(x) * 0x0155 + static_cast<uint32_t>(y) * 0x00AB;
}

// 16-bit colour samples multiplied by a little alpha, to the nearest:
// divided by it at 16 bits they give levelOf again in their high byte; cut
// to 8 bits first, they are far from it.
SampleFunction multipliedByLittleAlpha(uint32_t colourSamples)
{
    return [colourSamples](int32_t x, int32_t y, uint32_t index) {
        const uint32_t alpha = littleAlpha(x, y);
        return index < colourSamples ? (levelOf(x, y, index) * 257u * alpha + 32767u) / 65535u : alpha;
    };
}

SPixel plainGreyOfLittleAlpha(int32_t x, int32_t y)
{
    const uint8_t grey = levelOf(x, y, 0);
    return {grey, grey, grey, static_cast<uint8_t>(littleAlpha(x, y) >> 8)};
}

SPixel plainColourOfLittleAlpha(int32_t x, int32_t y)
{
    return {levelOf(x, y, 2), levelOf(x, y, 1), levelOf(x, y, 0), static_cast<uint8_t>(littleAlpha(x, y) >> 8)};
}

// Regression: FreeImage gave 16-bit grey with alpha as a 32-bit bitmap of
// the samples' bytes mixed up, shown in false colours; it now loads as
// grey with its alpha, in strips, planes and tiles, and an associated
// alpha divides the grey. Each layout loads alike with the optional
// entries that may hold their defaults written out or left out; 16-bit
// grey with alpha was refused with a sample format entry (FreeImage then
// gives 32-bit integers). An extra sample of no meaning is no alpha in
// grey, as in the TIFF reader's 8-bit grey below; it was taken for one.
// Colours multiplied by their alpha are divided by it at 16 bits; cut to
// 8 bits first, those of a little alpha were far off.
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
    const auto bilevelBlackIsZero = [](int32_t x, int32_t y) {
        const auto level = static_cast<uint8_t>((x + y) % 2 == 0 ? 0 : 255);
        return SPixel{level, level, level, 255};
    };
    const auto nibbleGrey = [](int32_t x, int32_t y) {
        const auto level = static_cast<uint8_t>((x * 4 + y * 3) * 17);
        return SPixel{level, level, level, 255};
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
        {"16-bit grey with associated alpha",
         {.bitsPerSample = 16, .samplesPerPixel = 2, .firstExtraSample = associatedAlpha},
         multipliedByAlpha(1, 16),
         plainGreyOfMultiplied,
         8},
        {"1-bit white is zero", {photometricWhiteIsZero, 1, 1}, bilevel, bilevelWhiteIsZero, 0},
        {"4-bit palette", {photometricPalette, 4, 1}, nibble, paletteColour, 0},
        {"8-bit grey in a plane", {photometricBlackIsZero, 8, 1, separatePlanes}, levelSample, greyOf, 0},
        {"16-bit grey in tiles", {photometricBlackIsZero, 16, 1, 1, true, 1}, wideSample, greyOf, 0},
        {"8-bit RGB in planes", {photometricRgb, 8, 3, separatePlanes}, levelSample, colourOf, 0},
        {"8-bit RGB with alpha in tiles", {photometricRgb, 8, 4, 1, true}, levelSample, colourWithAlpha, 8},
        {"16-bit RGB in planes", {photometricRgb, 16, 3, separatePlanes}, wideSample, colourOf, 0},
        {"16-bit RGB with alpha", {photometricRgb, 16, 4}, wideSample, colourWithAlpha, 8},
        {"1-bit grey", {photometricBlackIsZero, 1, 1}, bilevel, bilevelBlackIsZero, 0},
        {"4-bit grey", {photometricBlackIsZero, 4, 1}, nibble, nibbleGrey, 0},
        {"8-bit grey", {photometricBlackIsZero, 8, 1}, levelSample, greyOf, 0},
        {"8-bit grey, white is zero", {photometricWhiteIsZero, 8, 1}, levelSample, whiteIsZeroGrey, 0},
        {"8-bit palette", {photometricPalette, 8, 1}, levelSample, bytePaletteColour, 0},
        {"8-bit RGB", {photometricRgb, 8, 3}, levelSample, colourOf, 0},
        {"8-bit RGB with alpha", {photometricRgb, 8, 4}, levelSample, colourWithAlpha, 8},
        {"16-bit grey with an extra sample of no meaning",
         {.bitsPerSample = 16, .samplesPerPixel = 2, .firstExtraSample = noMeaning},
         wideSample,
         greyOf,
         0},
        {"16-bit grey with an extra sample of no meaning in planes",
         {.bitsPerSample = 16, .samplesPerPixel = 2, .planar = separatePlanes, .firstExtraSample = noMeaning},
         wideSample,
         greyOf,
         0},
        {"16-bit grey with an extra sample of no meaning in tiles",
         {.bitsPerSample = 16, .samplesPerPixel = 2, .tiled = true, .firstExtraSample = noMeaning},
         wideSample,
         greyOf,
         0},
        {"16-bit grey with a little associated alpha",
         {.bitsPerSample = 16, .samplesPerPixel = 2, .firstExtraSample = associatedAlpha},
         multipliedByLittleAlpha(1),
         plainGreyOfLittleAlpha,
         8},
        {"16-bit RGB with associated alpha",
         {.photometric = photometricRgb,
          .bitsPerSample = 16,
          .samplesPerPixel = 4,
          .firstExtraSample = associatedAlpha},
         multipliedByAlpha(3, 16),
         plainColourOfMultiplied,
         8},
        {"16-bit RGB with a little associated alpha",
         {.photometric = photometricRgb,
          .bitsPerSample = 16,
          .samplesPerPixel = 4,
          .firstExtraSample = associatedAlpha},
         multipliedByLittleAlpha(3),
         plainColourOfLittleAlpha,
         8},
        {"16-bit RGB with a little associated alpha in planes",
         {.photometric = photometricRgb,
          .bitsPerSample = 16,
          .samplesPerPixel = 4,
          .planar = separatePlanes,
          .firstExtraSample = associatedAlpha},
         multipliedByLittleAlpha(3),
         plainColourOfLittleAlpha,
         8},
    };
    for (const auto& c : cases) {
        for (const auto& [variant, form] : formsWithAndWithoutDefaults(c.form)) {
            SCOPED_TRACE(std::string(c.name) + ", " + variant);
            expectLoads("a.tif", layoutTiff(form, c.sample), c.alphaBits, pixelsFrom(c.pixel, form.width),
                        form.width);
        }
    }
    EXPECT_TRUE(log->entries.empty());
}

// Regression: these valid layouts, which FreeImage gets wrong, were
// refused; libtiff's RGBA reader now decodes them, picture and thumbnail,
// with and without the optional entries that may hold their defaults;
// grey or palette indices with an alpha and 16-bit grey whose white is 0
// also in tiles that end at the picture's right edge (they were refused).
// FreeImage showed grey with an 8-bit alpha with one alpha a grey level,
// 16-bit grey whose white is zero as if black were, and colours stored
// multiplied by their alpha as plain ones; it read no palette indices with
// an alpha, no samples in tiled planes, no RGB with more extra samples
// than an alpha, and no luminance and chrominance in planes (in one plane
// it turned them to their orientation: FreeImageToolsOrientationTest.cpp).
// A plain alpha is kept as it is, an associated one divides the colours;
// an extra sample of no meaning is no alpha in grey and palette pictures,
// and is the alpha in RGB ones, as FreeImage takes a fourth sample.
TEST_F(FreeImageToolsTiffLayout, loadsTheLayoutsFreeImageGetsWrongThroughTheTiffReader)
{
    const STiffField fullChroma{530, shortType, {1, 1}};
    const struct {
        const char* name;
        STiffLayoutForm form;
        SampleFunction sample;
        std::function<SPixel(int32_t, int32_t)> pixel;
        int32_t alphaBits;
    } cases[] = {
        {"8-bit grey with alpha", {photometricBlackIsZero, 8, 2}, levelSample, greyWithAlpha, 8},
        {"8-bit grey with alpha in planes",
         {photometricBlackIsZero, 8, 2, separatePlanes},
         levelSample,
         greyWithAlpha,
         8},
        {"8-bit grey with alpha in tiled planes",
         {photometricBlackIsZero, 8, 2, separatePlanes, true},
         levelSample,
         greyWithAlpha,
         8},
        {"8-bit grey with associated alpha",
         {.samplesPerPixel = 2, .firstExtraSample = associatedAlpha},
         multipliedByAlpha(1, 8),
         plainGreyOfMultiplied,
         8},
        {"8-bit grey with associated alpha in planes",
         {.samplesPerPixel = 2, .planar = separatePlanes, .firstExtraSample = associatedAlpha},
         multipliedByAlpha(1, 8),
         plainGreyOfMultiplied,
         8},
        {"8-bit grey with an extra sample of no meaning",
         {.samplesPerPixel = 2, .firstExtraSample = noMeaning},
         levelSample,
         greyOf,
         0},
        {"8-bit white is zero with alpha", {photometricWhiteIsZero, 8, 2}, levelSample, whiteIsZeroGreyWithAlpha, 8},
        {"16-bit grey, white is zero", {photometricWhiteIsZero, 16, 1}, wideSample, whiteIsZeroGrey, 0},
        {"8-bit grey with alpha in tiles ending at the right edge",
         {.samplesPerPixel = 2, .tiled = true, .width = tileSide},
         levelSample,
         greyWithAlpha,
         8},
        {"8-bit white is zero with alpha in tiles ending at the right edge",
         {.photometric = photometricWhiteIsZero, .samplesPerPixel = 2, .tiled = true, .width = tileSide},
         levelSample,
         whiteIsZeroGreyWithAlpha,
         8},
        {"8-bit palette with alpha in tiles ending at the right edge",
         {.photometric = photometricPalette, .samplesPerPixel = 2, .tiled = true, .width = tileSide},
         levelSample,
         bytePaletteColourWithAlpha,
         8},
        {"16-bit grey, white is zero, in tiles ending at the right edge",
         {.photometric = photometricWhiteIsZero, .bitsPerSample = 16, .tiled = true, .width = tileSide},
         wideSample,
         whiteIsZeroGrey,
         0},
        {"16-bit grey with alpha in tiled planes",
         {photometricBlackIsZero, 16, 2, separatePlanes, true},
         wideSample,
         greyWithAlpha,
         8},
        {"8-bit palette with alpha", {photometricPalette, 8, 2}, levelSample, bytePaletteColourWithAlpha, 8},
        {"8-bit palette with alpha in planes",
         {photometricPalette, 8, 2, separatePlanes},
         levelSample,
         bytePaletteColourWithAlpha,
         8},
        {"8-bit palette with an extra sample of no meaning",
         {.photometric = photometricPalette, .samplesPerPixel = 2, .firstExtraSample = noMeaning},
         levelSample,
         bytePaletteColour,
         0},
        {"8-bit RGB in tiled planes", {photometricRgb, 8, 3, separatePlanes, true}, levelSample, colourOf, 0},
        {"8-bit RGB with alpha in tiled planes",
         {photometricRgb, 8, 4, separatePlanes, true},
         levelSample,
         colourWithAlpha,
         8},
        {"16-bit RGB in tiled planes", {photometricRgb, 16, 3, separatePlanes, true}, wideSample, colourOf, 0},
        {"16-bit RGB with alpha in tiled planes",
         {photometricRgb, 16, 4, separatePlanes, true},
         wideSample,
         colourWithAlpha,
         8},
        {"8-bit RGB with associated alpha",
         {.photometric = photometricRgb, .samplesPerPixel = 4, .firstExtraSample = associatedAlpha},
         multipliedByAlpha(3, 8),
         plainColourOfMultiplied,
         8},
        {"8-bit RGB with associated alpha in tiles",
         {.photometric = photometricRgb, .samplesPerPixel = 4, .tiled = true, .firstExtraSample = associatedAlpha},
         multipliedByAlpha(3, 8),
         plainColourOfMultiplied,
         8},
        {"8-bit RGB with associated alpha in tiled planes",
         {.photometric = photometricRgb,
          .samplesPerPixel = 4,
          .planar = separatePlanes,
          .tiled = true,
          .firstExtraSample = associatedAlpha},
         multipliedByAlpha(3, 8),
         plainColourOfMultiplied,
         8},
        {"8-bit RGB with alpha and an extra sample", {photometricRgb, 8, 5}, levelSample, colourWithAlpha, 8},
        {"8-bit RGB with alpha and an extra sample in planes",
         {photometricRgb, 8, 5, separatePlanes},
         levelSample,
         colourWithAlpha,
         8},
        {"8-bit RGB with two extra samples of no meaning",
         {.photometric = photometricRgb, .samplesPerPixel = 5, .firstExtraSample = noMeaning},
         levelSample,
         colourWithAlpha,
         8},
        {"16-bit RGB with alpha and 2 extra samples", {photometricRgb, 16, 6}, wideSample, colourWithAlpha, 8},
        {"16-bit RGB with alpha and 2 extra samples in tiles",
         {photometricRgb, 16, 6, 1, true},
         wideSample,
         colourWithAlpha,
         8},
        {"8-bit luminance and chrominance",
         {.photometric = photometricYCbCr, .samplesPerPixel = 3, .moreFields = {fullChroma}},
         lumaChromaSample,
         colourOfLumaChroma,
         0},
        {"8-bit luminance and chrominance in planes",
         {.photometric = photometricYCbCr,
          .samplesPerPixel = 3,
          .planar = separatePlanes,
          .moreFields = {fullChroma}},
         lumaChromaSample,
         colourOfLumaChroma,
         0},
        {"8-bit luminance and chrominance in tiled planes",
         {.photometric = photometricYCbCr,
          .samplesPerPixel = 3,
          .planar = separatePlanes,
          .tiled = true,
          .moreFields = {fullChroma}},
         lumaChromaSample,
         colourOfLumaChroma,
         0},
    };
    for (const auto& c : cases) {
        for (const auto& [variant, form] : formsWithAndWithoutDefaults(c.form)) {
            SCOPED_TRACE(std::string(c.name) + ", " + variant);
            expectLoads("a.tif", layoutTiff(form, c.sample), c.alphaBits, pixelsFrom(c.pixel, form.width),
                        form.width);
        }
    }
    EXPECT_TRUE(log->entries.empty());
}

// Regression: FreeImage stopped the program on an assertion, or wrote past
// its bitmap, for samples under a byte several to a pixel or in separate
// planes and for two planes of CMYK inks; it gave a thumbnail but no
// picture of floating-point and signed samples. libtiff's RGBA reader
// reads none of these, keeps grey whose white is zero in planes as if
// black were, drops the alpha of 16-bit grey whose white is zero, and
// reads no CIE L*a*b* in planes. None of them loads, neither picture nor
// thumbnail.
TEST_F(FreeImageToolsTiffLayout, refusesTheLayoutsNoDecoderGetsRight)
{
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
        {"8-bit white is zero with alpha in planes", {photometricWhiteIsZero, 8, 2, separatePlanes}, levelSample},
        {"16-bit grey, white is zero, with alpha", {photometricWhiteIsZero, 16, 2}, wideSample},
        {"8-bit CIE L*a*b* in planes", {photometricLab, 8, 3, separatePlanes}, levelSample},
        {"32-bit floating-point RGB", {photometricRgb, 32, 3, 1, false, floatingPoint}, red},
        {"16-bit signed grey", {photometricBlackIsZero, 16, 1, 1, false, signedIntegers}, wideSample},
        {"2-bit grey, 2 samples", {photometricBlackIsZero, 2, 2}, levelSample},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->entries.clear();
        expectRefused("a.tif", layoutTiff(c.form, c.sample));
        // One for the picture, one for the thumbnail.
        ASSERT_EQ(log->entries.size(), 2u);
        for (const std::string& entry : log->entries)
            EXPECT_NE(entry.find("': no decoder here reads its layout: "), std::string::npos) << entry;
    }
}

// Regression: 2-bit grey and grey of 32-bit unsigned samples were refused
// without a word in the log. libtiff's RGBA reader takes 2-bit grey;
// 32-bit grey is read a row at a time, each sample shown by its high byte,
// as 16-bit grey is. Grey of 32-bit unsigned samples in tiles and of 32-bit
// floating-point samples was refused too: each is read in strips and tiles,
// uncompressed and LZW, as vips shows it.
TEST_F(FreeImageToolsTiffLayout, loadsGreyOfTwoAndOf32Bits)
{
    const auto twoBitSample = [](int32_t x, int32_t y, uint32_t index) { return levelOf(x, y, index) >> 6u; };
    const auto twoBitGrey = [](int32_t x, int32_t y) {
        const auto grey = static_cast<uint8_t>((levelOf(x, y, 0) >> 6) * 85);
        return SPixel{grey, grey, grey, 255};
    };
    const auto twoBitWhiteIsZero = [&](int32_t x, int32_t y) {
        const SPixel black = twoBitGrey(x, y);
        const auto grey = static_cast<uint8_t>(255 - black.red);
        return SPixel{grey, grey, grey, 255};
    };
    const struct {
        const char* name;
        STiffLayoutForm form;
        SampleFunction sample;
        std::function<SPixel(int32_t, int32_t)> pixel;
        uint32_t compression = noCompression;
    } cases[] = {
        {"2-bit grey", {photometricBlackIsZero, 2, 1}, twoBitSample, twoBitGrey},
        {"2-bit grey, white is zero", {photometricWhiteIsZero, 2, 1}, twoBitSample, twoBitWhiteIsZero},
        {"2-bit grey in tiles", {photometricBlackIsZero, 2, 1, 1, true}, twoBitSample, twoBitGrey},
        {"32-bit grey", {photometricBlackIsZero, 32, 1}, widestSample, greyOf},
        {"32-bit grey, white is zero", {photometricWhiteIsZero, 32, 1}, widestSample, whiteIsZeroGrey},
        {"32-bit grey in a plane", {photometricBlackIsZero, 32, 1, separatePlanes}, widestSample, greyOf},
        {"32-bit grey in tiles", {photometricBlackIsZero, 32, 1, 1, true}, widestSample, greyOf},
        {"32-bit grey in tiles, LZW", {photometricBlackIsZero, 32, 1, 1, true}, widestSample, greyOf, lzw},
        {"32-bit grey in tiles, white is zero",
         {photometricWhiteIsZero, 32, 1, 1, true},
         widestSample,
         whiteIsZeroGrey},
        {"32-bit grey in a tiled plane",
         {photometricBlackIsZero, 32, 1, separatePlanes, true},
         widestSample,
         greyOf},
        {"32-bit floating-point grey",
         {photometricBlackIsZero, 32, 1, 1, false, floatingPoint},
         floatSample,
         floatGrey},
        {"32-bit floating-point grey, LZW",
         {photometricBlackIsZero, 32, 1, 1, false, floatingPoint},
         floatSample,
         floatGrey,
         lzw},
        {"32-bit floating-point grey in tiles",
         {photometricBlackIsZero, 32, 1, 1, true, floatingPoint},
         floatSample,
         floatGrey},
        {"32-bit floating-point grey in tiles, LZW",
         {photometricBlackIsZero, 32, 1, 1, true, floatingPoint},
         floatSample,
         floatGrey,
         lzw},
    };
    for (const auto& c : cases) {
        for (const auto& [variant, form] : formsWithAndWithoutDefaults(c.form)) {
            SCOPED_TRACE(std::string(c.name) + ", " + variant);
            expectLoads("a.tif", layoutTiff(form, c.sample, c.compression), 0, pixelsFrom(c.pixel, form.width),
                        form.width);
        }
    }
    EXPECT_TRUE(log->entries.empty());
    // The reported file: 640 x 400 2-bit grey, LZW, as ImageMagick reads it.
    const std::string reported = std::string(PICTURE_FORMATS_TEST_DATA_FOLDER) + "/tif-grey-2bit-lzw.tif";
    const korvo::P<korvo::gui::IImage> image =
        tools->loadImage(*korvo::nativePathToURI(testsupport::fromUtf8(reported)), nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getSize(), (korvo::CSize{640, 400}));
    EXPECT_TRUE(tools->loadThumbnail(*korvo::nativePathToURI(testsupport::fromUtf8(reported)), thumbnailSize));
    // The reported 64 x 64 files of 32-bit grey, as vips shows them.
    const auto unsignedGrey = [](int32_t x, int32_t y) {
        const auto grey = static_cast<uint8_t>((static_cast<uint32_t>(x) * 0x01010101u * 3 + y * 77777u) >> 24);
        return SPixel{grey, grey, grey, 255};
    };
    const auto floatingPointGrey = [](int32_t x, int32_t y) {
        const auto grey = static_cast<uint8_t>(static_cast<float>(x + y) / 128.0f * 255.0f);
        return SPixel{grey, grey, grey, 255};
    };
    const struct {
        const char* file;
        std::function<SPixel(int32_t, int32_t)> pixel;
    } files[] = {
        {"grey32u-tiles.tif", unsignedGrey},
        {"grey32u-tiles-lzw.tif", unsignedGrey},
        {"grey32f-strips.tif", floatingPointGrey},
    };
    constexpr int32_t side = 64;
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const std::string bytes =
            testsupport::readText(std::string(PICTURE_FORMATS_TEST_DATA_FOLDER) + "/" + f.file);
        expectLoads("a.tif", bytes, 0, pixelsFrom(f.pixel, side, side), side);
        // A thumbnail smaller than the picture is made a row at a time.
        const korvo::P<korvo::gui::IImage> thumbnail = tools->loadThumbnail(*uri("a.tif"), side / 4);
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->getSize(), (korvo::CSize{side / 4, side / 4}));
    }
}

// Regression: libtiff's RGBA reader takes the rows of 16-bit grey and of
// 8-bit grey or palette indices with more than one sample a pixel from the
// wrong places in a tile that reaches past the picture's right edge, and
// such pictures were refused, libvips's tiled grey with alpha among them.
// Every tiled layout a decoder takes, on either road, loads whole from
// tiles that pass the right and the bottom edge: 37 x 21 pixels in 3 x 2
// tiles of 16 x 16, the last column 5 pixels wide, the last row 5 high.
TEST_F(FreeImageToolsTiffLayout, loadsEveryTiledLayoutWhoseTilesPassTheEdges)
{
    constexpr int32_t width = 37;
    constexpr int32_t height = 21;
    const auto bilevel = [](int32_t x, int32_t y, uint32_t) { return static_cast<uint32_t>((x + y) % 2); };
    const auto bilevelGrey = [](int32_t x, int32_t y) {
        const auto level = static_cast<uint8_t>((x + y) % 2 == 0 ? 0 : 255);
        return SPixel{level, level, level, 255};
    };
    const auto nibble = [](int32_t x, int32_t y, uint32_t) { return static_cast<uint32_t>((x * 4 + y * 3) % 16); };
    const auto nibbleGrey = [](int32_t x, int32_t y) {
        const auto level = static_cast<uint8_t>((x * 4 + y * 3) % 16 * 17);
        return SPixel{level, level, level, 255};
    };
    const STiffField fullChroma{530, shortType, {1, 1}};
    const struct {
        const char* name;
        STiffLayoutForm form;
        SampleFunction sample;
        PixelFunction pixel;
        int32_t alphaBits;
        uint32_t compression = noCompression;
    } cases[] = {
        // FreeImage's.
        {"1-bit grey", {photometricBlackIsZero, 1, 1}, bilevel, bilevelGrey, 0},
        {"4-bit grey", {photometricBlackIsZero, 4, 1}, nibble, nibbleGrey, 0},
        {"8-bit grey", {photometricBlackIsZero, 8, 1}, levelSample, greyOf, 0},
        {"8-bit grey, white is zero", {photometricWhiteIsZero, 8, 1}, levelSample, whiteIsZeroGrey, 0},
        {"8-bit palette", {photometricPalette, 8, 1}, levelSample, bytePaletteColour, 0},
        {"16-bit grey", {photometricBlackIsZero, 16, 1}, wideSample, greyOf, 0},
        {"16-bit grey with alpha", {photometricBlackIsZero, 16, 2}, wideSample, greyWithAlpha, 8},
        {"8-bit RGB", {photometricRgb, 8, 3}, levelSample, colourOf, 0},
        {"8-bit RGB with alpha", {photometricRgb, 8, 4}, levelSample, colourWithAlpha, 8},
        {"16-bit RGB", {photometricRgb, 16, 3}, wideSample, colourOf, 0},
        {"16-bit RGB with alpha", {photometricRgb, 16, 4}, wideSample, colourWithAlpha, 8},
        {"16-bit RGB with associated alpha",
         {.photometric = photometricRgb,
          .bitsPerSample = 16,
          .samplesPerPixel = 4,
          .firstExtraSample = associatedAlpha},
         multipliedByAlpha(3, 16),
         plainColourOfMultiplied,
         8},
        // libtiff reads uncompressed tiles of luminance and chrominance in
        // one plane for FreeImage only when they are a multiple of 1 KiB.
        {"8-bit luminance and chrominance",
         {.photometric = photometricYCbCr, .samplesPerPixel = 3, .moreFields = {fullChroma}},
         lumaChromaSample,
         colourOfLumaChroma,
         0,
         deflate},
        // libtiff's RGBA reader's.
        {"8-bit grey with alpha", {photometricBlackIsZero, 8, 2}, levelSample, greyWithAlpha, 8},
        {"8-bit grey with associated alpha",
         {.samplesPerPixel = 2, .firstExtraSample = associatedAlpha},
         multipliedByAlpha(1, 8),
         plainGreyOfMultiplied,
         8},
        {"8-bit grey with an extra sample of no meaning",
         {.samplesPerPixel = 2, .firstExtraSample = noMeaning},
         levelSample,
         greyOf,
         0},
        {"8-bit white is zero with alpha", {photometricWhiteIsZero, 8, 2}, levelSample, whiteIsZeroGreyWithAlpha, 8},
        {"16-bit grey, white is zero", {photometricWhiteIsZero, 16, 1}, wideSample, whiteIsZeroGrey, 0},
        {"8-bit palette with alpha", {photometricPalette, 8, 2}, levelSample, bytePaletteColourWithAlpha, 8},
        {"8-bit palette with an extra sample of no meaning",
         {.photometric = photometricPalette, .samplesPerPixel = 2, .firstExtraSample = noMeaning},
         levelSample,
         bytePaletteColour,
         0},
        {"8-bit RGB with associated alpha",
         {.photometric = photometricRgb, .samplesPerPixel = 4, .firstExtraSample = associatedAlpha},
         multipliedByAlpha(3, 8),
         plainColourOfMultiplied,
         8},
        {"8-bit RGB with alpha and an extra sample", {photometricRgb, 8, 5}, levelSample, colourWithAlpha, 8},
        {"16-bit RGB with alpha and 2 extra samples", {photometricRgb, 16, 6}, wideSample, colourWithAlpha, 8},
        {"8-bit grey with alpha in planes",
         {photometricBlackIsZero, 8, 2, separatePlanes},
         levelSample,
         greyWithAlpha,
         8},
        {"16-bit grey with alpha in planes",
         {photometricBlackIsZero, 16, 2, separatePlanes},
         wideSample,
         greyWithAlpha,
         8},
        {"8-bit palette with alpha in planes",
         {photometricPalette, 8, 2, separatePlanes},
         levelSample,
         bytePaletteColourWithAlpha,
         8},
        {"8-bit RGB in planes", {photometricRgb, 8, 3, separatePlanes}, levelSample, colourOf, 0},
        {"8-bit RGB with alpha in planes", {photometricRgb, 8, 4, separatePlanes}, levelSample, colourWithAlpha, 8},
        {"16-bit RGB in planes", {photometricRgb, 16, 3, separatePlanes}, wideSample, colourOf, 0},
        {"16-bit RGB with alpha in planes", {photometricRgb, 16, 4, separatePlanes}, wideSample, colourWithAlpha, 8},
        // Read beside libtiff's RGBA reader.
        {"32-bit grey", {photometricBlackIsZero, 32, 1}, widestSample, greyOf, 0},
        {"32-bit floating-point grey",
         {photometricBlackIsZero, 32, 1, 1, false, floatingPoint},
         floatSample,
         floatGrey,
         0,
         lzw},
        {"8-bit luminance and chrominance in planes",
         {.photometric = photometricYCbCr,
          .samplesPerPixel = 3,
          .planar = separatePlanes,
          .moreFields = {fullChroma}},
         lumaChromaSample,
         colourOfLumaChroma,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        STiffLayoutForm form = c.form;
        form.tiled = true;
        form.width = width;
        form.height = height;
        expectLoads("a.tif", layoutTiff(form, c.sample, c.compression), c.alphaBits,
                    pixelsFrom(c.pixel, width, height), width);
    }
    // libvips's own `tiffsave --tile` of grey with alpha: 150 x 140 pixels in
    // 128 x 128 tiles, Deflate with horizontal differencing.
    const auto vipsGreyWithAlpha = [](int32_t x, int32_t y) {
        const auto grey = static_cast<uint8_t>((x * 3 + y * 5) % 256);
        return SPixel{grey, grey, grey, static_cast<uint8_t>((x + y * 7 + 40) % 256)};
    };
    expectLoads("vips.tif", testsupport::readText(PICTURE_FORMATS_TEST_DATA_FOLDER "/vips-tiled-grey-alpha.tif"), 8,
                pixelsFrom(vipsGreyWithAlpha, 150, 140), 150);
    // Tiles of the sides writers use for small pictures, far past the
    // picture's edges, in FreeImage's reader and in the 32-bit grey one.
    for (const int32_t side : {256, 512, 1024}) {
        SCOPED_TRACE(side);
        expectLoads("rgb.tif",
                    layoutTiff({.photometric = photometricRgb,
                                .samplesPerPixel = 3,
                                .tiled = true,
                                .width = width,
                                .height = height,
                                .sideOfTiles = side},
                               levelSample, deflate),
                    0, pixelsFrom(colourOf, width, height), width);
        expectLoads(
            "grey32.tif",
            layoutTiff({.bitsPerSample = 32, .tiled = true, .width = width, .height = height, .sideOfTiles = side},
                       widestSample, deflate),
            0, pixelsFrom(greyOf, width, height), width);
    }
    EXPECT_TRUE(log->entries.empty());
}

// A grey picture with alpha whose one strip is compressed with PackBits
// into two bytes, far fewer than its rows.
std::string packBitsCutShort()
{
    std::string data;
    std::vector<STiffField> fields = layoutFields({.samplesPerPixel = 2}, levelSample, 8, data);
    for (STiffField& field : fields) {
        if (field.tag == 259)
            field.values = {32773};
        else if (field.tag == 279)
            field.values = {3};
    }
    // A literal run of two bytes.
    return tiffFile(fields, bytesOf({1, 0x10, 0x20}));
}

// A picture the TIFF reader takes and then fails on loads as nothing, its
// report in the log with the path, and nothing printed: luminance and
// chrominance in planes of the default subsampling, which the reader does
// not read, and PackBits rows cut short.
TEST_F(FreeImageToolsTiffLayout, logsWhatTheTiffReaderFailsOnAndPrintsNothing)
{
    const struct {
        const char* name;
        std::string file;
        std::string report;
    } cases[] = {
        {"luminance and chrominance in subsampled planes",
         layoutTiff({.photometric = photometricYCbCr, .samplesPerPixel = 3, .planar = separatePlanes},
                    lumaChromaSample),
         "Sorry, can not handle image"},
        {"PackBits rows cut short", packBitsCutShort(), "PackBitsDecode: Not enough data for scanline 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->entries.clear();
        testing::internal::CaptureStderr();
        expectRefused("a.tif", c.file);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const std::string entry = "freeImageTools: TIFF reader error on '" + path("a.tif") + "': " + c.report;
        // One for the picture, one for the thumbnail.
        EXPECT_EQ(log->entries, (std::vector<std::string>{entry, entry}));
    }
}

// Regression: FreeImage went on past a strip it could not decode, left its
// rows black and gave the picture, saying so only to its message
// procedure; such a picture now loads as nothing, neither picture nor
// thumbnail, FreeImage's report in the log with the path, on every road:
// FreeImage's strips in one plane and in planes, its tiles, and libtiff's
// RGBA reader. The same pictures undamaged load.
TEST_F(FreeImageToolsTiffLayout, refusesPicturesWhoseStripsOrTilesDoNotDecode)
{
    const struct {
        const char* name;
        STiffLayoutForm form;
        uint32_t compression;
        SampleFunction sample;
        PixelFunction pixel;
        int32_t alphaBits;
    } cases[] = {
        {"8-bit RGB, Deflate", {photometricRgb, 8, 3}, deflate, levelSample, colourOf, 0},
        {"8-bit grey, LZW", {photometricBlackIsZero, 8, 1}, lzw, levelSample, greyOf, 0},
        {"8-bit grey, Deflate", {photometricBlackIsZero, 8, 1}, deflate, levelSample, greyOf, 0},
        {"8-bit RGB in planes, LZW", {photometricRgb, 8, 3, separatePlanes}, lzw, levelSample, colourOf, 0},
        {"16-bit grey, Deflate", {photometricBlackIsZero, 16, 1}, deflate, wideSample, greyOf, 0},
        {"16-bit grey with alpha, LZW", {photometricBlackIsZero, 16, 2}, lzw, wideSample, greyWithAlpha, 8},
        {"16-bit RGB with alpha, Deflate", {photometricRgb, 16, 4}, deflate, wideSample, colourWithAlpha, 8},
        {"16-bit RGB with associated alpha, LZW",
         {.photometric = photometricRgb,
          .bitsPerSample = 16,
          .samplesPerPixel = 4,
          .firstExtraSample = associatedAlpha},
         lzw,
         multipliedByAlpha(3, 16),
         plainColourOfMultiplied,
         8},
        {"8-bit RGB with alpha in tiles, Deflate",
         {photometricRgb, 8, 4, 1, true},
         deflate,
         levelSample,
         colourWithAlpha,
         8},
        {"8-bit grey with alpha through the TIFF reader, Deflate",
         {photometricBlackIsZero, 8, 2},
         deflate,
         levelSample,
         greyWithAlpha,
         8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectLoads("a.tif", layoutTiff(c.form, c.sample, c.compression), c.alphaBits, pixelsFrom(c.pixel),
                    layoutWidth);
        EXPECT_TRUE(log->entries.empty());
        expectRefused("a.tif", layoutTiff(c.form, c.sample, c.compression, true));
        EXPECT_FALSE(log->entries.empty());
        for (const std::string& entry : log->entries)
            EXPECT_NE(entry.find("error on '" + path("a.tif") + "': "), std::string::npos) << entry;
        log->entries.clear();
    }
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
// been screened. libtiff's RGBA reader reads the first directory alone:
// a picture it takes opens whatever thumbnails the file has.
TEST_F(FreeImageToolsTiffLayout, screensTheThumbnailsFreeImageDecodesAlong)
{
    constexpr uint16_t exif = 34665;
    constexpr uint16_t subDirectory = 330;
    const STiffLayoutForm grey{photometricBlackIsZero, 8, 1};
    const STiffLayoutForm greyWithAnAlpha{photometricBlackIsZero, 8, 2};
    const STiffLayoutForm stopping{photometricBlackIsZero, 1, 8};
    const struct {
        const char* name;
        std::vector<SLinkedPicture> pictures;
        bool loads;
        PixelFunction pixel = greyOf;
        int32_t alphaBits = 0;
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
        {"grey with alpha, Exif, then a thumbnail FreeImage stops on",
         {{greyWithAnAlpha, exif, 0}, {stopping}},
         true,
         greyWithAlpha,
         8},
        {"grey with alpha and a sub-directory FreeImage stops on",
         {{greyWithAnAlpha, subDirectory, 1}, {stopping}},
         true,
         greyWithAlpha,
         8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = linkedPictures(c.pictures);
        if (c.loads) {
            expectLoads("a.tif", file, c.alphaBits, pixelsFrom(c.pixel), layoutWidth);
        } else {
            expectRefused("a.tif", file);
        }
    }
    // libtiff warns of the picture tags it does not know in an Exif
    // directory, which loses nothing; nothing is refused.
    EXPECT_TRUE(std::none_of(log->entries.begin(), log->entries.end(), [](const std::string& entry) {
        return entry.find(" error on ") != std::string::npos;
    }));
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
