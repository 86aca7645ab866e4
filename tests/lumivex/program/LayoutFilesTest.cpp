/*
 * Loads a folder of layout files from the real disk and checks which of them the builder knows
 * afterwards. Each file defines one button whose id names the file, so asking the builder for that
 * id tells whether the file was read. The fixture replaces the global stream and file-system
 * managers with ones that reach the disk, and puts the old ones back at the end.
 */
#include "lumivex/program/LayoutFiles.h"

#include "lumivex/support/HistoryTestSupport.h"

#include "korvo/Errors.h"
#include "korvo/StreamManager.h"
#include "korvo/gui/builder/CGUIBuilder.h"
#include "korvo/windows/DiskStreamFactory.h"
#include "support/TemporaryFolder.h"
#include "support/gui/FakeWindowSystemTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

using korvo::P;

class LayoutFiles : public testsupport::FakeWindowSystemTest {
protected:
    // The previous managers are declared last, so m_fileSystem already exists when it is exchanged
    // into the global pointer. Moving those members above it would install an unconstructed
    // pointer.
    LayoutFiles()
        : m_previousStreams(std::exchange(korvo::IStreamManager::global,
                                          korvo::adopt<korvo::IStreamManager>(new korvo::CStreamManager)))
        , m_previousFileSystem(std::exchange(korvo::IFileSystemManager::global, m_fileSystem))
    {
        korvo::IStreamManager::global->addStreamFactory(korvo::adopt(new korvo::win32::CDiskStreamFactory));
    }
    ~LayoutFiles() override
    {
        korvo::IFileSystemManager::global = m_previousFileSystem;
        korvo::IStreamManager::global = m_previousStreams;
    }

    // A layout file whose one entry is a button of the given id.
    void writeLayout(const std::string& name, const std::string& id) const
    {
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // can be read at once.
        std::ofstream(m_folder.path() / name) << "<layouts><button id=\"" << id << "\"/></layouts>";
    }
    bool builds(korvo::gui::IGUIBuilder& builder, const char* id) const
    {
        // An unknown id may show as a korvo error or as a null component; both count as not built.
        // Other exceptions still fail the test.
        try {
            return builder.buildComponent(korvo::String(id), nullptr, korvo::PFrail<korvo::IValueList>()) != nullptr;
        } catch (const korvo::CError&) {
            return false;
        }
    }

    testsupport::ScopedGlobalSystem m_diskSystem{korvo::adopt(new historytest::CDiskTestSystem)};
    const P<historytest::CDiskFileSystemManager> m_fileSystem =
        korvo::adopt(new historytest::CDiskFileSystemManager);
    testsupport::TemporaryFolder m_folder;

private:
    P<korvo::IStreamManager> m_previousStreams;
    P<korvo::IFileSystemManager> m_previousFileSystem;
};

TEST_F(LayoutFiles, onlyTheMainLayoutFilesAreLoadedAndIncludedOnesThroughTheirIncludes)
{
    writeLayout("a.xml", "a");
    writeLayout("b.inc.xml", "b");
    // The ending is compared with case, so this file is not taken.
    writeLayout("c.XML", "c");
    // Defines nothing itself: the button "e" can only become known through this include.
    std::ofstream(m_folder.path() / "d.xml") << "<layouts><include uri=\"e.inc.xml\"/></layouts>";
    writeLayout("e.inc.xml", "e");
    // A folder that is named like a layout file must not stop the loading.
    std::filesystem::create_directory(m_folder.path() / "f.xml");

    const P<korvo::gui::CGUIBuilder> builder = korvo::adopt(new korvo::gui::CGUIBuilder);
    // The closing slash makes the URI name a folder, so that relative names resolve inside it.
    const P<korvo::IURI> folder = korvo::nativePathToURI(testsupport::fromUtf8(m_folder.path().string() + "/"));
    lvx::loadLayoutFiles(*builder, *folder);

    // The builder's base becomes the layout folder, which is what lets "e.inc.xml" be found by its
    // bare name.
    EXPECT_EQ(testsupport::textOf(builder->getBaseURI().get()), testsupport::textOf(folder.get()));
    EXPECT_TRUE(builds(*builder, "a"));
    EXPECT_FALSE(builds(*builder, "b"));
    EXPECT_FALSE(builds(*builder, "c"));
    EXPECT_TRUE(builds(*builder, "e"));
}

}
