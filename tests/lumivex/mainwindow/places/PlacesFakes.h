// Doubles for the places list: disk volumes and the "file" file system that
// serves them, a gate that holds a call until the test opens it, icons, a
// log that any thread may write, and a system service that queues posted
// actions for the test to run. The file system and the volumes are set up
// before the worker starts and only read afterwards.
#pragma once

#include "korvo/ConstArray.h"
#include "korvo/Errors.h"
#include "korvo/FileSystem.h"
#include "korvo/Log.h"
#include "korvo/Object.h"
#include "korvo/gui/draw/IconFactory.h"
#include "support/StringText.h"
#include "support/TestSystem.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace placestest {

// Generous bound of every wait for the worker: a wait that reaches it fails
// the test instead of hanging it.
inline constexpr std::chrono::seconds waitBound{30};

// Holds the callers of pass() until it is opened; tells when one arrived.
class CHoldingGate {
public:
    // Counts the caller in, then blocks it with no time limit until open is called. A test that
    // holds a worker here therefore has to open the gate before it waits for that worker to end.
    // Once the gate is open, callers go straight through.
    void pass()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        ++m_arrived;
        // One condition variable serves both the arrival and the opening. Waking a single waiter
        // could pick one whose own condition is still false and leave the right one asleep.
        m_changed.notify_all();
        m_changed.wait(guard, [&] { return m_open; });
    }
    // False when waitBound passes without an arrival. Arrivals are not counted down, so after the
    // first one this returns true at once.
    bool waitUntilReached()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, waitBound, [&] { return m_arrived > 0; });
    }
    void open()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        // Set under the lock, so a caller that has just found the gate closed cannot miss the
        // wake-up. Nothing closes the gate again.
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_arrived = 0;
    bool m_open = false;
};

// Set once when the object that owns it goes.
class CGoneFlag {
public:
    void set()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_gone = true;
        m_changed.notify_all();
    }
    // The flag stays set, so waiting after the owner has gone returns true at once; false means
    // that waitBound ran out.
    bool waitUntilSet()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, waitBound, [&] { return m_gone; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_gone = false;
};

// Keeps the order of the objects; an empty vector gives an enumeration without elements.
inline korvo::P<korvo::IConstEnum> enumOf(const std::vector<korvo::P<korvo::IBase>>& objects)
{
    const korvo::P<korvo::CConstArray> array = korvo::newConstArrayObject();
    for (const korvo::P<korvo::IBase>& object : objects)
        array->add(korvo::PC<korvo::IBase>(object.get()));
    return array->getConstEnum();
}

struct SVolumeSetup {
    // The gate is no parameter: a test that wants one sets rootsGate on the setup before handing
    // it to the file system.
    SVolumeSetup(std::string volumeID, std::string volumeLabel, std::string deviceName,
                 std::vector<std::string> rootURIs, bool withoutMedia = false)
        : id(std::move(volumeID))
        , label(std::move(volumeLabel))
        , device(std::move(deviceName))
        , roots(std::move(rootURIs))
        , noMedia(withoutMedia)
    {
    }

    // The key of CFakeDiskFiles::find, which returns the first match, so ids have to differ within
    // one machine.
    std::string id;
    std::string label;
    std::string device;
    std::vector<std::string> roots;
    // getFreeSpace throws, as for a drive without media.
    bool noMedia = false;
    // getRootObjects waits at the gate first.
    std::shared_ptr<CHoldingGate> rootsGate;
};

class CFakeVolume : public korvo::CObject, public korvo::IFileSystemVolume {
public:
    explicit CFakeVolume(SVolumeSetup setup) : m_setup(std::move(setup)) {}
    korvo::String getID() override { return testsupport::fromUtf8(m_setup.id); }
    korvo::String getLabel() override { return testsupport::fromUtf8(m_setup.label); }
    korvo::P<korvo::IConstEnum> getRootObjects() override
    {
        // Holds up this volume's answer alone; the others can still be asked from another thread.
        if (m_setup.rootsGate)
            m_setup.rootsGate->pass();
        std::vector<korvo::P<korvo::IBase>> roots;
        for (const std::string& root : m_setup.roots)
            roots.push_back(testsupport::uriOf(root));
        return enumOf(roots);
    }
    uint64_t getFreeSpace() override
    {
        if (m_setup.noMedia)
            throw korvo::CError(korvo::String("The device is not ready."));
        return 1000;
    }
    korvo::String getDeviceName() override { return testsupport::fromUtf8(m_setup.device); }

    // Gives the roots without passing the gate in getRootObjects, so looking up the volume of a
    // URI does not block on a held volume.
    const SVolumeSetup& setup() const { return m_setup; }

private:
    SVolumeSetup m_setup;
};

// A folder named by the last part of its path, with a folder icon.
class CFakeFolderObject : public korvo::CObject, public korvo::IFileObject {
public:
    // Keeps a clone, so the object does not depend on the caller's URI.
    explicit CFakeFolderObject(const korvo::IURI* uri) : m_uri(uri->clone()) {}
    bool isContainer() override { return true; }
    bool isFile() override { return false; }
    bool isFolder() override { return true; }
    bool mayHaveSubFolders() override { return true; }
    bool isFileSystemAncestor() override { return true; }
    korvo::String getName() override
    {
        std::string path = testsupport::utf8(m_uri->getPath());
        // Trailing slashes go first, or the name would be empty: "/home/ann/Pictures/" gives
        // "Pictures". A lone "/" is kept by the size check and gives an empty name; a path without
        // a slash is its own name, as npos + 1 is 0.
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return testsupport::fromUtf8(path.substr(path.find_last_of('/') + 1));
    }
    int64_t getSize() override { return -1; }
    int64_t getAccessTime() override { return -1; }
    int64_t getModificationTime() override { return -1; }
    int64_t getCreationTime() override { return -1; }
    void setCreationTime(int64_t) override {}
    uint32_t getAttributes() override { return 0; }
    void setAttributes(uint32_t) override {}
    korvo::P<korvo::IURI> getURI() override { return m_uri; }
    korvo::P<korvo::IURI> getIcon(bool opened) override
    {
        // CFakeIconFactory copies this address into the icon, where a test can read which of the
        // two was asked for.
        return testsupport::uriOf(opened ? "icon:open-folder" : "icon:folder");
    }

private:
    korvo::P<korvo::IURI> m_uri;
};

// The "file" URIs: every volume of the setup, the volume of a URI being the
// one with the longest root that starts the URI's text. The listing of the
// volumes waits at the gate first, when there is one.
class CFakeDiskFiles : public korvo::CObject, public korvo::IFileSystem {
public:
    // Volumes keep the order of the setup, which is also the order getVolumes lists them in. Both
    // pointers may be null: no flag is set then, and the listing does not wait.
    CFakeDiskFiles(std::vector<SVolumeSetup> volumes, std::shared_ptr<CGoneFlag> gone,
                   std::shared_ptr<CHoldingGate> listingGate)
        : m_gone(std::move(gone))
        , m_listingGate(std::move(listingGate))
    {
        for (SVolumeSetup& setup : volumes)
            m_volumes.push_back(korvo::adopt(new CFakeVolume(std::move(setup))));
    }
    // Runs on whichever thread drops the last reference, which may be the worker. That makes the
    // flag a sign that the manager and the worker have both let go. It is set before the volumes
    // are released, as members go after this body.
    ~CFakeDiskFiles() override
    {
        if (m_gone)
            m_gone->set();
    }

    bool supportsURI(const korvo::IURI* uri) override { return uri && uri->hasScheme(korvo::String("file")); }
    bool supportsVolumeID(const korvo::String& volumeID) override { return find(volumeID) != nullptr; }
    korvo::P<korvo::IFileSystemVolume> getVolumeOfURI(const korvo::IURI* uri) override
    {
        const std::string text = testsupport::textOf(uri);
        CFakeVolume* best = nullptr;
        size_t bestLength = 0;
        for (const korvo::P<CFakeVolume>& volume : m_volumes) {
            for (const std::string& root : volume->setup().roots) {
                // Searching backwards from position 0 can match at the start of the text alone. An
                // empty root is never longer than bestLength and so never chosen.
                if (text.rfind(root, 0) == 0 && root.size() > bestLength) {
                    best = volume.get();
                    bestLength = root.size();
                }
            }
        }
        if (!best)
            throw korvo::CError(korvo::String("No volume holds the address."));
        // Not adopted: m_volumes keeps its own reference, and the caller gets another.
        return korvo::P<korvo::IFileSystemVolume>(best);
    }
    korvo::P<korvo::IFileSystemVolume> getVolume(const korvo::String& volumeID) override
    {
        if (CFakeVolume* volume = find(volumeID))
            return korvo::P<korvo::IFileSystemVolume>(volume);
        throw korvo::CInvalidVolumeIDError(volumeID);
    }
    // Lists volume ids as strings; the caller turns each into a volume with getVolume. A null
    // filter or "file" gives all of them, another scheme an empty enumeration. The gate comes
    // before the filter is looked at, so a listing for another scheme waits too.
    korvo::P<korvo::IConstEnum> getVolumes(const korvo::String& schemeFilter) override
    {
        if (m_listingGate)
            m_listingGate->pass();
        std::vector<korvo::P<korvo::IBase>> ids;
        if (schemeFilter.isNull() || schemeFilter.equals(korvo::String("file"))) {
            for (const korvo::P<CFakeVolume>& volume : m_volumes)
                ids.push_back(korvo::P<korvo::IBase>(volume->getID().get()));
        }
        return enumOf(ids);
    }
    // Listeners are dropped, so no change of volumes is ever announced; a test asks for a new pass
    // itself.
    void addVolumeListener(korvo::IFileSystemVolumeListener*) override {}
    void addOwnedVolumeListener(korvo::P<korvo::IFileSystemVolumeListener>) override {}
    bool removeVolumeListener(korvo::IFileSystemVolumeListener*) override { return false; }
    // Fails in two ways: no volume holds the address, or the volume has no media.
    uint64_t getFreeSpace(const korvo::IURI* uri) override { return getVolumeOfURI(uri)->getFreeSpace(); }
    // The calls below throw instead of answering with nothing, so an unexpected use shows up as an
    // error.
    korvo::P<korvo::IConstEnum> getRootObjects() override { throw korvo::CError(korvo::String("not used")); }
    korvo::P<korvo::IConstEnum> getObjectPath(const korvo::IURI*) override
    {
        throw korvo::CError(korvo::String("not used"));
    }
    korvo::P<korvo::IFileObjectCursor> getFolderCursor(const korvo::IURI*) override
    {
        throw korvo::CError(korvo::String("not used"));
    }
    korvo::P<korvo::IFileObjectCursor> getShellFolderCursor(const korvo::IURI*) override
    {
        throw korvo::CError(korvo::String("not used"));
    }
    // Does not look at the volumes: an address outside all of them, such as the pictures folder,
    // gets its folder object too.
    korvo::P<korvo::IFileObject> getFileObject(const korvo::IURI* uri) override
    {
        return korvo::adopt<korvo::IFileObject>(new CFakeFolderObject(uri));
    }

private:
    // The pointer is borrowed from m_volumes and lasts as long as this file system; null when no
    // volume has the id.
    CFakeVolume* find(const korvo::String& volumeID) const
    {
        for (const korvo::P<CFakeVolume>& volume : m_volumes) {
            if (volume->getID().equals(volumeID))
                return volume.get();
        }
        return nullptr;
    }

    // Filled in the constructor and not changed afterwards, which is why threads may read it
    // without a lock.
    std::vector<korvo::P<CFakeVolume>> m_volumes;
    std::shared_ptr<CGoneFlag> m_gone;
    std::shared_ptr<CHoldingGate> m_listingGate;
};

class CFakeIcon : public korvo::CObject, public korvo::gui::IIcon {
public:
    explicit CFakeIcon(std::string iconAddress) : address(std::move(iconAddress)) {}
    korvo::CSize getSize() const override { return korvo::CSize{16, 16}; }
    const std::string address;
};

class CFakeIconFactory : public korvo::CObject, public korvo::gui::IIconFactory {
public:
    korvo::P<korvo::gui::IIcon> loadIcon(const korvo::IURI* uri) override
    {
        return korvo::adopt<korvo::gui::IIcon>(new CFakeIcon(testsupport::textOf(uri)));
    }
};

// Keeps every entry as "channel: text"; any thread may write.
class CLockedLog : public korvo::CObject, public korvo::ILogManager {
public:
    void setMinLevel(int32_t) override {}
    int32_t getMinLevel() override { return korvo::ILog::levelDebug; }
    // Level and time are dropped, so the four calls below can all pass 0. The text is converted
    // before the lock is taken, to keep other writers waiting as briefly as possible.
    void log(int32_t, const korvo::String& channel, const korvo::String& text, int64_t) override
    {
        const std::string entry = testsupport::utf8(channel) + ": " + testsupport::utf8(text);
        const std::lock_guard<std::mutex> guard(m_lock);
        m_entries.push_back(entry);
    }
    void debug(const korvo::String& channel, const korvo::String& text) override { log(0, channel, text, 0); }
    void info(const korvo::String& channel, const korvo::String& text) override { log(0, channel, text, 0); }
    void warning(const korvo::String& channel, const korvo::String& text) override { log(0, channel, text, 0); }
    void error(const korvo::String& channel, const korvo::String& text) override { log(0, channel, text, 0); }
    void addLog(const korvo::String&, korvo::P<korvo::ILog>) override {}
    bool removeLog(const korvo::String&, korvo::ILog*) override { return false; }

    // Returns a copy, so a test can walk through it while the worker goes on writing.
    std::vector<std::string> entries() const
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_entries;
    }
    // Counts entries that contain the text, not occurrences within one entry. It must not take
    // m_lock itself: entries does, and the mutex is not recursive.
    int count(const std::string& text) const
    {
        int found = 0;
        for (const std::string& entry : entries())
            found += entry.find(text) != std::string::npos ? 1 : 0;
        return found;
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_entries;
};

// The test system with a pictures folder (or, as for a user who has none,
// without: null), a system folder on C: and a queue of posted actions that
// the test runs on its own thread.
class CPlacesTestSystem : public testsupport::CTestSystem {
public:
    static constexpr const char* picturesFolder = "file:///home/ann/Pictures/";

    // Any other kind throws, so an unexpected request is not mistaken for a user without the
    // folder, which is null.
    korvo::P<korvo::IURI> getUserFolder(int32_t kind) override
    {
        if (kind != 3)
            throw korvo::CError(korvo::String("Only the pictures folder is known."));
        return hasPicturesFolder ? testsupport::uriOf(picturesFolder) : nullptr;
    }
    korvo::P<korvo::IURI> getWindowsFolder() override { return testsupport::uriOf("file:///C:/Windows/"); }
    // Queues the action without running it, on whatever thread calls. What an action does happens
    // when the test takes it and runs it.
    void postAction(korvo::P<korvo::IAction> action) override
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_actions.push_back(std::move(action));
        ++m_posted;
        m_changed.notify_all();
    }

    // The oldest posted action, waiting for one; null when none came.
    korvo::P<korvo::IAction> takeAction()
    {
        // The action is handed out and run by the caller after the lock is released, so it may
        // post another one. Actions come out in the order they were posted.
        std::unique_lock<std::mutex> guard(m_lock);
        if (!m_changed.wait_for(guard, waitBound, [&] { return !m_actions.empty(); }))
            return nullptr;
        korvo::P<korvo::IAction> action = std::move(m_actions.front());
        m_actions.pop_front();
        return action;
    }
    // Drops the actions not yet run.
    void dropActions()
    {
        // The actions are destroyed while the lock is held, so destroying one must not come back
        // to this queue.
        const std::lock_guard<std::mutex> guard(m_lock);
        m_actions.clear();
    }
    // Counts actions ever posted; taking or dropping them does not lower it.
    int postedCount() const
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_posted;
    }

    // Not guarded by the lock, so set it before the controller is made.
    bool hasPicturesFolder = true;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<korvo::P<korvo::IAction>> m_actions;
    int m_posted = 0;
};

}
