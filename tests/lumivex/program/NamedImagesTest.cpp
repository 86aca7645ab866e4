/*
 * Looks pictures up by id in a skin folder and a program folder on the real disk. The tests cover
 * which folder wins, that a loaded picture is kept, and how a missing picture differs from a
 * damaged one. Pictures are tiny TGA files told apart by their width, and a counting log manager
 * collects the warnings. The fixture swaps the global stream and log managers for its own and
 * restores them afterwards.
 */
#include "lumivex/program/NamedImages.h"

#include "lumivex/support/HistoryTestSupport.h"

#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "korvo/StreamManager.h"
#include "korvo/gui/image/ScopedTgaImages.h"
#include "korvo/gui/image/TGATestFiles.h"
#include "korvo/windows/DiskStreamFactory.h"
#include "support/ErrorText.h"
#include "support/ScopedMutexFactory.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

using korvo::P;

// Keeps the warnings of the channel "lvx".
class CWarningCount : public korvo::CObject, public korvo::ILogManager {
public:
    void setMinLevel(int32_t) override {}
    int32_t getMinLevel() override { return korvo::ILog::levelDebug; }
    void log(int32_t, const korvo::String&, const korvo::String&, int64_t) override {}
    void debug(const korvo::String&, const korvo::String&) override {}
    void info(const korvo::String&, const korvo::String&) override {}
    void warning(const korvo::String& channel, const korvo::String& text) override
    {
        // Other channels are dropped, so warnings from the library cannot upset the exact
        // comparisons in the tests.
        if (testsupport::utf8(channel) == "lvx")
            warnings.push_back(testsupport::utf8(text));
    }
    void error(const korvo::String&, const korvo::String&) override {}
    void addLog(const korvo::String&, P<korvo::ILog>) override {}
    bool removeLog(const korvo::String&, korvo::ILog*) override { return false; }

    std::vector<std::string> warnings;
};

class NamedImages : public ::testing::Test {
    // The stream manager locks with it.
    testsupport::ScopedMutexFactory m_mutexes;

protected:
    // The members declared above m_previousStreams are built first: the mutex factory is ready
    // before the stream manager is created, and log exists before it becomes the global log
    // manager.
    NamedImages()
        : m_previousStreams(std::exchange(korvo::IStreamManager::global,
                                          korvo::adopt<korvo::IStreamManager>(new korvo::CStreamManager)))
        , m_previousLog(std::exchange(korvo::ILogManager::global, log))
    {
        korvo::IStreamManager::global->addStreamFactory(korvo::adopt(new korvo::win32::CDiskStreamFactory));
    }
    // The old managers return in the destructor's body, while m_mutexes and log are still alive,
    // since members are destroyed only after it.
    ~NamedImages() override
    {
        korvo::ILogManager::global = m_previousLog;
        korvo::IStreamManager::global = m_previousStreams;
    }

    // A TGA picture of the width, so a test can tell pictures apart.
    void writePicture(const std::filesystem::path& path, uint16_t width) const
    {
        std::filesystem::create_directories(path.parent_path());
        tgatest::STGAFile file;
        file.width = width;
        // Four bytes for each pixel of the width, so a picture 5 wide has 20 bytes of data.
        file.pixelData.assign(size_t{width} * 4, 0x80);
        // The bytes go out in binary mode, as text mode could change a byte that looks like a line
        // end.
        const tgatest::Bytes bytes = file.bytes();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    P<korvo::IURI> folderURI(const std::filesystem::path& path) const
    {
        // Creates the folder as well, so that it exists even in a test that writes no picture.
        std::filesystem::create_directories(path);
        return korvo::nativePathToURI(testsupport::fromUtf8(path.string() + "/"));
    }
    P<lvx::CNamedImages> images() const
    {
        // Each call gives a new object that has looked up nothing yet, so a test of repeated
        // lookups has to keep one.
        return korvo::adopt(new lvx::CNamedImages(folderURI(program()), folderURI(skin())));
    }
    std::filesystem::path program() const { return m_folder.path() / "program"; }
    // The skin lies inside the program folder, so removing the program folder removes both.
    std::filesystem::path skin() const { return m_folder.path() / "program" / "skins" / "Daylight"; }

    testsupport::ScopedGlobalSystem m_diskSystem{korvo::adopt(new historytest::CDiskTestSystem)};
    imagetest::ScopedTgaImages m_tga;
    testsupport::TemporaryFolder m_folder;
    const P<CWarningCount> log = korvo::adopt(new CWarningCount);

private:
    P<korvo::IStreamManager> m_previousStreams;
    P<korvo::ILogManager> m_previousLog;
};

TEST_F(NamedImages, theSkinsPictureWinsAndIsKeptForTheRun)
{
    // The program folder's pictures are "images/" + id, the skin's are id.
    writePicture(program() / "images" / "images" / "fileListBackground.tga", 3);
    // The same id exists in both folders, 3 wide in the program's and 5 wide in the skin's, so the
    // width found names the folder it came from.
    writePicture(skin() / "images" / "fileListBackground.tga", 5);
    writePicture(program() / "images" / "images" / "imageAreaBackground.tga", 7);
    const P<lvx::CNamedImages> named = images();

    const P<korvo::gui::IImage> skinPicture = named->findImage(korvo::String("images/fileListBackground"));
    ASSERT_TRUE(skinPicture);
    // Width 5 means the skin's file was taken and not the program's.
    EXPECT_EQ(skinPicture->getSize().width, 5);
    // Only the program folder has this one.
    EXPECT_EQ(named->getImage(korvo::String("images/imageAreaBackground"))->getSize().width, 7);

    // The second lookup does not go to the disk again.
    std::filesystem::remove_all(program());
    // Both folders are gone by now, and comparing pointers shows that the very same object is
    // returned, not an equal copy.
    EXPECT_EQ(named->findImage(korvo::String("images/fileListBackground")).get(), skinPicture.get());
    EXPECT_TRUE(log->warnings.empty());
}

TEST_F(NamedImages, aMissingPictureIsReportedAtEveryLookup)
{
    const P<lvx::CNamedImages> named = images();
    // Two rounds, because a miss must be reported again and not be remembered silently after the
    // first lookup.
    for (int lookup = 0; lookup < 2; ++lookup)
        EXPECT_FALSE(named->findImage(korvo::String("images/selection")));
    EXPECT_EQ(log->warnings, std::vector<std::string>(2, "Could not load image 'images/selection'."));
    // findImage answers a missing picture with null, while getImage throws. Callers of getImage
    // therefore need no null check, but must expect the error.
    EXPECT_EQ(testsupport::errorText<korvo::CError>([&] { named->getImage(korvo::String("images/selection")); }),
              "The image with the id 'images/selection' was not found.");
}

TEST_F(NamedImages, aPictureThatDoesNotLoadIsAnError)
{
    std::filesystem::create_directories(skin() / "images");
    // The id carries no ending, so this file is found for "images/selection" and then fails to
    // decode. That is not a miss: it throws even from findImage, where a missing file would give
    // null.
    std::ofstream(skin() / "images" / "selection.png") << "not a picture";
    EXPECT_THROW(images()->findImage(korvo::String("images/selection")), korvo::CException);
}

}
