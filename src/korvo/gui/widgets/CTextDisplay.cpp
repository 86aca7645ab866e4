/*
 * Passes the properties and window system on to CWindow.
 */
#include "korvo/gui/widgets/CTextDisplay.h"

namespace korvo::gui {

CTextDisplay::CTextDisplay(const IValueList* properties, IWindowSystem* windowSystem)
    : CWindow(properties, windowSystem)
{
}

}
