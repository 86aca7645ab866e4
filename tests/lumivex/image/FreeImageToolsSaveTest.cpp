/*
 * Saves pictures through the tools and judges the files by what comes back from them: pixels,
 * alpha bits, raw bytes and the names left in the folder. Most tests draw a picture from a
 * function of x and y, save it under a short name and load it again. The JPEG quality test
 * compares with a file FreeImage wrote itself, and the failure test compares the folder before and
 * after a save that must throw.
 */
#include "PictureToolsFixture.h"

#include "korvo/Errors.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::String;
using korvo::gui::IImage;

// Compared in full with the error's description, so a change to the message has to be made here
// too.
const char* const saveErrorText =
    "Error saving the picture.\n\nPlease ensure that you have enough free disk space and that the file is not "
    "open in any other application.";

// The bytes of the file's first quantisation table segment.
std::string firstQuantisationTable(const std::string& jpeg)
{
    // Starts behind the two-byte start marker and steps from segment to segment, so it finds only
    // tables that come before the compressed data.
    for (size_t at = 2; at + 4 <= jpeg.size();) {
        const auto marker = static_cast<uint8_t>(jpeg[at + 1]);
        // The length is big-endian and counts its own two bytes but not the two of the marker,
        // hence the + 2 below: 0x00 0x43 is 67, a segment of 69 bytes.
        const size_t length = (static_cast<uint8_t>(jpeg[at + 2]) << 8) | static_cast<uint8_t>(jpeg[at + 3]);
        if (marker == 0xDB)
            return jpeg.substr(at, length + 2);
        at += length + 2;
    }
    return {};
}

std::vector<std::string> folderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order, and the lists are compared element by element.
    std::sort(names.begin(), names.end());
    return names;
}

// Lets tests use bare names: a file saved under uri(name) is the one they read at path(name).
class FreeImageToolsSave : public PictureToolsTest {
protected:
    void save(IImage& image, const std::string& name, FREE_IMAGE_FORMAT format)
    {
        tools->saveImage(image, *uri(name), format);
    }
    P<IImage> load(const std::string& name) { return tools->loadImage(*uri(name), nullptr); }
};

TEST_F(FreeImageToolsSave, writesJpegsAtTheClampedQuality)
{
    const Bitmap reference = makeBitmap(32, 32, 24, quarters);
    const P<IImage> image = makeImage(32, 32, 8, quarters);
    // Quality becomes a percentage kept within 10 to 100 and rounded to the nearest. 0.29 * 100 is
    // slightly under 29 as a double, so plain truncation would give 28, while 0.994 must give 99
    // and not 100.
    const struct {
        double quality;
        int expected;
    } cases[] = {{0.05, 10}, {0.1, 10},  {0.29, 29},  {0.57, 57}, {0.58, 58},
                 {0.75, 75}, {0.9, 90},  {0.994, 99}, {1.0, 100}, {1.5, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        tools->setJpegQuality(c.quality);
        save(*image, "q.jpg", FIF_JPEG);
        // Quality acts on a JPEG through its quantisation tables, so equal tables show the quality
        // used without comparing the lossy pixels.
        const std::string expected =
            testsupport::readText(saveWithFreeImage(reference.get(), FIF_JPEG, "reference.jpg", c.expected));
        EXPECT_EQ(firstQuantisationTable(testsupport::readText(path("q.jpg"))), firstQuantisationTable(expected));
        // Two files without a table would compare equal as empty strings.
        EXPECT_FALSE(firstQuantisationTable(expected).empty());
    }
}

TEST_F(FreeImageToolsSave, writesJpegsOfTwentyFourBitsWithTheirColours)
{
    // Alpha plays no part in a JPEG.
    const P<IImage> image = makeImage(40, 24, 8, [](int32_t x, int32_t y) {
        return SPixel{static_cast<uint8_t>(x * 6), 90, static_cast<uint8_t>(y * 10), static_cast<uint8_t>(x < 20 ? 255 : 60)};
    });
    tools->setJpegQuality(1.0);
    save(*image, "colours.jpg", FIF_JPEG);
    // Read with FreeImage directly to see the depth the file itself has, before the tools convert
    // it.
    const Bitmap loaded(FreeImage_Load(FIF_JPEG, path("colours.jpg").c_str(), 0));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(FreeImage_GetBPP(loaded.get()), 24u);
    const P<IImage> back = load("colours.jpg");
    ASSERT_TRUE(back);
    EXPECT_EQ(alphaBitsOf(*back), 0);
    // The points at x = 37 and x = 20 lie in the half with alpha 60, so colours scaled by alpha
    // would miss by far more than the 6 allowed for JPEG loss.
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{37, 21}, std::pair{20, 12}}) {
        const SPixel got = pixelAt(*back, x, y);
        EXPECT_NEAR(got.blue, x * 6, 6);
        EXPECT_NEAR(got.green, 90, 6);
        EXPECT_NEAR(got.red, y * 10, 6);
    }
}

TEST_F(FreeImageToolsSave, roundTripsPngPixelExactWithTransparency)
{
    // Alpha is 0 in the first column and, as 16 * 16 wraps to 0 in a byte, in the last one too;
    // the colours of such invisible pixels must survive as well.
    const P<IImage> image = makeImage(17, 9, 8, [](int32_t x, int32_t y) {
        return SPixel{static_cast<uint8_t>(x * 15), static_cast<uint8_t>(y * 28), static_cast<uint8_t>(x ^ y),
                      static_cast<uint8_t>(x * 16)};
    });
    save(*image, "exact.png", FIF_PNG);
    const P<IImage> back = load("exact.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(alphaBitsOf(*back), 8);
    for (int32_t y = 0; y < 9; ++y) {
        for (int32_t x = 0; x < 17; ++x)
            ASSERT_EQ(pixelAt(*back, x, y), pixelAt(*image, x, y)) << x << "," << y;
    }
}

TEST_F(FreeImageToolsSave, marksOneAlphaBelowFullAsTransparent)
{
    const P<korvo::gui::IRGBAImage> image = makeImage(5, 5, 8, [](int32_t x, int32_t y) {
        return SPixel{1, 2, 3, static_cast<uint8_t>(x == 4 && y == 4 ? 254 : 255)};
    });
    // Makes sure the save has to look at the pixels; a picture marked opaque would take the other
    // path, tested below.
    ASSERT_FALSE(image->isOpaque());
    save(*image, "almost.png", FIF_PNG);
    const P<IImage> back = load("almost.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(alphaBitsOf(*back), 8);
    EXPECT_EQ(pixelAt(*back, 4, 4).alpha, 254);
    // An image that promises to be opaque is not tested: its alpha is full.
    image->setOpaque(true);
    save(*image, "promised.png", FIF_PNG);
    const P<IImage> promised = load("promised.png");
    ASSERT_TRUE(promised);
    // The pixel of alpha 254 is still in the picture, so 0 alpha bits show that the promise
    // decided and not the pixels.
    EXPECT_EQ(alphaBitsOf(*promised), 0);
}

// Regression: an opaque picture without alpha bits was written with alpha
// bytes 0, which FreeImage takes as fully transparent.
TEST_F(FreeImageToolsSave, keepsOpaquePicturesOpaqueInEveryFormat)
{
    // As a picture loaded from a file without transparency: 0 alpha bits,
    // whatever its alpha bytes hold.
    const P<korvo::gui::IRGBAImage> image = makeImage(13, 7, 0, [](int32_t x, int32_t y) {
        return SPixel{static_cast<uint8_t>(x * 19), static_cast<uint8_t>(y * 36), static_cast<uint8_t>(x + y), 0};
    });
    image->setOpaque(true);
    const struct {
        FREE_IMAGE_FORMAT format;
        const char* name;
    } cases[] = {{FIF_PNG, "o.png"}, {FIF_TARGA, "o.tga"}, {FIF_TIFF, "o.tif"}, {FIF_BMP, "o.bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        save(*image, c.name, c.format);
        const P<IImage> back = load(c.name);
        ASSERT_TRUE(back);
        EXPECT_EQ(alphaBitsOf(*back), 0);
        for (int32_t y = 0; y < 7; ++y) {
            for (int32_t x = 0; x < 13; ++x) {
                const SPixel got = pixelAt(*back, x, y);
                const SPixel want = pixelAt(*image, x, y);
                // The source alpha is 0 and the loaded one 255, so alpha is blanked here and
                // checked on its own below. The extra parentheses keep the macro from splitting
                // the braces at their commas.
                ASSERT_EQ((SPixel{got.blue, got.green, got.red, 0}), want) << x << "," << y;
                ASSERT_EQ(got.alpha, 255);
            }
        }
    }
}

// Regression: the picture was written straight over the file, so a save
// that failed on the way left the old picture cut short.
TEST_F(FreeImageToolsSave, leavesTheOldFileIntactWhenTheSaveFails)
{
    const Bitmap old = makeBitmap(16, 16, 24, quarters);
    saveWithFreeImage(old.get(), FIF_JPEG, "old.jpg");
    saveWithFreeImage(old.get(), FIF_PNG, "old.png");
    ::chmod(path("old.png").c_str(), 0444);
    // Wider than any JPEG can be.
    const P<IImage> tooWide = makeImage(70000, 1, 8, quarters);
    // Nothing is wrong with this picture, so its saves can fail only for the target file or the
    // format.
    const P<IImage> fine = makeImage(16, 16, 8, quarters);
    // Three ways to fail: the encoder cannot write the size, the target may not be replaced, and
    // the format is unknown. The pointers are borrowed from the images above.
    const struct {
        IImage* image;
        const char* name;
        FREE_IMAGE_FORMAT format;
    } cases[] = {
        {tooWide.get(), "old.jpg", FIF_JPEG},
        // A read-only file is never replaced, not even by root.
        {fine.get(), "old.png", FIF_PNG},
        {fine.get(), "old.jpg", FIF_UNKNOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.format);
        const std::string before = testsupport::readText(path(c.name));
        // Also catches a partly written file left behind under another name.
        const std::vector<std::string> namesBefore = folderNames(folder.path());
        try {
            save(*c.image, c.name, c.format);
            // Records the failure without leaving the test, so the checks on the file and the
            // folder still run.
            ADD_FAILURE() << "saved";
        } catch (const korvo::CError& error) {
            EXPECT_EQ(testsupport::utf8(error.getTitle()), "Error");
            EXPECT_EQ(testsupport::utf8(error.getDescription()), saveErrorText);
        }
        EXPECT_EQ(testsupport::readText(path(c.name)), before);
        EXPECT_EQ(folderNames(folder.path()), namesBefore);
    }
}

TEST_F(FreeImageToolsSave, replacesAnExistingFileAndCreatesANewOne)
{
    const P<IImage> first = makeImage(8, 8, 8, [](int32_t, int32_t) { return SPixel{0, 0, 0, 255}; });
    const P<IImage> second = makeImage(8, 8, 8, [](int32_t, int32_t) { return SPixel{200, 100, 50, 255}; });
    save(*first, "picture.bmp", FIF_BMP);
    save(*second, "picture.bmp", FIF_BMP);
    const P<IImage> back = load("picture.bmp");
    ASSERT_TRUE(back);
    EXPECT_EQ(pixelAt(*back, 3, 3), (SPixel{200, 100, 50, 255}));
    // A single name shows that replacing the file left no second one beside it.
    EXPECT_EQ(folderNames(folder.path()), (std::vector<std::string>{"picture.bmp"}));
}

}
