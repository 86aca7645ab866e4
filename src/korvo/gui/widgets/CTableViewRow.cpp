/*
 * Holds one table row: its cell texts, an icon, state bits and two objects kept for the caller.
 * Changes to cells, icon and state are stored first and then passed on to the view, if the row has
 * one. Cell indexes go through isCell, so a write outside the list is dropped and a read there
 * gives a null String.
 */
#include "korvo/gui/widgets/CTableViewRow.h"

#include "korvo/gui/widgets/TableView.h"

namespace korvo::gui {

CTableViewRow::CTableViewRow(int32_t cellCount)
{
    resizeCells(cellCount > 0 ? cellCount : 0);
}

void CTableViewRow::setCellCount(int32_t count)
{
    // A negative or unchanged count is ignored, and the view is not told.
    if (count < 0 || count == m_cells.m_nSize)
        return;
    resizeCells(count);
    if (m_view)
        m_view->rowCellCountChanged(this);
}

void CTableViewRow::setCellText(int32_t cellIndex, const String& text)
{
    if (!isCell(cellIndex))
        return;
    m_cells.getAt(cellIndex) = text;
    if (m_view)
        m_view->rowCellTextChanged(this, cellIndex);
}

String CTableViewRow::getCellText(int32_t cellIndex) const
{
    return isCell(cellIndex) ? m_cells.getAt(cellIndex) : String();
}

void CTableViewRow::setImage(IIcon* icon)
{
    m_icon = icon;
    if (m_view)
        m_view->rowImageChanged(this);
}

P<IIcon> CTableViewRow::getImage() const
{
    return m_icon;
}

void CTableViewRow::setState(int32_t value, int32_t mask)
{
    // Only the bits under the mask are compared, so a value that is already set does not reach the
    // view.
    if (value == (m_state & mask))
        return;
    // Bits outside the mask survive: state 5 with value 2 and mask 3 becomes 2 | (5 & ~3) = 6.
    m_state = value | (m_state & ~mask);
    if (m_view)
        m_view->rowStateChanged(this);
}

int32_t CTableViewRow::getState(int32_t mask) const
{
    return m_state & mask;
}

void CTableViewRow::setAttachedObject(IBase* object)
{
    m_attachedObject = object;
}

P<IBase> CTableViewRow::getAttachedObject() const
{
    return m_attachedObject;
}

void CTableViewRow::setUserObject(IBase* object)
{
    m_userObject = object;
}

P<IBase> CTableViewRow::getUserObject() const
{
    return m_userObject;
}

P<ITableView> CTableViewRow::getTableView()
{
    return P<ITableView>(m_view);
}

PC<ITableView> CTableViewRow::getTableViewConst() const
{
    return PC<ITableView>(m_view);
}

void CTableViewRow::setTableView(ITableView* view)
{
    if (m_view)
        m_view->removeRow(this);
    m_view = view;
}

void CTableViewRow::clearTableView(ITableView* view)
{
    // Ignores a view that the row no longer belongs to.
    if (m_view == view)
        m_view = nullptr;
}

bool CTableViewRow::isCell(int32_t cellIndex) const
{
    return cellIndex >= 0 && cellIndex < m_cells.m_nSize;
}

void CTableViewRow::resizeCells(int32_t count)
{
    const int32_t oldCount = m_cells.m_nSize;
    if (count < oldCount) {
        // The slots past the new size stay in the array's storage, so they are emptied to let go
        // of their texts.
        for (int32_t index = count; index < oldCount; ++index)
            m_cells.m_pData[index] = String();
        m_cells.m_nSize = count;
        return;
    }
    // Growing opens the gap at the end of the list, so existing cells keep their indexes and the
    // new ones start as null Strings.
    m_cells.openGap(oldCount, count - oldCount);
    for (int32_t index = oldCount; index < count; ++index)
        m_cells.m_pData[index] = String();
}

}
