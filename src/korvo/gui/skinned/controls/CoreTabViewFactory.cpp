/*
 * Creates the tab view core for a front; the value list is ignored.
 */
#include "korvo/gui/skinned/controls/CoreTabViewFactory.h"

#include "korvo/gui/skinned/controls/CoreTabView.h"

namespace korvo::gui::skin {

P<ICoreTabView> CCoreTabViewFactory::create(ITabView* front, const IValueList*)
{
    return adopt<ICoreTabView>(new CCoreTabView(front));
}

}
