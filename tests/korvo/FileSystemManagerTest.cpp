/*
 * Runs CFileSystemManager against fake file systems and recording listeners. Calls for a URI or
 * volume id go to the fake registered last among those that claim it, while enumerations join the
 * results in registration order. Volume events travel the other way, from a fake through the
 * manager to the listeners. Fakes and listeners write to one journal, whose order shows when the
 * manager registers, unregisters and notifies. Listeners added without ownership are removed, or
 * the manager is destroyed, before the test lets go of them.
 */
#include "korvo/FileSystemManager.h"
#include "korvo/ConstArray.h"
#include "korvo/Errors.h"
#include "korvo/URI.h"

#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;

using testsupport::utf8;

namespace {

// What the fakes were asked, in order.
using Journal = std::vector<std::string>;

// Wraps each text as an IBase element, the form in which the file system interfaces hand out
// enumerations. An empty vector gives an enumeration without elements, not a null pointer.
P<IConstEnum> enumOfStrings(const std::vector<std::string>& texts)
{
    const P<IConstArray> array = createConstArray();
    for (const std::string& text : texts)
        array->add(PC<IBase>(String(text.c_str()).get()));
    return array->getConstEnum();
}

// Reads the enumeration to its end, so a caller gets the texts once per enumeration.
std::vector<std::string> stringsOf(P<IConstEnum> elements)
{
    std::vector<std::string> texts;
    while (elements->hasMoreElements()) {
        const PC<IBase> element = elements->next();
        // The elements arrive as const IBase, so a dynamic_cast looks for the IString inside. The
        // const_cast is needed because String is built from a non-const pointer; the text is
        // merely read.
        texts.push_back(utf8(String(const_cast<IString*>(dynamic_cast<const IString*>(element.get())))));
    }
    return texts;
}

// Its id is the name of the file system that made it, so a test can read from the volume who
// answered.
class CFakeVolume : public CObject, public IFileSystemVolume {
public:
    explicit CFakeVolume(std::string owner) : m_owner(std::move(owner)) {}
    String getID() override { return String(m_owner.c_str()); }
    String getLabel() override { return String(); }
    P<IConstEnum> getRootObjects() override { return enumOfStrings({}); }
    uint64_t getFreeSpace() override { return 0; }
    String getDeviceName() override { return String::emptyUTF8(); }

private:
    std::string m_owner;
};

// Claims the URIs of one scheme and the volume ids with one prefix; answers
// with its name, and tells its volume listeners when the test says so.
class CFakeFileSystem : public CObject, public IFileSystem {
public:
    // The journal is borrowed and must outlive the fake, which writes to it on each listener
    // registration and removal.
    CFakeFileSystem(std::string name, std::string scheme, std::string volumePrefix, Journal* journal)
        : m_name(std::move(name))
        , m_scheme(std::move(scheme))
        , m_volumePrefix(std::move(volumePrefix))
        , m_journal(journal)
    {
    }

    // A null URI is claimed by no fake.
    bool supportsURI(const IURI* uri) override { return uri && uri->hasScheme(String(m_scheme.c_str())); }
    // Matches by prefix: a fake made with "osfs:" claims "osfs:1" and "osfs:2" but not "cam:1".
    bool supportsVolumeID(const String& volumeID) override { return utf8(volumeID).starts_with(m_volumePrefix); }
    P<IFileSystemVolume> getVolumeOfURI(const IURI*) override { return adopt(new CFakeVolume(m_name)); }
    P<IFileSystemVolume> getVolume(const String&) override { return adopt(new CFakeVolume(m_name)); }
    P<IConstEnum> getVolumes(const String& schemeFilter) override
    {
        // A null filter means no restriction. A filter for another scheme gives an empty
        // enumeration instead of an error, so the manager can ask each file system and join what
        // comes back.
        if (schemeFilter.isNotNull() && utf8(schemeFilter) != m_scheme)
            return enumOfStrings({});
        return enumOfStrings({m_volumePrefix + "1", m_volumePrefix + "2"});
    }
    // Stores the bare pointer without a reference. Whoever registers must unregister before it is
    // destroyed, or the announce methods would call a dead object.
    void addVolumeListener(IFileSystemVolumeListener* listener) override
    {
        m_journal->push_back(m_name + " add");
        m_listeners.push_back(listener);
    }
    // The manager is expected to register through the plain method above, so reaching this one
    // fails the test.
    void addOwnedVolumeListener(P<IFileSystemVolumeListener>) override { ADD_FAILURE() << "not expected"; }
    bool removeVolumeListener(IFileSystemVolumeListener* listener) override
    {
        // Written before the search, so the journal records the request even when the listener is
        // not found.
        m_journal->push_back(m_name + " remove");
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
            if (*it == listener) {
                m_listeners.erase(it);
                return true;
            }
        }
        return false;
    }
    uint64_t getFreeSpace(const IURI*) override { return m_name.size(); }
    P<IConstEnum> getRootObjects() override { return enumOfStrings({m_name + ":/"}); }
    P<IConstEnum> getObjectPath(const IURI*) override { return enumOfStrings({m_name}); }
    // Throws its own name, which shows the test who was reached without a fake cursor being
    // needed.
    P<IFileObjectCursor> getFolderCursor(const IURI*) override { throw CError(String(m_name.c_str())); }
    P<IFileObjectCursor> getShellFolderCursor(const IURI*) override { throw CError(String(m_name.c_str())); }
    P<IFileObject> getFileObject(const IURI* uri) override { throw CFileNotFoundError(*uri); }

    void announceVolumeAdded()
    {
        // Walks a copy of the list, because a listener that unregisters during its call would
        // erase from m_listeners and invalidate the iteration.
        for (IFileSystemVolumeListener* listener : std::vector(m_listeners))
            listener->volumeAdded(this);
    }
    void announceVolumeRemoved()
    {
        for (IFileSystemVolumeListener* listener : std::vector(m_listeners))
            listener->volumeRemoved(this);
    }
    size_t listenerCount() const { return m_listeners.size(); }

private:
    std::string m_name;
    std::string m_scheme;
    std::string m_volumePrefix;
    Journal* m_journal;
    std::vector<IFileSystemVolumeListener*> m_listeners;
};

// Writes entries such as "first added" to the journal and can report its own destruction through
// an optional flag.
class CRecordingListener : public CObject, public IFileSystemVolumeListener {
public:
    CRecordingListener(std::string name, Journal* journal, bool* destroyed = nullptr)
        : m_name(std::move(name))
        , m_journal(journal)
        , m_destroyed(destroyed)
    {
    }
    ~CRecordingListener() override
    {
        // The flag belongs to the test and outlives the listener, so it can be read after the last
        // reference has gone.
        if (m_destroyed)
            *m_destroyed = true;
    }

    void volumeAdded(IFileSystem* fileSystem) override { record("added", fileSystem); }
    void volumeRemoved(IFileSystem* fileSystem) override { record("removed", fileSystem); }

    // Kept for comparing addresses; it holds no reference.
    IFileSystem* lastArgument = nullptr;

private:
    void record(const char* what, IFileSystem* fileSystem)
    {
        lastArgument = fileSystem;
        m_journal->push_back(m_name + " " + what);
    }

    std::string m_name;
    Journal* m_journal;
    bool* m_destroyed;
};

// Gives each test a new manager without file systems and an empty journal shared by the fakes and
// listeners made here.
class FileSystemManager : public testing::Test {
protected:
    P<CFakeFileSystem> fakeFileSystem(const char* name, const char* scheme, const char* volumePrefix)
    {
        return adopt(new CFakeFileSystem(name, scheme, volumePrefix, &journal));
    }
    P<CRecordingListener> listener(const char* name) { return adopt(new CRecordingListener(name, &journal)); }

    // Declared before the manager and therefore destroyed after it: the manager's destruction can
    // make fakes write "remove" entries.
    Journal journal;
    P<CFileSystemManager> manager = adopt(new CFileSystemManager);
};

TEST_F(FileSystemManager, withoutFileSystemsNothingIsServed)
{
    const P<IURI> uri = createURI("file:///a.jpg");
    // The queries answer false, the operations on a URI or volume id throw, and the enumerations
    // come back empty instead of null.
    EXPECT_FALSE(manager->supportsURI(uri.get()));
    EXPECT_FALSE(manager->supportsVolumeID("osfs:1"));
    EXPECT_THROW(manager->getFileObject(uri.get()), CURITypeNotSupportedError);
    EXPECT_THROW(manager->getVolume("osfs:1"), CInvalidVolumeIDError);
    EXPECT_FALSE(manager->getVolumes(String())->hasMoreElements());
    EXPECT_FALSE(manager->getRootObjects()->hasMoreElements());
}

TEST_F(FileSystemManager, theFileSystemRegisteredLastServesAURI)
{
    manager->addFileSystem(fakeFileSystem("platform", "file", "osfs:"));
    manager->addFileSystem(fakeFileSystem("cam", "camera", "cam:"));
    manager->addFileSystem(fakeFileSystem("override", "file", "osfs:"));

    // getFreeSpace answers the length of the serving file system's name.
    const struct {
        const char* uri;
        uint64_t servedBy;
    } cases[] = {
        {"file:///pictures/a.jpg", sizeof("override") - 1},
        {"camera://device/b.jpg", sizeof("cam") - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        const P<IURI> uri = createURI(c.uri);
        EXPECT_TRUE(manager->supportsURI(uri.get()));
        EXPECT_EQ(manager->getFreeSpace(uri.get()), c.servedBy);
    }

    const P<IURI> unknown = createURI("http://example/x");
    EXPECT_FALSE(manager->supportsURI(unknown.get()));
    // The unary plus turns each lambda into a plain function pointer. Without it the lambdas would
    // have six different types and could not share one initializer list.
    for (auto call : {+[](IFileSystem*m, const IURI*u) { m->getVolumeOfURI(u); },
                      +[](IFileSystem*m, const IURI*u) { m->getFreeSpace(u); },
                      +[](IFileSystem*m, const IURI*u) { m->getObjectPath(u); },
                      +[](IFileSystem*m, const IURI*u) { m->getFolderCursor(u); },
                      +[](IFileSystem*m, const IURI*u) { m->getShellFolderCursor(u); },
                      +[](IFileSystem*m, const IURI*u) { m->getFileObject(u); }})
        EXPECT_THROW(call(manager.get(), unknown.get()), CURITypeNotSupportedError);
}

TEST_F(FileSystemManager, everyUriOperationReachesTheServingFileSystem)
{
    manager->addFileSystem(fakeFileSystem("platform", "file", "osfs:"));
    manager->addFileSystem(fakeFileSystem("cam", "camera", "cam:"));
    // The camera scheme is claimed by the second fake alone, so "cam" in the answers proves that
    // the manager chose by scheme.
    const P<IURI> uri = createURI("camera://device/b.jpg");

    EXPECT_EQ(utf8(manager->getVolumeOfURI(uri.get())->getID()), "cam");
    EXPECT_EQ(stringsOf(manager->getObjectPath(uri.get())), std::vector<std::string>{"cam"});
    // The fake answers this call by throwing its name. A normal return would mean that the call
    // never arrived, hence the failure after it.
    try {
        manager->getFolderCursor(uri.get());
        ADD_FAILURE() << "getFolderCursor did not reach the file system";
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getDescription()), "cam");
    }
    // The file system's own errors pass through unchanged.
    EXPECT_THROW(manager->getFileObject(uri.get()), CFileNotFoundError);
}

TEST_F(FileSystemManager, volumeIdsAreDispatchedLikeUris)
{
    manager->addFileSystem(fakeFileSystem("platform", "file", "osfs:"));
    manager->addFileSystem(fakeFileSystem("cam", "camera", "cam:"));
    manager->addFileSystem(fakeFileSystem("override", "file", "osfs:"));

    EXPECT_TRUE(manager->supportsVolumeID("cam:1"));
    EXPECT_EQ(utf8(manager->getVolume("cam:1")->getID()), "cam");
    // Both "platform" and "override" claim the prefix "osfs:"; the later registration wins.
    EXPECT_EQ(utf8(manager->getVolume("osfs:2")->getID()), "override");
    EXPECT_THROW(manager->getVolume("usb:1"), CInvalidVolumeIDError);
}

TEST_F(FileSystemManager, enumerationsAreJoinedInRegistrationOrder)
{
    manager->addFileSystem(fakeFileSystem("platform", "file", "osfs:"));
    manager->addFileSystem(fakeFileSystem("cam", "camera", "cam:"));

    // The oldest registration comes first here, the reverse of the order in which a file system is
    // chosen for a URI.
    EXPECT_EQ(stringsOf(manager->getVolumes(String())),
              (std::vector<std::string>{"osfs:1", "osfs:2", "cam:1", "cam:2"}));
    // The filter is handed on to the file systems: "platform" contributes nothing and "cam" both
    // of its volumes.
    EXPECT_EQ(stringsOf(manager->getVolumes("camera")), (std::vector<std::string>{"cam:1", "cam:2"}));
    EXPECT_EQ(stringsOf(manager->getRootObjects()), (std::vector<std::string>{"platform:/", "cam:/"}));
}

TEST_F(FileSystemManager, removedFileSystemNoLongerServes)
{
    // The test keeps its own references, so the pointers stay valid for the second removal after
    // the manager has let go.
    const P<CFakeFileSystem> platform = fakeFileSystem("platform", "file", "osfs:");
    const P<CFakeFileSystem> override = fakeFileSystem("override", "file", "osfs:");
    manager->addFileSystem(platform);
    manager->addFileSystem(override);

    EXPECT_TRUE(manager->removeFileSystem(override.get()));
    // Removing what is no longer registered is reported by false and does not throw.
    EXPECT_FALSE(manager->removeFileSystem(override.get()));
    const P<IURI> uri = createURI("file:///a.jpg");
    EXPECT_EQ(manager->getFreeSpace(uri.get()), sizeof("platform") - 1);
    EXPECT_TRUE(manager->removeFileSystem(platform.get()));
    EXPECT_FALSE(manager->supportsURI(uri.get()));
}

TEST_F(FileSystemManager, theManagerListensToFileSystemsOnlyWhileItHasListeners)
{
    const P<CFakeFileSystem> platform = fakeFileSystem("platform", "file", "osfs:");
    const P<CFakeFileSystem> camera = fakeFileSystem("cam", "camera", "cam:");
    manager->addFileSystem(platform);
    manager->addFileSystem(camera);
    // Adding file systems alone registers nothing with them.
    EXPECT_TRUE(journal.empty());

    const P<CRecordingListener> first = listener("first");
    const P<CRecordingListener> second = listener("second");
    manager->addVolumeListener(first.get());
    // The first listener makes the manager register with the file systems it already has, the
    // newest first.
    EXPECT_EQ(journal, (Journal{"cam add", "platform add"}));
    manager->addOwnedVolumeListener(second);
    // The second listener causes no further registration; the size stays at the two entries from
    // before.
    EXPECT_EQ(journal.size(), 2u);

    // A file system added while listeners exist is registered at once.
    const P<CFakeFileSystem> late = fakeFileSystem("late", "late", "late:");
    manager->addFileSystem(late);
    EXPECT_EQ(journal.back(), "late add");

    journal.clear();
    EXPECT_TRUE(manager->removeVolumeListener(first.get()));
    // One listener is still left, so the manager stays registered with the file systems.
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(manager->removeVolumeListener(first.get()));
    EXPECT_TRUE(manager->removeVolumeListener(second.get()));
    // With the last listener gone the manager unregisters from all three, again the newest first.
    EXPECT_EQ(journal, (Journal{"late remove", "cam remove", "platform remove"}));
    // The counts are unsigned, so a sum of zero means that each of them is zero.
    EXPECT_EQ(platform->listenerCount() + camera->listenerCount() + late->listenerCount(), 0u);

    // Without listeners a new file system is left alone.
    journal.clear();
    manager->addFileSystem(fakeFileSystem("quiet", "quiet", "quiet:"));
    EXPECT_TRUE(journal.empty());
}

TEST_F(FileSystemManager, removingAFileSystemUnregistersTheManagerFromIt)
{
    const P<CFakeFileSystem> camera = fakeFileSystem("cam", "camera", "cam:");
    manager->addFileSystem(camera);
    const P<CRecordingListener> watcher = listener("watcher");
    manager->addVolumeListener(watcher.get());
    ASSERT_EQ(camera->listenerCount(), 1u);

    // The watcher is still registered at this point, so the manager has to unregister from this
    // one file system although it goes on having listeners.
    manager->removeFileSystem(camera.get());
    EXPECT_EQ(camera->listenerCount(), 0u);
    // The manager is a fixture member and outlives the local watcher, which it does not own, so
    // the watcher is taken out first.
    manager->removeVolumeListener(watcher.get());
}

TEST_F(FileSystemManager, notificationsReachListenersNewestFirstWithTheManagerAsArgument)
{
    const P<CFakeFileSystem> platform = fakeFileSystem("platform", "file", "osfs:");
    manager->addFileSystem(platform);
    const P<CRecordingListener> older = listener("older");
    const P<CRecordingListener> newer = listener("newer");
    manager->addVolumeListener(older.get());
    manager->addVolumeListener(newer.get());
    // Drops the "platform add" entry written when the first listener arrived.
    journal.clear();

    // The fake calls the manager as its listener, and the manager passes the event on to its own
    // two.
    platform->announceVolumeAdded();
    platform->announceVolumeRemoved();

    EXPECT_EQ(journal, (Journal{"newer added", "older added", "newer removed", "older removed"}));
    // Listeners are handed the manager, not the platform file system that raised the event, so
    // they see a single source.
    IFileSystem* const managerAsFileSystem = manager.get();
    EXPECT_EQ(older->lastArgument, managerAsFileSystem);
    EXPECT_EQ(newer->lastArgument, managerAsFileSystem);

    manager->removeVolumeListener(older.get());
    manager->removeVolumeListener(newer.get());
}

TEST_F(FileSystemManager, anOwnedListenerLivesUntilItIsRemoved)
{
    bool destroyed = false;
    // adopt passes on the sole reference, so the flag turns true at the moment the manager
    // releases the listener.
    manager->addOwnedVolumeListener(adopt(new CRecordingListener("owned", &journal, &destroyed)));
    EXPECT_FALSE(destroyed);
    // Drops the last reference to the manager, whose destruction must release the listeners it
    // owns.
    manager = nullptr;
    EXPECT_TRUE(destroyed);
}

// Regression: a manager destroyed while registered left a dangling listener in
// the file systems that outlived it.
TEST_F(FileSystemManager, aDestroyedManagerUnregistersFromFileSystemsThatOutliveIt)
{
    // These references keep both file systems alive after the manager is gone, the situation under
    // test.
    const P<CFakeFileSystem> platform = fakeFileSystem("platform", "file", "osfs:");
    const P<CFakeFileSystem> camera = fakeFileSystem("cam", "camera", "cam:");
    manager->addFileSystem(platform);
    manager->addFileSystem(camera);
    const P<CRecordingListener> watcher = listener("watcher");
    manager->addVolumeListener(watcher.get());

    manager = nullptr;

    EXPECT_EQ(platform->listenerCount(), 0u);
    EXPECT_EQ(camera->listenerCount(), 0u);
    journal.clear();
    // A pointer left behind in the fake would now lead into the destroyed manager; the empty
    // journal also shows that the watcher hears nothing.
    platform->announceVolumeAdded();
    EXPECT_TRUE(journal.empty());
}

TEST_F(FileSystemManager, nullArgumentsAreRejected)
{
    // Null is refused when it is added, for file systems and for both kinds of listener, so it
    // cannot surface later during dispatch or notification.
    EXPECT_THROW(manager->addFileSystem(nullptr), CInvalidArgError);
    EXPECT_THROW(manager->addVolumeListener(nullptr), CInvalidArgError);
    EXPECT_THROW(manager->addOwnedVolumeListener(nullptr), CInvalidArgError);
}

}
