// Picture files that declare an orientation, for the tests of how pictures
// are shown and saved: TIFF files of 8-bit samples written with libtiff
// (the orientation in tag 274), JPEG files from libturbojpeg and PNG files
// from FreeImage whose Exif and XMP declare it (written with Exiv2), each
// with the raster it stores as a reference decoder reads it; and the
// orientations a file declares, read with Exiv2.
#pragma once

#include "JpegFiles.h"
#include "OrientedRaster.h"
#include "PictureFileBytes.h"

#include "support/FileText.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <tiffio.h>
#include <turbojpeg.h>
#include <vector>

// Exiv2 0.27 hands its pictures over in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace picturetest {

// The four quarters of a picture in colours far apart in every channel:
// every turn and mirror of a picture that is not square shows.
inline SPixel quarterColour(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    return {static_cast<uint8_t>(right == bottom ? 180 : 60), static_cast<uint8_t>(bottom ? 200 : 40),
            static_cast<uint8_t>(right ? 220 : 30), 255};
}

// A level for each quarter, all four far apart.
inline uint8_t quarterLevel(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return static_cast<uint8_t>((x >= width / 2 ? 60 : 0) + (y >= height / 2 ? 120 : 0) + 30);
}

// The orientations a file declares in Exif (for TIFF files, tag 274) and
// in XMP; 0 where it declares none.
struct SDeclaredOrientation {
    long exif = 0;
    long xmp = 0;

    friend bool operator==(const SDeclaredOrientation&, const SDeclaredOrientation&) = default;
    friend std::ostream& operator<<(std::ostream& out, const SDeclaredOrientation& declared)
    {
        return out << "{Exif " << declared.exif << ", XMP " << declared.xmp << "}";
    }
};

inline SDeclaredOrientation declaredOrientationOf(const std::string& path)
{
    Exiv2::XmpParser::initialize();
    const Exiv2::Image::AutoPtr picture = Exiv2::ImageFactory::open(path);
    picture->readMetadata();
    SDeclaredOrientation declared;
    const auto exif = picture->exifData().findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (exif != picture->exifData().end())
        declared.exif = exif->toLong();
    const auto xmp = picture->xmpData().findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
    if (xmp != picture->xmpData().end())
        declared.xmp = xmp->toLong();
    return declared;
}

// Declares the orientation in the file's Exif and XMP.
inline void declareOrientation(const std::string& path, int orientation)
{
    Exiv2::XmpParser::initialize();
    const Exiv2::Image::AutoPtr picture = Exiv2::ImageFactory::open(path);
    picture->readMetadata();
    picture->exifData()["Exif.Image.Orientation"] = static_cast<uint16_t>(orientation);
    picture->xmpData()["Xmp.tiff.Orientation"] = std::to_string(orientation);
    picture->writeMetadata();
}

// The TIFF layouts of the fixtures and the road each takes: FreeImage's
// for RGB; libtiff's RGBA reader for colours multiplied by their alpha and
// for 8-bit grey with alpha; FreeImage's use of that reader before for
// luminance and chrominance (of full chroma, uncompressed, or of chroma
// halved both ways in JPEG) and for CIE L*a*b*.
enum class ETiffFixture { rgb, rgbWithAssociatedAlpha, greyWithAlpha, lumaChroma, lumaChromaJpeg, cieLab };

// The raster libtiff's RGBA reader reads from the file, rows from the top
// of the stored raster.
inline SRaster libtiffRasterOf(const std::string& path)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    EXPECT_TRUE(tiff) << path;
    if (!tiff)
        return {};
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    std::vector<uint32_t> pixels(size_t{width} * height);
    EXPECT_EQ(TIFFReadRGBAImageOriented(tiff, width, height, pixels.data(), ORIENTATION_TOPLEFT, 1), 1);
    TIFFClose(tiff);
    SRaster raster{static_cast<int32_t>(width), static_cast<int32_t>(height), {}};
    for (const uint32_t pixel : pixels)
        raster.pixels.push_back({static_cast<uint8_t>(TIFFGetB(pixel)), static_cast<uint8_t>(TIFFGetG(pixel)),
                                 static_cast<uint8_t>(TIFFGetR(pixel)), static_cast<uint8_t>(TIFFGetA(pixel))});
    return raster;
}

// The level of a grey layout: the red and green levels' mean.
inline uint8_t greyLevelOf(SPixel colour)
{
    return static_cast<uint8_t>((colour.red + colour.green) / 2);
}

// The samples of an opaque colour in the layout.
inline std::vector<uint8_t> tiffSamplesOf(ETiffFixture layout, SPixel colour)
{
    switch (layout) {
    case ETiffFixture::rgb:
        return {colour.red, colour.green, colour.blue};
    case ETiffFixture::rgbWithAssociatedAlpha:
        return {colour.red, colour.green, colour.blue, 255};
    case ETiffFixture::greyWithAlpha:
        return {greyLevelOf(colour), 255};
    case ETiffFixture::lumaChroma:
        return {greyLevelOf(colour), 128, 128};
    case ETiffFixture::lumaChromaJpeg:
        return {colour.red, colour.green, colour.blue};
    case ETiffFixture::cieLab:
        return {greyLevelOf(colour), 0, 0};
    }
    return {};
}

// Writes the picture (of opaque pixels) in the layout, in one strip,
// declaring the orientation in tag 274; the raster it stores, as libtiff
// reads it where it converts the samples.
inline SRaster writeOrientedTiff(const std::string& path, ETiffFixture layout, int32_t width, int32_t height,
                                 const PixelFunction& pixel, int orientation)
{
    const auto samples = static_cast<uint16_t>(tiffSamplesOf(layout, {}).size());
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    EXPECT_TRUE(tiff) << path;
    if (!tiff)
        return {};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, orientation);
    const bool rgb = layout == ETiffFixture::rgb || layout == ETiffFixture::rgbWithAssociatedAlpha;
    switch (layout) {
    case ETiffFixture::lumaChroma:
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, 1, 1);
        break;
    case ETiffFixture::lumaChromaJpeg:
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        // libtiff takes RGB rows and codes them.
        TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        break;
    case ETiffFixture::cieLab:
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CIELAB);
        break;
    default:
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, rgb ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    }
    uint16_t alphaKind = layout == ETiffFixture::greyWithAlpha ? EXTRASAMPLE_UNASSALPHA : EXTRASAMPLE_ASSOCALPHA;
    if (samples == 2 || samples == 4)
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alphaKind);
    SRaster stored{width, height, {}};
    std::vector<uint8_t> row;
    for (int32_t y = 0; y < height; ++y) {
        row.clear();
        for (int32_t x = 0; x < width; ++x) {
            const SPixel colour = pixel(x, y);
            const std::vector<uint8_t> values = tiffSamplesOf(layout, colour);
            row.insert(row.end(), values.begin(), values.end());
            const uint8_t level = greyLevelOf(colour);
            stored.pixels.push_back(rgb ? colour : SPixel{level, level, level, 255});
        }
        EXPECT_EQ(TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0), 1);
    }
    TIFFClose(tiff);
    return layout == ETiffFixture::lumaChromaJpeg || layout == ETiffFixture::cieLab ? libtiffRasterOf(path) : stored;
}

// A TIFF of luminance and chrominance in old-style JPEG, as scanners wrote
// it: the whole JPEG stream of the picture (chroma halved both ways) is
// the one strip, declaring the orientation in tag 274; the raster it
// stores, as libtiff reads it.
inline SRaster writeOrientedOldStyleJpegTiff(const std::string& path, int32_t width, int32_t height,
                                             const PixelFunction& pixel, int orientation)
{
    constexpr uint16_t shortType = 3;
    constexpr uint32_t oldStyleJpeg = 6;
    const std::string jpeg = jpegOf(width, height, pixel, EJpegCoding::baseline);
    const auto jpegStart = uint32_t{8};
    const auto jpegSize = static_cast<uint32_t>(jpeg.size());
    testsupport::writeText(path,
                           tiffFile({{256, 4, {static_cast<uint32_t>(width)}},
                                     {257, 4, {static_cast<uint32_t>(height)}},
                                     {258, shortType, {8, 8, 8}},
                                     {259, shortType, {oldStyleJpeg}},
                                     {262, shortType, {PHOTOMETRIC_YCBCR}},
                                     {273, 4, {jpegStart}},
                                     {274, shortType, {static_cast<uint32_t>(orientation)}},
                                     {277, shortType, {3}},
                                     {278, 4, {static_cast<uint32_t>(height)}},
                                     {279, 4, {jpegSize}},
                                     {284, shortType, {PLANARCONFIG_CONTIG}},
                                     {513, 4, {jpegStart}},
                                     {514, 4, {jpegSize}},
                                     {530, shortType, {2, 2}}},
                                    jpeg));
    return libtiffRasterOf(path);
}

// The raster of a JPEG file as libturbojpeg decodes it.
inline SRaster jpegRasterOf(const std::string& path)
{
    const std::string bytes = testsupport::readText(path);
    tjhandle decoder = tjInitDecompress();
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourspace = 0;
    SRaster raster;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    if (tjDecompressHeader3(decoder, data, size, &width, &height, &subsampling, &colourspace) == 0) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        if (tjDecompress2(decoder, data, size, pixels.data(), width, 0, height, TJPF_BGRX, 0) == 0) {
            raster = {width, height, {}};
            for (size_t at = 0; at < pixels.size(); at += 4)
                raster.pixels.push_back({pixels[at], pixels[at + 1], pixels[at + 2], 255});
        }
    }
    tjDestroy(decoder);
    EXPECT_EQ(raster.width, width) << path;
    return raster;
}

// A JPEG file of the picture (quality 90, chroma halved both ways) that
// declares the orientation; the raster it stores.
inline SRaster writeOrientedJpeg(const std::string& path, int32_t width, int32_t height, const PixelFunction& pixel,
                                 int orientation)
{
    testsupport::writeText(path, jpegOf(width, height, pixel, EJpegCoding::baseline));
    declareOrientation(path, orientation);
    return jpegRasterOf(path);
}

// A PNG file of the picture, written by FreeImage, that declares the
// orientation; the raster it stores.
inline SRaster writeOrientedPng(const std::string& path, int32_t width, int32_t height, const PixelFunction& pixel,
                                int orientation)
{
    const Bitmap bitmap = makeBitmap(width, height, 24, pixel);
    EXPECT_TRUE(FreeImage_Save(FIF_PNG, bitmap.get(), path.c_str(), 0)) << path;
    declareOrientation(path, orientation);
    return rasterFrom(width, height, pixel);
}

// The raster of an uncompressed TIFF file of 8-bit samples in one plane
// as libtiff reads its rows: RGB, RGB with an alpha (colours multiplied by
// an associated one made plain, to the nearest), or grey with an alpha.
inline SRaster tiffRasterOf(const std::string& path)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    EXPECT_TRUE(tiff) << path;
    if (!tiff)
        return {};
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t samples = 0;
    uint16_t photometric = 0;
    uint16_t extraCount = 0;
    uint16_t* extraKinds = nullptr;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds);
    const bool associated = extraCount > 0 && extraKinds[0] == EXTRASAMPLE_ASSOCALPHA;
    SRaster raster{static_cast<int32_t>(width), static_cast<int32_t>(height), {}};
    std::vector<uint8_t> row(static_cast<size_t>(TIFFScanlineSize(tiff)));
    for (uint32_t y = 0; y < height; ++y) {
        EXPECT_EQ(TIFFReadScanline(tiff, row.data(), y, 0), 1);
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* sample = &row[static_cast<size_t>(x) * samples];
            const uint8_t alpha = samples == 2 || samples == 4 ? sample[samples - 1] : 255;
            const auto plain = [&](uint8_t value) {
                return static_cast<uint8_t>(!associated      ? value
                                                : alpha == 0 ? 0
                                                             : std::min(255, (value * 255 + alpha / 2) / alpha));
            };
            if (photometric == PHOTOMETRIC_RGB)
                raster.pixels.push_back({plain(sample[2]), plain(sample[1]), plain(sample[0]), alpha});
            else
                raster.pixels.push_back({plain(sample[0]), plain(sample[0]), plain(sample[0]), alpha});
        }
    }
    TIFFClose(tiff);
    return raster;
}

// Writes the file declaring the orientation; the raster it stores.
using OrientedFileWriter = std::function<SRaster(const std::string& path, int orientation)>;

// A copy of a file of the tests' data, which declares its own orientation.
inline OrientedFileWriter copyOfTestData(const std::string& name)
{
    return [name](const std::string& path, int) {
        std::filesystem::copy_file(std::string(PICTURE_FORMATS_TEST_DATA_FOLDER) + "/" + name, path);
        return tiffRasterOf(path);
    };
}

}

#pragma GCC diagnostic pop
