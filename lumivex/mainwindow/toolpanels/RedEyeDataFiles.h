// The pair of files that hold one red-eye correction's redo and undo pixels:
// "redeye" + eight random hexadecimal digits + ".redo" or ".undo", made new
// in the picture's backup folder and recorded in the backup database as
// created files, so that a rollback of the database deletes them again.
// GUI thread only.
#pragma once

#include "lumivex/history/ImageHistory.h"
#include "lumivex/history/backup/ImageHistoryDataBase.h"

#include "korvo/P.h"
#include "korvo/URI.h"

namespace lvx {

struct SRedEyeDataFiles {
    korvo::P<korvo::IURI> redo;
    korvo::P<korvo::IURI> undo;
};

// Each file is recorded as soon as it exists; an error (from the system
// service or the database) reaches the caller.
SRedEyeDataFiles createRedEyeDataFiles(CImageHistory& history, IImageHistoryDataBase& database);

// Deletes both files (a missing one is no error); errors reach the caller.
void deleteRedEyeDataFiles(const SRedEyeDataFiles& files);

}
