// The file-system manager as the history databases reach it.
#pragma once

#include "korvo/Errors.h"
#include "korvo/FileSystem.h"
#include "korvo/P.h"
#include "korvo/URI.h"

namespace lvx {

// The global file-system manager; CError while there is none.
inline korvo::P<korvo::IFileSystemManager> requireFileSystem()
{
    korvo::P<korvo::IFileSystemManager> fileSystem = korvo::IFileSystemManager::global;
    if (!fileSystem)
        throw korvo::CError(korvo::String("No file system."));
    return fileSystem;
}

// True when the folder has no entry at all.
inline bool holdsNothing(const korvo::IURI& folder)
{
    return !requireFileSystem()->getFolderCursor(&folder)->next();
}

}
