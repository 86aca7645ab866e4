/*
 * Implements a table view whose rows are CCheckTableViewRow objects and whose core comes from the
 * check table factory; the rest is inherited from CTableView.
 */
#include "korvo/gui/widgets/CCheckTableView.h"

#include "korvo/gui/widgets/CTableViewRow.h"
#include "korvo/gui/window/GuiKeys.h"

namespace korvo::gui {

CCheckTableView::CCheckTableView(IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
                                 const IValueList* properties, IWindowSystem* windowSystem)
    : CTableView(properties, windowSystem)
{
    // Called from this constructor and not from a base one, so that virtual calls made during
    // setup reach the overrides of this class.
    setup(String::emptyUTF8(), parent, group, layoutParams, properties);
}

P<ITableViewRow> CCheckTableView::createRow(int32_t cellCount)
{
    return adopt<ITableViewRow>(new CCheckTableViewRow(cellCount));
}

void CCheckTableView::createCore()
{
    createTableCore<ICoreCheckTableViewFactory, ICoreCheckTableView>(coreCheckTableViewFactoryKey,
                                                                     static_cast<ICheckTableView*>(this));
}

}
