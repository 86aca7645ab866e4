// CDesktopFileObject: the IFileObject of the shell namespace's root, the
// desktop ("shellid:/"). It has no disk path, size or times and cannot be
// changed.
#pragma once

#include "korvo/FileSystem.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/windows/ShellItemIDList.h"

namespace korvo::win32 {

class CDesktopFileObject : public CObject, public IFileObject {
public:
    // CError "Error obtaining information about the shell's root item." when
    // the shell does not describe its root.
    CDesktopFileObject();

    bool isContainer() override { return true; }
    bool isFile() override { return false; }
    bool isFolder() override { return true; }
    bool mayHaveSubFolders() override { return m_hasSubFolders; }
    bool isFileSystemAncestor() override { return m_fileSystemAncestor; }
    String getName() override { return m_name; }
    int64_t getSize() override { return -1; }
    int64_t getAccessTime() override { return -1; }
    int64_t getModificationTime() override { return -1; }
    int64_t getCreationTime() override { return -1; }
    // Both throw CReadOnlyError naming "desktop".
    void setCreationTime(int64_t time) override;
    void setAttributes(uint32_t attributes) override;
    uint32_t getAttributes() override { return 0; }
    P<IURI> getURI() override { return m_uri; }
    P<IURI> getIcon(bool opened) override;

private:
    P<CItemIDList> m_list;
    String m_name;
    P<IURI> m_uri;
    bool m_hasSubFolders = false;
    bool m_fileSystemAncestor = false;
};

}
