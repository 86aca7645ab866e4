// The error of a picture that could not be saved: a korvo::CError whose
// text names the cause where the system gave one, with the folder the file
// was written into: no permission to write in it (EACCES, EPERM), a medium
// that takes no writes, as a write-protected card (EROFS), no room on the
// disk or in the user's quota (ENOSPC, EDQUOT, EFBIG), a name too long
// (ENAMETOOLONG) and a device error (EIO). Every other failure, and one
// without a cause, gets the general text ("lvx.savePictureError"), which
// asks for free disk space and a file no other program holds open.
#pragma once

#include "korvo/String.h"

#include <string>

namespace lvx {

class CFileReplacement;

[[noreturn]] void throwSaveError();
// The error of a replacement whose begin, write or commit failed.
[[noreturn]] void throwSaveError(const CFileReplacement& replacement);

// The text of a save that failed with the system's error number (errno, 0
// for none) while writing into the folder.
korvo::String saveErrorText(int error, const std::string& folderPath);

}
