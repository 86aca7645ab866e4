// A file system for folder tree tests: its top level is a desktop object
// listing real folders in the order the test gives (as a shell lists its
// places, unsorted) and a camera whose root has no subfolders; below the
// desktop's folders the platform's own file system reads the disk. Folders
// the test marks unreadable throw on reading.
#pragma once

#include "korvo/ConstArray.h"
#include "korvo/Errors.h"
#include "korvo/FileSystem.h"
#include "korvo/Object.h"
#include "korvo/System.h"
#include "korvo/URI.h"
#include "korvo/windows/FileSystem.h"
#include "support/StringText.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace foldertreetest {

// getShellFolderCursor and getFileObject choose their branch by comparing an incoming URI's text
// with these two constants, so roots, paths and tests must all build their URIs from them. Any
// other spelling falls through to the disk.
inline const std::string desktopURI = "treetest:desktop";
inline const std::string cameraURI = "digicam:camera-1";

// A shell object of the top level.
class CTopObject : public korvo::CObject, public korvo::IFileObject {
public:
    CTopObject(std::string uri, std::string name, bool hasSubFolders)
        : m_uri(std::move(uri))
        , m_name(std::move(name))
        , m_hasSubFolders(hasSubFolders)
    {
    }

    bool isContainer() override { return true; }
    bool isFile() override { return false; }
    bool isFolder() override { return true; }
    // Set by getFileObject: true for the desktop, false for the camera. Apart from the name and
    // the URI, this is the one answer in which the two top objects differ.
    bool mayHaveSubFolders() override { return m_hasSubFolders; }
    bool isFileSystemAncestor() override { return true; }
    korvo::String getName() override { return testsupport::fromUtf8(m_name); }
    int64_t getSize() override { return 0; }
    int64_t getAccessTime() override { return 0; }
    int64_t getModificationTime() override { return 0; }
    int64_t getCreationTime() override { return 0; }
    void setCreationTime(int64_t) override {}
    uint32_t getAttributes() override { return 0; }
    void setAttributes(uint32_t) override {}
    korvo::P<korvo::IURI> getURI() override { return testsupport::uriOf(m_uri); }
    // Null means no icon, so whoever shows the top level has to cope with an object that has none.
    korvo::P<korvo::IURI> getIcon(bool) override { return nullptr; }

private:
    std::string m_uri;
    std::string m_name;
    bool m_hasSubFolders;
};

// A cursor over given objects, itself the current one.
class CListCursor : public korvo::CObject, public korvo::IFileObjectCursor {
public:
    // An empty list is valid and is how the camera's root is given: the first next() already
    // returns false.
    explicit CListCursor(std::vector<korvo::P<korvo::IFileObject>> objects) : m_objects(std::move(objects)) {}

    // Must be called before the first object is read. The index starts at the largest size_t and
    // wraps to 0 on the first call; with two objects the calls give true (0), true (1), false (2).
    bool next() override { return ++m_index < m_objects.size(); }
    // There is no way down from an object of this cursor. A caller goes to the next level by
    // asking the file system with the object's URI, and that is where readings are counted and
    // errors thrown.
    korvo::P<korvo::IFileObjectCursor> getFolderCursor() override { throw korvo::CError(korvo::String("unused")); }
    bool isContainer() override { return current().isContainer(); }
    bool isFile() override { return current().isFile(); }
    bool isFolder() override { return current().isFolder(); }
    bool mayHaveSubFolders() override { return current().mayHaveSubFolders(); }
    bool isFileSystemAncestor() override { return current().isFileSystemAncestor(); }
    korvo::String getName() override { return current().getName(); }
    int64_t getSize() override { return current().getSize(); }
    int64_t getAccessTime() override { return current().getAccessTime(); }
    int64_t getModificationTime() override { return current().getModificationTime(); }
    int64_t getCreationTime() override { return current().getCreationTime(); }
    void setCreationTime(int64_t time) override { current().setCreationTime(time); }
    uint32_t getAttributes() override { return current().getAttributes(); }
    void setAttributes(uint32_t attributes) override { current().setAttributes(attributes); }
    korvo::P<korvo::IURI> getURI() override { return current().getURI(); }
    korvo::P<korvo::IURI> getIcon(bool opened) override { return current().getIcon(opened); }

private:
    // The checked at() turns a read before the first next(), or after the last one, into
    // std::out_of_range; plain indexing would be undefined there.
    korvo::IFileObject& current() { return *m_objects.at(m_index); }

    std::vector<korvo::P<korvo::IFileObject>> m_objects;
    size_t m_index = static_cast<size_t>(-1);
};

// Routes each request by URI text: the desktop and the camera are answered from here, other URIs
// go to the platform's file system in m_disk. Folders are compared by the text uriTextOf gives,
// never by path, so that a mark, a recorded reading and a tree item agree on one spelling.
class CTreeTestFileSystem : public korvo::CObject, public korvo::IFileSystem {
public:
    // The desktop lists these folders, in this order.
    explicit CTreeTestFileSystem(std::vector<std::filesystem::path> desktopFolders)
        : m_desktopFolders(std::move(desktopFolders))
    {
    }

    // Reading this folder throws a CError from now on.
    void makeUnreadable(const std::filesystem::path& folder) { m_unreadable.insert(uriTextOf(folder)); }
    // Lifts the mark for later readings; a folder that was not marked is left as it is. The text
    // is worked out anew, and uriOfFolder names missing folders differently, so the folder should
    // exist now if it existed when it was marked.
    void makeReadable(const std::filesystem::path& folder) { m_unreadable.erase(uriTextOf(folder)); }
    // Counts calls of getShellFolderCursor for the folder since this object was made, those that
    // threw included; a folder never asked for gives 0.
    int readingsOf(const std::filesystem::path& folder) const
    {
        int count = 0;
        for (const std::string& read : m_readFolders)
            count += read == uriTextOf(folder) ? 1 : 0;
        return count;
    }
    // The folder's URI text as the platform's shell cursor gives it.
    std::string uriTextOf(const std::filesystem::path& folder) const
    {
        return testsupport::textOf(uriOfFolder(folder).get());
    }

    // Accepts every URI, so the two top-level schemes and the folders on the disk all arrive at
    // this one object.
    bool supportsURI(const korvo::IURI*) override { return true; }
    bool supportsVolumeID(const korvo::String&) override { return false; }
    korvo::P<korvo::IFileSystemVolume> getVolumeOfURI(const korvo::IURI* uri) override
    {
        return m_disk->getVolumeOfURI(uri);
    }
    korvo::P<korvo::IFileSystemVolume> getVolume(const korvo::String& id) override { return m_disk->getVolume(id); }
    korvo::P<korvo::IConstEnum> getVolumes(const korvo::String&) override
    {
        // An empty enumeration, not null, so a caller can walk it without a check.
        return korvo::createConstArray()->getConstEnum();
    }
    // Listeners are not kept, so no volume change is ever announced, and removeVolumeListener has
    // nothing to find.
    void addVolumeListener(korvo::IFileSystemVolumeListener*) override {}
    void addOwnedVolumeListener(korvo::P<korvo::IFileSystemVolumeListener>) override {}
    bool removeVolumeListener(korvo::IFileSystemVolumeListener*) override { return false; }
    uint64_t getFreeSpace(const korvo::IURI*) override { return 0; }

    korvo::P<korvo::IConstEnum> getRootObjects() override
    {
        // The order here is the order in which the tests expect the top level: Desktop, then
        // Camera.
        const korvo::P<korvo::IConstArray> roots = korvo::createConstArray();
        roots->add(korvo::PC<korvo::IBase>(testsupport::uriOf(desktopURI).get()));
        roots->add(korvo::PC<korvo::IBase>(testsupport::uriOf(cameraURI).get()));
        return roots->getConstEnum();
    }

    // The desktop, the desktop folder that holds the object, and each folder
    // below it down to the object; the desktop and the object itself when
    // no desktop folder holds it.
    korvo::P<korvo::IConstEnum> getObjectPath(const korvo::IURI* uri) override
    {
        const korvo::P<korvo::IConstArray> chain = korvo::createConstArray();
        chain->add(korvo::PC<korvo::IBase>(testsupport::uriOf(desktopURI).get()));
        // Normalizing works on the text alone: "." and ".." are resolved without reading the disk
        // or following links, so a path that does not exist goes through too.
        std::filesystem::path target =
            std::filesystem::path(testsupport::utf8(korvo::uriToNativePath(uri, false))).lexically_normal();
        // A folder's path may end in a slash, as in "/t/places/Zeta/", and then has an empty file
        // name. Taking the parent drops just that slash.
        if (!target.has_filename())
            target = target.parent_path();
        for (const std::filesystem::path& top : m_desktopFolders) {
            // With the top "/t/places/Zeta", the target "/t/places/Zeta/one/two" gives "one/two"
            // and is held by it, while "/t/places/alpha" gives "../alpha" and is not. An empty
            // result means that no relative path exists.
            const auto relative = target.lexically_relative(top);
            if (relative.empty() || *relative.begin() == "..")
                continue;
            std::filesystem::path level = top;
            chain->add(korvo::PC<korvo::IBase>(uriOfFolder(level).get()));
            for (const auto& part : relative) {
                // When the target is the desktop folder itself the relative path is ".", and
                // adding it would put that folder into the chain twice.
                if (part == "." || part.empty())
                    continue;
                level /= part;
                // For "one/two" below Zeta the chain becomes desktop, Zeta, Zeta/one,
                // Zeta/one/two. A level missing on the disk is added as well, so finding out that
                // it is not there is left to the caller.
                chain->add(korvo::PC<korvo::IBase>(uriOfFolder(level).get()));
            }
            return chain->getConstEnum();
        }
        // Not below the desktop's folders: a link that no level lists.
        chain->add(korvo::PC<korvo::IBase>(uriOfFolder(target).get()));
        return chain->getConstEnum();
    }

    // Goes straight to the disk: readings through here are not counted, marks of unreadable
    // folders do not apply, and the two top objects are unknown.
    korvo::P<korvo::IFileObjectCursor> getFolderCursor(const korvo::IURI* folder) override
    {
        return m_disk->getFolderCursor(folder);
    }

    korvo::P<korvo::IFileObjectCursor> getShellFolderCursor(const korvo::IURI* folder) override
    {
        const std::string text = testsupport::textOf(folder);
        // Recorded before the check for unreadable folders, so a failed attempt counts as a
        // reading too.
        m_readFolders.push_back(text);
        if (m_unreadable.contains(text))
            throw korvo::CError(korvo::String("The folder cannot be read."));
        if (text == cameraURI)
            return korvo::adopt(new CListCursor({}));
        if (text != desktopURI)
            return m_disk->getShellFolderCursor(folder);
        std::vector<korvo::P<korvo::IFileObject>> folders;
        // Looked up again at each reading and kept in the given order, without sorting; the tests
        // rely on that to see whether the tree leaves the desktop's order alone.
        for (const std::filesystem::path& path : m_desktopFolders)
            folders.push_back(m_disk->getFileObject(folderURI(path).get()));
        return korvo::adopt(new CListCursor(std::move(folders)));
    }

    // Marks of unreadable folders are not looked at here: such a folder still has its name and
    // icon, and only listing its contents fails.
    korvo::P<korvo::IFileObject> getFileObject(const korvo::IURI* uri) override
    {
        const std::string text = testsupport::textOf(uri);
        if (text == desktopURI)
            return korvo::adopt(new CTopObject(desktopURI, "Desktop", true));
        if (text == cameraURI)
            return korvo::adopt(new CTopObject(cameraURI, "Camera", false));
        return m_disk->getFileObject(uri);
    }

private:
    static korvo::P<korvo::IURI> folderURI(const std::filesystem::path& folder)
    {
        return korvo::nativePathToURI(testsupport::fromUtf8(folder.string() + "/"));
    }
    // As the shell cursor names it; as the path names it when it is missing.
    korvo::P<korvo::IURI> uriOfFolder(const std::filesystem::path& folder) const
    {
        // Asked at each call, so the text for one path can change once the folder is made or
        // removed.
        if (!std::filesystem::exists(folder))
            return folderURI(folder);
        return m_disk->getFileObject(folderURI(folder).get())->getURI();
    }

    std::vector<std::filesystem::path> m_desktopFolders;
    std::set<std::string> m_unreadable;
    // Grows for the life of the object and is never cleared, so a test that wants the readings of
    // one step compares counts before and after it.
    std::vector<std::string> m_readFolders;
    // Made together with this object, which is why the fixture creates the file system only after
    // it has started the packages.
    korvo::P<korvo::IFileSystem> m_disk = korvo::adopt<korvo::IFileSystem>(new korvo::win32::CFileSystem);
};

}
