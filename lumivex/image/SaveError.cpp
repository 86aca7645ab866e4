#include "lumivex/image/SaveError.h"

#include "lumivex/image/FileReplacement.h"
#include "lumivex/util/FileNameText.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

#include <cerrno>

namespace lvx {

using korvo::String;

void throwSaveError()
{
    throw korvo::CError(
        korvo::localize(String("lvx.savePictureError"),
                        String("Error saving the picture.\n\nPlease ensure that you have enough free "
                               "disk space and that the file is not open in any other application.")));
}

void throwSaveError(const CFileReplacement& replacement)
{
    const int error = replacement.beginError();
    if (error != EACCES && error != EPERM)
        throwSaveError();
    const String text = korvo::localize(String("lvx.savePictureError.noPermission"),
                                        String("Error saving the picture.\n\nYou have no permission to write in the "
                                               "folder '%FOLDER%'. Please save the picture in another folder."));
    throw korvo::CError(text.replace(String("%FOLDER%"), stringOfFileName(replacement.folderPath())));
}

}
