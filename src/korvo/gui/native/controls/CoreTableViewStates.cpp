// The table view core's answers to the list view: the cells it shows, and
// the selection and focus both ways between the list view and the rows.
#include "korvo/gui/native/controls/CoreTableView.h"

#include "korvo/Cast.h"
#include "korvo/ScopedFlag.h"
#include "korvo/windows/WideText.h"

#include <algorithm>

namespace korvo::gui::win32 {

// Only LVN_GETDISPINFOW returns true, as its answer is complete here. The state changes are passed
// on to the rows and still return false.
bool CCoreTableView::onNotifyReflected(LRESULT& result, WPARAM, NMHDR* header)
{
    switch (header->code) {
    case LVN_GETDISPINFOW:
        onGetDispInfo(result, reinterpret_cast<NMLVDISPINFOW*>(header));
        return true;
    case LVN_ODSTATECHANGED:
        onOdStateChanged(result, reinterpret_cast<NMLVODSTATECHANGE*>(header));
        return false;
    case LVN_ITEMCHANGED:
        onItemChanged(result, reinterpret_cast<NMLISTVIEW*>(header));
        return false;
    default:
        return false;
    }
}

void CCoreTableView::onGetDispInfo(LRESULT& result, NMLVDISPINFOW* request)
{
    result = 0;
    LVITEMW& item = request->item;
    if (!(item.mask & (LVIF_TEXT | LVIF_IMAGE)))
        return;
    renumberRows();
    const P<ITableViewRow> row = m_tableFront->getRow(item.iItem);
    if (!row)
        return;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const std::u16string text = korvo::win32::wideTextOf(row->getCellText(item.iSubItem));
        // Cuts the text to leave room for the closing zero: with a buffer of 260, a text of 300
        // units is copied up to 259 and the zero goes to position 259.
        const size_t copied = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
        std::copy_n(text.begin(), copied, item.pszText);
        item.pszText[copied] = 0;
    }
    if (item.mask & LVIF_IMAGE) {
        const P<IBase> attached = row->getAttachedObject();
        const int32_t image = attached ? mustCast<IRowData>(attached.get())->getImageIndex() : -1;
        // Only the first cell carries the row's icon; the other cells answer -1, no image.
        item.iImage = item.iSubItem == 0 ? image : -1;
    }
}

void CCoreTableView::onOdStateChanged(LRESULT&, NMLVODSTATECHANGE* notification)
{
    // The range includes both ends. With every bit in the mask, each row in it gets both its
    // selection and its focus written, whether or not they changed.
    applyViewStates(notification->iFrom, notification->iTo, notification->uNewState, ~UINT{0});
}

void CCoreTableView::onItemChanged(LRESULT&, NMLISTVIEW* notification)
{
    // Passes over three kinds of notification: those for the row rowRemoved is deleting, those
    // caused by pushRowState itself, and those that do not concern the state.
    if ((m_rowBeingDeleted != -1 && notification->iItem == m_rowBeingDeleted) || m_echoGuard
        || !(notification->uChanged & LVIF_STATE))
        return;
    // Keeps only the flags that flipped. If a focused item becomes selected as well, the result is
    // LVIS_SELECTED alone, and the row's focus is not written again.
    const UINT changed = notification->uNewState ^ notification->uOldState;
    // The list view uses -1 for a change to all items. In an empty table the last index is then -1
    // too, and the loop does not run.
    if (notification->iItem == -1)
        applyViewStates(0, m_tableFront->getRowCount() - 1, notification->uNewState, changed);
    else
        applyViewStates(notification->iItem, notification->iItem, notification->uNewState, changed);
}

void CCoreTableView::applyViewStates(int32_t first, int32_t last, UINT state, UINT changed)
{
    int32_t rowState = 0;
    int32_t rowMask = 0;
    toRowState(rowState, rowMask, state, changed);
    for (int32_t index = first; index <= last; ++index) {
        // Set anew for each row, before setState, since rowStateChanged checks it to avoid sending
        // the state back and clears it once used.
        m_rowSetByView = index;
        if (const P<ITableViewRow> row = m_tableFront->getRow(index))
            row->setState(rowState, rowMask);
    }
    // A row whose setState led to no rowStateChanged leaves its mark behind; it must not swallow a
    // later change made by the program.
    m_rowSetByView = -1;
}

void CCoreTableView::toRowState(int32_t& rowState, int32_t& rowMask, UINT state, UINT changed)
{
    rowState = ((state & LVIS_SELECTED) ? rowStateSelected : 0) | ((state & LVIS_FOCUSED) ? rowStateFocused : 0);
    rowMask = ((changed & LVIS_SELECTED) ? rowStateSelected : 0) | ((changed & LVIS_FOCUSED) ? rowStateFocused : 0);
}

void CCoreTableView::pushRowState(int32_t index, ITableViewRow* row)
{
    const int32_t state = row->getState(-1);
    LVITEMW item{};
    item.state = ((state & rowStateSelected) ? LVIS_SELECTED : 0u) | ((state & rowStateFocused) ? LVIS_FOCUSED : 0u);
    // Both flags are in the mask, so a flag the row no longer has is cleared in the list view too.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // The list view sends LVN_ITEMCHANGED while the message is still running. The guard makes
    // onItemChanged ignore it, or the state would travel back to the row.
    const CScopedFlag echo(m_echoGuard);
    SendMessageW(m_window, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

}
