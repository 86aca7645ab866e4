#include "lumivex/image/formats/BitmapConversion.h"
#include "lumivex/image/PictureToolsFixture.h"

#include <string>
#include <vector>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::gui::IImage;

// An odd width, so that rows of every depth end inside a byte or a word.
constexpr int32_t conversionCaseWidth = 13;
constexpr int32_t conversionCaseHeight = 7;

uint16_t patternSampleAt(int32_t x, int32_t y, int32_t channel)
{
    return static_cast<uint16_t>((x * 4099 + y * 7919 + channel * 20011) & 0xFFFF);
}

// A bitmap of the type and depth holding a pattern in every sample; a
// palette of distinct colours for 8 bits and fewer.
Bitmap depthPatternBitmap(FREE_IMAGE_TYPE type, unsigned bits)
{
    // 15 bits: 16-bit pixels of 5 bits a channel.
    Bitmap bitmap(type == FIT_BITMAP && bits == 16
                      ? FreeImage_Allocate(conversionCaseWidth, conversionCaseHeight, 16, FI16_565_RED_MASK,
                                           FI16_565_GREEN_MASK, FI16_565_BLUE_MASK)
                      : bits == 15 ? FreeImage_Allocate(conversionCaseWidth, conversionCaseHeight, 16,
                                                        FI16_555_RED_MASK, FI16_555_GREEN_MASK, FI16_555_BLUE_MASK)
                                   : FreeImage_AllocateT(type, conversionCaseWidth, conversionCaseHeight,
                                                         static_cast<int>(bits)));
    if (RGBQUAD* palette = FreeImage_GetPalette(bitmap.get())) {
        for (unsigned index = 0; index < FreeImage_GetColorsUsed(bitmap.get()); ++index)
            palette[index] = {static_cast<BYTE>(index * 37 + 5), static_cast<BYTE>(255 - index * 11),
                              static_cast<BYTE>(index * 101), 0};
    }
    const unsigned pitch = FreeImage_GetPitch(bitmap.get());
    for (int32_t y = 0; y < conversionCaseHeight; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), y);
        for (unsigned at = 0; at < pitch; at += 2) {
            const uint16_t sample = patternSampleAt(static_cast<int32_t>(at), y, 0);
            line[at] = static_cast<BYTE>(sample >> 8);
            if (at + 1 < pitch)
                line[at + 1] = static_cast<BYTE>(sample);
        }
    }
    return bitmap;
}

// The 32-bit pixels and alpha the picture tools gave before they converted
// rows themselves: 16-bit grey through FreeImage's 8-bit grey, everything
// through FreeImage_ConvertTo32Bits, 8 alpha bits where FreeImage took the
// result as transparent.
struct SConversionReference {
    std::vector<SPixel> pixels;
    int32_t alphaBits = 0;
};

SConversionReference conversionReferenceOf(FIBITMAP* loaded)
{
    Bitmap grey;
    FIBITMAP* source = loaded;
    if (FreeImage_GetImageType(loaded) == FIT_UINT16) {
        grey.reset(FreeImage_ConvertTo8Bits(loaded));
        source = grey.get();
    }
    const Bitmap converted(FreeImage_ConvertTo32Bits(source));
    SConversionReference reference;
    reference.alphaBits = FreeImage_IsTransparent(converted.get()) ? 8 : 0;
    const int32_t height = static_cast<int32_t>(FreeImage_GetHeight(converted.get()));
    for (int32_t y = 0; y < height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(converted.get(), height - 1 - y);
        for (unsigned x = 0; x < FreeImage_GetWidth(converted.get()); ++x, line += 4)
            reference.pixels.push_back({line[0], line[1], line[2], line[3]});
    }
    return reference;
}

std::vector<SPixel> convertedPixelsOf(IImage& image)
{
    std::vector<SPixel> pixels;
    for (int32_t y = 0; y < image.getSize().height; ++y) {
        for (int32_t x = 0; x < image.getSize().width; ++x) {
            SPixel pixel = pixelAt(image, x, y);
            // Without alpha bits the fourth byte is no part of the pixel.
            if (alphaBitsOf(image) == 0)
                pixel.alpha = 255;
            pixels.push_back(pixel);
        }
    }
    return pixels;
}

class BitmapConversion : public PictureToolsTest {};

// Every depth and type the readers hand over converts to the pixels and
// alpha it converted to through FreeImage's whole-bitmap conversions.
TEST_F(BitmapConversion, everyDepthConvertsToThePixelsOfFreeImagesConversion)
{
    const struct {
        const char* name;
        FREE_IMAGE_TYPE type;
        unsigned bits;
        FREE_IMAGE_FORMAT format;
        // Entries of a transparency table, none when 0.
        int transparentEntries;
    } cases[] = {
        {"1-bit palette", FIT_BITMAP, 1, FIF_PNG, 0},
        {"1-bit palette with transparency", FIT_BITMAP, 1, FIF_PNG, 1},
        {"4-bit palette", FIT_BITMAP, 4, FIF_PNG, 0},
        {"4-bit palette with transparency", FIT_BITMAP, 4, FIF_PNG, 9},
        {"8-bit palette", FIT_BITMAP, 8, FIF_PNG, 0},
        {"8-bit palette with transparency", FIT_BITMAP, 8, FIF_PNG, 200},
        {"8-bit palette in a TIFF", FIT_BITMAP, 8, FIF_TIFF, 0},
        // No reader of a file hands these over; the bitmap is converted as
        // it is.
        {"16-bit 565", FIT_BITMAP, 16, FIF_UNKNOWN, 0},
        {"16-bit 555", FIT_BITMAP, 15, FIF_UNKNOWN, 0},
        {"24-bit", FIT_BITMAP, 24, FIF_PNG, 0},
        {"24-bit TIFF", FIT_BITMAP, 24, FIF_TIFF, 0},
        {"32-bit", FIT_BITMAP, 32, FIF_PNG, 0},
        {"32-bit TIFF", FIT_BITMAP, 32, FIF_TIFF, 0},
        {"grey16", FIT_UINT16, 16, FIF_PNG, 0},
        {"grey16 TIFF", FIT_UINT16, 16, FIF_TIFF, 0},
        {"RGB16 (48 bits)", FIT_RGB16, 48, FIF_PNG, 0},
        {"RGB16 TIFF", FIT_RGB16, 48, FIF_TIFF, 0},
        {"RGBA16 (64 bits)", FIT_RGBA16, 64, FIF_PNG, 0},
        {"RGBA16 TIFF", FIT_RGBA16, 64, FIF_TIFF, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap bitmap = depthPatternBitmap(c.type, c.bits);
        if (c.transparentEntries > 0) {
            std::vector<BYTE> table(static_cast<size_t>(c.transparentEntries));
            for (size_t index = 0; index < table.size(); ++index)
                table[index] = static_cast<BYTE>(index * 53 % 256);
            FreeImage_SetTransparencyTable(bitmap.get(), table.data(), c.transparentEntries);
        }
        P<IImage> image;
        Bitmap loaded;
        if (c.format == FIF_UNKNOWN) {
            loaded.reset(FreeImage_Clone(bitmap.get()));
            image = lvx::toRGBAImage(lvx::UBitmap(FreeImage_Clone(bitmap.get())), korvo::String());
        } else {
            const std::string name = std::string("case")
                + (c.format == FIF_TIFF      ? ".tif"
                       : c.format == FIF_BMP ? ".bmp"
                                             : ".png");
            saveWithFreeImage(bitmap.get(), c.format, name);
            loaded.reset(FreeImage_Load(c.format, path(name).c_str(), 0));
            image = tools->loadImage(*uri(name), nullptr);
        }
        ASSERT_TRUE(loaded);
        const SConversionReference reference = conversionReferenceOf(loaded.get());
        ASSERT_EQ(reference.pixels.size(), size_t{conversionCaseWidth} * conversionCaseHeight);
        ASSERT_TRUE(image);
        EXPECT_EQ(alphaBitsOf(*image), reference.alphaBits);
        EXPECT_EQ(convertedPixelsOf(*image), reference.pixels);
    }
}

// A thumbnail of a 16-bit picture converts through the same rows.
TEST_F(BitmapConversion, aSixteenBitThumbnailKeepsItsColoursAndAlpha)
{
    Bitmap wide(FreeImage_AllocateT(FIT_RGBA16, 32, 32));
    for (int32_t y = 0; y < 32; ++y) {
        auto* pixel = reinterpret_cast<FIRGBA16*>(FreeImage_GetScanLine(wide.get(), y));
        for (int32_t x = 0; x < 32; ++x)
            pixel[x] = {0x80FF, 0x40FF, 0x20FF, 0xC0FF};
    }
    saveWithFreeImage(wide.get(), FIF_PNG, "wide.png");
    const P<IImage> thumbnail = tools->loadThumbnail(*uri("wide.png"), 8);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(alphaBitsOf(*thumbnail), 8);
    EXPECT_EQ(pixelAt(*thumbnail, 3, 3), (SPixel{0x20, 0x40, 0x80, 0xC0}));
}

}
