// CFileSystemFileObject: the IFileObject of one "file" URI, made by the disk
// file system and used by the shell objects for items that live on disk.
//
// The object reads its directory entry once, when it is made, and answers
// from it (see DiskFileEntry.h); it keeps a clone of its URI. The root
// folder "/" has no entry: its name is empty, its size and times zero and
// its attribute word is what GetFileAttributesW answers. Classes built on it
// may override any IFileObject operation.
#pragma once

#include "korvo/P.h"
#include "korvo/URI.h"
#include "korvo/windows/DiskFileEntry.h"

namespace korvo::win32 {

class CFileSystemFileObject : public TDiskEntryObject<IFileObject> {
public:
    // CFileNotFoundError for the URI when nothing is there, CError with the
    // system's text for other failures.
    explicit CFileSystemFileObject(const IURI& uri);
    // An object for an entry that was already read.
    CFileSystemFileObject(const IURI& uri, const WIN32_FIND_DATAW& entry);

    // The kept URI, the same object at every call.
    P<IURI> getURI() override;

private:
    P<IURI> m_uri;
};

}
