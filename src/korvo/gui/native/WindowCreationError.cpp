/*
 * Builds the error for a window that could not be created, with its text in the running language.
 */
#include "korvo/gui/native/WindowCreationError.h"

#include "korvo/StringLocalizer.h"

namespace korvo::gui::win32 {

CError createWindowError()
{
    return CError(localize(String::fromLatin1Literal("korvo.gui.win32.CreateWindowError"),
                           String::fromLatin1Literal("Error creating window.")));
}

}
