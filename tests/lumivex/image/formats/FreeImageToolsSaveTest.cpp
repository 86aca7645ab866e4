/*
 * Saves pictures through the picture tools and checks what lands on disk: pixels, alpha, bits per
 * sample, JPEG quality, file permissions and links. A test builds an image in memory, saves it
 * under a name in the test's folder and reads it back, either through the tools or through
 * FreeImage directly where the form of the file matters. Failure tests also compare the target's
 * bytes and the folder's list of names from before and after, so a damaged target or a temporary
 * left behind shows up. The JPEG quality is state held by the tools object, so a test that depends
 * on it sets it before saving.
 */
#include "PictureFileBytes.h"
#include "PngFiles.h"
#include "lumivex/image/PictureToolsFixture.h"

#include "korvo/Errors.h"

#include "support/UnprivilegedFileAccess.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using namespace picturetest;
using korvo::P;
using korvo::String;
using korvo::gui::IImage;

// Compared with the whole description of the thrown CError, so a change of wording or line breaks
// in the tools' message has to be repeated here.
const char* const saveErrorText =
    "Error saving the picture.\n\nPlease ensure that you have enough free disk space and that the file is not "
    "open in any other application.";

// The bytes of the file's first quantisation table segment.
std::string firstQuantisationTable(const std::string& jpeg)
{
    // Walks the segments from byte 2, just after the two-byte start marker. Each segment is 0xFF,
    // a marker byte and a big-endian length. The condition at + 4 <= size keeps the four header
    // bytes inside the string.
    for (size_t at = 2; at + 4 <= jpeg.size();) {
        const auto marker = static_cast<uint8_t>(jpeg[at + 1]);
        // The casts to uint8_t matter: a plain char may be signed, and a byte above 127 would
        // otherwise turn negative and spoil the length.
        const size_t length = (static_cast<uint8_t>(jpeg[at + 2]) << 8) | static_cast<uint8_t>(jpeg[at + 3]);
        // The length counts its own two bytes but not the two of the marker, hence length + 2 here
        // and in the step below. A table segment of length 67 yields 69 bytes.
        if (marker == 0xDB)
            return jpeg.substr(at, length + 2);
        at += length + 2;
    }
    // Empty when no table was found, which callers must rule out before they trust a comparison of
    // two results.
    return {};
}

// Names directly inside the folder, files and subfolders alike, without descending. A temporary
// left by a save appears here as an extra name.
std::vector<std::string> folderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted to make two lists
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Lets the tests name files relative to the test's folder; uri(name) and path(name) must lead to
// the same file for the checks to mean anything.
class FreeImageToolsSave : public PictureToolsTest {
protected:
    void save(IImage& image, const std::string& name, FREE_IMAGE_FORMAT format)
    {
        // The last argument can name the original the picture came from. Null means there is none
        // to take a sample depth from; tests that need one call tools->saveImage themselves.
        tools->saveImage(image, *uri(name), format, nullptr);
    }
    // Null when the picture can't be loaded, so tests assert the result before they use it.
    P<IImage> load(const std::string& name) { return tools->loadImage(*uri(name), nullptr); }
};

// The quantisation tables of a JPEG follow from its quality, so equal tables in the saved file and
// in a FreeImage reference show that the same quality was used, without comparing lossy pixels.
TEST_F(FreeImageToolsSave, writesJpegsAtTheClampedQuality)
{
    const Bitmap reference = makeBitmap(32, 32, 24, quarters);
    const P<IImage> image = makeImage(32, 32, 8, quarters);
    // Values below 0.1 and above 1.0 check the clamping to 10 and 100. 0.29, 0.57 and 0.58 times
    // 100 fall just under 29, 57 and 58 in binary floating point, so cutting off the fraction
    // would give 28, 56 and 57. 0.994 gives 99.4 and must not be rounded up to 100.
    const struct {
        double quality;
        int expected;
    } cases[] = {{0.05, 10}, {0.1, 10}, {0.29, 29},  {0.57, 57}, {0.58, 58},
                 {0.75, 75}, {0.9, 90}, {0.994, 99}, {1.0, 100}, {1.5, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        tools->setJpegQuality(c.quality);
        save(*image, "q.jpg", FIF_JPEG);
        const std::string expected =
            testsupport::readText(saveWithFreeImage(reference.get(), FIF_JPEG, "reference.jpg", c.expected));
        EXPECT_EQ(firstQuantisationTable(testsupport::readText(path("q.jpg"))), firstQuantisationTable(expected));
        // Two files without a table would give two empty strings and compare equal; this makes
        // sure there was something to compare.
        EXPECT_FALSE(firstQuantisationTable(expected).empty());
    }
}

TEST_F(FreeImageToolsSave, writesJpegsOfTwentyFourBitsWithTheirColours)
{
    // Alpha plays no part in a JPEG.
    const P<IImage> image = makeImage(40, 24, 8, [](int32_t x, int32_t y) {
        // SPixel is filled in the order blue, green, red, alpha. The largest values are 39 * 6 =
        // 234 and 23 * 10 = 230, so the casts don't wrap, and the gentle gradients keep the JPEG
        // loss small.
        return SPixel{static_cast<uint8_t>(x * 6), 90, static_cast<uint8_t>(y * 10),
                      static_cast<uint8_t>(x < 20 ? 255 : 60)};
    });
    tools->setJpegQuality(1.0);
    save(*image, "colours.jpg", FIF_JPEG);
    // Loaded by FreeImage itself to see the depth stored in the file, which the image returned by
    // the tools need not show.
    const Bitmap loaded(FreeImage_Load(FIF_JPEG, path("colours.jpg").c_str(), 0));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(FreeImage_GetBPP(loaded.get()), 24u);
    const P<IImage> back = load("colours.jpg");
    ASSERT_TRUE(back);
    EXPECT_EQ(alphaBitsOf(*back), 0);
    // The points lie on both sides of the alpha step at x = 20. Colours scaled by alpha would be
    // far off at (37, 21): blue would be 222 * 60 / 255 = 52 instead of 222.
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{37, 21}, std::pair{20, 12}}) {
        const SPixel got = pixelAt(*back, x, y);
        EXPECT_NEAR(got.blue, x * 6, 6);
        EXPECT_NEAR(got.green, 90, 6);
        EXPECT_NEAR(got.red, y * 10, 6);
    }
}

// PNG is lossless, so every channel of every pixel must come back equal, including the colours of
// pixels that are fully transparent.
TEST_F(FreeImageToolsSave, roundTripsPngPixelExactWithTransparency)
{
    const P<IImage> image = makeImage(17, 9, 8, [](int32_t x, int32_t y) {
        // Alpha climbs by 16 per column up to 240 at x = 15 and wraps from 256 to 0 at x = 16, so
        // the first and the last column are fully transparent while still holding colours that
        // must survive.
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

// One pixel with alpha 254, the last of the last row, is enough to need an alpha channel. A test
// that stops early or that treats nearly full alpha as full would lose it.
TEST_F(FreeImageToolsSave, marksOneAlphaBelowFullAsTransparent)
{
    const P<korvo::gui::IRGBAImage> image = makeImage(5, 5, 8, [](int32_t x, int32_t y) {
        return SPixel{1, 2, 3, static_cast<uint8_t>(x == 4 && y == 4 ? 254 : 255)};
    });
    // Guards the premise: were the image already marked opaque, the save would have no reason to
    // look at its alpha.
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
    // The pixel at (4, 4) still holds 254 in memory, so the missing alpha bits come from the
    // promise alone.
    EXPECT_EQ(alphaBitsOf(*promised), 0);
}

// Regression: an opaque picture without alpha bits was written with alpha
// bytes 0, which FreeImage takes as fully transparent.
TEST_F(FreeImageToolsSave, keepsOpaquePicturesOpaqueInEveryFormat)
{
    // As a picture loaded from a file without transparency: 0 alpha bits,
    // whatever its alpha bytes hold.
    const P<korvo::gui::IRGBAImage> image = makeImage(13, 7, 0, [](int32_t x, int32_t y) {
        // Every alpha byte is 0, the worst case for a writer that copies alpha bytes into the
        // file: the whole picture would turn invisible.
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
                // The wanted pixel has alpha 0, so the alpha of the loaded one is replaced by 0 to
                // compare colours only; its real alpha must be 255 and is checked next. The outer
                // parentheses keep the commas inside the braces from splitting the macro's
                // arguments.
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
    // Wider than any JPEG can be.
    const P<IImage> tooWide = makeImage(70000, 1, 8, quarters);
    const P<IImage> fine = makeImage(16, 16, 8, quarters);
    // Two causes of failure on the same target: a picture the JPEG format can't hold, since its
    // header stores the width in 16 bits (at most 65535), and a format that has no writer.
    const struct {
        IImage* image;
        const char* name;
        FREE_IMAGE_FORMAT format;
    } cases[] = {
        {tooWide.get(), "old.jpg", FIF_JPEG},
        {fine.get(), "old.jpg", FIF_UNKNOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.format);
        // Taken anew for each case, so a case is judged against the state it started from.
        const std::string before = testsupport::readText(path(c.name));
        const std::vector<std::string> namesBefore = folderNames(folder.path());
        try {
            save(*c.image, c.name, c.format);
            // Reached only if save returns; without it a save that wrongly succeeds would pass the
            // catch block by in silence.
            ADD_FAILURE() << "saved";
        } catch (const korvo::CError& error) {
            EXPECT_EQ(testsupport::utf8(error.getTitle()), "Error");
            EXPECT_EQ(testsupport::utf8(error.getDescription()), saveErrorText);
        }
        EXPECT_EQ(testsupport::readText(path(c.name)), before);
        // An unchanged list means that the failed save also removed any temporary it had made.
        EXPECT_EQ(folderNames(folder.path()), namesBefore);
    }
}

// A picture marked read-only on a writable disk is saved as any other: its
// owner gets the write bit, its other bits stay, and it holds the new
// picture. The layer refuses to replace a file without the owner's write
// bit whoever runs it, so this holds for root too.
TEST_F(FreeImageToolsSave, savesOverAPictureMarkedReadOnly)
{
    // The old picture is black and the new one a single other colour, so one pixel in the middle
    // tells which of them the file holds. A flat colour also keeps the JPEG loss within 3.
    const Bitmap old = makeBitmap(16, 16, 24, [](int32_t, int32_t) { return SPixel{0, 0, 0, 255}; });
    const P<IImage> fresh = makeImage(16, 16, 0, [](int32_t, int32_t) { return SPixel{40, 120, 200, 255}; });
    // The saved mode is the old one with the owner's write bit 0200 added: 0444 becomes 0644, 0400
    // becomes 0600 and 0440 becomes 0640. Group and others gain nothing.
    const struct {
        const char* name;
        FREE_IMAGE_FORMAT format;
        mode_t mode;
        mode_t savedMode;
    } cases[] = {
        {"everyone.png", FIF_PNG, 0444, 0644},
        {"owner.jpg", FIF_JPEG, 0400, 0600},
        {"group.tif", FIF_TIFF, 0440, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saveWithFreeImage(old.get(), c.format, c.name);
        ASSERT_EQ(::chmod(path(c.name).c_str(), c.mode), 0);
        EXPECT_NO_THROW(save(*fresh, c.name, c.format));
        // The word struct is needed because the function stat hides the type of the same name.
        struct stat status {};
        ASSERT_EQ(::stat(path(c.name).c_str(), &status), 0);
        // The mask drops the bits for the kind of file, which st_mode holds as well.
        EXPECT_EQ(status.st_mode & 0777, c.savedMode);
        const P<IImage> back = load(c.name);
        ASSERT_TRUE(back);
        const SPixel got = pixelAt(*back, 8, 8);
        EXPECT_NEAR(got.blue, 40, 3);
        EXPECT_NEAR(got.green, 120, 3);
        EXPECT_NEAR(got.red, 200, 3);
        // Each case adds exactly one file, so the count must be the index of the case plus one: 2
        // after "owner.jpg". A leftover temporary would make it larger.
        EXPECT_EQ(folderNames(folder.path()).size(), static_cast<size_t>(&c - cases + 1));
    }
}

// The lossless turn replaces the file as a save does, so it has to cope with the read-only mark in
// the same way and leave the mode at 0644.
TEST_F(FreeImageToolsSave, turnsAJpegMarkedReadOnly)
{
    // Both sides are multiples of 16, so there are no partial blocks at the edges to hinder a
    // lossless turn. They differ in length so that the turned size, 16 x 32, can be told from the
    // old one.
    const Bitmap old = makeBitmap(32, 16, 24, quarters);
    saveWithFreeImage(old.get(), FIF_JPEG, "turn.jpg");
    ASSERT_EQ(::chmod(path("turn.jpg").c_str(), 0444), 0);
    EXPECT_TRUE(tools->rotateJpegLossless(*uri("turn.jpg"), 90));
    const P<IImage> back = load("turn.jpg");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getSize(), (korvo::CSize{16, 32}));
    struct stat status {};
    ASSERT_EQ(::stat(path("turn.jpg").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

// Saving through a symbolic link took the read-only mark off the link's
// target, which kept its old picture, and put a regular file in the
// link's place. The target is saved as any picture is; the link stays.
TEST_F(FreeImageToolsSave, savesThroughALinkIntoItsTargetMarkedReadOnly)
{
    const Bitmap old = makeBitmap(16, 16, 24, [](int32_t, int32_t) { return SPixel{0, 0, 0, 255}; });
    const P<IImage> fresh = makeImage(16, 16, 0, [](int32_t, int32_t) { return SPixel{40, 120, 200, 255}; });
    std::filesystem::create_directories(path("pictures"));
    std::filesystem::create_directories(path("links"));
    saveWithFreeImage(old.get(), FIF_PNG, "pictures/photo.png");
    ASSERT_EQ(::chmod(path("pictures/photo.png").c_str(), 0444), 0);
    // A relative link is resolved from the folder that holds it, here "links", hence the step up
    // through "..".
    std::filesystem::create_symlink("../pictures/photo.png", path("links/photo.png"));

    EXPECT_NO_THROW(save(*fresh, "links/photo.png", FIF_PNG));

    ASSERT_TRUE(std::filesystem::is_symlink(path("links/photo.png")));
    // The text of the link must be the same as before; a link made anew with an absolute path
    // would fail here.
    EXPECT_EQ(std::filesystem::read_symlink(path("links/photo.png")), "../pictures/photo.png");
    struct stat status {};
    ASSERT_EQ(::stat(path("pictures/photo.png").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    const P<IImage> back = load("pictures/photo.png");
    ASSERT_TRUE(back);
    EXPECT_NEAR(pixelAt(*back, 8, 8).red, 200, 3);
    // One name in each folder shows that no temporary stays behind, neither beside the target nor
    // beside the link.
    EXPECT_EQ(folderNames(path("pictures")), std::vector<std::string>{"photo.png"});
    EXPECT_EQ(folderNames(path("links")), std::vector<std::string>{"photo.png"});
}

// Regression: a save into a folder that takes no new file from the user,
// also through a link into that folder, asked for free disk space. The
// message names the folder; a failure of another cause keeps the general
// text. Root is made an ordinary user for the saves.
TEST_F(FreeImageToolsSave, namesTheFolderTheUserMayNotWriteIn)
{
    // This unnamed object lives only until the condition has been evaluated, so the folders and
    // files below are set up with the test's own rights again.
    if (!testsupport::ScopedUnprivilegedFileAccess().checksPermissions())
        GTEST_SKIP() << "root cannot become an ordinary user here";
    const Bitmap old = makeBitmap(16, 16, 24, quarters);
    const P<IImage> fresh = makeImage(16, 16, 0, [](int32_t, int32_t) { return SPixel{40, 120, 200, 255}; });
    std::filesystem::create_directories(path("locked"));
    std::filesystem::create_directories(path("links"));
    saveWithFreeImage(old.get(), FIF_PNG, "locked/photo.png");
    std::filesystem::create_symlink("../locked/photo.png", path("links/photo.png"));
    const std::string before = testsupport::readText(path("locked/photo.png"));
    // Anyone may look into the test's folders; no one may add to "locked".
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    // Without a write bit on the folder no name can be added to it, so not even a temporary beside
    // the target can be created.
    ASSERT_EQ(::chmod(path("locked").c_str(), 0555), 0);
    const std::string noPermissionText =
        "Error saving the picture.\n\nYou have no permission to write in the folder '" + path("locked")
        + "'. Please save the picture in another folder.";
    // The save through "links" must name "locked", the folder of the link's target, as that is
    // where writing is refused. The folder "missing" does not exist, which is no matter of
    // permission, so it gets the general text.
    const struct {
        const char* name;
        // For the last case the reference binds to a std::string made from saveErrorText; brace
        // initialisation of the aggregate keeps that string alive as long as the array.
        const std::string& text;
    } cases[] = {
        {"locked/photo.png", noPermissionText},
        {"links/photo.png", noPermissionText},
        {"missing/photo.png", saveErrorText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Named, so that it lasts through the save and the catch block, and gone at the end of
        // each round, so that the chmod and the checks after the loop run with the test's own
        // rights.
        const testsupport::ScopedUnprivilegedFileAccess user;
        try {
            save(*fresh, c.name, FIF_PNG);
            ADD_FAILURE() << "saved";
        } catch (const korvo::CError& error) {
            EXPECT_EQ(testsupport::utf8(error.getDescription()), c.text);
        }
    }
    // Removing a name from a folder also needs its write bit, so the bit has to come back before
    // the folder can be cleared away.
    ASSERT_EQ(::chmod(path("locked").c_str(), 0755), 0);
    EXPECT_EQ(testsupport::readText(path("locked/photo.png")), before);
    EXPECT_EQ(folderNames(path("locked")), std::vector<std::string>{"photo.png"});
    EXPECT_TRUE(std::filesystem::is_symlink(path("links/photo.png")));
}

// The finish of a save runs on the one new file while the target is still
// as it was. One that throws fails the save and leaves the target and no
// temporary; one that fails after spoiling its file (a metadata write cut
// short) leaves the picture written whole.
TEST_F(FreeImageToolsSave, aFailedFinishNeverReachesTheTarget)
{
    // The bitmap is a temporary that lives until the end of the full statement, so its raw pointer
    // is valid throughout the call.
    saveWithFreeImage(makeBitmap(16, 16, 24, quarters).get(), FIF_JPEG, "photo.jpg");
    const std::string before = testsupport::readText(path("photo.jpg"));
    const P<IImage> fresh = makeImage(16, 16, 0, [](int32_t, int32_t) { return SPixel{40, 120, 200, 255}; });
    int finishes = 0;
    // The lambda states its return type because it has no return statement; deduced, it would be
    // void and not bool.
    EXPECT_THROW(tools->saveImageWith(*fresh, *uri("photo.jpg"), FIF_JPEG, nullptr,
                                      [&](const std::string&) -> bool {
                                          ++finishes;
                                          // EXPECT and not ASSERT: a failing ASSERT returns
                                          // without a value, which a function returning bool
                                          // doesn't allow.
                                          EXPECT_EQ(testsupport::readText(path("photo.jpg")), before);
                                          throw korvo::CError(String("metadata"));
                                      }),
                 korvo::CError);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(testsupport::readText(path("photo.jpg")), before);
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"photo.jpg"});
    // The second finish reports failure by returning false instead of throwing. That must not fail
    // the save, yet the spoiled temporary must not become the target either.
    tools->saveImageWith(*fresh, *uri("photo.jpg"), FIF_JPEG, nullptr, [&](const std::string& temporary) {
        ++finishes;
        // The stream is a temporary closed at the end of this statement, so "half" has reached the
        // file before the lambda returns.
        std::ofstream(temporary, std::ios::binary | std::ios::trunc) << "half";
        return false;
    });
    // One call in each save: a finish that failed is not run a second time on the picture written
    // anew.
    EXPECT_EQ(finishes, 2);
    const P<IImage> back = load("photo.jpg");
    ASSERT_TRUE(back);
    EXPECT_NEAR(pixelAt(*back, 8, 8).red, 200, 3);
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"photo.jpg"});
}

// The form in which a file stores its pixels. Comparison covers all three fields, and the stream
// operator lets a failed expectation print them in words.
struct SFileForm {
    // The default stands for a file that could not be read; it equals none of the forms the tests
    // expect.
    FREE_IMAGE_TYPE type = FIT_UNKNOWN;
    unsigned bitsPerPixel = 0;
    FREE_IMAGE_COLOR_TYPE colours = FIC_RGB;

    friend bool operator==(const SFileForm&, const SFileForm&) = default;
    friend std::ostream& operator<<(std::ostream& out, const SFileForm& form)
    {
        return out << "type " << form.type << ", " << form.bitsPerPixel << " bits, colours " << form.colours;
    }
};

SFileForm formOfFile(const std::string& file)
{
    // The format is detected from the file itself and not from its name, so a file written in the
    // wrong format is not hidden by its extension.
    const Bitmap bitmap(FreeImage_Load(FreeImage_GetFileType(file.c_str(), 0), file.c_str(), 0));
    if (!bitmap)
        return {};
    return {FreeImage_GetImageType(bitmap.get()), FreeImage_GetBPP(bitmap.get()),
            FreeImage_GetColorType(bitmap.get())};
}

SPixel greyLevels(int32_t x, int32_t y)
{
    // Each pixel of a 16 x 8 picture gets its own level, from 0 to 15 * 16 + 7 = 247, so a swapped
    // row or column changes the value. At (5, 3) it is 83.
    const auto level = static_cast<uint8_t>(x * 16 + y);
    return {level, level, level, 255};
}

SPixel halfTransparent(int32_t x, int32_t y)
{
    SPixel pixel = quarters(x, y);
    // The left eight columns are opaque and the others have alpha 128, so of the points checked
    // later (0, 0) and (5, 3) are opaque and (15, 7) is not.
    pixel.alpha = static_cast<uint8_t>(x < 8 ? 255 : 128);
    return pixel;
}

// An opaque picture is written without an alpha channel, a grey one as
// grey, a transparent one with alpha, in every format.
TEST_F(FreeImageToolsSave, writesEachPictureInItsOwnForm)
{
    const P<IImage> colour = makeImage(16, 8, 8, quarters);
    const P<IImage> colourWithoutAlphaBits = makeImage(16, 8, 0, quarters);
    const P<IImage> grey = makeImage(16, 8, 8, greyLevels);
    const P<IImage> transparent = makeImage(16, 8, 8, halfTransparent);
    // The picture has 8 alpha bits but full alpha everywhere. It must count as opaque, or the
    // forms without alpha expected below would not follow.
    ASSERT_TRUE(colour->isOpaque());
    const SFileForm rgb{FIT_BITMAP, 24, FIC_RGB};
    const SFileForm greyForm{FIT_BITMAP, 8, FIC_MINISBLACK};
    const SFileForm rgba{FIT_BITMAP, 32, FIC_RGBALPHA};
    const struct {
        const char* name;
        IImage* image;
        FREE_IMAGE_FORMAT format;
        SFileForm form;
    } cases[] = {
        {"colour.tif", colour.get(), FIF_TIFF, rgb},
        {"colour.png", colour.get(), FIF_PNG, rgb},
        {"colour.bmp", colour.get(), FIF_BMP, rgb},
        {"colour.tga", colour.get(), FIF_TARGA, rgb},
        {"colour.jpg", colour.get(), FIF_JPEG, rgb},
        {"noAlphaBits.tif", colourWithoutAlphaBits.get(), FIF_TIFF, rgb},
        {"grey.tif", grey.get(), FIF_TIFF, greyForm},
        {"grey.png", grey.get(), FIF_PNG, greyForm},
        {"grey.bmp", grey.get(), FIF_BMP, greyForm},
        {"grey.jpg", grey.get(), FIF_JPEG, greyForm},
        {"transparent.tif", transparent.get(), FIF_TIFF, rgba},
        {"transparent.png", transparent.get(), FIF_PNG, rgba},
        {"transparent.tga", transparent.get(), FIF_TARGA, rgba},
    };
    tools->setJpegQuality(1.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        save(*c.image, c.name, c.format);
        EXPECT_EQ(formOfFile(path(c.name)), c.form);
        const P<IImage> back = load(c.name);
        ASSERT_TRUE(back);
        // JPEG changes values a little even at full quality; the other formats must return them
        // exactly.
        const int tolerance = c.format == FIF_JPEG ? 8 : 0;
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{5, 3}, std::pair{15, 7}}) {
            const SPixel got = pixelAt(*back, x, y);
            const SPixel want = pixelAt(*c.image, x, y);
            EXPECT_NEAR(got.blue, want.blue, tolerance) << x << "," << y;
            EXPECT_NEAR(got.green, want.green, tolerance) << x << "," << y;
            EXPECT_NEAR(got.red, want.red, tolerance) << x << "," << y;
            // Alpha is compared only where the file is meant to carry it.
            if (c.form == rgba) {
                EXPECT_EQ(got.alpha, want.alpha) << x << "," << y;
            }
        }
    }
}

// A 16-bit file: a 16-bit PNG or TIFF keeps 16 bits per sample, each edited
// 8-bit value v written as v * 257; other files and formats keep 8 bits.
TEST_F(FreeImageToolsSave, keepsSixteenBitsPerSampleOfTheOriginal)
{
    const auto original = [this](FREE_IMAGE_TYPE type, FREE_IMAGE_FORMAT format, const std::string& name) {
        // Only the sample type of an original matters to these cases. Its size, 4 x 4, differs on
        // purpose from the 16 x 8 of the saved pictures and needs no match.
        const Bitmap bitmap(FreeImage_AllocateT(type, 4, 4));
        return saveWithFreeImage(bitmap.get(), format, name);
    };
    const std::string rgb16Tiff = original(FIT_RGB16, FIF_TIFF, "rgb16.tif");
    const std::string rgb16Png = original(FIT_RGB16, FIF_PNG, "rgb16.png");
    const std::string grey16Png = original(FIT_UINT16, FIF_PNG, "grey16.png");
    const std::string rgba16Tiff = original(FIT_RGBA16, FIF_TIFF, "rgba16.tif");
    const Bitmap eightBits = makeBitmap(4, 4, 24, quarters);
    const std::string rgb8Tiff = saveWithFreeImage(eightBits.get(), FIF_TIFF, "rgb8.tif");

    const P<IImage> colour = makeImage(16, 8, 0, quarters);
    const P<IImage> grey = makeImage(16, 8, 0, greyLevels);
    const P<IImage> transparent = makeImage(16, 8, 8, halfTransparent);
    const struct {
        const char* name;
        IImage* image;
        FREE_IMAGE_FORMAT format;
        // Refers to the strings above, which outlive the array.
        const std::string& original;
        SFileForm form;
    } cases[] = {
        {"a.tif", colour.get(), FIF_TIFF, rgb16Tiff, {FIT_RGB16, 48, FIC_RGB}},
        {"a.png", colour.get(), FIF_PNG, rgb16Png, {FIT_RGB16, 48, FIC_RGB}},
        {"b.png", grey.get(), FIF_PNG, grey16Png, {FIT_UINT16, 16, FIC_MINISBLACK}},
        // The picture decides grey or colour and alpha; the original only
        // the depth of a sample.
        {"c.png", colour.get(), FIF_PNG, grey16Png, {FIT_RGB16, 48, FIC_RGB}},
        {"d.tif", transparent.get(), FIF_TIFF, rgba16Tiff, {FIT_RGBA16, 64, FIC_RGBALPHA}},
        {"e.tif", colour.get(), FIF_TIFF, rgba16Tiff, {FIT_RGB16, 48, FIC_RGB}},
        {"f.tif", colour.get(), FIF_TIFF, rgb8Tiff, {FIT_BITMAP, 24, FIC_RGB}},
        {"g.bmp", colour.get(), FIF_BMP, rgb16Tiff, {FIT_BITMAP, 24, FIC_RGB}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The original is given by file name alone because uri() adds the test's folder. The
        // object it returns lives until the call is over, so the raw pointer stays valid.
        tools->saveImage(*c.image, *uri(c.name), c.format,
                         uri(std::filesystem::path(c.original).filename().string()).get());
        EXPECT_EQ(formOfFile(path(c.name)), c.form);
        // Read by FreeImage directly, since the 8-bit channels of an SPixel could not show whether
        // the full 16 bits were written.
        const Bitmap saved(FreeImage_Load(c.format, path(c.name).c_str(), 0));
        ASSERT_TRUE(saved);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{5, 3}, std::pair{15, 7}}) {
            const SPixel want = pixelAt(*c.image, x, y);
            const BYTE* line = FreeImage_GetScanLine(saved.get(), 7 - y);
            if (c.form.type == FIT_RGB16) {
                const FIRGB16 got = reinterpret_cast<const FIRGB16*>(line)[x];
                // Multiplying by 257 repeats the byte in both halves, so 0 stays 0, 128 (0x80)
                // becomes 32896 (0x8080) and 255 becomes 65535, the full range.
                EXPECT_EQ(got.red, want.red * 257) << x << "," << y;
                EXPECT_EQ(got.green, want.green * 257) << x << "," << y;
                EXPECT_EQ(got.blue, want.blue * 257) << x << "," << y;
            } else if (c.form.type == FIT_RGBA16) {
                const FIRGBA16 got = reinterpret_cast<const FIRGBA16*>(line)[x];
                EXPECT_EQ(got.red, want.red * 257) << x << "," << y;
                EXPECT_EQ(got.alpha, want.alpha * 257) << x << "," << y;
            } else if (c.form.type == FIT_UINT16) {
                // A grey picture has three equal channels, so green can stand for the level.
                EXPECT_EQ(reinterpret_cast<const uint16_t*>(line)[x], want.green * 257) << x << "," << y;
            }
        }
    }
}

// The largest difference of a channel between the images' pixels, alpha
// taken as 255 where the first has no alpha bits.
int largestDifference(IImage& loaded, IImage& saved)
{
    // Without alpha bits the loaded picture is expected to be full in alpha, whatever the saved
    // one held; this lets a transparent picture pass through JPEG.
    const int32_t alphaBits = alphaBitsOf(loaded);
    int largest = 0;
    // Runs over the size of the saved picture, so the caller must have checked that the loaded one
    // is as large.
    for (int32_t y = 0; y < saved.getSize().height; ++y) {
        for (int32_t x = 0; x < saved.getSize().width; ++x) {
            const SPixel got = pixelAt(loaded, x, y);
            const SPixel want = pixelAt(saved, x, y);
            // The pairs must share one type, hence uint8_t{255} for the full alpha. The
            // subtraction happens in int, so 10 against 250 gives 240 and does not wrap.
            for (const auto& [a, b] :
                 {std::pair{got.blue, want.blue}, std::pair{got.green, want.green}, std::pair{got.red, want.red},
                  std::pair{got.alpha, alphaBits == 0 ? uint8_t{255} : want.alpha}})
                largest = std::max(largest, std::abs(a - b));
        }
    }
    return largest;
}

// A 4 x 4 TIFF of 8 or 16-bit grey with alpha; fields of type 3 are SHORT.
std::string greyAlphaTiff(uint32_t bits)
{
    // Sixteen pixels of two samples each: 32 bytes at 8 bits, 64 at 16 bits. The same number goes
    // into the fields and sets the length of the pixel data.
    const uint32_t bytes = 4 * 4 * 2 * bits / 8;
    return tiffFile({{256, 4, {4}},
                     {257, 4, {4}},
                     {258, 3, {bits, bits}},
                     {259, 3, {1}},
                     {262, 3, {1}},
                     {273, 4, {8}},
                     {277, 3, {2}},
                     {278, 4, {4}},
                     {279, 4, {bytes}},
                     {338, 3, {2}}},
                    std::string(bytes, '\x40'));
}

// Every picture the program saves, it opens again with the pixels it
// saved, in each format: 8 or 16 bits per sample (from the original, grey
// or colour, with alpha or without), grey or colour, opaque or
// transparent; JPEG drops alpha and loses a little. Regressions: a grey
// picture of a 16-bit original was written as 16-bit grey, which the
// loader refused; a picture of a 16-bit grey TIFF with alpha was written
// with 8 bits per sample; an 8-bit grey TIFF with alpha did not open.
TEST_F(FreeImageToolsSave, opensEveryPictureItSaves)
{
    const Bitmap eightBitOriginal = makeBitmap(4, 4, 24, quarters);
    const Bitmap sixteenBitOriginal(FreeImage_AllocateT(FIT_RGB16, 4, 4));
    saveWithFreeImage(eightBitOriginal.get(), FIF_PNG, "original8.png");
    saveWithFreeImage(sixteenBitOriginal.get(), FIF_PNG, "original16.png");
    const auto greyAlphaSample = [](uint32_t x, uint32_t y, uint32_t index) {
        // The remainder keeps each sample below 256, within the range of 8-bit samples too: x = 1,
        // y = 1, index = 0 gives 9700 % 256 = 228.
        return (x * 9000 + y * 700 + index) % 256;
    };
    testsupport::writeText(path("greyAlpha8.png"), greyAlphaPng(4, 4, 8, greyAlphaSample));
    testsupport::writeText(path("greyAlpha16.png"), greyAlphaPng(4, 4, 16, greyAlphaSample));
    testsupport::writeText(path("greyAlpha8.tif"), greyAlphaTiff(8));
    testsupport::writeText(path("greyAlpha16.tif"), greyAlphaTiff(16));
    const struct {
        const char* name;
        bool sixteenBits;
    } originals[] = {{"original8.png", false},  {"original16.png", true},  {"greyAlpha8.png", false},
                     {"greyAlpha16.png", true}, {"greyAlpha8.tif", false}, {"greyAlpha16.tif", true}};
    // Each original opens, as it does before it is edited and saved.
    for (const auto& original : originals) {
        EXPECT_TRUE(load(original.name)) << original.name;
    }
    // Small steps between neighbours and no wrap (at most 110 in a channel) keep the JPEG loss
    // within the limit of 6 checked below.
    const auto smoothColour = [](int32_t x, int32_t y) {
        return SPixel{static_cast<uint8_t>(x * 6 + 20), static_cast<uint8_t>(y * 10 + 40),
                      static_cast<uint8_t>((x + y) * 4 + 10), 255};
    };
    const auto smoothGrey = [](int32_t x, int32_t y) {
        const auto level = static_cast<uint8_t>(x * 12 + y * 7);
        return SPixel{level, level, level, 255};
    };
    // Returns a new pixel function that holds its own copy of the given one, as the parameter is
    // gone by the time makeImage calls it.
    const auto withAlpha = [](const PixelFunction& pixel) {
        return [pixel](int32_t x, int32_t y) {
            SPixel withAlphaPixel = pixel(x, y);
            // Mixes full, partial and zero alpha: (2, 1) has 255, (1, 0) has 16 and (0, 1) has 0.
            withAlphaPixel.alpha = static_cast<uint8_t>((x + y) % 3 == 0 ? 255 : x * 16);
            return withAlphaPixel;
        };
    };
    const struct {
        const char* name;
        P<korvo::gui::IRGBAImage> image;
    } pictures[] = {
        {"colour", makeImage(16, 8, 0, smoothColour)},
        {"grey", makeImage(16, 8, 0, smoothGrey)},
        {"transparent colour", makeImage(16, 8, 8, withAlpha(smoothColour))},
        {"transparent grey", makeImage(16, 8, 8, withAlpha(smoothGrey))},
    };
    const struct {
        FREE_IMAGE_FORMAT format;
        const char* extension;
    } formats[] = {{FIF_BMP, "bmp"}, {FIF_JPEG, "jpg"}, {FIF_PNG, "png"}, {FIF_TARGA, "tga"}, {FIF_TIFF, "tif"}};
    tools->setJpegQuality(1.0);
    // Every format is combined with every original and every picture, 5 * 6 * 4 = 120 saves.
    for (const auto& format : formats) {
        for (const auto& original : originals) {
            for (const auto& picture : pictures) {
                SCOPED_TRACE(testing::Message()
                             << picture.name << " " << format.extension << " of " << original.name);
                // One name per format, so each save after the first replaces the file of the round
                // before. A save that left the old file in place would show in the checks that
                // follow.
                const std::string name = std::string("saved.") + format.extension;
                tools->saveImage(*picture.image, *uri(name), format.format, uri(original.name).get());
                // Samples widen only if the original has 16 bits and the format is PNG or TIFF; a
                // TGA of "original16.png" stays at 8 bits.
                const bool widens = original.sixteenBits && (format.format == FIF_PNG || format.format == FIF_TIFF);
                EXPECT_EQ(formOfFile(path(name)).type != FIT_BITMAP, widens);
                const P<IImage> back = load(name);
                ASSERT_TRUE(back);
                // Has to hold before largestDifference reads pixels, because that walks the loaded
                // picture by the size of the saved one.
                ASSERT_EQ(back->getSize(), picture.image->getSize());
                const bool keepsAlpha = !picture.image->isOpaque() && format.format != FIF_JPEG;
                EXPECT_EQ(alphaBitsOf(*back), keepsAlpha ? 8 : 0);
                EXPECT_LE(largestDifference(*back, *picture.image), format.format == FIF_JPEG ? 6 : 0);
                // A thumbnail is a second way to open the file, so it is tried on each saved form
                // as well.
                EXPECT_TRUE(tools->loadThumbnail(*uri(name), 8));
            }
        }
    }
}

// The first save finds no file and the second finds one; both must end with a single file under
// the given name, holding the latest picture.
TEST_F(FreeImageToolsSave, replacesAnExistingFileAndCreatesANewOne)
{
    const P<IImage> first = makeImage(8, 8, 8, [](int32_t, int32_t) { return SPixel{0, 0, 0, 255}; });
    const P<IImage> second = makeImage(8, 8, 8, [](int32_t, int32_t) { return SPixel{200, 100, 50, 255}; });
    save(*first, "picture.bmp", FIF_BMP);
    save(*second, "picture.bmp", FIF_BMP);
    const P<IImage> back = load("picture.bmp");
    ASSERT_TRUE(back);
    // BMP is lossless, so the second picture's colour must come back exactly, with full alpha.
    EXPECT_EQ(pixelAt(*back, 3, 3), (SPixel{200, 100, 50, 255}));
    EXPECT_EQ(folderNames(folder.path()), (std::vector<std::string>{"picture.bmp"}));
}

}
