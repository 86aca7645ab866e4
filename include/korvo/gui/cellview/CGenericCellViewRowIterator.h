// Row iterators over a CGenericCellViewData tree. The plain iterator walks
// depth first (a row, then its children when allowed, then its next
// sibling); the visible iterator walks only the rows that meet a vertical
// range. A position is a stack with one entry per nesting level.
//
// An iterator does not hold its data; the model that owns it outlives it.
// When rows go away under an iterator, a current row that no longer exists
// answers like no row at all. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/SimpleArray.h"
#include "korvo/gui/cellview/CellViewRows.h"

#include <cstdint>

namespace korvo::gui {

class CGenericCellViewData;

class CGenericCellViewRowIterator : public CObject, public virtual ICellViewRowIterator {
public:
    struct Pos {
        CGenericCellViewData* data = nullptr;
        // -1: before the first row of data.
        int32_t index = -1;
    };

    // expandedOnly: descend only into the children of expanded rows.
    CGenericCellViewRowIterator(CGenericCellViewData* root, bool expandedOnly);

    int32_t getVisibleRowCount() const override;
    bool next() override;
    void reset() override;
    P<IBase> getCell(int32_t columnID) const override;
    P<IBase> getCellAlternative(int32_t columnID) const override;
    P<IBase> getRowObject() const override;
    void setSelected(bool select) override;
    bool isSelected() const override;
    void setSelectable(bool selectable) override;
    bool isSelectable() const override;
    void setExpanded(bool expand) override;
    bool isExpanded() const override;
    void setAnchor() override;
    bool isAnchor() const override;
    void setFlags(int32_t flags) override;
    int32_t getFlags() const override;
    bool hasChildren() const override;
    void setVerticalRange(int32_t top, int32_t height) override;
    void getVerticalRange(int32_t& top, int32_t& height) const override;
    bool isEven() const override;
    int32_t getLevel() const override;
    bool isFirst() const override;
    bool isLast() const override;
    P<ICellViewRowMarker> createMarker() override;
    bool isAtMarker(const ICellViewRowMarker* marker) const override;
    bool isMarkerBelow(const ICellViewRowMarker* marker) const override;

    // Stands on that one row; a following next continues inside data only.
    void placeAt(CGenericCellViewData* data, int32_t index);
    // The current row's data and index; false without a current row.
    bool getPosition(CGenericCellViewData*& data, int32_t& index) const;
    int32_t getRowNumber() const { return m_rowNumber; }

protected:
    bool hasCurrent() const { return m_bOnRow; }
    void copyStack(TSimpleArray<Pos>& to, const TSimpleArray<Pos>& from) const;
    // Ends the walk: next answers false until reset.
    void stop()
    {
        m_bOnRow = false;
        m_bAtStart = false;
    }

    bool m_bExpandedOnly;
    CGenericCellViewData* m_root;
    bool m_bAtStart = true;
    TSimpleArray<Pos> m_stack{10};
    bool m_bOnRow = false;
    int32_t m_rowNumber = -1;
    bool m_bSkipChildren = true;

private:
    // The row record the iterator stands on; null when none.
    struct RowRef {
        CGenericCellViewData* data = nullptr;
        int32_t index = -1;
        explicit operator bool() const { return data != nullptr; }
    };
    RowRef currentRow() const;
};

// Walks the rows of the expanded tree whose vertical range meets
// [start, end); row numbers (isEven) keep counting from the first row of the
// tree.
class CGenericCellViewVisibleRowIterator : public CGenericCellViewRowIterator {
public:
    explicit CGenericCellViewVisibleRowIterator(CGenericCellViewData* root);

    bool next() override;
    void reset() override;
    // Sets the range and computes its first row again.
    void setRange(int32_t start, int32_t end);

private:
    void computeStart();
    bool startByRootSearch();

    TSimpleArray<Pos> m_savedStack{10};
    int32_t m_savedRowNumber = -1;
    int32_t m_rangeStart = 0;
    int32_t m_rangeEnd = 0;
    // The range starts below the last row: nothing to walk.
    bool m_bNoRows = false;
};

}
