// The untouched picture that the history lets go while the optimization
// works in the loaded picture's own memory: read again from the picture
// file while it stays as it was read, or from its backup once saved over;
// refused with a clear error, and nothing lost, once neither holds it.
#include "ImageProcessorFixture.h"

#include <filesystem>

namespace {

using namespace processortest;
using historytest::pixelsOf;
using historytest::ScopedWorkingPicture;
using korvo::P;
using lvx::CImageProcessor;

using ImageProcessorUntouched = ImageProcessorTest;

TEST_F(ImageProcessorUntouched, optimizesInTheLoadedPicturesOwnMemory)
{
    writePicture("inplace.jpg", 48, 32, FIF_JPEG);
    const P<CImageProcessor> processor = open("inplace.jpg");
    const P<korvo::gui::IImage> loaded = ScopedWorkingPicture::current();
    const std::vector<SPixel> untouched = pixelsOf(*loaded);
    ASSERT_TRUE(processor->getHistory()->holdsOriginal(*loaded));
    processor->optimize();
    EXPECT_EQ(enhancer.enhancer->inPlaceCalls, 1);
    EXPECT_EQ(ScopedWorkingPicture::current().get(), loaded.get());
    EXPECT_NE(pixelsOf(*loaded), untouched);
    // The history holds no picture of its own until it needs one.
    EXPECT_FALSE(processor->getHistory()->holdsOriginal(*loaded));
    EXPECT_EQ(pixelsOf(*processor->getOriginalImage()), untouched);
    EXPECT_EQ(processor->getHistory()->getOperationCount(), 1);
}

// The working image held the picture before while the next one was read,
// two pictures at once where the second could take the first one's memory.
TEST_F(ImageProcessorUntouched, letsTheEarlierPictureGoBeforeReadingItsOwn)
{
    writePicture("next.jpg", 48, 32, FIF_JPEG);
    const P<korvo::gui::IImage> earlier = ScopedWorkingPicture::current();
    const auto holders = [&] { return dynamic_cast<korvo::CReferencable&>(*earlier).getReferenceCount(); };
    const int32_t holdersBefore = holders();
    int32_t holdersWhileReading = 0;
    spy->beforeLoad = [&] { holdersWhileReading = holders(); };
    const P<CImageProcessor> processor = open("next.jpg");
    spy->beforeLoad = nullptr;
    EXPECT_EQ(holdersWhileReading, holdersBefore - 1);
    EXPECT_NE(ScopedWorkingPicture::current().get(), earlier.get());
}

TEST_F(ImageProcessorUntouched, undoGivesTheUntouchedPixelsBackOrRefusesClearly)
{
    enum class EChange { none, writtenOver, replaced, removed };
    const struct {
        const char* name;
        bool save;
        bool reopen;
        EChange change;
        bool undone;
    } cases[] = {
        {"optimized", false, false, EChange::none, true},
        {"optimized and saved", true, false, EChange::none, true},
        {"optimized, saved and opened again", true, true, EChange::none, true},
        {"optimized, the file written over behind the program", false, false, EChange::writtenOver, false},
        {"optimized, the file replaced behind the program", false, false, EChange::replaced, false},
        {"optimized, the file removed behind the program", false, false, EChange::removed, false},
        // The backup holds the untouched file.
        {"optimized and saved, the file replaced behind the program", true, false, EChange::replaced, true},
    };
    int32_t number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "road" + std::to_string(++number) + ".jpg";
        writePicture(name, 48, 32, FIF_JPEG);
        P<CImageProcessor> processor = open(name);
        const std::vector<SPixel> untouched = pixelsOf(*ScopedWorkingPicture::current());
        processor->optimize();
        const std::vector<SPixel> optimized = pixelsOf(*ScopedWorkingPicture::current());
        ASSERT_NE(optimized, untouched);
        if (c.save)
            processor->saveChanges();
        if (c.reopen)
            processor = open(name);
        if (c.change == EChange::writtenOver) {
            // Another picture of the same size, written into the same file.
            writePicture(name, 48, 32, FIF_PNG);
        } else if (c.change == EChange::replaced) {
            writePicture("other.jpg", 48, 32, FIF_PNG);
            std::filesystem::rename(path("other.jpg"), path(name));
        } else if (c.change == EChange::removed) {
            std::filesystem::remove(path(name));
        }
        const P<lvx::CImageHistory>& history = processor->getHistory();
        if (c.undone) {
            history->undo();
            EXPECT_EQ(pixelsOf(*ScopedWorkingPicture::current()), untouched);
            EXPECT_FALSE(history->canUndo());
            continue;
        }
        try {
            history->undo();
            ADD_FAILURE() << "undone";
        } catch (const korvo::CFileError& error) {
            // A file removed is told as missing, not as changed.
            const char* told = c.change == EChange::removed ? "was deleted or moved since it was opened"
                                                            : "changed since it was opened";
            EXPECT_NE(testsupport::utf8(error.getDescription()).find(told), std::string::npos)
                << testsupport::utf8(error.getDescription());
        }
        // Nothing lost: the optimized picture and its step stay.
        EXPECT_EQ(pixelsOf(*ScopedWorkingPicture::current()), optimized);
        EXPECT_TRUE(history->canUndo());
        EXPECT_EQ(history->getOperationCount(), 1);
    }
}

// Regression: a backup that does not read as a picture was told as "Error
// loading the image. It may be that the file format is not supported." of
// the user's picture, which reads well, or of the backup's internal file.
// Both roads now say that the backup does not read, by the picture's name,
// and leave the file as it is.
TEST_F(ImageProcessorUntouched, aBackupThatDoesNotReadIsToldByThePicturesName)
{
    const struct {
        const char* name;
        bool reopen;
    } cases[] = {
        {"optimized and saved, the backup written over, opened again", true},
        {"optimized and saved, the backup written over, undo", false},
    };
    int32_t number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "junk" + std::to_string(++number) + ".jpg";
        writePicture(name, 48, 32, FIF_JPEG);
        P<CImageProcessor> processor = open(name);
        processor->optimize();
        processor->saveChanges();
        testsupport::writeText(backupPath(name), "not a picture");
        const std::string saved = testsupport::readText(path(name));
        try {
            if (c.reopen)
                processor = open(name);
            else
                processor->getHistory()->undo();
            ADD_FAILURE() << "no error";
        } catch (const korvo::CFileError& error) {
            EXPECT_EQ(testsupport::utf8(error.getDescription()),
                      "The untouched picture cannot be read again: the backup of '" + path(name)
                          + "' in the backup database does not read as a picture.");
        }
        EXPECT_EQ(testsupport::readText(path(name)), saved);
    }
}

}
