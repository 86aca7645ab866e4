// The common base of the widgets that show a text of their own: buttons,
// check boxes, select fields, text and edit fields, drop lists. It adds no
// state; the kinds keep theirs and their typed core (see CWindow's
// createKindCore).
#pragma once

#include "korvo/gui/widgets/TextDisplay.h"
#include "korvo/gui/window/CWindow.h"

namespace korvo::gui {

class CTextDisplay : public CWindow, public virtual ITextDisplay {
public:
    CTextDisplay(const IValueList* properties, IWindowSystem* windowSystem);
};

}
