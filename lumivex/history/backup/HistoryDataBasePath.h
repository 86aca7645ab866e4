// Where the backup database lives across starts: the string value
// "HistoryDataBasePath" under the per-user key
// "Software\Quillomar\Quillomar Lumivex" (without the version number of the
// program's other settings), holding the folder's native path.
#pragma once

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"

namespace lvx {

// The stored path; the empty string when the key or value is missing or
// cannot be read.
korvo::String readHistoryDataBasePath();
// Stores the path as a REG_SZ value with its terminating zero, creating the
// key when missing; false when it could not be stored.
bool writeHistoryDataBasePath(const korvo::String& path);
// Where the database lives while no path is stored: the folder
// "lumivexHistoryDataBase" in the local application-data folder.
korvo::P<korvo::IURI> defaultHistoryDataBaseFolder();

}
