/*
 * Turns a system error number into a localized message and throws it as a korvo::CError. Both
 * forms of throwSaveError go through saveErrorText, which has saveErrorTextOf pick a key and an
 * English text, hands the two to the localizer and fills in the folder. The form without a
 * replacement passes error 0 and an empty folder.
 */
#include "lumivex/image/SaveError.h"

#include "lumivex/image/FileReplacement.h"
#include "lumivex/util/FileNameText.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

#include <cerrno>

namespace lvx {

using korvo::String;

namespace {

// Plain pointers to string literals, which live as long as the program, so the struct can be
// returned by value.
struct SSaveErrorText {
    const char* key;
    const char* text;
};

// Has no %FOLDER%, so it reads properly even when the folder is unknown.
constexpr SSaveErrorText generalSaveError = {
    "lvx.savePictureError",
    "Error saving the picture.\n\nPlease ensure that you have enough free disk space and "
    "that the file is not open in any other application."};

// The text naming the cause, with %FOLDER% for the folder; the general
// text for a cause a user could do nothing about but try again.
SSaveErrorText saveErrorTextOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return {"lvx.savePictureError.noPermission",
                "Error saving the picture.\n\nYou have no permission to write in the folder '%FOLDER%'. Please "
                "save the picture in another folder."};
    case EROFS:
        return {"lvx.savePictureError.readOnly",
                "Error saving the picture.\n\nThe folder '%FOLDER%' is on a medium that cannot be written to, such "
                "as a write-protected memory card or a disk mounted read-only. Please save the picture in another "
                "folder."};
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return {"lvx.savePictureError.diskFull",
                "Error saving the picture.\n\nThere is not enough room for the picture on the disk of the folder "
                "'%FOLDER%' (the disk is full or your share of it is used up). Please make room or save the "
                "picture in another folder."};
    case ENAMETOOLONG:
        return {"lvx.savePictureError.nameTooLong",
                "Error saving the picture.\n\nThe file's name is too long for the folder '%FOLDER%'. Please save "
                "the picture under a shorter name."};
    case EIO:
        return {"lvx.savePictureError.deviceError",
                "Error saving the picture.\n\nThe disk of the folder '%FOLDER%' reported an error while the "
                "picture was written. Please check the disk or save the picture in another folder."};
    // Also reached by 0, the number for no known cause, since no errno constant is 0.
    default:
        return generalSaveError;
    }
}

}

// The folder goes in after localizing, so the lookup gets a text that doesn't vary with the
// folder, and a translation can put %FOLDER% wherever its grammar needs it.
String saveErrorText(int error, const std::string& folderPath)
{
    const SSaveErrorText text = saveErrorTextOf(error);
    return korvo::localize(String(text.key), String(text.text))
        .replace(String("%FOLDER%"), stringOfFileName(folderPath));
}

void throwSaveError()
{
    throw korvo::CError(saveErrorText(0, std::string()));
}

void throwSaveError(const CFileReplacement& replacement)
{
    throw korvo::CError(saveErrorText(replacement.error(), replacement.folderPath()));
}

}
