/*
 * A menu within a menu: CMenuBase does the work, only the core differs.
 */
#include "korvo/gui/menu/CSubMenu.h"

namespace korvo::gui {

CSubMenu::CSubMenu(const String& text) : CMenuBase(text)
{
}

void CSubMenu::createCore()
{
    const P<ICoreSubMenu> core =
        getCoreFactory<ICoreSubMenuFactory>("korvo.gui.CoreSubMenuFactory")->createCore(this);
    setMenuCore(core.get());
}

}
