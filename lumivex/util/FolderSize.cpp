/*
 * Adds up file sizes recursively with one cursor for each folder level; each call returns its own
 * subtotal to the level above.
 */
#include "lumivex/util/FolderSize.h"

#include "korvo/Errors.h"
#include "korvo/FileSystem.h"
#include "winapi/kernel32/files.h"

namespace lvx {

uint64_t folderSize(const korvo::IURI& folder)
{
    const korvo::P<korvo::IFileSystemManager> fileSystem = korvo::IFileSystemManager::global;
    if (!fileSystem)
        throw korvo::CError(korvo::String("No file system."));
    uint64_t total = 0;
    const korvo::P<korvo::IFileObjectCursor> cursor = fileSystem->getFolderCursor(&folder);
    // A null cursor counts as an empty folder.
    while (cursor && cursor->next()) {
        if (cursor->isFolder()) {
            // A link may lead back up the tree or to another volume.
            if ((cursor->getAttributes() & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
                total += folderSize(*cursor->getURI());
        } else if (cursor->isFile()) {
            const int64_t size = cursor->getSize();
            // A negative size must not reach the cast: -1 would become 2^64 - 1 and lower the
            // total by one through wraparound.
            if (size > 0)
                total += static_cast<uint64_t>(size);
        }
    }
    return total;
}

}
