/*
 * Implements a table of columns and rows on top of two list members and an optional native core.
 * Changes to the lists go through m_columns and m_rows, which are handed the core so that both can
 * follow. Rows and columns report their own changes back to the view, which forwards them to the
 * core; a change of row state also enforces single selection and reaches the listeners. Looking up
 * an index prefers the core's answer to the list's.
 */
#include "korvo/gui/widgets/CTableView.h"

#include "korvo/ScopedFlag.h"
#include "korvo/gui/widgets/CTableViewColumn.h"
#include "korvo/gui/widgets/CTableViewRow.h"
#include "korvo/gui/window/GuiKeys.h"

namespace korvo::gui {

CTableView::CTableView(const IValueList* properties, IWindowSystem* windowSystem) : CWindow(properties, windowSystem)
{
}

CTableView::~CTableView()
{
    CWindow::dispose();
    // Rows and columns can be referenced from outside and outlive the view, so they are told to
    // forget it.
    m_rows.forgetView(this);
    m_columns.forgetView(this);
    m_tableCore = nullptr;
}

void CTableView::setViewOption(int32_t option)
{
    if (m_tableCore)
        m_tableCore->setViewOption(option);
    // Stored with or without a core, so the getter's answer does not depend on one.
    m_viewOption = option;
}

int32_t CTableView::getViewOption() const
{
    return m_viewOption;
}

void CTableView::setShowImages(bool show)
{
    m_showImages = show;
    if (m_tableCore)
        m_tableCore->setShowImages(show);
}

bool CTableView::getShowImages() const
{
    return m_showImages;
}

void CTableView::ensureVisible(int32_t rowIndex)
{
    // Without a core the request is dropped, not remembered for later.
    if (m_tableCore)
        m_tableCore->ensureVisible(rowIndex);
}

P<ITableViewColumn> CTableView::createColumn(const String& caption, int32_t cellIndex, int32_t widthMode)
{
    // The new column belongs to no table until it is added or inserted.
    return adopt<ITableViewColumn>(new CTableViewColumn(caption, cellIndex, widthMode));
}

void CTableView::addColumn(ITableViewColumn* column)
{
    insertColumn(getColumnCount(), column);
}

void CTableView::insertColumn(int32_t index, ITableViewColumn* column)
{
    m_columns.insert(this, m_tableCore, index, column);
}

void CTableView::removeColumnAt(int32_t index)
{
    m_columns.removeAt(this, m_tableCore, index);
}

int32_t CTableView::removeColumn(ITableViewColumn* column)
{
    // The index may be the core's answer, and it is passed on as it is. The result is the index
    // the column had, or -1 from the list if it was not found there.
    const int32_t index = indexOfColumn(column);
    if (index >= 0)
        removeColumnAt(index);
    return index;
}

void CTableView::removeAllColumns()
{
    m_columns.removeAll(this, m_tableCore);
}

void CTableView::moveColumn(int32_t index, ITableViewColumn* column)
{
    const int32_t oldIndex = indexOfColumn(column);
    // A column that is not in the table yet is inserted at the index instead of moved.
    if (oldIndex < 0)
        insertColumn(index, column);
    else
        moveColumnAt(index, oldIndex);
}

void CTableView::moveColumnAt(int32_t newIndex, int32_t oldIndex)
{
    m_columns.moveAt(m_tableCore, newIndex, oldIndex);
}

int32_t CTableView::getColumnCount() const
{
    return m_columns.count();
}

P<ITableViewColumn> CTableView::getColumn(int32_t index) const
{
    return m_columns.at(index);
}

P<IEnum> CTableView::getColumns() const
{
    return m_columns.enumerate();
}

int32_t CTableView::indexOfColumn(ITableViewColumn* column)
{
    // The core may call this method again to find its answer. The flag sends that inner call to
    // the list, where the two would otherwise call each other without end. It is cleared when the
    // scope ends.
    if (m_tableCore && !m_askingCoreForColumn) {
        const CScopedFlag asking(m_askingCoreForColumn);
        return m_tableCore->indexOfColumn(column);
    }
    return m_columns.find(column);
}

P<ITableViewRow> CTableView::createRow(int32_t cellCount)
{
    return adopt<ITableViewRow>(new CTableViewRow(cellCount));
}

void CTableView::addRow(ITableViewRow* row)
{
    // The count comes from the list, so the new row goes behind the last one held there.
    insertRow(getRowCount(), row);
}

void CTableView::insertRow(int32_t index, ITableViewRow* row)
{
    m_rows.insert(this, m_tableCore, index, row);
}

void CTableView::removeRowAt(int32_t index)
{
    m_rows.removeAt(this, m_tableCore, index);
}

int32_t CTableView::removeRow(ITableViewRow* row)
{
    const int32_t index = indexOfRow(row);
    if (index >= 0)
        removeRowAt(index);
    return index;
}

void CTableView::removeAllRows()
{
    m_rows.removeAll(this, m_tableCore);
}

void CTableView::moveRow(int32_t index, ITableViewRow* row)
{
    const int32_t oldIndex = indexOfRow(row);
    // As with columns, an unknown row is inserted rather than moved.
    if (oldIndex < 0)
        insertRow(index, row);
    else
        moveRowAt(index, oldIndex);
}

void CTableView::moveRowAt(int32_t newIndex, int32_t oldIndex)
{
    m_rows.moveAt(m_tableCore, newIndex, oldIndex);
}

int32_t CTableView::getRowCount() const
{
    return m_rows.count();
}

P<ITableViewRow> CTableView::getRow(int32_t index) const
{
    return m_rows.at(index);
}

P<IEnum> CTableView::getRows() const
{
    return m_rows.enumerate();
}

int32_t CTableView::indexOfRow(ITableViewRow* row)
{
    // Works like indexOfColumn but with a flag of its own, so a column lookup made during a row
    // lookup can still ask the core.
    if (m_tableCore && !m_askingCoreForRow) {
        const CScopedFlag asking(m_askingCoreForRow);
        return m_tableCore->indexOfRow(row);
    }
    return m_rows.find(row);
}

void CTableView::setSelectionMode(int32_t mode)
{
    if (mode == m_selectionMode)
        return;
    // Set before the rows are changed, so that code reached from setState already sees the new
    // mode.
    m_selectionMode = mode;
    if (mode != tableSelectionSingle)
        return;
    // The first selected row in list order stays: with rows 1, 3 and 5 selected, 3 and 5 are
    // deselected. Leaving single mode needs no such pass.
    bool firstSeen = false;
    for (int32_t index = 0; index < getRowCount(); ++index) {
        const P<ITableViewRow> row = getRow(index);
        if (!row->getState(rowStateSelected))
            continue;
        // The first argument holds the new bits and the second says which to change, so the row's
        // other states stay.
        if (firstSeen)
            row->setState(0, rowStateSelected);
        firstSeen = true;
    }
}

int32_t CTableView::getSelectionMode() const
{
    return m_selectionMode;
}

void CTableView::rowCellTextChanged(ITableViewRow* row, int32_t cellIndex)
{
    // Without a core there is nothing to refresh; the text itself stays with the row.
    if (m_tableCore)
        m_tableCore->rowCellTextChanged(row, cellIndex);
}

void CTableView::rowCellCountChanged(ITableViewRow* row)
{
    if (m_tableCore)
        m_tableCore->rowCellCountChanged(row);
}

void CTableView::rowStateChanged(ITableViewRow* row)
{
    // A listener may drop the last outside reference to either.
    const P<ITableView> self(this);
    const P<ITableViewRow> keptRow(row);
    // The row already has its new state here. If row 2 was selected and row 5 now is, row 2 is
    // cleared before the core and the listeners hear about row 5. A row that was just deselected
    // skips this step, which keeps the deselection from starting another.
    if (m_selectionMode == tableSelectionSingle && row->getState(rowStateSelected))
        deselectOtherRow(row);
    if (m_tableCore)
        m_tableCore->rowStateChanged(row);
    m_rowStateListeners.notifyNewestFirst(
        [&](ITableViewRowStateListener* listener) { listener->rowStateChanged(this, row); });
}

void CTableView::rowImageChanged(ITableViewRow* row)
{
    if (m_tableCore)
        m_tableCore->rowImageChanged(row);
}

void CTableView::columnCaptionChanged(ITableViewColumn* column)
{
    if (m_tableCore)
        m_tableCore->columnCaptionChanged(column);
}

void CTableView::columnCellIndexChanged(ITableViewColumn* column)
{
    if (m_tableCore)
        m_tableCore->columnCellIndexChanged(column);
}

void CTableView::columnWidthChanged(ITableViewColumn* column)
{
    if (m_tableCore)
        m_tableCore->columnWidthChanged(column);
}

void CTableView::addKeptRowStateListener(ITableViewRowStateListener* listener)
{
    m_rowStateListeners.addKept(listener);
}

void CTableView::addRowStateListener(ITableViewRowStateListener* listener)
{
    m_rowStateListeners.add(listener);
}

bool CTableView::removeRowStateListener(ITableViewRowStateListener* listener)
{
    return m_rowStateListeners.remove(listener);
}

P<IFrailEnum> CTableView::getRowStateListeners() const
{
    return m_rowStateListeners.getEnum();
}

void CTableView::createCore()
{
    createTableCore<ICoreTableViewFactory, ICoreTableView>(coreTableViewFactoryKey, static_cast<ITableView*>(this));
}

void CTableView::deleteCore()
{
    deleteKindCore(m_tableCore);
}

void CTableView::deselectOtherRow(const ITableViewRow* row)
{
    // Stops at the first match, since setSelectionMode cuts the selection down to one row when
    // single mode begins. Returning at once also means that the walk does not go on over a list
    // that a listener may have changed.
    for (int32_t index = 0; index < getRowCount(); ++index) {
        const P<ITableViewRow> other = getRow(index);
        if (other.get() != row && other->getState(rowStateSelected)) {
            other->setState(0, rowStateSelected);
            return;
        }
    }
}

}
