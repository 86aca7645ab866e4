/*
 * Supplies the tree control that CImpl fills, with the comparison that SortChildren uses for
 * siblings. Items without data come first, then items that keep their listing order, then those
 * sorted by label.
 */
#include "lumivex/mainwindow/foldertree/FolderTreeCtrl.h"

#include "lumivex/mainwindow/foldertree/FolderTreeItemData.h"

namespace lvx {

namespace {

using CItemData = CFolderTreeController::CItemData;

int compareOrders(int32_t order1, int32_t order2)
{
    // Compares instead of subtracting, since the difference of two int32_t values can overflow.
    return order1 < order2 ? -1 : (order1 > order2 ? 1 : 0);
}

}

CFolderTreeController::CMyTreeCtrl::CMyTreeCtrl(wxWindow* parent)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT,
                 wxDefaultValidator, "treeCtrl")
{
}

int CFolderTreeController::CMyTreeCtrl::OnCompareItems(const wxTreeItemId& item1, const wxTreeItemId& item2)
{
    const auto* data1 = static_cast<const CItemData*>(GetItemData(item1));
    const auto* data2 = static_cast<const CItemData*>(GetItemData(item2));
    if (!data1)
        return data2 ? -1 : 0;
    if (!data2)
        return 1;
    if (!data1->sortByName && !data2->sortByName)
        return compareOrders(data1->order, data2->order);
    if (!data1->sortByName)
        return -1;
    if (!data2->sortByName)
        return 1;
    return data1->label->compareIgnoreCase(data2->label, 0, -1);
}

}

// The class registry creates objects through the default constructor, so that constructor must
// stay.
wxIMPLEMENT_DYNAMIC_CLASS(lvx::CFolderTreeController::CMyTreeCtrl, wxTreeCtrl);
