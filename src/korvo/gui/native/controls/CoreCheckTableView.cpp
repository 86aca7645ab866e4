// The check table view core: a check box before each row, shown from the
// row's checked bit and toggled by a click anywhere on the row, which
// leaves the row neither selected nor focused, or by Space on the focused
// row.
#include "korvo/gui/native/controls/CoreTableView.h"

#include "korvo/gui/native/controls/ControlCreation.h"

namespace korvo::gui::win32 {

P<CCoreCheckTableView> CCoreCheckTableView::create(ICheckTableView* front, IWin32WindowSystem* windowSystem)
{
    return createControlCore<CCoreCheckTableView>(front, windowSystem,
                                                  SControlClass{WC_LISTVIEWW, checkTableStyle, 0});
}

CCoreCheckTableView::CCoreCheckTableView(ICheckTableView* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreTableView(front, windowSystem, window, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES)
{
    // Makes the list view ask for the check box image through onGetDispInfo() instead of storing
    // it, so the front's row is the one place where the checked bit lives.
    SendMessageW(m_window, LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK, 0);
    takeOverFrontModel();
}

void CCoreCheckTableView::onGetDispInfo(LRESULT& result, NMLVDISPINFOW* request)
{
    LVITEMW& item = request->item;
    if ((item.mask & LVIF_STATE) && (item.stateMask & LVIS_STATEIMAGEMASK)) {
        const P<ITableViewRow> row = m_tableFront->getRow(item.iItem);
        const bool checked = row && row->getState(rowStateChecked) != 0;
        // State image 1 is the empty box and 2 the ticked one, giving 0x1000 or 0x2000 in the
        // state bits. The other state bits are kept, and an index without a row shows an empty
        // box.
        item.state = (item.state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    }
    CCoreTableView::onGetDispInfo(result, request);
}

int32_t CCoreCheckTableView::getColumnWidth(int32_t index)
{
    const int32_t width = CCoreTableView::getColumnWidth(index);
    // The check box stands in the first column, so only that one gets extra width.
    return index == 0 ? width + GetSystemMetrics(SM_CYSMCAPTION) : width;
}

int32_t CCoreCheckTableView::getNarrowestColumnWidth(int32_t index)
{
    const int32_t width = CCoreTableView::getNarrowestColumnWidth(index);
    return index == 0 ? width + GetSystemMetrics(SM_CYSMCAPTION) : width;
}

void CCoreCheckTableView::pushRowState(int32_t index, ITableViewRow* row)
{
    CCoreTableView::pushRowState(index, row);
    // The control holds no check state of its own, so it must be told to draw the row again and
    // ask for the image.
    SendMessageW(m_window, LVM_UPDATE, static_cast<WPARAM>(index), 0);
}

void CCoreCheckTableView::toRowState(int32_t& rowState, int32_t& rowMask, UINT state, UINT changed)
{
    CCoreTableView::toRowState(rowState, rowMask, state, changed);
    if ((state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2))
        rowState |= rowStateChecked;
    if ((changed & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2))
        rowMask |= rowStateChecked;
}

bool CCoreCheckTableView::onMouseButton(LRESULT& result, UINT message, WPARAM wParam, CPoint position)
{
    if (message == WM_LBUTTONUP) {
        // The toggle happens on release and before the base class handles the message. A point
        // outside the rows gives index -1 and changes nothing. The mask -1 covers all state bits,
        // so selection and focus are cleared along with the change of the check.
        LVHITTESTINFO hit{};
        hit.pt = POINT{position.x, position.y};
        SendMessageW(m_window, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.iItem >= 0 && (hit.flags & LVHT_ONITEM))
            toggleCheck(hit.iItem, -1);
    }
    return CCoreTableView::onMouseButton(result, message, wParam, position);
}

bool CCoreCheckTableView::onKey(LRESULT& result, int virtualKey, bool down, int repeatCount)
{
    // A listener may close the list.
    const P<CCoreCheckTableView> self(this);
    const bool handled = CCoreTableView::onKey(result, virtualKey, down, repeatCount);
    // The base call may have run a listener that closed the list, so the window is tested again
    // before the rows are searched. Asking for a repeat count of 1 keeps a held Space key from
    // flipping the check over and over.
    if (virtualKey != VK_SPACE || !down || repeatCount != 1 || !m_window)
        return handled;
    for (int32_t index = 0; index < m_tableFront->getRowCount(); ++index) {
        const P<ITableViewRow> row = m_tableFront->getRow(index);
        if (row && row->getState(rowStateFocused)) {
            // Here the mask names the checked bit alone, so the row keeps its focus and selection.
            toggleCheck(index, rowStateChecked);
            break;
        }
    }
    return handled;
}

void CCoreCheckTableView::toggleCheck(int32_t index, int32_t mask)
{
    if (const P<ITableViewRow> row = m_tableFront->getRow(index)) {
        // For a checked row the new state is 0: with mask -1 that clears every bit, with
        // rowStateChecked just the check. An unchecked row gets rowStateChecked under the same
        // mask.
        row->setState(row->getState(rowStateChecked) ? 0 : rowStateChecked, mask);
        SendMessageW(m_window, LVM_UPDATE, static_cast<WPARAM>(index), 0);
    }
}

}
