// The "SysListView32" system class (winapi/comctl32/listview.h). The
// window's state lives here; the display shows it through a view that it
// attaches while the window shows, asking the parent for the cells that
// show through askCell.
#pragma once

#include "winapi/comctl32.h"
#include "winapi/windowing/controls/ListViewModel.h"

#include <string>

namespace winapi {

class WindowTable;

// What the display shows of a list view; told of every change on the
// window's thread.
class ListViewView {
public:
    virtual ~ListViewView() = default;
    virtual void columnsChanged() = 0;
    virtual void itemInserted(int index) = 0;
    virtual void itemDeleted(int index) = 0;
    virtual void allItemsDeleted() = 0;
    // The items' selected and focused states changed.
    virtual void statesChanged() = 0;
    // The item is asked for again (-1: every item).
    virtual void itemUpdated(int index) = 0;
    virtual void ensureVisible(int index) = 0;
    virtual void appearanceChanged() = 0;
    // The item (-1: none), its sub-item and whether the point is on the
    // item's check box, as shown; false when the point lies beside the
    // rows' area (on the header or a scroll bar).
    virtual bool hitTest(POINT point, int& item, int& subItem, bool& onCheckBox) const = 0;
    virtual int topIndex() const = 0;
};

struct ListView {
    ListViewModel model;
    DWORD extendedStyle = 0;
    UINT callbackMask = 0;
    COLORREF backColour = 0;
    COLORREF textBackColour = 0;
    HIMAGELIST smallImages = nullptr;
    HFONT font = nullptr;
    // While the window shows.
    ListViewView* view = nullptr;
};

// What the parent answered for one cell.
struct ListViewCell {
    std::u16string text;
    int image = -1;
    // The state image's index (INDEXTOSTATEIMAGEMASK), 0 when not asked.
    int stateImage = 0;
};

// The fixed geometry of every list view: the row and header heights, and
// the check box and icon before the first column's text.
inline constexpr int listViewRowHeight = 18;
inline constexpr int listViewHeaderHeight = 22;
inline constexpr int listViewCheckBoxWidth = 18;
inline constexpr int listViewIconWidth = 18;

// Enters the class in a new window table.
void addListViewClass(WindowTable& table);

// The list view state of a "SysListView32" window; null for another
// window. Only for the window's own thread.
ListView* listViewOf(HWND window);

// Asks the parent for the cell through LVN_GETDISPINFOW: the text and, for
// `withImage`, the image; with check boxes and LVIS_STATEIMAGEMASK in the
// callback mask, the state image of sub-item 0.
ListViewCell askCell(HWND window, int item, int subItem, bool withImage);

// The user clicked an item (-1: beside the items) or its check box; a
// click on a check box changes no selection. Tells the parent.
void userClick(HWND window, int item, bool onCheckBox, bool control, bool shift);
// The display's keys left this selection and focus; tells the parent.
void userSelect(HWND window, const std::vector<bool>& selected, int focus);

}
