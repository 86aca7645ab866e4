// The platform's real services (system service, file systems, streams) over
// a temporary folder tree, for the central backup database: the user is
// always "MYPC\bob", the log is recorded, message boxes are fakes, progress
// windows are real ones on the fake window system, where the "user" may
// press their cancel button, and the free space of a volume can be set.
#pragma once

#include "lumivex/support/FakeApp.h"
#include "lumivex/support/HistoryServiceDoubles.h"

#include "lumivex/history/backup/CentralXMLImageHistoryDatabase.h"

#include "korvo/Errors.h"
#include "korvo/FileSystem.h"
#include "korvo/Log.h"
#include "korvo/Object.h"
#include "korvo/PackageManager.h"
#include "korvo/System.h"
#include "korvo/gui/window/MessageBox.h"
#include "korvo/windows/PlatformPackage.h"

#include "support/ExtendedAttributes.h"
#include "support/ScopedEnvironment.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/gui/FakeWindowSystem.h"
#include "support/gui/RecordingButtonCores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace centraltest {

namespace fs = std::filesystem;

using historytest::CFixedUserSystem;
using historytest::CRecordingLogManager;

// Shows nothing; keeps the title and text of every box.
class CFakeMessageBoxFactory : public korvo::CObject, public korvo::gui::IMessageBoxFactory {
public:
    // Code that builds a box object instead of calling showMessageBox ends in this exception, so
    // such a box cannot go unrecorded.
    korvo::P<korvo::gui::IMessageBox> createMessageBox(const korvo::String&, const korvo::String&, int32_t,
                                                       int32_t) override
    {
        throw korvo::CMethodNotImplementedError("createMessageBox");
    }
    // Answers OK at once, so the code under test never blocks on a box. The three lists grow
    // together: entry i of each belongs to the same box, and an "Information" title with the text
    // "Done" is kept as "Information: Done".
    int32_t showMessageBox(korvo::gui::IWindow*, const korvo::String& title, const korvo::String& text,
                           int32_t iconKind, int32_t buttonSet) override
    {
        boxes.push_back(testsupport::utf8(title) + ": " + testsupport::utf8(text));
        iconKinds.push_back(iconKind);
        buttonSets.push_back(buttonSet);
        return korvo::gui::messageBoxAnswerOk;
    }

    std::vector<std::string> boxes;
    std::vector<int32_t> iconKinds;
    std::vector<int32_t> buttonSets;
};

// The button cores of the fake window system, kept so that the "user" can
// press a button of a window the code under test made for itself.
class CKeptButtonCores : public korvo::CObject, public korvo::gui::ICoreButtonFactory {
public:
    // The window system is held as a plain pointer without ownership, so it has to outlive the use
    // of this factory and its cores.
    CKeptButtonCores(korvo::gui::IWindowSystem* windowSystem, korvo::P<testsupport::CCallLog> log)
        : m_windowSystem(windowSystem)
        , m_log(std::move(log))
    {
    }

    korvo::P<korvo::gui::ICoreButton> create(korvo::gui::IButton* front,
                                             const korvo::IValueList* properties) override
    {
        // Appended in order of creation, which press() relies on to find the newest. The reference
        // held here keeps a core alive after its window is gone.
        cores.push_back(
            korvo::adopt(new testsupport::CRecordingButtonCore(front, properties, m_windowSystem, "native", m_log)));
        return cores.back();
    }

    // Presses the newest button of that name that still has its window.
    void press(const std::string& name)
    {
        for (auto core = cores.rbegin(); core != cores.rend(); ++core) {
            // A kept core may belong to a window already closed. Only a core that its button still
            // names as its platform core counts, so a second progress window's button is pressed
            // and not the first one's.
            if ((*core)->name == name && (*core)->button->getPlatformCore().get() == core->get()) {
                (*core)->press();
                return;
            }
        }
        // Marks the test as failed but does not stop it, so the work pass that wanted the press
        // runs on.
        ADD_FAILURE() << "no button " << name;
    }

    std::vector<korvo::P<testsupport::CRecordingButtonCore>> cores;

private:
    korvo::gui::IWindowSystem* m_windowSystem;
    korvo::P<testsupport::CCallLog> m_log;
};

// The system service whose work passes are where the user acts: once
// `cancelAfter` passes have run, the user presses "Cancel". A test may look
// at the windows in every pass through `onWork`, and at the disk after
// every deletion through `onDelete`.
class CCancellingUserSystem : public CFixedUserSystem {
public:
    // The deletion is carried out before deleted() is called, so the hook sees the disk as it is
    // afterwards.
    bool deleteFile(const korvo::IURI* uri) override { return deleted(CFixedUserSystem::deleteFile(uri)); }
    bool deleteFolder(const korvo::IURI* uri) override { return deleted(CFixedUserSystem::deleteFolder(uri)); }
    bool deleteFolderTree(const korvo::IURI* uri) override
    {
        return deleted(CFixedUserSystem::deleteFolderTree(uri));
    }
    void work() override
    {
        // Counted before the hook and the press, so the first pass is number 1: with cancelAfter =
        // 2, the first pass goes by and the second one presses the button.
        ++passes;
        if (onWork)
            onWork();
        // The test is for equality and the count only grows, so the button is pressed at most
        // once. A value that the count has already passed never triggers a press.
        if (cancelAfter && passes == *cancelAfter && buttons)
            buttons->press("cancelButton");
        CFixedUserSystem::work();
    }

    // Runs inside the operation under test, before the cancel press of the same pass and before
    // the inherited work.
    std::function<void()> onWork;
    std::function<void()> onDelete;
    std::optional<int32_t> cancelAfter;
    // Counts from the creation of the service, not from the moment a test sets cancelAfter.
    int32_t passes = 0;
    korvo::P<CKeptButtonCores> buttons;

private:
    bool deleted(bool result)
    {
        // The hook runs whether or not the deletion succeeded, and the caller gets the result
        // unchanged.
        if (onDelete)
            onDelete();
        return result;
    }
};

// The platform's file-system manager, with the free space of every volume
// set by the test when freeSpace holds a value.
class CFreeSpaceFileSystemManager : public korvo::CObject, public korvo::IFileSystemManager {
public:
    explicit CFreeSpaceFileSystemManager(korvo::P<korvo::IFileSystemManager> inner) : m_inner(std::move(inner)) {}

    uint64_t getFreeSpace(const korvo::IURI* uri) override
    {
        // The optional itself is tested, not its number, so a set value of 0 means a full volume.
        // Without a value the real file system answers.
        return freeSpace ? *freeSpace : m_inner->getFreeSpace(uri);
    }
    bool supportsURI(const korvo::IURI* uri) override { return m_inner->supportsURI(uri); }
    bool supportsVolumeID(const korvo::String& id) override { return m_inner->supportsVolumeID(id); }
    korvo::P<korvo::IFileSystemVolume> getVolumeOfURI(const korvo::IURI* uri) override
    {
        return m_inner->getVolumeOfURI(uri);
    }
    korvo::P<korvo::IFileSystemVolume> getVolume(const korvo::String& id) override { return m_inner->getVolume(id); }
    korvo::P<korvo::IConstEnum> getVolumes(const korvo::String& filter) override
    {
        return m_inner->getVolumes(filter);
    }
    void addVolumeListener(korvo::IFileSystemVolumeListener* listener) override
    {
        m_inner->addVolumeListener(listener);
    }
    void addOwnedVolumeListener(korvo::P<korvo::IFileSystemVolumeListener> listener) override
    {
        m_inner->addOwnedVolumeListener(std::move(listener));
    }
    bool removeVolumeListener(korvo::IFileSystemVolumeListener* listener) override
    {
        return m_inner->removeVolumeListener(listener);
    }
    korvo::P<korvo::IConstEnum> getRootObjects() override { return m_inner->getRootObjects(); }
    korvo::P<korvo::IConstEnum> getObjectPath(const korvo::IURI* uri) override
    {
        return m_inner->getObjectPath(uri);
    }
    korvo::P<korvo::IFileObjectCursor> getFolderCursor(const korvo::IURI* folder) override
    {
        return m_inner->getFolderCursor(folder);
    }
    korvo::P<korvo::IFileObjectCursor> getShellFolderCursor(const korvo::IURI* folder) override
    {
        return m_inner->getShellFolderCursor(folder);
    }
    korvo::P<korvo::IFileObject> getFileObject(const korvo::IURI* uri) override
    {
        return m_inner->getFileObject(uri);
    }
    void addFileSystem(korvo::P<korvo::IFileSystem> fileSystem) override
    {
        m_inner->addFileSystem(std::move(fileSystem));
    }
    bool removeFileSystem(korvo::IFileSystem* fileSystem) override { return m_inner->removeFileSystem(fileSystem); }

    std::optional<uint64_t> freeSpace;

private:
    korvo::P<korvo::IFileSystemManager> m_inner;
};

// Makes missing parent folders and replaces an existing file's content. The stream is a temporary
// that closes at the end of its statement, so the bytes can be read back as soon as this returns.
inline void writeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const fs::path& path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file; a test that
    // cares about the difference has to check existence as well.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every file below the folder, as paths relative to it, sorted.
inline std::vector<std::string> filesBelow(const fs::path& folder)
{
    std::vector<std::string> files;
    // A folder that was never made counts as empty, so tests can expect an empty list without
    // creating it first.
    if (!fs::exists(folder))
        return files;
    // The iterator does not descend into links to folders by default, so a link back to the folder
    // itself causes no endless walk.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory())
            files.push_back(fs::relative(entry.path(), folder).string());
    }
    // Directory iteration has no defined order; sorting lets tests compare whole lists with ==.
    std::sort(files.begin(), files.end());
    return files;
}

// Every test starts with a fresh, empty database in its own temporary tree. SetUp swaps the global
// services for doubles in a fixed order, and TearDown undoes this roughly backwards, so a new
// double needs a place in both.
class CentralDatabaseFixture : public testing::Test {
protected:
    // The escaped form of the fixed user "MYPC\bob": the backslash becomes "%5c".
    static constexpr const char* idFileName = "_lumivexBackupID_MYPC%5cbob";

    void SetUp() override
    {
        // Paths are compared as text, so links in the temporary folder's own path are resolved
        // once here.
        root = fs::canonical(temporary.path());
        // Set before the platform starts, so that the registry lies in the temporary tree from the
        // beginning.
        environment.set("KORVO_REGISTRY_DIR", (root / "registry").string());
        korvo::initialize();
        korvo::IPackageManager::global->addPackage(korvo::adopt<korvo::IPackage>(new korvo::win32::CPackage));
        korvo::IPackageManager::global->startAllPackages();
        system = korvo::adopt(new CCancellingUserSystem);
        // Swapped after the packages have started; the service installed until now is kept for
        // TearDown to put back.
        m_platformSystem = std::exchange(korvo::ISystem::global, system);
        m_platformFileSystem = korvo::IFileSystemManager::global;
        // The platform's manager is used twice: as the target of the forwarded calls and as the
        // value restored at the end.
        fileSystem = korvo::adopt(new CFreeSpaceFileSystemManager(m_platformFileSystem));
        korvo::IFileSystemManager::global = fileSystem;
        m_platformLog = std::exchange(korvo::ILogManager::global, log);
        korvo::gui::messageBoxFactory = messageBoxes;
        windowSystem = korvo::adopt(new testsupport::CFakeWindowSystem("native"));
        system->buttons = korvo::adopt(new CKeptButtonCores(windowSystem.get(), windowSystem->log));
        // Done before this window system becomes the default one, so windows made through the
        // default find the recording factory already in place.
        replaceButtonCoreFactory(*windowSystem, system->buttons);
        m_defaultWindowSystem.emplace(windowSystem.get());
        m_app.emplace(korvo::adopt<lvx::IApp>(new shelltest::CFakeApp(nullptr, nullptr)));
        databaseFolder = root / "db";
        fs::create_directories(databaseFolder);
        // Created last, when the folder exists and the doubles are installed.
        database = lvx::CCentralXMLImageHistoryDatabase::create(*folderURI(databaseFolder));
    }

    void TearDown() override
    {
        // Released first, while the services it worked with are still in place.
        database = nullptr;
        m_app.reset();
        m_defaultWindowSystem.reset();
        // The hooks usually capture locals of the test body by reference. Those are gone by now,
        // so a later work pass or deletion must not call them.
        system->onWork = nullptr;
        system->onDelete = nullptr;
        // The cores refer to the window system by plain pointer and are therefore dropped before
        // it is released.
        system->buttons->cores.clear();
        system->buttons = nullptr;
        windowSystem = nullptr;
        korvo::gui::messageBoxFactory = nullptr;
        // The platform's own services return before the packages stop, so that shutdown does not
        // run against the doubles.
        korvo::ILogManager::global = m_platformLog;
        korvo::IFileSystemManager::global = m_platformFileSystem;
        korvo::ISystem::global = m_platformSystem;
        system = nullptr;
        korvo::IPackageManager::global->stopAllPackages();
        korvo::IPackageManager::global = nullptr;
    }

    static korvo::P<korvo::IURI> fileURI(const fs::path& path)
    {
        return korvo::nativePathToURI(testsupport::fromUtf8(path.string()));
    }
    static korvo::P<korvo::IURI> folderURI(const fs::path& path)
    {
        // The added separator is what marks the path as a folder: "/tmp/x/db" is converted as
        // "/tmp/x/db/".
        return korvo::nativePathToURI(testsupport::fromUtf8(path.string() + "/"));
    }
    static fs::path pathOf(const korvo::IURI* uri)
    {
        return fs::path(testsupport::utf8(korvo::uriToNativePath(uri, false)));
    }

    // A folder's path without the trailing separator.
    static fs::path folderPathOf(const korvo::IURI* uri)
    {
        // A path ending in a separator has no file name, so "/tmp/db/" gives its parent path
        // "/tmp/db", while "/tmp/db" is returned as it is. Without this the two would compare as
        // different.
        const fs::path path = pathOf(uri);
        return path.has_filename() ? path : path.parent_path();
    }

    // A picture file with the given bytes.
    korvo::P<korvo::IURI> picture(const std::string& relativePath, const std::string& bytes = "picture bytes")
    {
        // The path is taken relative to root, and its folders are made on the way. A second call
        // with the same path overwrites the picture.
        writeFile(root / relativePath, bytes);
        return fileURI(root / relativePath);
    }

    fs::path idFileOf(const fs::path& pictureFolder) const { return pictureFolder / idFileName; }

    int32_t logEntriesWith(const std::string& text) const { return log->entriesWith(text); }

    // As in a tool or a benchmark: no application object from here on.
    void withoutApp() { m_app.reset(); }

    // Declared first and so destroyed last, after the members that may still refer to files in it.
    testsupport::TemporaryFolder temporary;
    testsupport::ScopedEnvironment environment;
    fs::path root;
    fs::path databaseFolder;
    korvo::P<CRecordingLogManager> log = korvo::adopt(new CRecordingLogManager);
    korvo::P<CFakeMessageBoxFactory> messageBoxes = korvo::adopt(new CFakeMessageBoxFactory);
    korvo::P<CCancellingUserSystem> system;
    korvo::P<testsupport::CFakeWindowSystem> windowSystem;
    korvo::P<CFreeSpaceFileSystemManager> fileSystem;
    korvo::P<lvx::CCentralXMLImageHistoryDatabase> database;

private:
    static void replaceButtonCoreFactory(korvo::gui::IWindowSystem& target, const korvo::P<CKeptButtonCores>& cores)
    {
        const korvo::String key = korvo::String::fromLatin1Literal(korvo::gui::coreButtonFactoryKey);
        const korvo::P<korvo::IEnum> made = target.enumCoreWindowFactories(key);
        // Every factory registered under the key is removed first, which leaves the recording one
        // as the only source of button cores.
        while (made->hasMoreElements())
            target.removeCoreWindowFactory(key, made->nextElement().get());
        // The cast picks the button-factory interface as the way to IBase, since the class has
        // more than one base.
        target.addCoreWindowFactory(
            key, korvo::P<korvo::IBase>(static_cast<korvo::gui::ICoreButtonFactory*>(cores.get())));
    }

    // Optional, so that SetUp and TearDown decide when these two scopes begin and end instead of
    // the fixture's constructor and destructor. Resetting an already empty one does nothing, which
    // is why a test may drop the application early.
    std::optional<testsupport::ScopedDefaultWindowSystem> m_defaultWindowSystem;
    std::optional<shelltest::ScopedApp> m_app;
    korvo::P<korvo::ISystem> m_platformSystem;
    korvo::P<korvo::IFileSystemManager> m_platformFileSystem;
    korvo::P<korvo::ILogManager> m_platformLog;
};

}
