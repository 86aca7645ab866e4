// The error of a picture that could not be saved: a korvo::CError whose
// text names the cause where the system gave one. A folder that takes no
// new file from this user (no permission to write in it) is named with
// its path ("lvx.savePictureError.noPermission"); every other failure, a
// full disk among them, gets the general text ("lvx.savePictureError"),
// which asks for free disk space and a file no other program holds open.
#pragma once

namespace lvx {

class CFileReplacement;

[[noreturn]] void throwSaveError();
// The error of a replacement whose begin failed.
[[noreturn]] void throwSaveError(const CFileReplacement& replacement);

}
