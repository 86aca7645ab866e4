// CShellFolderCursor: walks the items of one shell folder as the shell lists
// them (hidden items left out) and is itself the IFileObject of its current
// item, which lives in the CShellFileObject base.
//
// The folder is given by a "file" or "shellid" URI. A folder that cannot be
// listed yields no item and throws nothing; items that cannot be loaded are
// passed over. One thread at a time.
#pragma once

#include "korvo/FileSystem.h"
#include "korvo/P.h"
#include "korvo/URI.h"
#include "korvo/windows/ShellFileObject.h"
#include "winapi/shell32.h"

namespace korvo::win32 {

class CShellFolderCursor : public CShellFileObject, public IFileObjectCursor {
public:
    // CURITypeNotSupportedError for schemes other than "file" and
    // "shellid"; CError when the URI's folder cannot be bound (or, for a
    // "file" URI, its path cannot be parsed).
    explicit CShellFolderCursor(const IURI& folder);
    ~CShellFolderCursor() override;
    CShellFolderCursor(const CShellFolderCursor&) = delete;
    CShellFolderCursor& operator=(const CShellFolderCursor&) = delete;

    bool next() override;
    // A cursor over the current item, which is not checked to be a folder.
    P<IFileObjectCursor> getFolderCursor() override;

    // The current item, as CShellFileObject answers it.
    bool isContainer() override { return CShellFileObject::isContainer(); }
    bool isFile() override { return CShellFileObject::isFile(); }
    bool isFolder() override { return CShellFileObject::isFolder(); }
    bool mayHaveSubFolders() override { return CShellFileObject::mayHaveSubFolders(); }
    bool isFileSystemAncestor() override { return CShellFileObject::isFileSystemAncestor(); }
    String getName() override { return CShellFileObject::getName(); }
    int64_t getSize() override { return CShellFileObject::getSize(); }
    int64_t getAccessTime() override { return CShellFileObject::getAccessTime(); }
    int64_t getModificationTime() override { return CShellFileObject::getModificationTime(); }
    int64_t getCreationTime() override { return CShellFileObject::getCreationTime(); }
    void setCreationTime(int64_t time) override { CShellFileObject::setCreationTime(time); }
    uint32_t getAttributes() override { return CShellFileObject::getAttributes(); }
    void setAttributes(uint32_t attributes) override { CShellFileObject::setAttributes(attributes); }
    P<IURI> getURI() override { return CShellFileObject::getURI(); }
    P<IURI> getIcon(bool opened) override { return CShellFileObject::getIcon(opened); }

private:
    P<CShellFolder> m_folder;
    IEnumIDList* m_enumerator = nullptr;
};

}
