// A line between the elements of a menu, and its core.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/gui/menu/MenuElement.h"

namespace korvo::gui {

class ICoreMenuSeparator : public virtual ICoreMenuElement {};

class IMenuSeparator : public virtual IMenuElement {};

// Registered under "korvo.gui.CoreMenuSeparatorFactory".
class ICoreMenuSeparatorFactory : public virtual IBase {
public:
    virtual P<ICoreMenuSeparator> createCore(IMenuSeparator* front) = 0;
};

}
