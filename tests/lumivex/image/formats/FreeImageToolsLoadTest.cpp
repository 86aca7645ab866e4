/*
 * Checks how picture files are recognised and loaded: which names count as supported, what
 * loadImage and loadThumbnail return, and what they write to the log. The loading tests write
 * their own files into the fixture's directory, through FreeImage, libturbojpeg or hand-built
 * bytes, then load them by name and compare size, alpha bits, pixels or log entries. The two entry
 * points are often run on the same file, since both must refuse or accept it alike. The log
 * gathers entries over a whole test, so a test that counts them per load has to clear it in
 * between.
 */
#include "JpegFiles.h"
#include "PngFiles.h"
#include "lumivex/image/PictureToolsFixture.h"

#include "korvo/Array.h"

#include <optional>
#include <string>
#include <turbojpeg.h>
#include <utility>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::String;
using korvo::gui::IImage;

// The name alone decides here, as no file is written. The cases cover upper case, a path with a
// space, a name without an extension and an empty name; GIF is refused although FreeImage itself
// knows the format.
TEST(FreeImageToolsNames, supportOnlyTheWritableFormatsOfTheList)
{
    const P<lvx::IImageTools> tools = lvx::CFreeImageTools::create();
    const struct {
        const char* name;
        bool supported;
    } cases[] = {
        {"photo.jpg", true},    {"photo.JPEG", true}, {"/pictures/a b/photo.jpe", true},
        {"scan.tif", true},     {"scan.tiff", true},  {"logo.png", true},
        {"old.bmp", true},      {"skin.tga", true},   {"anim.gif", false},
        {"photo.webp", false},  {"raw.psd", false},   {"notes.txt", false},
        {"noextension", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tools->isSupportedFile(String(c.name)), c.supported);
    }
}

TEST(FreeImageToolsNames, listHlhFirstThenTheExtensionsInFormatOrder)
{
    const P<korvo::IArray> extensions = lvx::CFreeImageTools::create()->getSupportedExtensions();
    std::vector<std::string> texts;
    // getAt hands out a const base pointer, while the String is built from a non-const IString,
    // hence both casts before the text can be compared as UTF-8.
    for (int32_t i = 0; i < extensions->getSize(); ++i)
        texts.push_back(testsupport::utf8(
            String(dynamic_cast<korvo::IString*>(const_cast<korvo::IBase*>(extensions->getAt(i))))));
    std::vector<std::string> expected = {"hlh"};
    // The expected extensions come from FreeImage's own lists, so the test follows the linked
    // library. The order of the formats in this loop is part of what is checked.
    for (const FREE_IMAGE_FORMAT format : {FIF_BMP, FIF_JPEG, FIF_PNG, FIF_TARGA, FIF_TIFF}) {
        std::string list = FreeImage_GetFIFExtensionList(format);
        // Splits at the commas. With "tif,tiff", start 0 finds the comma at 3 and gives "tif";
        // start 4 finds none, so min() turns npos into the size 8 and gives "tiff"; start 9 then
        // ends the loop.
        for (size_t start = 0; start <= list.size();) {
            const size_t comma = std::min(list.find(',', start), list.size());
            expected.push_back(list.substr(start, comma - start));
            start = comma + 1;
        }
    }
    EXPECT_EQ(texts, expected);
    // Two fixed expectations that do not depend on what FreeImage's lists hold.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "jpg"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "gif"), texts.end());
}

class FreeImageToolsLoad : public PictureToolsTest {
protected:
    // Returns null when the file is refused. A test that passes a format pointer also learns which
    // format was tried.
    P<IImage> load(const std::string& name, int32_t* format = nullptr)
    {
        return tools->loadImage(*uri(name), format);
    }
};

TEST_F(FreeImageToolsLoad, readsEachFormatAndReportsIt)
{
    // Sides that are awkward on purpose: a row of 21 pixels has 63 bytes, which FreeImage pads to
    // 64, and neither side is a multiple of the 8-pixel JPEG block.
    const Bitmap bitmap = makeBitmap(21, 13, 24, quarters);
    const struct {
        FREE_IMAGE_FORMAT format;
        const char* name;
        bool exact;
    } cases[] = {
        {FIF_BMP, "a.bmp", true},  {FIF_PNG, "a.png", true},   {FIF_TARGA, "a.tga", true},
        {FIF_TIFF, "a.tif", true}, {FIF_JPEG, "a.jpg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saveWithFreeImage(bitmap.get(), c.format, c.name, c.format == FIF_JPEG ? JPEG_QUALITYSUPERB : 0);
        // No format has this value, so a load that leaves the format unset fails the comparison
        // below.
        int32_t format = -5;
        const P<IImage> image = load(c.name, &format);
        ASSERT_TRUE(image);
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(image->getSize(), (korvo::CSize{21, 13}));
        EXPECT_EQ(alphaBitsOf(*image), 0);
        // Three corners and one inner point. Columns 0 and 20 and rows 0 and 12 are the edges,
        // where a flipped or shifted picture shows.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{20, 0}, std::pair{0, 12}, std::pair{11, 7}}) {
            const SPixel got = pixelAt(*image, x, y);
            const SPixel want = quarters(x, y);
            // JPEG is lossy even at the best quality, so its channels may differ by up to 8; the
            // other formats must match exactly.
            const int tolerance = c.exact ? 0 : 8;
            EXPECT_NEAR(got.blue, want.blue, tolerance);
            EXPECT_NEAR(got.green, want.green, tolerance);
            EXPECT_NEAR(got.red, want.red, tolerance);
        }
    }
}

TEST_F(FreeImageToolsLoad, detectsTheFormatFromTheContentsBeforeTheName)
{
    const Bitmap bitmap = makeBitmap(8, 8, 24, quarters);
    // PNG contents under a JPEG name load as PNG.
    saveWithFreeImage(bitmap.get(), FIF_PNG, "misnamed.jpg");
    int32_t format = -5;
    ASSERT_TRUE(load("misnamed.jpg", &format));
    EXPECT_EQ(format, FIF_PNG);
    // Contents FreeImage does not know are tried by the name: a ".png" that
    // holds no picture is tried as PNG and fails.
    testsupport::writeText(path("broken.png"), "not a picture at all");
    // The name gets its turn only after the contents were not recognised, so a wrong extension
    // does no harm to a real picture, as the case above shows.
    EXPECT_FALSE(load("broken.png", &format));
    EXPECT_EQ(format, FIF_PNG);
    EXPECT_FALSE(load("missing.png"));
}

TEST_F(FreeImageToolsLoad, refusesFormatsOutsideTheList)
{
    const Bitmap bitmap = makeBitmap(8, 8, 24, quarters);
    // FreeImage writes GIF from 8-bit bitmaps, so the 24-bit picture is converted first.
    const Bitmap palette(FreeImage_ConvertTo8Bits(bitmap.get()));
    saveWithFreeImage(palette.get(), FIF_GIF, "a.gif");
    EXPECT_FALSE(load("a.gif"));
    EXPECT_FALSE(tools->isSupportedFile(String("a.gif")));
    // FreeImage can read both GIF and PPM, so the refusal has to come from the tools' own list of
    // formats.
    saveWithFreeImage(bitmap.get(), FIF_PPM, "a.ppm");
    EXPECT_FALSE(load("a.ppm"));
}

TEST_F(FreeImageToolsLoad, acceptsSidesUpTo16000AndLogsLargerOnes)
{
    // The limit holds for each side by itself and includes 16000: 16001 x 2 is refused for its
    // width and 1 x 16001 for its height, however few pixels they have.
    const struct {
        int32_t width;
        int32_t height;
        FREE_IMAGE_FORMAT format;
        const char* name;
        bool loads;
    } cases[] = {
        {16000, 1, FIF_PNG, "wide.png", true},    {16001, 2, FIF_PNG, "wider.png", false},
        {1, 16001, FIF_BMP, "tall.bmp", false},   {16000, 8, FIF_JPEG, "wide.jpg", true},
        {16001, 8, FIF_JPEG, "wider.jpg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Entries of the case before would otherwise be counted with this one.
        log->entries.clear();
        const Bitmap bitmap = makeBitmap(c.width, c.height, 24, quarters);
        saveWithFreeImage(bitmap.get(), c.format, c.name);
        const P<IImage> image = load(c.name);
        EXPECT_EQ(image != nullptr, c.loads);
        const P<IImage> thumbnail = tools->loadThumbnail(*uri(c.name), 80);
        EXPECT_EQ(thumbnail != nullptr, c.loads);
        if (c.loads) {
            EXPECT_TRUE(log->entries.empty());
        } else {
            const std::string entry = "freeImageTools: Assuming load error on '" + path(c.name)
                + "' because the bitmap has an insane size (" + std::to_string(c.width) + " x "
                + std::to_string(c.height) + ").";
            // The same entry is expected twice, once from loadImage and once from loadThumbnail.
            EXPECT_EQ(log->entries, (std::vector<std::string>{entry, entry}));
        }
    }
}

// Regression: the size was checked only after the whole picture was
// decoded, so a header could make the loader allocate gigabytes first.
TEST_F(FreeImageToolsLoad, refusesAnInsaneSizeFromTheHeaderAlone)
{
    const Bitmap bitmap = makeBitmap(4, 4, 24, quarters);
    std::string png = testsupport::readText(saveWithFreeImage(bitmap.get(), FIF_PNG, "small.png"));
    // The IHDR chunk follows the 8-byte signature: length, type, width, height, ...
    const std::string type = png.substr(12, 4);
    // The offsets used below hold only if IHDR is the first chunk, so the test stops here if it is
    // not.
    ASSERT_EQ(type, "IHDR");
    std::string header;
    appendPngNumber(header, 40000, 4);
    appendPngNumber(header, 30000, 4);
    // Width and height take bytes 16 to 23 of the file. The five bytes from 24 on, from the bit
    // depth to the interlace method, are kept as they were.
    header += png.substr(24, 5);
    std::string chunk;
    appendPngChunk(chunk, type, header);
    // The whole chunk is replaced, as its closing CRC covers the sizes. Old and new chunk both
    // have 4 + 4 + 13 + 4 = 25 bytes, so the chunks after it stay in place.
    png.replace(8, chunk.size(), chunk);
    testsupport::writeText(path("huge.png"), png);
    EXPECT_FALSE(load("huge.png"));
    // The pixel data is still that of a 4 x 4 picture, so the load would fail anyway. This entry
    // shows that the size was the reason; at 24 bits, 40000 x 30000 pixels would need 3.6 GB.
    EXPECT_EQ(log->entries,
              (std::vector<std::string>{"freeImageTools: Assuming load error on '" + path("huge.png")
                                        + "' because the bitmap has an insane size (40000 x 30000)."}));
}

// Regression: FreeImage read a TGA file whose ID runs past its end beyond
// that end and returned a bitmap whose first use crashed the program.
TEST_F(FreeImageToolsLoad, refusesTgaFilesWhoseHeaderRunsPastTheirEnd)
{
    const Bitmap bitmap = makeBitmap(12, 9, 24, quarters);
    // An 8-bit bitmap makes FreeImage write a TGA file with a colour map, which the cases below
    // cut short.
    const Bitmap palette(FreeImage_ConvertTo8Bits(bitmap.get()));
    const std::string colourMapped =
        testsupport::readText(saveWithFreeImage(palette.get(), FIF_TARGA, "colour-mapped.tga"));
    const uint8_t idPastEnd[] = {0xfd, 0xff, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                 0x00, 0x0c, 0x00, 0x09, 0x00, 0x18, 0x00, 0x0b, 0x0c, 0xa6};
    // A TGA header has 18 bytes: one case ends 100 bytes after it and another one byte before its
    // end. The uncut file must load, so that a check on the header cannot pass by refusing colour
    // maps altogether.
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"id-past-end.tga", std::string(std::begin(idPastEnd), std::end(idPastEnd)), false},
        {"colour-map-past-end.tga", colourMapped.substr(0, 18 + 100), false},
        {"short-header.tga", colourMapped.substr(0, 17), false},
        {"colour-mapped.tga", colourMapped, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeText(path(c.name), c.bytes);
        EXPECT_EQ(load(c.name) != nullptr, c.loads);
        EXPECT_EQ(tools->loadThumbnail(*uri(c.name), 80) != nullptr, c.loads);
    }
    // The log is not cleared between the cases, so this covers both calls for all files: these
    // refusals are silent, unlike that of an insane size.
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(FreeImageToolsLoad, givesTransparentPicturesEightAlphaBits)
{
    // The file has an alpha channel, but each pixel is opaque, so the loaded image is expected to
    // report no alpha bits.
    const Bitmap opaque = makeBitmap(6, 4, 32, [](int32_t, int32_t) { return SPixel{10, 20, 30, 255}; });
    const Bitmap transparent = makeBitmap(6, 4, 32, [](int32_t x, int32_t y) {
        // One translucent pixel is enough for 8 alpha bits. It is the last pixel of the 6 x 4
        // picture, so a search for transparency that stops early misses it.
        return SPixel{10, 20, 30, static_cast<uint8_t>(x == 5 && y == 3 ? 128 : 255)};
    });
    saveWithFreeImage(opaque.get(), FIF_PNG, "opaque.png");
    saveWithFreeImage(transparent.get(), FIF_PNG, "transparent.png");
    const P<IImage> opaqueImage = load("opaque.png");
    const P<IImage> transparentImage = load("transparent.png");
    ASSERT_TRUE(opaqueImage && transparentImage);
    EXPECT_EQ(alphaBitsOf(*opaqueImage), 0);
    EXPECT_EQ(alphaBitsOf(*transparentImage), 8);
    EXPECT_EQ(pixelAt(*transparentImage, 5, 3), (SPixel{10, 20, 30, 128}));
    EXPECT_EQ(pixelAt(*transparentImage, 0, 0), (SPixel{10, 20, 30, 255}));
}

// Every pixel, row after row from the top.
std::vector<SPixel> pixelsOf(IImage& image)
{
    std::vector<SPixel> pixels;
    // The tests build their expected pixels in this same order, so that whole vectors can be
    // compared.
    for (int32_t y = 0; y < image.getSize().height; ++y) {
        for (int32_t x = 0; x < image.getSize().width; ++x)
            pixels.push_back(pixelAt(image, x, y));
    }
    return pixels;
}

// Regression: FreeImage marks the unscaled transparent level of a grey PNG
// of fewer than 8 bits, which no pixel holds once it has scaled the levels
// to 8 bits: the picture loaded opaque, or with another level transparent.
TEST_F(FreeImageToolsLoad, keepsTheTransparentLevelOfGreyPngs)
{
    const struct {
        uint8_t bitDepth;
        std::optional<uint16_t> transparent;
    } cases[] = {
        {1, 1},
        {1, 0},
        {2, 2},
        {4, 9},
        {4, 0},
        {8, 7},
        {1, std::nullopt},
        {2, std::nullopt},
        {4, std::nullopt},
        {8, std::nullopt},
        // Outside the depth: no pixel holds it.
        {4, 17},
    };
    // Eleven pixels of 1, 2 or 4 bits take 11, 22 or 44 bits, so a row ends within a byte. The 5
    // rows are enough for the pattern below to reach each transparent level tested, except the 17
    // that lies outside its depth.
    constexpr int32_t width = 11;
    constexpr int32_t height = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.bitDepth} << " bits, transparent level "
                                        << (c.transparent ? std::to_string(*c.transparent) : "none"));
        // The highest level of the depth, which scales to 255: 1, 3, 15 or 255.
        const uint32_t highest = (1u << c.bitDepth) - 1;
        const auto level = [&](uint32_t x, uint32_t y) { return (x + y * 3) % (highest + 1); };
        testsupport::writeText(path("grey.png"), greyPng(width, height, c.bitDepth, level, c.transparent));
        // Level 17 is above the 15 that 4 bits can hold, so that picture must load opaque.
        const bool transparent = c.transparent && *c.transparent <= highest;
        std::vector<SPixel> expected;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t pixelLevel = level(x, y);
                // The division leaves no remainder at any of these depths: level 9 of 4 bits
                // becomes 9 * 255 / 15 = 153.
                const auto grey = static_cast<uint8_t>(pixelLevel * 255 / highest);
                const bool clear = transparent && pixelLevel == *c.transparent;
                // A transparent pixel keeps its grey and loses only its alpha.
                expected.push_back({grey, grey, grey, static_cast<uint8_t>(clear ? 0 : 255)});
            }
        }
        const P<IImage> image = load("grey.png");
        // The picture is smaller than 80 pixels, so the thumbnail is not scaled and can be
        // compared pixel by pixel with the same expectation.
        const P<IImage> thumbnail = tools->loadThumbnail(*uri("grey.png"), 80);
        for (IImage* loaded : {image.get(), thumbnail.get()}) {
            ASSERT_TRUE(loaded);
            ASSERT_EQ(loaded->getSize(), (korvo::CSize{width, height}));
            EXPECT_EQ(alphaBitsOf(*loaded), transparent ? 8 : 0);
            EXPECT_EQ(pixelsOf(*loaded), expected);
        }
    }
}

// Regression: 16-bit grey PNG and TIFF files were refused, as FreeImage
// does not convert them to 32 bits.
TEST_F(FreeImageToolsLoad, readsSixteenBitGreyAsEightBitGrey)
{
    constexpr int32_t width = 13;
    constexpr int32_t height = 6;
    // The largest sample, at (12, 5), is 61449, so nothing wraps within this size. Neighbouring
    // samples differ in both bytes, which shows a wrong byte order.
    const auto sample = [](uint32_t x, uint32_t y) { return (x * 5003 + y * 257 + 128) % 65536; };
    const Bitmap sixteenBits(FreeImage_AllocateT(FIT_UINT16, width, height));
    std::vector<SPixel> expected;
    for (int32_t y = 0; y < height; ++y) {
        // FreeImage stores the bottom row first, while the expected pixels start at the top.
        auto* line = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(sixteenBits.get(), height - 1 - y));
        for (int32_t x = 0; x < width; ++x) {
            line[x] = static_cast<uint16_t>(sample(x, y));
            // The high byte is kept and the low one dropped: 10134 at (2, 0) becomes 39.
            const auto grey = static_cast<uint8_t>(sample(x, y) >> 8);
            expected.push_back({grey, grey, grey, 255});
        }
    }
    testsupport::writeText(path("written.png"), greyPng(width, height, 16, sample, std::nullopt));
    saveWithFreeImage(sixteenBits.get(), FIF_PNG, "freeimage.png");
    saveWithFreeImage(sixteenBits.get(), FIF_TIFF, "freeimage.tif");
    // One PNG comes from the test's own writer and the other files from FreeImage, so the reading
    // is not tested against FreeImage's output alone.
    for (const char* name : {"written.png", "freeimage.png", "freeimage.tif"}) {
        SCOPED_TRACE(name);
        const P<IImage> image = load(name);
        const P<IImage> thumbnail = tools->loadThumbnail(*uri(name), 80);
        for (IImage* loaded : {image.get(), thumbnail.get()}) {
            ASSERT_TRUE(loaded);
            ASSERT_EQ(loaded->getSize(), (korvo::CSize{width, height}));
            EXPECT_EQ(alphaBitsOf(*loaded), 0);
            EXPECT_EQ(pixelsOf(*loaded), expected);
        }
    }
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(FreeImageToolsLoad, discardsCmykJpegsWithOneLogEntry)
{
    std::vector<uint8_t> cmyk(16 * 16 * 4, 0x40);
    tjhandle encoder = tjInitCompress();
    unsigned char* data = nullptr;
    unsigned long size = 0;
    // A pitch of 0 means rows without padding. With data null, libturbojpeg allocates the output,
    // which must go back through tjFree, and only after the file is written from it.
    ASSERT_EQ(tjCompress2(encoder, cmyk.data(), 16, 0, 16, TJPF_CMYK, &data, &size, TJSAMP_444, 90, 0), 0);
    testsupport::writeText(path("cmyk.jpg"), std::string(reinterpret_cast<const char*>(data), size));
    tjFree(data);
    tjDestroy(encoder);

    const std::string entry = "freeImageTools: Discarding loaded image '" + path("cmyk.jpg")
        + "' because it is CMYK and FreeImage does not handle the conversion correctly.";
    EXPECT_FALSE(load("cmyk.jpg"));
    EXPECT_EQ(log->entries, (std::vector<std::string>{entry}));
    // Cleared so that the thumbnail has to log an entry of its own.
    log->entries.clear();
    EXPECT_FALSE(tools->loadThumbnail(*uri("cmyk.jpg"), 80));
    EXPECT_EQ(log->entries, (std::vector<std::string>{entry}));
}

TEST_F(FreeImageToolsLoad, keepsAJpegThatEndsEarly)
{
    const Bitmap bitmap = makeBitmap(64, 64, 24, quarters);
    const std::string full = testsupport::readText(saveWithFreeImage(bitmap.get(), FIF_JPEG, "full.jpg"));
    // The header survives the cut, so the image has its full size although the data for its last
    // part is gone.
    testsupport::writeText(path("cut.jpg"), full.substr(0, full.size() * 2 / 3));
    const P<IImage> image = load("cut.jpg");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getSize(), (korvo::CSize{64, 64}));
}

// A load that completes with a part of the picture filled by the decoder
// says so, for the window to tell the user and the batch to leave the file
// alone; every whole picture of each format loads undamaged.
TEST_F(FreeImageToolsLoad, tellsWhetherTheLoadedPictureIsDamaged)
{
    const Bitmap bitmap = makeBitmap(96, 64, 24, quarters);
    for (const auto& [format, name] : {std::pair{FIF_BMP, "whole.bmp"}, std::pair{FIF_PNG, "whole.png"},
                                       std::pair{FIF_TARGA, "whole.tga"}, std::pair{FIF_TIFF, "whole.tif"}})
        saveWithFreeImage(bitmap.get(), format, name);
    const std::string baseline = jpegOf(256, 192, quarters, EJpegCoding::baseline);
    const std::string progressive = jpegOf(256, 192, quarters, EJpegCoding::progressive);
    const std::string png = testsupport::readText(path("whole.png"));
    // Damage means lost picture data, not just a decoder's warning: a stray byte between scans
    // leaves the picture whole. A cut JPEG loads and is marked damaged, while a cut PNG does not
    // load at all and so is not marked.
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
        bool damaged;
    } cases[] = {
        {"whole.jpg", baseline, true, false},
        {"progressive.jpg", progressive, true, false},
        {"cut.jpg", baseline.substr(0, baseline.size() * 2 / 3), true, true},
        {"cut-progressive.jpg", progressive.substr(0, progressive.size() * 2 / 3), true, true},
        {"stray.jpg", withStrayByteBeforeSecondScan(progressive), true, false},
        {"stopped.jpg", withSecondScanPastTheCoefficients(progressive), false, false},
        {"cut.png", png.substr(0, png.size() * 2 / 3), false, false},
        {"whole.bmp", "", true, false},
        {"whole.png", "", true, false},
        {"whole.tga", "", true, false},
        {"whole.tif", "", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty bytes stand for a file that the first loop has already written.
        if (!c.bytes.empty())
            testsupport::writeText(path(c.name), c.bytes);
        // Starts as the opposite of what is expected, so loadImage has to set it in each case,
        // also when it returns null.
        bool damaged = !c.damaged;
        const P<IImage> image = tools->loadImage(*uri(c.name), nullptr, &damaged);
        EXPECT_EQ(image != nullptr, c.loads);
        EXPECT_EQ(damaged, c.damaged);
    }
}

// The colour bytes of the image's top rows, row after row.
std::vector<uint8_t> colourBytesOf(IImage& image, int32_t rows)
{
    // Alpha is left out. For 0 rows the result is empty, which makes a comparison of two such
    // results hold for any picture.
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; x < image.getSize().width; ++x) {
            const SPixel pixel = pixelAt(image, x, y);
            bytes.insert(bytes.end(), {pixel.blue, pixel.green, pixel.red});
        }
    }
    return bytes;
}

// Regression: libturbojpeg reports a decoder that warned and then stopped
// before writing a row as it reports a warning; such a picture was taken,
// holding the pixels of the picture loaded before it, whose buffer is kept
// for the next picture of its size.
TEST_F(FreeImageToolsLoad, keepsAJpegOnlyWhenItsDecoderWroteEveryRow)
{
    // Large enough for a large buffer.
    constexpr int32_t width = 2048;
    constexpr int32_t height = 1024;
    const std::string baseline = jpegOf(width, height, quarters, EJpegCoding::baseline);
    const std::string progressive = jpegOf(width, height, quarters, EJpegCoding::progressive);
    ASSERT_FALSE(baseline.empty() || progressive.empty());
    // A plain colour of the same size: if its buffer is used again and a row is not written, this
    // colour shows there.
    testsupport::writeText(path("previous.jpg"),
                           jpegOf(
                               width, height,
                               [](int32_t, int32_t) {
                                   return SPixel{200, 10, 90, 255};
                               },
                               EJpegCoding::baseline));
    // A baseline file holds its rows from the top down, so a cut one still starts with intact
    // rows, of which 16 are compared. A progressive file refines the whole picture scan by scan,
    // so after a cut no row need match and none is compared.
    const struct {
        const char* name;
        std::string bytes;
        // Refers to one of the two strings above, which outlive the cases.
        const std::string& whole;
        bool loads;
        // The top rows decoded as those of the whole file.
        int32_t rowsAsWhole;
    } cases[] = {
        {"baseline, cut", baseline.substr(0, baseline.size() * 2 / 3), baseline, true, 16},
        {"progressive, cut", progressive.substr(0, progressive.size() * 2 / 3), progressive, true, 0},
        {"a stray byte before a scan", withStrayByteBeforeSecondScan(progressive), progressive, true, height},
        {"a scan that stops the decoder", withSecondScanPastTheCoefficients(progressive), progressive, false, 0},
        {"a stray byte, then a scan that stops the decoder",
         withStrayByteBeforeSecondScan(withSecondScanPastTheCoefficients(progressive)), progressive, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        testsupport::writeText(path("whole.jpg"), c.whole);
        testsupport::writeText(path("damaged.jpg"), c.bytes);
        std::vector<uint8_t> wholeRows;
        if (const P<IImage> whole = load("whole.jpg"))
            wholeRows = colourBytesOf(*whole, c.rowsAsWhole);
        // This must be the last load before the damaged file. The image is released at the end of
        // the statement, which frees its buffer for the next picture of that size.
        ASSERT_TRUE(load("previous.jpg"));
        const P<IImage> image = load("damaged.jpg");
        EXPECT_EQ(image != nullptr, c.loads);
        if (image) {
            EXPECT_EQ(image->getSize(), (korvo::CSize{width, height}));
            // If the whole file failed to load, wholeRows is empty and this fails wherever rows
            // are to be compared.
            EXPECT_EQ(colourBytesOf(*image, c.rowsAsWhole), wholeRows);
        }
        EXPECT_EQ(tools->loadThumbnail(*uri("damaged.jpg"), 80) != nullptr, c.loads);
    }
}

TEST_F(FreeImageToolsLoad, makesThumbnailsOfTheLargestSideAsked)
{
    const Bitmap bitmap = makeBitmap(640, 320, 24, quarters);
    // The size asked bounds the longer side and the other follows, rounded: 33 gives 320 * 33 /
    // 640 = 16.5, so 17. A picture smaller than the size asked is not enlarged, so 1000 gives 640
    // x 320.
    const struct {
        FREE_IMAGE_FORMAT format;
        const char* name;
        int32_t size;
        korvo::CSize expected;
    } cases[] = {
        {FIF_JPEG, "t.jpg", 80, {80, 40}}, {FIF_JPEG, "t.jpg", 160, {160, 80}},  {FIF_PNG, "t.png", 80, {80, 40}},
        {FIF_TIFF, "t.tif", 33, {33, 17}}, {FIF_PNG, "t.png", 1000, {640, 320}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.size);
        saveWithFreeImage(bitmap.get(), c.format, c.name);
        const P<IImage> thumbnail = tools->loadThumbnail(*uri(c.name), c.size);
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->getSize(), c.expected);
        EXPECT_EQ(alphaBitsOf(*thumbnail), 0);
    }
    // The file still exists from the loop, so it is the size of 0 that yields null here.
    EXPECT_FALSE(tools->loadThumbnail(*uri("t.png"), 0));
    EXPECT_FALSE(tools->loadThumbnail(*uri("missing.png"), 80));
}

}
