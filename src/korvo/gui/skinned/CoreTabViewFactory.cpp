/*
 * Makes a new tab view core for a front, ignoring the value list.
 */
#include "korvo/gui/skinned/CoreTabViewFactory.h"

#include "korvo/gui/skinned/CoreTabView.h"

namespace korvo::gui::skin {

P<ICoreTabView> CCoreTabViewFactory::create(ITabView* front, const IValueList*)
{
    return adopt<ICoreTabView>(new CCoreTabView(front));
}

}
