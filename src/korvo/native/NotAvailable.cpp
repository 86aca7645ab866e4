/*
 * Throws a CError whose message is localized under a fixed key, with an English text passed along.
 */
#include "korvo/native/NotAvailable.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"

namespace korvo::gui::win32 {

void throwNotAvailable()
{
    throw CError(localize(String::fromLatin1Literal("korvo.gui.win32.notAvailableYet"),
                          String::fromLatin1Literal("Not available yet.")));
}

}
