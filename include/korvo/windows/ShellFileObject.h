// CShellFileObject: the IFileObject of one item of the shell's namespace,
// inside its parent CShellFolder.
//
// The item is loaded once, when the object is made: kind, flags, name, the
// "shellid" URI and, for items on disk, the "file" URI. Size and times are
// read from the disk on first demand (-1 for items without a disk path);
// icons are asked of the parent folder once per form. Writes go to the disk
// and are refused (CReadOnlyError) for items without a disk path. One thread
// at a time.
#pragma once

#include "korvo/FileSystem.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/windows/ShellFolder.h"
#include "korvo/windows/ShellItemIDList.h"

#include <cstdint>

namespace korvo::win32 {

class CShellFileObject : public CObject, public IFileObject {
public:
    // Loads the item of the child list (relative to the parent) at once.
    // CError "Error obtaining shell folder item information." when its
    // attributes or names cannot be had.
    CShellFileObject(P<CShellFolder> parent, const ITEMIDLIST* child);

    bool isContainer() override;
    bool isFile() override;
    bool isFolder() override;
    bool mayHaveSubFolders() override;
    bool isFileSystemAncestor() override;
    String getName() override;
    int64_t getSize() override;
    int64_t getAccessTime() override;
    int64_t getModificationTime() override;
    int64_t getCreationTime() override;
    void setCreationTime(int64_t time) override;
    uint32_t getAttributes() override;
    void setAttributes(uint32_t attributes) override;
    P<IURI> getURI() override;
    P<IURI> getIcon(bool opened) override;

    // The item's "shellid" URI (a folder URI for folders), also for items
    // on disk; null before an item is loaded.
    P<IURI> getShellURI() const { return m_shellURI; }
    const P<CItemIDList>& getAbsoluteList() const { return m_absoluteList; }
    const P<CItemIDList>& getRelativeList() const { return m_relativeList; }
    const P<CShellFolder>& getParentFolder() const { return m_parent; }

protected:
    // No item yet (kind -1); load gives it one.
    CShellFileObject() = default;
    // Replaces everything with the item of the child list and forgets
    // details and icons. The object is unchanged when it throws.
    void load(P<CShellFolder> parent, const ITEMIDLIST* child);

private:
    void readDetails();

    P<CShellFolder> m_parent;
    // 1 folder, 0 other item, -1 none loaded.
    int32_t m_kind = -1;
    P<CItemIDList> m_absoluteList;
    P<CItemIDList> m_relativeList;
    P<IURI> m_shellURI;
    P<IURI> m_diskURI;
    P<IURI> m_uri;
    String m_name;
    uint32_t m_attributes = 0;
    bool m_fileSystemAncestor = false;
    int64_t m_size = -1;
    int64_t m_accessTime = -1;
    int64_t m_modificationTime = -1;
    int64_t m_creationTime = -1;
    bool m_detailsRead = false;
    bool m_iconCached[2] = {false, false};
    P<IURI> m_icon[2];
};

}
