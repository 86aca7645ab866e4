/*
 * Walks the row tree depth first, a row before its children, with a stack holding one data and
 * index pair for each level. A walk starts in front of the first row, next() moves it, and once it
 * runs off the end it stays there until reset() or placeAt(). Accessors go through currentRow()
 * and do nothing or return a neutral value when there is no row. The visible variant adds a pixel
 * range: it saves the stack just before the first row in range, resumes there on reset() and stops
 * at the range's end.
 */
#include "korvo/gui/cellview/CGenericCellViewRowIterator.h"

#include "korvo/gui/cellview/CGenericCellViewData.h"

namespace korvo::gui {

namespace {

const IGenericCellViewRowMarker* genericMarker(const ICellViewRowMarker* marker)
{
    return dynamic_cast<const IGenericCellViewRowMarker*>(marker);
}

}

CGenericCellViewRowIterator::CGenericCellViewRowIterator(CGenericCellViewData* root, bool expandedOnly)
    : m_bExpandedOnly(expandedOnly)
    , m_root(root)
{
    // The bottom entry stays on the stack for good; reset() and placeAt() write to it without
    // adding one.
    m_stack.add(Pos{root, -1});
}

int32_t CGenericCellViewRowIterator::getVisibleRowCount() const
{
    return m_root->getVisibleRowCount();
}

// Example with rows A and B, where A is expanded over a1 and a2: the walk gives A, a1, a2, B.
// After a2 the child index reaches 2, its row count, so that level is popped and the root index
// moves on to B.
bool CGenericCellViewRowIterator::next()
{
    if (m_bAtStart) {
        m_bOnRow = true;
        m_bAtStart = false;
    } else if (!m_bOnRow) {
        return false;
    }
    // A copy, because adding to the stack may move its storage.
    const Pos current = m_stack.m_pData[m_stack.m_nSize - 1];
    // Index -1 stands in front of a level's first row, so there is no row to descend from yet.
    if (!m_bSkipChildren && current.index != -1) {
        const CGenericCellViewData::RowData* row = current.data->findRow(current.index);
        if (row && row->child && row->child->getRowCount() > 0
            && (!m_bExpandedOnly || (row->flags & cellViewRowExpanded) != 0))
            m_stack.add(Pos{row->child.get(), -1});
    }
    m_bSkipChildren = false;
    Pos* top = &m_stack.m_pData[m_stack.m_nSize - 1];
    top->index += 1;
    // A loop, because the parent level may be finished as well; running out of the bottom level
    // ends the walk.
    while (top->index >= top->data->getRowCount()) {
        if (m_stack.m_nSize == 1) {
            m_bOnRow = false;
            return false;
        }
        m_stack.m_nSize -= 1;
        top = &m_stack.m_pData[m_stack.m_nSize - 1];
        top->index += 1;
    }
    m_rowNumber += 1;
    return true;
}

void CGenericCellViewRowIterator::reset()
{
    m_stack.m_nSize = 1;
    m_stack.m_pData[0].index = -1;
    m_bAtStart = true;
    m_bOnRow = false;
    m_rowNumber = -1;
    // Keeps the first next() from descending. It matters when the visible iterator restores a
    // stack that points at the row before its start: the children of that row lie before the
    // range.
    m_bSkipChildren = true;
}

// Gives an empty reference before the start, after the end, and when the row has been removed
// since the last next().
CGenericCellViewRowIterator::RowRef CGenericCellViewRowIterator::currentRow() const
{
    if (!m_bOnRow)
        return {};
    const Pos& top = m_stack.m_pData[m_stack.m_nSize - 1];
    if (!top.data->findRow(top.index))
        return {};
    return RowRef{top.data, top.index};
}

P<IBase> CGenericCellViewRowIterator::getCell(int32_t columnID) const
{
    const RowRef row = currentRow();
    // A column outside the data gives null here, where getCell on the data would throw.
    if (!row || columnID < 0 || columnID > row.data->getMaxColumnID())
        return nullptr;
    return row.data->getCell(columnID, row.index);
}

P<IBase> CGenericCellViewRowIterator::getCellAlternative(int32_t) const
{
    return nullptr;
}

P<IBase> CGenericCellViewRowIterator::getRowObject() const
{
    const RowRef row = currentRow();
    return row ? row.data->getRowObject(row.index) : nullptr;
}

void CGenericCellViewRowIterator::setSelected(bool select)
{
    if (const RowRef row = currentRow())
        row.data->setRowSelected(row.index, select);
}

bool CGenericCellViewRowIterator::isSelected() const
{
    return (getFlags() & cellViewRowSelected) != 0;
}

void CGenericCellViewRowIterator::setSelectable(bool selectable)
{
    if (const RowRef row = currentRow())
        row.data->setRowSelectable(row.index, selectable);
}

bool CGenericCellViewRowIterator::isSelectable() const
{
    // The row check is needed because getFlags() returns 0 without a row, which would read as
    // selectable.
    return currentRow() && (getFlags() & cellViewRowNotSelectable) == 0;
}

void CGenericCellViewRowIterator::setExpanded(bool expand)
{
    if (const RowRef row = currentRow())
        row.data->setRowExpanded(row.index, expand);
}

bool CGenericCellViewRowIterator::isExpanded() const
{
    return (getFlags() & cellViewRowExpanded) != 0;
}

void CGenericCellViewRowIterator::setAnchor()
{
    if (const RowRef row = currentRow())
        row.data->setAnchor(row.data, row.index);
}

bool CGenericCellViewRowIterator::isAnchor() const
{
    const RowRef row = currentRow();
    if (!row)
        return false;
    int32_t anchorIndex = -1;
    CGenericCellViewData* anchorData = nullptr;
    row.data->getAnchor(anchorIndex, anchorData);
    return anchorData == row.data && anchorIndex == row.index;
}

// Applies only the selected and expanded bits; the not-selectable bit is ignored. Selection can
// still be refused by the data.
void CGenericCellViewRowIterator::setFlags(int32_t flags)
{
    setSelected((flags & cellViewRowSelected) != 0);
    setExpanded((flags & cellViewRowExpanded) != 0);
}

int32_t CGenericCellViewRowIterator::getFlags() const
{
    const RowRef row = currentRow();
    return row ? row.data->getRowFlags(row.index) : 0;
}

// True for a child data without rows too, although next() does not descend into an empty one.
bool CGenericCellViewRowIterator::hasChildren() const
{
    const RowRef row = currentRow();
    return row && row.data->findRow(row.index)->child;
}

// The range is stored in the row's record, not in the iterator, so other iterators read the same
// layout.
void CGenericCellViewRowIterator::setVerticalRange(int32_t top, int32_t height)
{
    if (const RowRef row = currentRow()) {
        CGenericCellViewData::RowData* record = row.data->findRow(row.index);
        record->top = top;
        record->height = height;
    }
}

// Without a row the arguments keep their values, so callers should set them beforehand.
void CGenericCellViewRowIterator::getVerticalRange(int32_t& top, int32_t& height) const
{
    if (const RowRef row = currentRow()) {
        const CGenericCellViewData::RowData* record = row.data->findRow(row.index);
        top = record->top;
        height = record->height;
    }
}

// Counts rows in walk order across levels, starting at 0, so the first row is even and nested rows
// alternate with their parents.
bool CGenericCellViewRowIterator::isEven() const
{
    return currentRow() && m_rowNumber % 2 == 0;
}

int32_t CGenericCellViewRowIterator::getLevel() const
{
    return currentRow() ? m_stack.m_nSize - 1 : 0;
}

bool CGenericCellViewRowIterator::isFirst() const
{
    const RowRef row = currentRow();
    return row && row.index == 0;
}

bool CGenericCellViewRowIterator::isLast() const
{
    const RowRef row = currentRow();
    return row && row.index == row.data->getRowCount() - 1;
}

P<ICellViewRowMarker> CGenericCellViewRowIterator::createMarker()
{
    const RowRef row = currentRow();
    if (!row)
        return nullptr;
    // The marker is registered with the row's data, which shifts its index on insertions and
    // removals, so it does not depend on this iterator.
    return P<ICellViewRowMarker>(row.data->addRowMarker(row.index));
}

bool CGenericCellViewRowIterator::isAtMarker(const ICellViewRowMarker* marker) const
{
    const RowRef row = currentRow();
    const IGenericCellViewRowMarker* generic = genericMarker(marker);
    return row && generic && generic->getData().get() == row.data && generic->getIndex() == row.index;
}

bool CGenericCellViewRowIterator::isMarkerBelow(const ICellViewRowMarker* marker) const
{
    const RowRef row = currentRow();
    const IGenericCellViewRowMarker* generic = genericMarker(marker);
    if (!row || !generic)
        return false;
    const P<CGenericCellViewData> data = generic->getData();
    for (const CGenericCellViewData* walk = data ? data->getParentData() : nullptr; walk;
         walk = walk->getParentData()) {
        if (walk == row.data)
            return true;
    }
    return false;
}

// Makes data the new root with a single stack level, so getLevel() is 0 even for a nested row and
// a following next() does not climb to the parent. The index is not checked here; currentRow()
// gives an empty reference if it is out of range.
void CGenericCellViewRowIterator::placeAt(CGenericCellViewData* data, int32_t index)
{
    m_root = data;
    m_stack.m_nSize = 1;
    m_stack.m_pData[0] = Pos{data, index};
    m_bAtStart = false;
    m_bOnRow = true;
    m_rowNumber = 0;
    m_bSkipChildren = false;
}

bool CGenericCellViewRowIterator::getPosition(CGenericCellViewData*& data, int32_t& index) const
{
    const RowRef row = currentRow();
    if (!row)
        return false;
    data = row.data;
    index = row.index;
    return true;
}

void CGenericCellViewRowIterator::copyStack(TSimpleArray<Pos>& to, const TSimpleArray<Pos>& from) const
{
    to.m_nSize = 0;
    to.insertAt(0, from.m_pData, from.m_nSize);
}

CGenericCellViewVisibleRowIterator::CGenericCellViewVisibleRowIterator(CGenericCellViewData* root)
    : CGenericCellViewRowIterator(root, true)
{
    computeStart();
    reset();
}

// Ends at the first row whose top reaches the range's end. This relies on tops that do not
// decrease along the walk.
bool CGenericCellViewVisibleRowIterator::next()
{
    if (!CGenericCellViewRowIterator::next())
        return false;
    int32_t top = 0;
    int32_t height = 0;
    getVerticalRange(top, height);
    if (top < m_rangeEnd)
        return true;
    stop();
    return false;
}

void CGenericCellViewVisibleRowIterator::reset()
{
    CGenericCellViewRowIterator::reset();
    if (m_bNoRows) {
        stop();
        return;
    }
    // The base reset has already marked the walk as at its start, so the restored entry is read as
    // "before the next row".
    copyStack(m_stack, m_savedStack);
    m_rowNumber = m_savedRowNumber;
}

// Finds the saved start from the rows' present tops and heights. The walk itself moves there only
// with the next reset().
void CGenericCellViewVisibleRowIterator::setRange(int32_t start, int32_t end)
{
    m_rangeStart = start;
    m_rangeEnd = end;
    computeStart();
}

void CGenericCellViewVisibleRowIterator::computeStart()
{
    CGenericCellViewRowIterator::reset();
    m_bNoRows = false;
    // The default start is in front of the first row. startByRootSearch() also relies on this
    // copy, since it writes into its bottom entry.
    copyStack(m_savedStack, m_stack);
    m_savedRowNumber = -1;
    if (m_rangeStart <= 0 || startByRootSearch())
        return;
    int32_t top = 0;
    int32_t height = 0;
    bool found = false;
    while (CGenericCellViewRowIterator::next()) {
        getVerticalRange(top, height);
        // A row whose bottom just touches the start still counts: with rows 20 high and a start of
        // 40, the row from 20 to 40 is the first.
        if (top + height >= m_rangeStart) {
            found = true;
            break;
        }
    }
    if (found) {
        // One step back on the row's own level, so that next() lands on it; for the first row of a
        // level this gives -1. The row number steps back as well, which keeps isEven() stable
        // while the range scrolls.
        m_stack.m_pData[m_stack.m_nSize - 1].index -= 1;
        m_savedRowNumber = m_rowNumber - 1;
        copyStack(m_savedStack, m_stack);
    } else {
        m_bNoRows = true;
    }
    CGenericCellViewRowIterator::reset();
}

// Returns false if nested rows are showing and the caller must walk. Otherwise it halves the root
// rows to find the first whose bottom reaches the start. With 100 rows of 20 and a start of 500,
// row 24 ends at exactly 500, so index 23 is saved and next() gives row 24.
bool CGenericCellViewVisibleRowIterator::startByRootSearch()
{
    // With no rows of nested data shown, the walk is the root's own rows,
    // laid out top to bottom: search them instead of walking.
    if (m_root->getVisibleRowCount() != m_root->getRowCount())
        return false;
    int32_t low = 0;
    int32_t high = m_root->getRowCount();
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        const CGenericCellViewData::RowData* row = m_root->findRow(middle);
        if (row->top + row->height >= m_rangeStart)
            high = middle;
        else
            low = middle + 1;
    }
    // No row reaches the start, so the range is empty; true still tells the caller that no walk is
    // needed.
    if (low == m_root->getRowCount()) {
        m_bNoRows = true;
        return true;
    }
    m_savedStack.m_pData[0].index = low - 1;
    m_savedRowNumber = low - 1;
    return true;
}

}
