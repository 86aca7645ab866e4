// The words the user reads when a picture's untouched copy in the backup
// database cannot serve: each names the user's own picture file, never the
// database's internal file.
#pragma once

#include "korvo/Errors.h"
#include "korvo/URI.h"

namespace lvx {

// The backup of the picture is gone from the database.
korvo::CFileError backupMissingError(const korvo::IURI& picture);
// The backup of the picture is there but does not read as a picture.
korvo::CFileError backupUnreadableError(const korvo::IURI& picture);

}
