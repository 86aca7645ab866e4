// The bytes in all files below a folder.
#pragma once

#include "korvo/URI.h"

#include <cstdint>

namespace lvx {

// Walks the folder's contents with the file-system manager, into subfolders
// but not through symbolic links to folders; errors of the file system pass
// on (the platform's cursor lists nothing for a folder it cannot list).
uint64_t folderSize(const korvo::IURI& folder);

}
