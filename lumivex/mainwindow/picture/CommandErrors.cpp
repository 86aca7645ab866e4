/*
 * Builds the errors a failed command ends in, worded through the localizer; they are returned
 * rather than thrown, so the caller decides what happens next.
 */
#include "lumivex/mainwindow/picture/CommandErrors.h"

#include "korvo/StringLocalizer.h"

namespace lvx {

using korvo::String;

korvo::CError pictureEditError(const korvo::CException& cause, const char* edit)
{
    return pictureEditError(cause, String::fromLatin1(edit));
}

korvo::CError pictureEditError(const korvo::CException& cause, const String& edit)
{
    // Without an application object the cause goes unlogged, but the caller still gets its error.
    if (IApp::global)
        IApp::global->logException(cause, edit);
    return korvo::CError(
        korvo::localize(String::fromLatin1("lvx.editPictureError"),
                        String::fromLatin1("The picture could not be changed. It stays as it was.")));
}

korvo::CError noMemoryError()
{
    return korvo::CError(korvo::localize(
        String::fromLatin1("lvx.noMemoryError"),
        String::fromLatin1(
            "There is not enough free memory for this.\n\nPlease close other programs and try again.")));
}

}
