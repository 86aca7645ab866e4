/*
 * Drives the file system through URIs, volume IDs and window messages while the mount table is
 * replaced by fixed text, so that volume results do not depend on the machine. The fixture puts
 * the mutex factory and the global system in place first, then the mount text, then the file
 * system. Volume notices go to the file system's message window as device broadcasts or arise from
 * a mount check; listeners append to one shared log, and the tests compare its exact order. Tests
 * that need a real folder create a temporary one.
 */
#include "korvo/windows/FileSystem.h"

#include "korvo/CURI.h"
#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/windows/ShellDesktopFileObject.h"
#include "korvo/windows/ShellFileObject.h"
#include "korvo/windows/System.h"
#include "support/ErrorText.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"
#include "winapi/linux.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using korvo::win32::CFileSystem;
using testsupport::fromUtf8;
using testsupport::utf8;

namespace {

P<IURI> uri(const char* text)
{
    return createURI(String::fromLatin1(text));
}

// Drains the enumeration, so it can be read only once. An element is tried as a string first;
// anything else must be a URI, because mustCast accepts nothing less. This lets volume IDs and
// object paths be compared as the same kind of list.
std::vector<std::string> textsOf(P<IConstEnum> elements)
{
    std::vector<std::string> texts;
    while (elements->hasMoreElements()) {
        PC<IBase> element = elements->next();
        if (const auto* string = cast<IString>(const_cast<IBase*>(element.get())))
            texts.push_back(utf8(String(const_cast<IString*>(string))));
        else
            texts.push_back(utf8(mustCast<IURI>(const_cast<IBase*>(element.get()))->getText()));
    }
    return texts;
}

// The two tables differ only in the /media/stick line, so switching from one to the other adds or
// removes exactly one mount.
const char rootOnly[] = "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
const char withStick[] = "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                         "40 21 8:17 / /media/stick rw,nosuid - vfat /dev/sdb1 rw\n";

class CRecordingListener : public CObject, public IFileSystemVolumeListener {
public:
    CRecordingListener(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void volumeAdded(IFileSystem*) override { m_log.push_back(m_name + " added"); }
    void volumeRemoved(IFileSystem*) override { m_log.push_back(m_name + " removed"); }

private:
    // A reference to the fixture's log, shared by all recording listeners so that the order
    // between them shows. The log must outlive every notice sent to the listener.
    std::vector<std::string>& m_log;
    std::string m_name;
};

class FileSystem : public testing::Test {
protected:
    // Member order matters: the factory and the system are constructed before fileSystem is filled
    // and destroyed after it.
    testsupport::ScopedMutexFactory mutexFactory;
    testsupport::ScopedGlobalSystem system{adopt<ISystem>(new win32::CSystem)};
    P<CFileSystem> fileSystem;
    std::vector<std::string> log;

    void SetUp() override
    {
        // Set before the file system is constructed, so that whatever it reads from then on is the
        // root-only table and not the machine's own mounts.
        winapi::setMountInfoOverride(std::string(rootOnly));
        fileSystem = adopt(new CFileSystem);
    }

    void TearDown() override
    {
        // Released while the mount override is still in force; the real table comes back only
        // afterwards.
        fileSystem = nullptr;
        winapi::setMountInfoOverride(std::nullopt);
    }

    P<CRecordingListener> listener(const char* name) { return adopt(new CRecordingListener(log, name)); }

    // Dispatches straight to the window procedure, which returns before this method does. The
    // broadcast can therefore live on the stack, and the log is complete when the call ends. Only
    // size and type are filled in; the other fields stay zero, so the notice names no particular
    // drive.
    void sendDeviceChange(WPARAM event, DWORD deviceType)
    {
        DEV_BROADCAST_VOLUME volume{};
        volume.dbcv_size = sizeof volume;
        volume.dbcv_devicetype = deviceType;
        const MSG message{
            fileSystem->getMessageWindow(), WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume), 0, {0, 0}};
        DispatchMessageW(&message);
    }
};

}

// The scheme of a URI matches in any case, but the volume ID prefix must be lower case, and a bare
// path is no volume ID.
TEST_F(FileSystem, servesFileAndShellURIsAndOsfsVolumeIDs)
{
    EXPECT_TRUE(fileSystem->supportsURI(uri("FILE:///tmp/").get()));
    EXPECT_TRUE(fileSystem->supportsURI(uri("shellid:/").get()));
    EXPECT_FALSE(fileSystem->supportsURI(uri("http://example.com/").get()));
    EXPECT_TRUE(fileSystem->supportsVolumeID(String::fromLatin1("osfs:/")));
    EXPECT_FALSE(fileSystem->supportsVolumeID(String::fromLatin1("OSFS:/")));
    EXPECT_FALSE(fileSystem->supportsVolumeID(String::fromLatin1("/")));
}

TEST_F(FileSystem, volumeIDsNeedTheirPrefix)
{
    // The table in force has no /media/stick, so an ID is accepted by its form without the volume
    // being mounted.
    EXPECT_TRUE(fileSystem->getVolume(String::fromLatin1("osfs:/media/stick")));
    EXPECT_THROW(fileSystem->getVolume(String::fromLatin1("/media/stick/")), CInvalidVolumeIDError);
}

TEST_F(FileSystem, listsOneIDPerVolumeOnlyForItsOwnScheme)
{
    winapi::setMountInfoOverride(std::string(withStick));
    const std::vector<std::string> ids = textsOf(fileSystem->getVolumes(String()));
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(ids.empty());
    for (const std::string& id : ids)
        EXPECT_EQ(id.rfind("osfs:", 0), 0u) << id;
    EXPECT_EQ(textsOf(fileSystem->getVolumes(String::fromLatin1("file"))), ids);
    EXPECT_TRUE(textsOf(fileSystem->getVolumes(String::fromLatin1("shellid"))).empty());
    // Unlike supportsURI, this filter compares the scheme with its case.
    EXPECT_TRUE(textsOf(fileSystem->getVolumes(String::fromLatin1("FILE"))).empty());
}

TEST_F(FileSystem, theDesktopIsTheOnlyRootObject)
{
    EXPECT_EQ(textsOf(fileSystem->getRootObjects()), std::vector<std::string>{"shellid:/"});
    P<IFileObject> desktop = fileSystem->getFileObject(uri("shellid:/").get());
    EXPECT_TRUE(cast<win32::CDesktopFileObject>(desktop.get()));
}

TEST_F(FileSystem, otherSchemesAreRefused)
{
    const P<IURI> web = uri("http://example.com/a/");
    EXPECT_THROW(fileSystem->getFolderCursor(web.get()), CURITypeNotSupportedError);
    EXPECT_THROW(fileSystem->getObjectPath(web.get()), CURITypeNotSupportedError);
    EXPECT_THROW(fileSystem->getFileObject(web.get()), CURITypeNotSupportedError);
    EXPECT_THROW(fileSystem->getVolumeOfURI(web.get()), CURITypeNotSupportedError);
}

TEST_F(FileSystem, aNullURIIsAnInvalidArgument)
{
    // The query answers false for null; the calls that need an object throw instead.
    EXPECT_FALSE(fileSystem->supportsURI(nullptr));
    EXPECT_THROW(fileSystem->getVolumeOfURI(nullptr), CInvalidArgError);
    EXPECT_THROW(fileSystem->getFreeSpace(nullptr), CInvalidArgError);
    EXPECT_THROW(fileSystem->getObjectPath(nullptr), CInvalidArgError);
    EXPECT_THROW(fileSystem->getFolderCursor(nullptr), CInvalidArgError);
    EXPECT_THROW(fileSystem->getShellFolderCursor(nullptr), CInvalidArgError);
    EXPECT_THROW(fileSystem->getFileObject(nullptr), CInvalidArgError);
}

TEST_F(FileSystem, aFileURIKeepsItsFormAndAShellFolderGetsAFolderURI)
{
    testsupport::TemporaryFolder folder;
    const P<IURI> folderURI = nativePathToURI(concatLatin1(fromUtf8(folder.path().string()), "/"));
    // Compares pointers, not texts: a "file" URI comes back as the same object.
    EXPECT_EQ(CFileSystem::toFileURI(folderURI.get()).get(), folderURI.get());

    // The desktop, the computer (no disk path, so a "shellid" URI), the
    // volume's root and every folder down to this one as "file" URIs.
    const std::vector<std::string> path = textsOf(fileSystem->getObjectPath(folderURI.get()));
    // Desktop, computer, root and at least one folder below the root make four; the assertion also
    // guards the indexing that follows.
    ASSERT_GE(path.size(), 4u);
    EXPECT_EQ(path[0], "shellid:/");
    EXPECT_EQ(path[1].rfind("shellid:/", 0), 0u);
    EXPECT_NE(path[1], "shellid:/");
    EXPECT_EQ(path[2], "file:///");
    EXPECT_EQ(path.back(), utf8(folderURI->getText()));

    // Back from the computer's "shellid" URI: a shell object, no disk path.
    const P<IURI> computer = uri(path[1].c_str());
    EXPECT_TRUE(cast<win32::CShellFileObject>(fileSystem->getFileObject(computer.get()).get()));
    EXPECT_EQ(testsupport::errorText<CError>([&] { CFileSystem::toFileURI(computer.get()); }),
              "The ITEMIDLIST does not refer to a path.");
    EXPECT_THROW(fileSystem->getFolderCursor(computer.get()), CError);
    EXPECT_THROW(fileSystem->getVolumeOfURI(computer.get()), CError);
}

TEST_F(FileSystem, theVolumeOfAURIIsTheMountThatHoldsIt)
{
    winapi::setMountInfoOverride(std::string(withStick));
    struct SCase {
        const char* uri;
        const char* volumeID;
    };
    const SCase cases[] = {
        {"file:///media/stick/photos/a.jpg", "osfs:/media/stick/"},
        {"file:///media/stick/", "osfs:/media/stick/"},
        {"file:///media/sticky/a.jpg", "osfs:/"},
        {"file:///home/a.jpg", "osfs:/"},
    };
    for (const SCase& testCase : cases) {
        SCOPED_TRACE(testCase.uri);
        EXPECT_EQ(utf8(fileSystem->getVolumeOfURI(uri(testCase.uri).get())->getID()), testCase.volumeID);
    }
}

TEST_F(FileSystem, freeSpaceComesFromTheVolumeOfTheObject)
{
    testsupport::TemporaryFolder folder;
    const P<IURI> folderURI = nativePathToURI(fromUtf8(folder.path().string()));
    // The folder is real, so its volume has to be looked up in the machine's own mount table
    // instead of the fixture's text.
    winapi::setMountInfoOverride(std::nullopt);
    EXPECT_GT(fileSystem->getFreeSpace(folderURI.get()), 0u);
}

TEST_F(FileSystem, volumeChangesReachTheListenersNewestFirst)
{
    const P<CRecordingListener> first = listener("first");
    const P<CRecordingListener> second = listener("second");
    fileSystem->addVolumeListener(first.get());
    fileSystem->addOwnedVolumeListener(second);

    sendDeviceChange(DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME);
    sendDeviceChange(DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_VOLUME);
    // Neither a device type other than a volume nor a mere removal query may reach the listeners,
    // so the four messages leave only four log entries, two for each of the first two.
    sendDeviceChange(DBT_DEVICEARRIVAL, 3);
    sendDeviceChange(DBT_DEVICEQUERYREMOVE, DBT_DEVTYP_VOLUME);
    EXPECT_EQ(log, (std::vector<std::string>{"second added", "first added", "second removed", "first removed"}));

    EXPECT_TRUE(fileSystem->removeVolumeListener(first.get()));
    EXPECT_TRUE(fileSystem->removeVolumeListener(second.get()));
    // Both kinds of registration end through the same call, and removing a listener twice reports
    // false.
    EXPECT_FALSE(fileSystem->removeVolumeListener(second.get()));
    log.clear();
    sendDeviceChange(DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME);
    EXPECT_TRUE(log.empty());
}

TEST_F(FileSystem, withoutListenersTheBroadcastIsNotRead)
{
    // An address in the unmapped first page: reading it would crash.
    const MSG bogus{fileSystem->getMessageWindow(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL, LPARAM{0x10}, 0, {0, 0}};
    DispatchMessageW(&bogus);

    // Shows that the window does deliver notices once somebody listens; otherwise the first half
    // would also pass if every message were ignored.
    const P<CRecordingListener> watcher = listener("watcher");
    fileSystem->addVolumeListener(watcher.get());
    sendDeviceChange(DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME);
    EXPECT_EQ(log, std::vector<std::string>{"watcher added"});
}

TEST_F(FileSystem, aListenerMayUnregisterWhileItIsTold)
{
    class CLeavingListener : public CObject, public IFileSystemVolumeListener {
    public:
        explicit CLeavingListener(int& calls) : m_calls(calls) {}
        void volumeAdded(IFileSystem* from) override
        {
            // Counted before unregistering, because the test keeps no reference of its own and the
            // removal may release the last one. The counter lives in the test, so it can still be
            // read after the listener is gone.
            ++m_calls;
            from->removeVolumeListener(this);
        }
        void volumeRemoved(IFileSystem*) override {}

    private:
        int& m_calls;
    };
    int calls = 0;
    fileSystem->addOwnedVolumeListener(adopt<IFileSystemVolumeListener>(new CLeavingListener(calls)));
    sendDeviceChange(DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME);
    sendDeviceChange(DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME);
    EXPECT_EQ(calls, 1);
}

TEST_F(FileSystem, aMountSeenByTheMonitorIsAVolumeArrival)
{
    const P<CRecordingListener> watcher = listener("watcher");
    fileSystem->addOwnedVolumeListener(watcher);
    winapi::setMountInfoOverride(std::string(withStick));
    // Each change needs its own check: with only one at the end, the table would already be back
    // to its starting text and show no difference. No device message is sent by the test itself
    // here.
    winapi::checkMountChanges();
    winapi::setMountInfoOverride(std::string(rootOnly));
    winapi::checkMountChanges();
    EXPECT_EQ(log, (std::vector<std::string>{"watcher added", "watcher removed"}));
}
