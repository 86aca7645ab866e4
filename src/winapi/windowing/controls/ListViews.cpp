/*
 * Runs the "SysListView32" windows: a record per window is made at WM_NCCREATE, found again by
 * handle for each later message and dropped at WM_NCDESTROY. A message first changes the record or
 * its model; then the view, if one is attached, is told, and for selection and focus changes the
 * parent after it, through WM_NOTIFY. Texts and images of items are not stored: askCell fetches
 * them from the parent when a cell is to be shown. Mouse presses, keys and the display's own input
 * meet in userClick and userSelect, which turn the model's answer into notifications.
 */
#include "winapi/windowing/controls/ListViews.h"

#include "winapi/support/Utf.h"
#include "winapi/windowing/Display.h"
#include "winapi/windowing/WindowTable.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace winapi {

namespace {

// The mutex guards the map alone. listViewOf hands out a plain pointer and lets go of the lock, so
// a record's contents are protected only by being used on its window's thread.
struct ListViewTable {
    std::mutex mutex;
    std::map<HWND, std::unique_ptr<ListView>> lists;
};

ListViewTable& listViewTable()
{
    // Never deleted, so the table outlasts the destruction of static objects and a window
    // destroyed late in the process still finds it.
    static auto* table = new ListViewTable;
    return *table;
}

void addListView(HWND window)
{
    // The record is filled before the lock is taken, so the mutex is held only for the map's
    // change.
    auto list = std::make_unique<ListView>();
    list->backColour = GetSysColor(COLOR_WINDOW);
    list->textBackColour = list->backColour;
    ListViewTable& table = listViewTable();
    const std::lock_guard lock(table.mutex);
    table.lists[window] = std::move(list);
}

void removeListView(HWND window)
{
    // Declared before the lock, and so destroyed after it: the record's destructor runs when the
    // mutex is already free.
    std::unique_ptr<ListView> list;
    ListViewTable& table = listViewTable();
    const std::lock_guard lock(table.mutex);
    const auto found = table.lists.find(window);
    if (found != table.lists.end()) {
        list = std::move(found->second);
        table.lists.erase(found);
    }
}

// Sends the notification and waits for the parent's answer; 0 without a parent. The header must be
// the first member of the caller's structure, since the parent casts the header's address back to
// the whole. The parent may write into that structure, which askCell relies on.
LRESULT notifyParent(HWND window, NMHDR& header, UINT code)
{
    header.hwndFrom = window;
    header.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrW(window, GWLP_ID));
    header.code = code;
    const HWND parent = GetParent(window);
    return parent ? SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

// Both states travel along, so the parent can tell what changed: an item that was selected and now
// gets the focus too has LVIS_SELECTED as its old state and both bits as its new one.
void notifyItemChanged(HWND window, const ListViewStateChange& change)
{
    NMLISTVIEW notification{};
    notification.iItem = change.item;
    notification.uNewState = change.newState;
    notification.uOldState = change.oldState;
    notification.uChanged = LVIF_STATE;
    notifyParent(window, notification.hdr, LVN_ITEMCHANGED);
}

// The view hears of the change before the parent does, once for the whole step, however many items
// changed.
void notifySelectionChange(HWND window, const ListView& list, const ListViewSelectionChange& change)
{
    if (list.view && (!change.items.empty() || change.rangeFirst >= 0))
        list.view->statesChanged();
    for (const ListViewStateChange& each : change.items)
        notifyItemChanged(window, each);
    // A run is told in one message: items 2 to 40 becoming selected give a single
    // LVN_ODSTATECHANGED with iFrom 2 and iTo 40, not 39 item messages.
    if (change.rangeFirst >= 0) {
        NMLVODSTATECHANGE notification{};
        notification.iFrom = change.rangeFirst;
        notification.iTo = change.rangeLast;
        notification.uNewState = LVIS_SELECTED;
        notification.uOldState = 0;
        notifyParent(window, notification.hdr, LVN_ODSTATECHANGED);
    }
}

// Members the mask leaves out keep the defaults of ListViewColumn: no caption, width 0, sub-item
// 0, left-aligned.
ListViewColumn columnOf(const LVCOLUMNW& description)
{
    ListViewColumn column;
    applyColumnDescription(column, description);
    return column;
}

HFONT fontOf(const ListView& list)
{
    return list.font ? list.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Measures in the font WM_GETFONT answers. The old font goes back into the device context before
// its release, as GDI requires.
int textWidth(HWND window, const ListView& list, LPCWSTR text)
{
    if (!text)
        return 0;
    const HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, fontOf(list));
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size.cx;
}

bool hasCheckBoxes(const ListView& list)
{
    return (list.extendedStyle & LVS_EX_CHECKBOXES) != 0;
}

// Without a view nothing is scrolled, so item 0 is the top row.
int topIndexOf(const ListView& list)
{
    return list.view ? list.view->topIndex() : 0;
}

// The item and sub-item at a client point by the fixed geometry; false
// above the rows (on the header).
bool hitByGeometry(const ListView& list, POINT point, int& item, int& subItem, bool& onCheckBox)
{
    // Set before the first return, so a point on the header also leaves -1 behind and not the
    // caller's old values.
    item = -1;
    subItem = -1;
    onCheckBox = false;
    if (point.y < listViewHeaderHeight || point.x < 0)
        return false;
    // With item 5 on top, y = 60 gives 5 + (60 - 22) / 18 = 7. The row may lie past the last item;
    // that is checked below.
    const int row = topIndexOf(list) + (point.y - listViewHeaderHeight) / listViewRowHeight;
    // Walks the columns from the left. With widths 100 and 50, x = 120 lies in the second column;
    // the answer is that column's subItem, which need not equal its index.
    int left = 0;
    for (int index = 0; index < list.model.columnCount(); ++index) {
        const int width = list.model.column(index).width;
        if (point.x >= left && point.x < left + width) {
            subItem = list.model.column(index).subItem;
            onCheckBox = index == 0 && hasCheckBoxes(list) && point.x < left + listViewCheckBoxWidth;
            break;
        }
        left += width;
    }
    // A point right of the last column has no sub-item and so hits no item, even at the height of
    // a filled row.
    if (subItem >= 0 && list.model.isItem(row))
        item = row;
    return true;
}

// What lies under a client point, as shown while the list view shows.
struct Hit {
    bool inRows;
    int item;
    int subItem;
    bool onCheckBox;
};

// An attached view answers for what it really shows; the fixed geometry stands in while there is
// none.
Hit hitAt(const ListView& list, POINT point)
{
    Hit hit{};
    hit.inRows = list.view ? list.view->hitTest(point, hit.item, hit.subItem, hit.onCheckBox)
                           : hitByGeometry(list, point, hit.item, hit.subItem, hit.onCheckBox);
    // Hit{} starts with item 0, which is a real item, so a point outside the rows must be set to
    // -1 here.
    if (!hit.inRows)
        hit.item = -1;
    return hit;
}

LRESULT hitTest(const ListView& list, LVHITTESTINFO* info)
{
    if (!info)
        return -1;
    const Hit hit = hitAt(list, info->pt);
    info->iItem = hit.item;
    // A missed column (-1) is told as sub-item 0. For a hit item the flags know two places only:
    // the check box, and the label for the rest of the row.
    info->iSubItem = std::max(hit.subItem, 0);
    if (hit.item < 0)
        info->flags = LVHT_NOWHERE;
    else
        info->flags = hit.onCheckBox && hasCheckBoxes(list) ? LVHT_ONITEMSTATEICON : LVHT_ONITEMLABEL;
    return hit.item;
}

// A negative count stands for the present number of items. Three items under columns of 100 and 50
// give a width of 150 and a height of 22 + 3 * 18 plus the scroll bar; the width goes into the low
// word, the height into the high word.
LRESULT approximateViewRect(const ListView& list, WPARAM count)
{
    const int items = static_cast<int>(count) < 0 ? list.model.itemCount() : static_cast<int>(count);
    int width = 0;
    for (int index = 0; index < list.model.columnCount(); ++index)
        width += std::max(list.model.column(index).width, 0);
    // Room for a horizontal scroll bar, as the list view always keeps.
    const int height = listViewHeaderHeight + items * listViewRowHeight + GetSystemMetrics(SM_CYHSCROLL);
    return MAKELPARAM(width, height);
}

LRESULT setItemState(HWND window, ListView& list, WPARAM item, const LVITEMW* description)
{
    if (!description)
        return FALSE;
    // The signed cast turns the caller's WPARAM of -1 back into -1, which means every item; other
    // indexes must name an item.
    const int index = static_cast<int>(static_cast<intptr_t>(item));
    if (index != -1 && !list.model.isItem(index))
        return FALSE;
    const std::vector<ListViewStateChange> changes =
        list.model.setState(index, description->state, description->stateMask);
    // No run is set, so a change made by message is told item by item.
    ListViewSelectionChange change;
    change.items = changes;
    notifySelectionChange(window, list, change);
    return TRUE;
}

LRESULT columnInserted(ListView& list, WPARAM index, const LVCOLUMNW* description)
{
    if (!description)
        return -1;
    const int inserted = list.model.insertColumn(static_cast<int>(index), columnOf(*description));
    if (inserted >= 0 && list.view)
        list.view->columnsChanged();
    return inserted;
}

// Fills only the members the caller's mask names, and the text only when there is a buffer with
// room for at least the terminator.
LRESULT getColumn(const ListView& list, WPARAM index, LVCOLUMNW* description)
{
    const int column = static_cast<int>(index);
    if (!description || !list.model.isColumn(column))
        return FALSE;
    const ListViewColumn& entry = list.model.column(column);
    if (description->mask & LVCF_FMT)
        description->fmt = entry.format;
    if (description->mask & LVCF_WIDTH)
        description->cx = entry.width;
    if (description->mask & LVCF_SUBITEM)
        description->iSubItem = entry.subItem;
    if ((description->mask & LVCF_TEXT) && description->pszText && description->cchTextMax > 0) {
        // One place is kept for the terminating zero: a buffer of 5 takes "Leng" from the caption
        // "Length".
        const size_t copied = std::min(entry.caption.size(), static_cast<size_t>(description->cchTextMax - 1));
        std::copy_n(entry.caption.begin(), copied, description->pszText);
        description->pszText[copied] = 0;
    }
    return TRUE;
}

LRESULT setColumnWidth(HWND window, ListView& list, WPARAM index, LPARAM value)
{
    const int column = static_cast<int>(index);
    if (!list.model.isColumn(column))
        return FALSE;
    // The width is the signed low word, so 0xFFFF reads as -1. Each negative value, LVSCW_AUTOSIZE
    // and LVSCW_AUTOSIZE_USEHEADER alike, fits the column to its caption plus 12: a caption 40
    // wide gives 52. Cell texts do not count, as they are the parent's.
    int width = static_cast<int16_t>(LOWORD(value));
    if (width < 0)
        width = textWidth(window, list, list.model.column(column).caption.c_str()) + 12;
    list.model.setColumnWidth(column, width);
    if (list.view)
        list.view->columnsChanged();
    return TRUE;
}

// Up and down move the focus and the selection with it; Home and End go to
// the first and last item.
bool moveByKey(HWND window, const ListView& list, WPARAM key)
{
    const int count = list.model.itemCount();
    // With no item to go to the key counts as not handled and goes on to DefWindowProcW.
    if (count == 0)
        return false;
    const int focus = list.model.focusedItem();
    int target = focus;
    switch (key) {
    // Without a focus (-1) both Up and Down go to item 0. At either end the target stays where it
    // is: with 5 items, Down on item 4 gives min(5, 4) = 4.
    case VK_UP:
        target = focus <= 0 ? 0 : focus - 1;
        break;
    case VK_DOWN:
        target = focus < 0 ? 0 : std::min(focus + 1, count - 1);
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = count - 1;
        break;
    default:
        return false;
    }
    // Goes the way of a plain click, whatever Control and Shift are doing, so the target becomes
    // the only selected item and the new anchor.
    userClick(window, target, false, false, false);
    if (list.view)
        list.view->ensureVisible(target);
    return true;
}

// A press in the rows' area selects; one on the header or a scroll bar
// leaves the selection alone.
void mouseDown(HWND window, ListView& list, WPARAM keys, LPARAM position)
{
    SetFocus(window);
    // The coordinates are read as signed values, since a point may lie left of or above the client
    // area.
    const Hit hit = hitAt(list, POINT{GET_X_LPARAM(position), GET_Y_LPARAM(position)});
    // The item may be -1 here, for a press below the last row or beside the columns; userClick
    // then deselects everything.
    if (hit.inRows)
        userClick(window, hit.item, hit.onCheckBox && hasCheckBoxes(list), (keys & MK_CONTROL) != 0,
                  (keys & MK_SHIFT) != 0);
}

// Messages without a record, those before WM_NCCREATE or after WM_NCDESTROY, get the default
// handling. Handlers change the model first and tell the view afterwards, so a view that reads the
// model finds it up to date.
LRESULT listViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        addListView(window);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    ListView* list = listViewOf(window);
    if (message == WM_NCDESTROY || !list) {
        if (message == WM_NCDESTROY)
            removeListView(window);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    ListViewModel& model = list->model;
    switch (message) {
    case LVM_INSERTCOLUMNW:
        return columnInserted(*list, wParam, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_SETCOLUMNW: {
        const auto* description = reinterpret_cast<const LVCOLUMNW*>(lParam);
        const bool done = description && model.setColumn(static_cast<int>(wParam), *description);
        if (done && list->view)
            list->view->columnsChanged();
        return done ? TRUE : FALSE;
    }
    case LVM_GETCOLUMNW:
        return getColumn(*list, wParam, reinterpret_cast<LVCOLUMNW*>(lParam));
    case LVM_DELETECOLUMN: {
        const bool done = model.deleteColumn(static_cast<int>(wParam));
        if (done && list->view)
            list->view->columnsChanged();
        return done ? TRUE : FALSE;
    }
    case LVM_SETCOLUMNWIDTH:
        return setColumnWidth(window, *list, wParam, lParam);
    case LVM_GETCOLUMNWIDTH:
        return model.isColumn(static_cast<int>(wParam)) ? model.column(static_cast<int>(wParam)).width : 0;
    case LVM_INSERTITEMW: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (!item)
            return -1;
        // Only the position is taken from the description; its text and image are not kept, as the
        // parent is asked for them later.
        const int index = model.insertItem(item->iItem);
        if (list->view)
            list->view->itemInserted(index);
        return index;
    }
    case LVM_DELETEITEM: {
        const int index = static_cast<int>(wParam);
        // The view is told only of an item that was there, by the index it had before the
        // deletion.
        if (!model.deleteItem(index))
            return FALSE;
        if (list->view)
            list->view->itemDeleted(index);
        return TRUE;
    }
    case LVM_DELETEALLITEMS:
        model.deleteAllItems();
        if (list->view)
            list->view->allItemsDeleted();
        return TRUE;
    case LVM_GETITEMCOUNT:
        return model.itemCount();
    case LVM_SETITEMSTATE:
        return setItemState(window, *list, wParam, reinterpret_cast<const LVITEMW*>(lParam));
    // The model holds the selected and focused bits alone, so other bits asked for come back as 0,
    // as does everything for an index outside the items.
    case LVM_GETITEMSTATE:
        return static_cast<LRESULT>(model.state(static_cast<int>(wParam)) & static_cast<UINT>(lParam));
    case LVM_UPDATE:
        if (list->view)
            list->view->itemUpdated(static_cast<int>(wParam));
        return TRUE;
    case LVM_GETSTRINGWIDTHW:
        return textWidth(window, *list, reinterpret_cast<LPCWSTR>(lParam));
    case LVM_APPROXIMATEVIEWRECT:
        return approximateViewRect(*list, wParam);
    case LVM_HITTEST:
        return hitTest(*list, reinterpret_cast<LVHITTESTINFO*>(lParam));
    // The answer tells whether the item exists, also while no view is there to scroll.
    case LVM_ENSUREVISIBLE:
        if (list->view && model.isItem(static_cast<int>(wParam)))
            list->view->ensureVisible(static_cast<int>(wParam));
        return model.isItem(static_cast<int>(wParam)) ? TRUE : FALSE;
    case LVM_GETTOPINDEX:
        return topIndexOf(*list);
    case LVM_SETIMAGELIST: {
        // Only the small images are kept; a list of another kind is ignored and answered with 0.
        // The previous handle goes back to the caller.
        if (wParam != LVSIL_SMALL)
            return 0;
        const HIMAGELIST previous = list->smallImages;
        list->smallImages = reinterpret_cast<HIMAGELIST>(lParam);
        if (list->view)
            list->view->appearanceChanged();
        return reinterpret_cast<LRESULT>(previous);
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD previous = list->extendedStyle;
        // A mask of 0 means all styles are replaced. Otherwise only masked bits change: from 0x21,
        // mask 0x20 with value 0 leaves 0x01.
        const auto mask = wParam ? static_cast<DWORD>(wParam) : ~DWORD{0};
        list->extendedStyle = (previous & ~mask) | (static_cast<DWORD>(lParam) & mask);
        if (list->view)
            list->view->appearanceChanged();
        return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return list->extendedStyle;
    case LVM_SETCALLBACKMASK:
        list->callbackMask = static_cast<UINT>(wParam);
        return TRUE;
    case LVM_GETCALLBACKMASK:
        return list->callbackMask;
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTBKCOLOR:
        (message == LVM_SETBKCOLOR ? list->backColour : list->textBackColour) = static_cast<COLORREF>(lParam);
        if (list->view)
            list->view->appearanceChanged();
        return TRUE;
    case LVM_GETBKCOLOR:
        return list->backColour;
    case LVM_GETTEXTBKCOLOR:
        return list->textBackColour;
    case WM_SETFONT:
        list->font = reinterpret_cast<HFONT>(wParam);
        display::hostedWidgetChanged(window, display::WidgetChange::font);
        if (list->view)
            list->view->appearanceChanged();
        return 0;
    // The font texts are measured in, which the display shows them in.
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(fontOf(*list));
    // The class has CS_DBLCLKS, so the second press of a quick pair arrives as WM_LBUTTONDBLCLK;
    // it must be handled like the first, or that press would select nothing.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        mouseDown(window, *list, wParam, lParam);
        return 0;
    case WM_KEYDOWN:
        if (moveByKey(window, *list, wParam))
            return 0;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}

void addListViewClass(WindowTable& table)
{
    table.addSystemClass(WC_LISTVIEWW, listViewProcedure, CS_DBLCLKS);
}

ListView* listViewOf(HWND window)
{
    ListViewTable& table = listViewTable();
    const std::lock_guard lock(table.mutex);
    const auto found = table.lists.find(window);
    return found == table.lists.end() ? nullptr : found->second.get();
}

// The answer comes back in the request itself, as the send returns only after the parent has
// handled it. A parent that leaves the request alone gives an empty text and image -1.
ListViewCell askCell(HWND window, int item, int subItem, bool withImage)
{
    ListViewCell cell;
    const ListView* list = listViewOf(window);
    if (!list)
        return cell;
    // Lent to the parent for the length of the send: 260 units with the terminator. The zeros make
    // an unanswered text empty.
    char16_t text[260] = {};
    NMLVDISPINFOW request{};
    request.item.mask = LVIF_TEXT | (withImage ? LVIF_IMAGE : 0u);
    const bool askState = subItem == 0 && hasCheckBoxes(*list) && (list->callbackMask & LVIS_STATEIMAGEMASK);
    if (askState) {
        request.item.mask |= LVIF_STATE;
        request.item.stateMask = LVIS_STATEIMAGEMASK;
    }
    request.item.iItem = item;
    request.item.iSubItem = subItem;
    request.item.pszText = text;
    request.item.cchTextMax = static_cast<int>(std::size(text));
    request.item.iImage = -1;
    notifyParent(window, request.hdr, LVN_GETDISPINFOW);
    // The parent may point at a text of its own instead of filling ours.
    if (request.item.pszText)
        cell.text.assign(request.item.pszText);
    cell.image = withImage ? request.item.iImage : -1;
    // The state image's index lies in bits 12 to 15: a state of 0x2000 gives 2.
    if (askState)
        cell.stateImage = static_cast<int>((request.item.state & LVIS_STATEIMAGEMASK) >> 12);
    return cell;
}

// A press on a check box ends here without any notification; everything else goes through the
// model, whose answer lists just what changed.
void userClick(HWND window, int item, bool onCheckBox, bool control, bool shift)
{
    ListView* list = listViewOf(window);
    if (!list || onCheckBox)
        return;
    notifySelectionChange(window, *list, list->model.click(item, control, shift));
}

void userSelect(HWND window, const std::vector<bool>& selected, int focus)
{
    ListView* list = listViewOf(window);
    if (!list)
        return;
    notifySelectionChange(window, *list, list->model.select(selected, focus));
}

}
