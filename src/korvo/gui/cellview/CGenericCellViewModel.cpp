/*
 * Puts a selection policy, hit testing, layout, sorting and change callbacks on top of the row
 * storage, acting as the top data of the tree. Nested data reports selection requests and flag
 * changes upwards until they arrive here. In single mode the model remembers the selected row as a
 * data and index pair, which the structural hooks must keep correct. The iterators it hands out
 * are its own and are reused, so a later call that uses the same one moves the row a caller still
 * holds.
 */
#include "korvo/gui/cellview/CGenericCellViewModel.h"

#include "korvo/Errors.h"
#include "korvo/SaturatedInt.h"
#include "korvo/String.h"
#include "korvo/gui/cellview/CellView.h"
#include "korvo/gui/cellview/CellViewColumn.h"

namespace korvo::gui {

namespace {

// Carries one flag change to the callbacks. It keeps plain pointers to the model and the row
// iterator, and that iterator is placed anew for the next change, so listeners should read the row
// during the call.
class CRowStateChange : public CObject, public ICellViewRowStateChange {
public:
    CRowStateChange(ICellViewModel* model, ICellViewRowIterator* row, int32_t oldFlags, int32_t newFlags)
        : m_model(model)
        , m_row(row)
        , m_oldFlags(oldFlags)
        , m_newFlags(newFlags)
    {
    }

    ICellViewModel* getModel() const override { return m_model; }
    ICellViewRowIterator* getRow() const override { return m_row; }
    int32_t getOldFlags() const override { return m_oldFlags; }
    int32_t getNewFlags() const override { return m_newFlags; }

private:
    ICellViewModel* m_model;
    ICellViewRowIterator* m_row;
    int32_t m_oldFlags;
    int32_t m_newFlags;
};

}

// Separate iterators keep one use from disturbing another: a state notice in the middle of a walk
// over m_rowIterator moves m_stateIterator and leaves the walk where it was.
CGenericCellViewModel::CGenericCellViewModel()
    : m_rowIterator(adopt(new CGenericCellViewRowIterator(this, true)))
    , m_placedIterator(adopt(new CGenericCellViewRowIterator(this, true)))
    , m_visibleIterator(adopt(new CGenericCellViewVisibleRowIterator(this)))
    , m_stateIterator(adopt(new CGenericCellViewRowIterator(this, true)))
    , m_selectedIterator(adopt(new CGenericCellViewRowIterator(this, true)))
{
}

CGenericCellViewModel::~CGenericCellViewModel()
{
    clearCallbacks(m_rowStateCallbacks);
}

// Deselects when the new mode allows fewer rows than before: on a change to none, or from several
// to single. From single to several the row stays selected and is merely no longer remembered.
void CGenericCellViewModel::setSelectionMode(int32_t mode)
{
    if (mode < cellViewSelectNone || mode > cellViewSelectSeveral)
        throw CInvalidArgError(String("selection mode outside 0..2"), String("setSelectionMode"));
    if (mode == m_selectionMode)
        return;
    // Must run before m_selectionMode changes, since selectAll uses the old mode to choose how to
    // find the selected rows.
    if (mode == cellViewSelectNone || (m_selectionMode == cellViewSelectSeveral && mode == cellViewSelectSingle))
        selectAll(false);
    // The remembered row belongs to single selection only.
    forgetSelectedRow();
    m_selectionMode = mode;
}

int32_t CGenericCellViewModel::getSelectionMode() const
{
    return m_selectionMode;
}

void CGenericCellViewModel::setCellView(ICellView* view)
{
    m_cellView = view;
}

P<ICellView> CGenericCellViewModel::getCellView() const
{
    return P<ICellView>(m_cellView);
}

// Returns the iterator in front of the first row, so callers must call next() before reading. A
// second call restarts the same object.
ICellViewRowIterator* CGenericCellViewModel::getRowIterator()
{
    m_rowIterator->reset();
    return m_rowIterator.get();
}

ICellViewRowIterator* CGenericCellViewModel::getVisibleRowIterator()
{
    m_visibleIterator->reset();
    return m_visibleIterator.get();
}

// Null unless the mode is single and the remembered row still exists. In several mode there is no
// one row to return.
ICellViewRowIterator* CGenericCellViewModel::getSelectedRow()
{
    if (m_selectionMode != cellViewSelectSingle || !m_selectedData || !m_selectedData->findRow(m_selectedIndex))
        return nullptr;
    m_selectedIterator->placeAt(m_selectedData, m_selectedIndex);
    return m_selectedIterator.get();
}

// Null for a foreign or invalid marker, or when its row can no longer be found. The result shares
// its iterator with getNearestRowAt.
ICellViewRowIterator* CGenericCellViewModel::getMarkedRow(const ICellViewRowMarker* marker)
{
    const auto* generic = dynamic_cast<const IGenericCellViewRowMarker*>(marker);
    if (!generic || !generic->isValid())
        return nullptr;
    const P<CGenericCellViewData> data = generic->getData();
    if (!data || !data->findRow(generic->getIndex()))
        return nullptr;
    m_placedIterator->placeAt(data.get(), generic->getIndex());
    return m_placedIterator.get();
}

// Searches only the rows in the visible range. A row covers top up to but not including top +
// height: with rows 20 high, y = 40 belongs to the third row, not the second. A top beyond y ends
// the search, which relies on rows being laid out downwards.
ICellViewRowIterator* CGenericCellViewModel::getRowAt(int32_t y)
{
    m_visibleIterator->reset();
    int32_t top = 0;
    int32_t height = 0;
    while (m_visibleIterator->next()) {
        m_visibleIterator->getVerticalRange(top, height);
        if (y >= top && y < top + height)
            return m_visibleIterator.get();
        if (top > y)
            break;
    }
    return nullptr;
}

// Takes the first row whose bottom lies below y, so a y above the rows gives the first of them. If
// y is below them all, the last one walked is returned: with three rows of 20 from 0, y = 75 gives
// the third.
ICellViewRowIterator* CGenericCellViewModel::getNearestRowAt(int32_t y)
{
    m_visibleIterator->reset();
    int32_t top = 0;
    int32_t height = 0;
    CGenericCellViewData* lastData = nullptr;
    int32_t lastIndex = -1;
    while (m_visibleIterator->next()) {
        m_visibleIterator->getVerticalRange(top, height);
        if (y < top + height)
            return m_visibleIterator.get();
        m_visibleIterator->getPosition(lastData, lastIndex);
    }
    if (!lastData)
        return nullptr;
    // The visible iterator has run off the end by now, so the last row needs another one.
    m_placedIterator->placeAt(lastData, lastIndex);
    return m_placedIterator.get();
}

void CGenericCellViewModel::setFlag(bool flag)
{
    m_bFlag = flag;
}

bool CGenericCellViewModel::getFlag() const
{
    return m_bFlag;
}

void CGenericCellViewModel::setVisibleRange(int32_t start, int32_t length)
{
    m_visibleStart = start;
    m_visibleLength = length;
    // The end is exclusive and is summed in 64 bits, then clamped, so a large start plus length
    // cannot wrap to a negative end. Start 100 and length 50 give the range 100 to 150.
    m_visibleIterator->setRange(start, clampToInt32(int64_t{start} + length));
    m_visibleIterator->reset();
}

void CGenericCellViewModel::getVisibleRange(int32_t& start, int32_t& length) const
{
    start = m_visibleStart;
    length = m_visibleLength;
}

// Stacks the rows that expansion leaves showing and returns the total height: five rows of 20 get
// tops 0, 20, 40, 60 and 80, and the result is 100. Rows under collapsed ones keep their old
// ranges.
int32_t CGenericCellViewModel::layoutRowsUniform(int32_t rowHeight)
{
    m_rowIterator->reset();
    int32_t top = 0;
    while (m_rowIterator->next()) {
        m_rowIterator->setVerticalRange(top, rowHeight);
        top += rowHeight;
    }
    return top;
}

// Orders only the model's own rows; nested rows keep their order within their child data. A column
// ID without cells still sorts, with null passed for both cells, so the column must accept null.
void CGenericCellViewModel::sortRows(ICellViewColumn* column, bool ascending)
{
    if (!column)
        throw CInvalidArgError(String("no column"), String("sortRows"));
    const int32_t columnID = column->getColumnID();
    const bool hasCells = columnID >= 0 && columnID <= getMaxColumnID();
    const int32_t sign = ascending ? 1 : -1;
    // An index loses its meaning in the sort but the record's address does not, so the selected
    // row is found again by pointer.
    const RowData* selected = m_selectedData == this ? findRow(m_selectedIndex) : nullptr;
    orderRows([&](const RowData* a, const RowData* b) {
        IBase* cellA = hasCells ? a->cells[static_cast<size_t>(columnID)].get() : nullptr;
        IBase* cellB = hasCells ? b->cells[static_cast<size_t>(columnID)].get() : nullptr;
        // Only a strict "comes before" gives true, so equal cells give false in both directions,
        // as a sort predicate requires.
        return sign * column->compareCells(cellA, nullptr, cellB, nullptr) < 0;
    });
    if (selected) {
        for (int32_t i = 0; i < getRowCount(); ++i) {
            if (findRow(i) == selected) {
                m_selectedIndex = i;
                break;
            }
        }
    }
    // The anchor is held by index, which may now name another row.
    clearAnchor();
}

// In single mode, selecting all means trying to select just the first row, and with mode none
// nothing happens. Deselecting in single mode goes through setRowSelected, so listeners hear of
// it.
void CGenericCellViewModel::selectAll(bool select)
{
    if (select) {
        if (m_selectionMode == cellViewSelectSingle) {
            m_rowIterator->reset();
            if (m_rowIterator->next())
                m_rowIterator->setSelected(true);
        } else if (m_selectionMode == cellViewSelectSeveral) {
            setAllRowsSelected(true);
        }
        return;
    }
    if (m_selectionMode == cellViewSelectSingle) {
        if (m_selectedData && m_selectedData->findRow(m_selectedIndex))
            m_selectedData->setRowSelected(m_selectedIndex, false);
        // Also covers a remembered row that no longer exists or was not flagged as selected, where
        // setRowSelected does not reach the hook.
        forgetSelectedRow();
    } else if (m_selectionMode == cellViewSelectSeveral) {
        setAllRowsSelected(false);
    }
}

// Works only when the anchor lies in the same data as the row; otherwise it changes nothing and
// returns 0. Anchor 5 and row 2 cover rows 2 to 5 and return 4. The result is the width of the
// range, not the number of rows changed: rows that cannot be selected count too.
int32_t CGenericCellViewModel::selectRange(ICellViewRowIterator* row, bool select)
{
    const auto* iterator = dynamic_cast<const CGenericCellViewRowIterator*>(row);
    CGenericCellViewData* data = nullptr;
    int32_t index = -1;
    if (!iterator || !iterator->getPosition(data, index))
        return 0;
    int32_t anchorIndex = -1;
    CGenericCellViewData* anchorData = nullptr;
    getAnchor(anchorIndex, anchorData);
    if (!anchorData || anchorData != data || !data->findRow(anchorIndex))
        return 0;
    const int32_t first = std::min(anchorIndex, index);
    const int32_t last = std::max(anchorIndex, index);
    for (int32_t i = first; i <= last && i < data->getRowCount(); ++i)
        data->setRowSelected(i, select);
    return last - first + 1;
}

CCallbackRecord*& CGenericCellViewModel::getCallbacks()
{
    return m_rowStateCallbacks;
}

void CGenericCellViewModel::rowInserted(CGenericCellViewData* data, int32_t index)
{
    CGenericCellViewData::rowInserted(data, index);
    if (m_selectedData && data == m_selectedData && index <= m_selectedIndex)
        m_selectedIndex += 1;
}

void CGenericCellViewModel::rowRemoved(CGenericCellViewData* data, int32_t index)
{
    CGenericCellViewData::rowRemoved(data, index);
    if (!m_selectedData)
        return;
    if (data == m_selectedData) {
        if (index == m_selectedIndex)
            forgetSelectedRow();
        else if (index < m_selectedIndex)
            m_selectedIndex -= 1;
        return;
    }
    const RowData* removed = data->findRow(index);
    // The selected row may lie deep inside the removed one. Climbing from its data shows whether
    // the path passes through that row, which works because the row is still in the array.
    for (const CGenericCellViewData* walk = m_selectedData; walk->getParentData(); walk = walk->getParentData()) {
        if (walk->getParentData() == data && walk->getParentRow() == removed) {
            forgetSelectedRow();
            return;
        }
    }
}

void CGenericCellViewModel::allRowsRemoved(CGenericCellViewData* data)
{
    CGenericCellViewData::allRowsRemoved(data);
    if (selectedRowLiesIn(data))
        forgetSelectedRow();
}

void CGenericCellViewModel::rowExpansionChanged(CGenericCellViewData* data, int32_t index)
{
    CGenericCellViewData::rowExpansionChanged(data, index);
    if (m_cellView && data->isVisibleFrom(this)) {
        // The local reference is used for both calls, so they go to one view even if the layout
        // replaces m_cellView.
        const P<ICellView> view(m_cellView);
        view->doLayout();
        view->redraw(nullptr, true);
    }
}

void CGenericCellViewModel::rowStateChanged(CGenericCellViewData* data, int32_t index, int32_t oldFlags,
                                            int32_t newFlags)
{
    if (!m_rowStateCallbacks)
        return;
    // Skipped when nobody listens. The iterator is placed on the row itself, so nested rows reach
    // listeners the same way as top rows.
    m_stateIterator->placeAt(data, index);
    const P<CRowStateChange> change = adopt(new CRowStateChange(this, m_stateIterator.get(), oldFlags, newFlags));
    callCallbacks(m_rowStateCallbacks, change.get());
}

// Called before the row's flag changes. In single mode, accepting a new row first deselects the
// old one, which runs callbacks and this method again with select false.
bool CGenericCellViewModel::canChangeSelection(CGenericCellViewData* data, int32_t index, bool select)
{
    if (select) {
        if (m_selectionMode == cellViewSelectNone)
            return false;
        if (m_selectionMode == cellViewSelectSingle) {
            selectAll(false);
            // Stored only after selectAll, which ends by forgetting the remembered row.
            m_selectedData = data;
            m_selectedIndex = index;
        }
        return true;
    }
    if (m_selectionMode == cellViewSelectSingle && data == m_selectedData && index == m_selectedIndex)
        forgetSelectedRow();
    return true;
}

void CGenericCellViewModel::forgetSelectedRow()
{
    m_selectedData = nullptr;
    m_selectedIndex = -1;
}

bool CGenericCellViewModel::selectedRowLiesIn(const CGenericCellViewData* data) const
{
    // With no remembered row the loop does not start and the answer is false.
    for (const CGenericCellViewData* walk = m_selectedData; walk; walk = walk->getParentData()) {
        if (walk == data)
            return true;
    }
    return false;
}

}
