/*
 * Stores the rows of a cell view as RowData records with cells, an object, flags and an optional
 * child data, so that rows can form a tree. Structural changes go through hooks that keep the
 * visible row count, markers and anchor in step and pass the event on to the parent observer.
 * Insertion runs its hook after the array has changed, removal runs it before, so that the hook
 * can still find the row. Selection and flag changes climb the parent data instead, and the top
 * decides whether a selection may change.
 */
#include "korvo/gui/cellview/CGenericCellViewData.h"

#include "korvo/Errors.h"
#include "korvo/String.h"

namespace korvo::gui {

CGenericCellViewData::CGenericCellViewData() = default;

CGenericCellViewData::~CGenericCellViewData()
{
    // Markers are told while the rows still exist. No removal hook runs from here, so the counts
    // of parents are not adjusted.
    invalidateMarkers();
    freeRows();
}

// IDs run from 0 to id, so a row holds id + 1 cells. Going from 4 to 2 gives kept = 3: cells 0 to
// 2 move over, 3 and 4 are dropped. Going from 2 to 4 moves the same three and leaves two empty.
// Child data is not touched.
void CGenericCellViewData::setMaxColumnID(int32_t id)
{
    if (id < 0)
        throw CInvalidArgError(String("column ID below 0"), String("setMaxColumnID"));
    if (id == m_MaxColumnID)
        return;
    const int32_t kept = std::min(m_MaxColumnID, id) + 1;
    for (int32_t i = 0; i < m_rows.m_nSize; ++i) {
        RowData* row = m_rows.m_pData[i];
        auto cells = std::make_unique<P<IBase>[]>(static_cast<size_t>(id) + 1);
        for (int32_t c = 0; c < kept; ++c)
            cells[static_cast<size_t>(c)] = std::move(row->cells[static_cast<size_t>(c)]);
        row->cells = std::move(cells);
    }
    m_MaxColumnID = id;
}

void CGenericCellViewData::insertRow(int32_t index)
{
    // -1 means append; an index equal to the row count is accepted too and does the same.
    if (index == -1)
        index = m_rows.m_nSize;
    if (index < 0 || index > m_rows.m_nSize)
        throw CInvalidArgError(String("row index outside the rows"), String("insertRow"));
    // The unique_ptr frees the row if insertAt throws. It lets go only once the array holds the
    // pointer.
    std::unique_ptr<RowData> row(newRow());
    m_rows.insertAt(index, row.get());
    row.release();
    rowInserted(this, index);
}

void CGenericCellViewData::removeRow(int32_t index)
{
    // Called only for its range check, which throws before a hook has changed any count.
    rowAt(index, "removeRow");
    // Must come before takeAt, because the hook reads the row's flags and child to correct the
    // counts.
    rowRemoved(this, index);
    freeRow(m_rows.takeAt(index));
}

void CGenericCellViewData::removeAllRows()
{
    allRowsRemoved(this);
    freeRows();
}

void CGenericCellViewData::setCell(int32_t columnID, int32_t index, IBase* cell)
{
    checkColumnID(columnID, "setCell");
    rowAt(index, "setCell").cells[static_cast<size_t>(columnID)] = P<IBase>(cell);
}

P<IBase> CGenericCellViewData::getCell(int32_t columnID, int32_t index) const
{
    checkColumnID(columnID, "getCell");
    return rowAt(index, "getCell").cells[static_cast<size_t>(columnID)];
}

void CGenericCellViewData::setRowObject(int32_t index, IBase* object)
{
    rowAt(index, "setRowObject").object = P<IBase>(object);
}

P<IBase> CGenericCellViewData::getRowObject(int32_t index) const
{
    return rowAt(index, "getRowObject").object;
}

// A row marked not selectable can still be deselected. A request for the state the row already has
// ends before canChangeSelection, so a model in single mode is not asked to replace its selected
// row with the same row. The flag is set before rowStateChanged, so listeners read the new state.
void CGenericCellViewData::setRowSelected(int32_t index, bool select)
{
    RowData& row = rowAt(index, "setRowSelected");
    if (select && (row.flags & cellViewRowNotSelectable) != 0)
        return;
    if (((row.flags & cellViewRowSelected) != 0) == select)
        return;
    if (!canChangeSelection(this, index, select))
        return;
    // The hook may have changed rows; look the row up again.
    RowData& changed = rowAt(index, "setRowSelected");
    const int32_t oldFlags = changed.flags;
    changed.flags = select ? (oldFlags | cellViewRowSelected) : (oldFlags & ~cellViewRowSelected);
    rowStateChanged(this, index, oldFlags, changed.flags);
}

void CGenericCellViewData::setRowExpanded(int32_t index, bool expand)
{
    RowData& row = rowAt(index, "setRowExpanded");
    if (((row.flags & cellViewRowExpanded) != 0) == expand)
        return;
    const int32_t oldFlags = row.flags;
    row.flags = expand ? (oldFlags | cellViewRowExpanded) : (oldFlags & ~cellViewRowExpanded);
    // Copied now, because a hook that changes rows can leave the reference pointing at a freed
    // row.
    const int32_t newFlags = row.flags;
    // The flag has to be changed already: the hook reads it to tell whether to add or subtract the
    // child's rows.
    rowExpansionChanged(this, index);
    rowStateChanged(this, index, oldFlags, newFlags);
}

// A selected row is deselected first, as a state change of its own, so listeners can get two
// notices. If the hook refuses, the row keeps its selection and is still marked not selectable.
void CGenericCellViewData::setRowSelectable(int32_t index, bool selectable)
{
    RowData* row = &rowAt(index, "setRowSelectable");
    if (!selectable && (row->flags & cellViewRowSelected) != 0 && canChangeSelection(this, index, false)) {
        row = &rowAt(index, "setRowSelectable");
        const int32_t oldFlags = row->flags;
        row->flags &= ~cellViewRowSelected;
        rowStateChanged(this, index, oldFlags, row->flags);
        // The row is looked up again after the callbacks, which may have removed or moved it; a
        // row that is gone makes rowAt throw.
        row = &rowAt(index, "setRowSelectable");
    }
    if (((row->flags & cellViewRowNotSelectable) != 0) == !selectable)
        return;
    const int32_t oldFlags = row->flags;
    row->flags = selectable ? (oldFlags & ~cellViewRowNotSelectable) : (oldFlags | cellViewRowNotSelectable);
    rowStateChanged(this, index, oldFlags, row->flags);
}

int32_t CGenericCellViewData::getRowFlags(int32_t index) const
{
    return rowAt(index, "getRowFlags").flags;
}

P<CGenericCellViewData> CGenericCellViewData::getChildData(int32_t index) const
{
    return rowAt(index, "getChildData").child;
}

// Runs backwards and checks the bounds again, since listeners may remove rows. If the callback for
// row 4 leaves only two rows, 3 and 2 are skipped and 1 is next. Child data is included even where
// its row is collapsed.
void CGenericCellViewData::setAllRowsSelected(bool select)
{
    for (int32_t i = m_rows.m_nSize - 1; i >= 0; --i) {
        if (i >= m_rows.m_nSize)
            continue;
        setRowSelected(i, select);
        if (i < m_rows.m_nSize) {
            const P<CGenericCellViewData> child = m_rows.m_pData[i]->child;
            if (child)
                child->setAllRowsSelected(select);
        }
    }
}

P<IGenericCellViewRowMarker> CGenericCellViewData::addRowMarker(int32_t index)
{
    rowAt(index, "addRowMarker");
    P<IGenericCellViewRowMarker> marker =
        adopt<IGenericCellViewRowMarker>(new CGenericCellViewRowMarker(this, index));
    m_markers.add(marker.get());
    return marker;
}

void CGenericCellViewData::removeRowMarker(IGenericCellViewRowMarker* marker)
{
    m_markers.remove(marker);
}

void CGenericCellViewData::setAnchor(CGenericCellViewData* data, int32_t index)
{
    // Null data with a real index means this data; null with -1 stores "no anchor".
    if (!data && index != -1)
        data = this;
    CGenericCellViewData* top = root();
    top->m_anchorData = data;
    top->m_anchorIndex = index;
}

void CGenericCellViewData::getAnchor(int32_t& index, CGenericCellViewData*& data) const
{
    const CGenericCellViewData* top = this;
    while (top->m_parentData)
        top = top->m_parentData;
    index = top->m_anchorIndex;
    data = top->m_anchorData;
}

CGenericCellViewData::RowData* CGenericCellViewData::findRow(int32_t index) const
{
    if (index < 0 || index >= m_rows.m_nSize)
        return nullptr;
    return m_rows.m_pData[index];
}

// Climbs from this data towards the given one and gives up at the first collapsed row or at the
// top. Data is visible from itself, even with no parent.
bool CGenericCellViewData::isVisibleFrom(const CGenericCellViewData* data) const
{
    const CGenericCellViewData* walk = this;
    while (walk != data) {
        if (!walk->m_parentData || !walk->m_parentRow || (walk->m_parentRow->flags & cellViewRowExpanded) == 0)
            return false;
        walk = walk->m_parentData;
    }
    return true;
}

// The visible count covers this data's rows and those shown below them, so an insertion in nested
// data counts here only if each row above it is expanded. Markers belong to one data: after an
// insertion at 2, markers at 2 and 3 move to 3 and 4, and one at 1 stays.
void CGenericCellViewData::rowInserted(CGenericCellViewData* data, int32_t index)
{
    if (data->isVisibleFrom(this))
        m_visibleRowCount += 1;
    if (data == this) {
        for (int32_t i = m_markers.m_nSize - 1; i >= 0; --i) {
            IGenericCellViewRowMarker* marker = m_markers.m_pData[i];
            if (marker->getIndex() >= index)
                marker->setIndex(marker->getIndex() + 1);
        }
    }
    if (data == m_anchorData && index <= m_anchorIndex)
        m_anchorIndex += 1;
    if (m_parentObserver)
        m_parentObserver->rowInserted(data, index);
}

void CGenericCellViewData::rowRemoved(CGenericCellViewData* data, int32_t index)
{
    if (m_parentObserver)
        m_parentObserver->rowRemoved(data, index);
    if (data == this) {
        for (int32_t i = m_markers.m_nSize - 1; i >= 0; --i) {
            // The list may shrink while markers are invalidated, so the index is checked again.
            if (i >= m_markers.m_nSize)
                continue;
            IGenericCellViewRowMarker* marker = m_markers.m_pData[i];
            if (marker->getIndex() == index)
                marker->invalidate();
            else if (marker->getIndex() > index)
                marker->setIndex(marker->getIndex() - 1);
        }
    }
    if (data->isVisibleFrom(this)) {
        m_visibleRowCount -= 1;
        const RowData* row = data->findRow(index);
        // Nested rows leave the view with their row: removing an expanded row that shows 3 rows
        // below it lowers the count by 1 + 3 = 4.
        if (row && (row->flags & cellViewRowExpanded) != 0 && row->child)
            m_visibleRowCount -= row->child->m_visibleRowCount;
    }
    if (data == m_anchorData) {
        if (index == m_anchorIndex)
            clearAnchor();
        else if (index < m_anchorIndex)
            m_anchorIndex -= 1;
    }
}

void CGenericCellViewData::allRowsRemoved(CGenericCellViewData* data)
{
    // Parents go first because they subtract data->m_visibleRowCount, which becomes 0 further down
    // when data is this object.
    if (m_parentObserver)
        m_parentObserver->allRowsRemoved(data);
    if (data == this)
        invalidateMarkers();
    if (data->isVisibleFrom(this))
        m_visibleRowCount -= data->m_visibleRowCount;
    if (data == m_anchorData)
        clearAnchor();
}

// Expects the flag in its new state. A child with 3 rows, one of them expanded to show 2 more, has
// a count of 5, so opening its row adds 5 and closing it takes 5 away.
void CGenericCellViewData::rowExpansionChanged(CGenericCellViewData* data, int32_t index)
{
    const RowData* row = data->findRow(index);
    if (row && row->child && data->isVisibleFrom(this)) {
        if ((row->flags & cellViewRowExpanded) != 0)
            m_visibleRowCount += row->child->m_visibleRowCount;
        else
            m_visibleRowCount -= row->child->m_visibleRowCount;
    }
    if (m_parentObserver)
        m_parentObserver->rowExpansionChanged(data, index);
}

void CGenericCellViewData::rowStateChanged(CGenericCellViewData* data, int32_t index, int32_t oldFlags,
                                           int32_t newFlags)
{
    // The data at the top has nobody to tell; a class used there overrides this to reach its
    // listeners.
    if (m_parentData)
        m_parentData->rowStateChanged(data, index, oldFlags, newFlags);
}

bool CGenericCellViewData::canChangeSelection(CGenericCellViewData* data, int32_t index, bool select)
{
    return m_parentData ? m_parentData->canChangeSelection(data, index, select) : true;
}

// The throwing form of findRow, for public methods where a bad index is the caller's error. The
// method name goes into the exception.
CGenericCellViewData::RowData& CGenericCellViewData::rowAt(int32_t index, const char* method) const
{
    if (index < 0 || index >= m_rows.m_nSize)
        throw CInvalidArgError(String("row index outside the rows"), String(method));
    return *m_rows.m_pData[index];
}

CGenericCellViewData* CGenericCellViewData::root()
{
    CGenericCellViewData* top = this;
    while (top->m_parentData)
        top = top->m_parentData;
    return top;
}

void CGenericCellViewData::clearAnchor()
{
    m_anchorData = nullptr;
    m_anchorIndex = -1;
}

void CGenericCellViewData::checkColumnID(int32_t columnID, const char* method) const
{
    if (columnID < 0 || columnID > m_MaxColumnID)
        throw CInvalidArgError(String("column ID outside the columns"), String(method));
}

CGenericCellViewData::RowData* CGenericCellViewData::newRow() const
{
    auto row = std::make_unique<RowData>();
    row->cells = std::make_unique<P<IBase>[]>(static_cast<size_t>(m_MaxColumnID) + 1);
    return row.release();
}

void CGenericCellViewData::freeRow(RowData* row)
{
    delete row;
}

void CGenericCellViewData::invalidateMarkers()
{
    for (int32_t i = m_markers.m_nSize - 1; i >= 0; --i) {
        if (i < m_markers.m_nSize)
            m_markers.m_pData[i]->invalidate();
    }
}

void CGenericCellViewData::freeRows()
{
    while (m_rows.m_nSize > 0) {
        RowData* row = m_rows.m_pData[m_rows.m_nSize - 1];
        // The size drops before the delete, so the array does not list a row that is being
        // destroyed.
        --m_rows.m_nSize;
        freeRow(row);
    }
}

}
