// A table view with a check box in front of each row: it makes check rows
// and gets its core under its own key; the row's checked bit is the check
// mark. GUI thread only.
#pragma once

#include "korvo/gui/widgets/CTableView.h"

namespace korvo::gui {

class CCheckTableView : public CTableView, public virtual ICheckTableView {
public:
    // Placed with an empty text into the parent (when given) at once.
    CCheckTableView(IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams, const IValueList* properties,
                    IWindowSystem* windowSystem);

    P<ITableViewRow> createRow(int32_t cellCount) override;

protected:
    void createCore() override;
};

}
