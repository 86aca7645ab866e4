/*
 * A menu element whose only work of its own is making its separator core.
 */
#include "korvo/gui/menu/CMenuSeparator.h"

namespace korvo::gui {

void CMenuSeparator::createCore()
{
    const P<ICoreMenuSeparator> core =
        getCoreFactory<ICoreMenuSeparatorFactory>("korvo.gui.CoreMenuSeparatorFactory")->createCore(this);
    setCore(core.get());
}

}
