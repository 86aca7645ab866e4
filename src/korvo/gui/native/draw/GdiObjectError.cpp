/*
 * Builds the localized error for a GDI object that could not be created and leaves throwing it to
 * the caller.
 */
#include "GdiObjectError.h"

#include "korvo/StringLocalizer.h"

namespace korvo::gui::win32 {

CError gdiObjectError(const char* type)
{
    return CError(localize(String::fromLatin1Literal("korvo.gui.win32.ErrorCreateGDIObject"),
                           String::fromLatin1Literal("Error creating a GDI object of type '%TYPE%'."))
                      .replace(String::fromLatin1Literal("%TYPE%"), String::fromLatin1(type)));
}

}
