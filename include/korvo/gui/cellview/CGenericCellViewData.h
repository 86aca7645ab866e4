// A store of cell-view rows: per row a cell object for every column ID up to
// the largest one, the flags (selected, expanded, not selectable), a vertical
// range, a user object and optional nested data (a tree). Notifications of
// row changes run through the data's own observer operations, which keep the
// visible-row count, the row markers and the selection anchor right, and go
// on to the data that holds this one.
//
// The data owns its rows; a row holds a reference to each cell, its user
// object and its child data. Markers are not owned (see
// CGenericCellViewRowMarker). A row index outside the rows, or a column ID
// outside 0..getMaxColumnID(), raises CInvalidArgError. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleArray.h"
#include "korvo/gui/cellview/CGenericCellViewRowMarker.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvo::gui {

class CGenericCellViewData;

class IGenericCellViewDataObserver : public virtual IBase {
public:
    // After the row was inserted.
    virtual void rowInserted(CGenericCellViewData* data, int32_t index) = 0;
    // Before the row leaves (it is still in place).
    virtual void rowRemoved(CGenericCellViewData* data, int32_t index) = 0;
    // Before every row of the data leaves.
    virtual void allRowsRemoved(CGenericCellViewData* data) = 0;
    // After the expanded bit of the row changed.
    virtual void rowExpansionChanged(CGenericCellViewData* data, int32_t index) = 0;
};

class CGenericCellViewData : public CObject, public virtual IGenericCellViewDataObserver {
public:
    struct RowData {
        int32_t flags = 0;
        int32_t top = 0;
        int32_t height = 0;
        std::unique_ptr<P<IBase>[]> cells;
        P<CGenericCellViewData> child;
        P<IBase> object;
    };

    CGenericCellViewData();
    ~CGenericCellViewData() override;

    void setMaxColumnID(int32_t id);
    int32_t getMaxColumnID() const { return m_MaxColumnID; }
    // -1 appends.
    void insertRow(int32_t index);
    // Tells the observers first, then frees the row.
    void removeRow(int32_t index);
    void removeAllRows();
    int32_t getRowCount() const { return m_rows.m_nSize; }
    void setCell(int32_t columnID, int32_t index, IBase* cell);
    P<IBase> getCell(int32_t columnID, int32_t index) const;
    void setRowObject(int32_t index, IBase* object);
    P<IBase> getRowObject(int32_t index) const;
    void setRowSelected(int32_t index, bool select);
    void setRowExpanded(int32_t index, bool expand);
    void setRowSelectable(int32_t index, bool selectable);
    int32_t getRowFlags(int32_t index) const;
    P<CGenericCellViewData> getChildData(int32_t index) const;
    // Every row from the last to the first, each before its child data.
    void setAllRowsSelected(bool select);
    P<IGenericCellViewRowMarker> addRowMarker(int32_t index);
    void removeRowMarker(IGenericCellViewRowMarker* marker);
    // Stored at the root; a null data with an index other than -1 stands
    // for this data.
    void setAnchor(CGenericCellViewData* data, int32_t index);
    void getAnchor(int32_t& index, CGenericCellViewData*& data) const;
    // Own rows plus the visible rows of expanded children.
    int32_t getVisibleRowCount() const { return m_visibleRowCount; }
    CGenericCellViewData* getParentData() const { return m_parentData; }
    RowData* getParentRow() const { return m_parentRow; }
    // The row record, null for an index outside the rows.
    RowData* findRow(int32_t index) const;
    // The row lies in this data, or every data from its own up to this one
    // hangs on an expanded row.
    bool isVisibleFrom(const CGenericCellViewData* data) const;

    void rowInserted(CGenericCellViewData* data, int32_t index) override;
    void rowRemoved(CGenericCellViewData* data, int32_t index) override;
    void allRowsRemoved(CGenericCellViewData* data) override;
    void rowExpansionChanged(CGenericCellViewData* data, int32_t index) override;

protected:
    // Told after every change of a row's flags; goes to the parent data.
    virtual void rowStateChanged(CGenericCellViewData* data, int32_t index, int32_t oldFlags, int32_t newFlags);
    // Whether the row's selection may change; the parent data's answer.
    virtual bool canChangeSelection(CGenericCellViewData* data, int32_t index, bool select);

    // The row record; CInvalidArgError for an index outside the rows.
    RowData& rowAt(int32_t index, const char* method) const;
    CGenericCellViewData* root();
    // Orders the rows; the markers on them move with their rows.
    template <class TLess>
    void orderRows(TLess less);
    void clearAnchor();

private:
    void checkColumnID(int32_t columnID, const char* method) const;
    RowData* newRow() const;
    static void freeRow(RowData* row);
    void invalidateMarkers();
    void freeRows();

    TSimpleArray<RowData*> m_rows{10};
    int32_t m_MaxColumnID = 0;
    int32_t m_visibleRowCount = 0;
    IGenericCellViewDataObserver* m_parentObserver = nullptr;
    CGenericCellViewData* m_parentData = nullptr;
    RowData* m_parentRow = nullptr;
    CGenericCellViewData* m_anchorData = nullptr;
    int32_t m_anchorIndex = -1;
    TSimpleArray<IGenericCellViewRowMarker*> m_markers{10};
};

template <class TLess>
void CGenericCellViewData::orderRows(TLess less)
{
    std::vector<std::pair<const RowData*, IGenericCellViewRowMarker*>> marked;
    marked.reserve(static_cast<size_t>(m_markers.m_nSize));
    for (int32_t i = 0; i < m_markers.m_nSize; ++i)
        marked.emplace_back(m_rows.m_pData[m_markers.m_pData[i]->getIndex()], m_markers.m_pData[i]);
    RowData** first = m_rows.m_pData;
    RowData** last = first + m_rows.m_nSize;
    std::make_heap(first, last, less);
    std::sort_heap(first, last, less);
    if (marked.empty())
        return;
    std::unordered_map<const RowData*, int32_t> newIndex;
    for (int32_t i = 0; i < m_rows.m_nSize; ++i)
        newIndex.emplace(m_rows.m_pData[i], i);
    for (const auto& [row, marker] : marked)
        marker->setIndex(newIndex.at(row));
}

}
