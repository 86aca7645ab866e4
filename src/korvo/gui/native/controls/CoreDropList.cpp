/*
 * Keeps a Win32 drop-down list in step with the items of its front. The constructor copies items
 * and selection into the control, and later callbacks mirror changes by index, so both lists must
 * keep the same order. After a selection change the control is asked for its index and that answer
 * goes to the front. The rectangle that layout sees is held in m_layoutRect, apart from the real
 * window, which is taller to make room for the opened list.
 */
#include "korvo/gui/native/controls/CoreDropList.h"

#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/gui/native/controls/ControlMeasures.h"
#include "korvo/windows/WideText.h"

#include <algorithm>
#include <string>

namespace korvo::gui::win32 {

namespace {

void insertString(HWND window, int32_t index, const String& text)
{
    // CB_INSERTSTRING puts the text at the given index without sorting, which keeps the control's
    // indexes equal to the front's.
    const std::u16string wide = korvo::win32::wideTextOf(text);
    SendMessageW(window, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.c_str()));
}

}

P<CCoreDropList> CCoreDropList::create(IDropList* front, IWin32WindowSystem* windowSystem)
{
    return createControlCore<CCoreDropList>(front, windowSystem,
                                            SControlClass{WC_COMBOBOXW, WS_VSCROLL | CBS_DROPDOWNLIST});
}

CCoreDropList::CCoreDropList(IDropList* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreWindow(window, front, windowSystem)
    , m_dropList(front)
{
    const int32_t count = m_dropList->getListItemCount();
    for (int32_t index = 0; index < count; ++index)
        itemInserted(index, m_dropList->getListItem(index).get());
    // The items must be in place first, because CB_SETCURSEL refuses an index beyond the end of
    // the list and clears the selection.
    SendMessageW(m_window, CB_SETCURSEL, static_cast<WPARAM>(m_dropList->getSelectedIndex()), 0);
    reportSelection();
}

void CCoreDropList::itemInserting(int32_t, IDropListItem*)
{
}

void CCoreDropList::itemInserted(int32_t index, IDropListItem* item)
{
    insertString(m_window, index, item->getText());
}

void CCoreDropList::itemRemoving(IDropListItem*, int32_t)
{
}

void CCoreDropList::itemRemoved(IDropListItem*, int32_t index)
{
    SendMessageW(m_window, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void CCoreDropList::allItemsRemoving()
{
}

void CCoreDropList::allItemsRemoved()
{
    SendMessageW(m_window, CB_RESETCONTENT, 0, 0);
}

int32_t CCoreDropList::indexOfItem(IDropListItem* item)
{
    return m_dropList->indexOfItem(item);
}

void CCoreDropList::setSelectedIndex(int32_t index)
{
    SendMessageW(m_window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the front is told here.
    reportSelection();
}

void CCoreDropList::itemChanged(IDropListItem* item)
{
    const int32_t index = indexOfItem(item);
    if (index == -1)
        return;
    // A combo box has no message to replace an entry's text. With entry 2 selected, the new text
    // goes in at 2 and the old one moves to 3; the selection is set to 2 and then 3 is deleted.
    // Selecting before deleting means the selected entry is not the one removed.
    const auto selected = static_cast<int32_t>(SendMessageW(m_window, CB_GETCURSEL, 0, 0));
    // The new entry goes in front of the old one, which then goes.
    insertString(m_window, index, item->getText());
    if (index == selected)
        SendMessageW(m_window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(m_window, CB_DELETESTRING, static_cast<WPARAM>(index + 1), 0);
}

void CCoreDropList::reportSelection()
{
    // Gives CB_ERR, which is -1, when nothing is selected, and the front receives that value.
    const auto selected = static_cast<int32_t>(SendMessageW(m_window, CB_GETCURSEL, 0, 0));
    // Keeps the front alive through its listeners.
    const P<IDropList> dropList(m_dropList);
    dropList->setSelectedIndex(selected);
}

bool CCoreDropList::onCommandReflected(LRESULT&, UINT code, UINT)
{
    if (code == CBN_SELCHANGE)
        reportSelection();
    return false;
}

int32_t CCoreDropList::fontHeight() const
{
    return getTextExtent(String::emptyUTF8(), PFrail<IFont>(), 0).height;
}

void CCoreDropList::setSize(CSize size)
{
    // The size is recorded without the list room. getSize() thus returns what was set, and setting
    // that size again does not make the window grow.
    m_layoutRect.width = size.width;
    m_layoutRect.height = size.height;
    CCoreWindow::setSize(CSize{size.width, size.height + listRoomInFontHeights * fontHeight()});
}

CSize CCoreDropList::getSize() const
{
    return CSize{m_layoutRect.width, m_layoutRect.height};
}

void CCoreDropList::setRect(const CRect& rect)
{
    m_layoutRect = rect;
    CCoreWindow::setRect(CRect{rect.x, rect.y, rect.width, rect.height + listRoomInFontHeights * fontHeight()});
}

CRect CCoreDropList::getRect() const
{
    return m_layoutRect;
}

SLayoutSize CCoreDropList::getSizeLimit(int32_t type)
{
    if (type == sizeTypeMaximum)
        return unlimitedSize();
    // The width fits the widest item, so the field need not change when another one is selected.
    // Null items are skipped, and an empty list leaves width 0 plus the frame.
    int32_t widest = 0;
    const int32_t count = m_dropList->getListItemCount();
    for (int32_t index = 0; index < count; ++index) {
        if (const P<IDropListItem> item = m_dropList->getListItem(index))
            widest = std::max(widest, getTextExtent(item->getText(), PFrail<IFont>(), 0).width);
    }
    return sizeLimitOf(clientToWindowLimitSize(CSize{widest, fontHeight()}));
}

CSize CCoreDropList::clientToWindowLimitSize(CSize size) const
{
    return withDropListFrame(size);
}

}
