// CFileSystemFolderCursor: walks the entries of one disk folder and is
// itself the IFileObject of its current entry.
//
// The cursor lists the folder once with FindFirstFileW and FindNextFileW,
// in the order they deliver, passing over only "." and ".."; hidden and
// system entries are listed like any other. A new cursor holds its first
// entry but reports it at the first next(). A folder that cannot be listed
// gives no entries and no error. Destroying the cursor closes the search.
// A cursor belongs to the thread that uses it.
#pragma once

#include "korvo/CURI.h"
#include "korvo/P.h"
#include "korvo/URI.h"
#include "korvo/windows/DiskFileEntry.h"

namespace korvo::win32 {

class CFileSystemFolderCursor : public TDiskEntryObject<IFileObjectCursor> {
public:
    // The folder URI may end with "/" or not.
    explicit CFileSystemFolderCursor(const IURI& folder);
    ~CFileSystemFolderCursor() override;
    CFileSystemFolderCursor(const CFileSystemFolderCursor&) = delete;
    CFileSystemFolderCursor& operator=(const CFileSystemFolderCursor&) = delete;

    bool next() override;
    // CError ("The file object is not a folder.") for a file entry.
    P<IFileObjectCursor> getFolderCursor() override;
    // The current entry's URI, made anew at each call; a folder's ends with "/".
    P<IURI> getURI() override;

    // The folder being listed, as a folder URI.
    const IURI& getFolderURI() const { return m_folderURI; }

private:
    void skipDotEntries();
    void endListing();

    CURI m_folderURI;
    HANDLE m_search = INVALID_HANDLE_VALUE;
    bool m_firstEntryPending = true;
};

}
