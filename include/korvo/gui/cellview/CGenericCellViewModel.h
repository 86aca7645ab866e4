// The cell-view model the application fills and hands to a cell view: a
// CGenericCellViewData that adds the selection mode, the remembered row of
// single selection, the visible range, row-state callbacks and its reusable
// iterators.
//
// The model owns its iterators and hands out the same objects on every
// call. It points at its view without a reference; the view detaches itself
// (setCellView(null)) before it goes. GUI thread only.
#pragma once

#include "korvo/gui/cellview/CGenericCellViewData.h"
#include "korvo/gui/cellview/CGenericCellViewRowIterator.h"
#include "korvo/gui/cellview/CellViewModel.h"

#include <cstdint>

namespace korvo::gui {

class CGenericCellViewModel : public CGenericCellViewData, public virtual ICellViewModel {
public:
    CGenericCellViewModel();
    ~CGenericCellViewModel() override;

    void setSelectionMode(int32_t mode) override;
    int32_t getSelectionMode() const override;
    void setCellView(ICellView* view) override;
    P<ICellView> getCellView() const override;
    ICellViewRowIterator* getRowIterator() override;
    ICellViewRowIterator* getVisibleRowIterator() override;
    ICellViewRowIterator* getSelectedRow() override;
    ICellViewRowIterator* getMarkedRow(const ICellViewRowMarker* marker) override;
    ICellViewRowIterator* getRowAt(int32_t y) override;
    ICellViewRowIterator* getNearestRowAt(int32_t y) override;
    void setFlag(bool flag) override;
    bool getFlag() const override;
    void setVisibleRange(int32_t start, int32_t length) override;
    void getVisibleRange(int32_t& start, int32_t& length) const override;
    int32_t layoutRowsUniform(int32_t rowHeight) override;
    void sortRows(ICellViewColumn* column, bool ascending) override;
    void selectAll(bool select) override;
    int32_t selectRange(ICellViewRowIterator* row, bool select) override;
    CCallbackRecord*& getCallbacks() override;

    void rowInserted(CGenericCellViewData* data, int32_t index) override;
    void rowRemoved(CGenericCellViewData* data, int32_t index) override;
    void allRowsRemoved(CGenericCellViewData* data) override;
    void rowExpansionChanged(CGenericCellViewData* data, int32_t index) override;

protected:
    void rowStateChanged(CGenericCellViewData* data, int32_t index, int32_t oldFlags, int32_t newFlags) override;
    bool canChangeSelection(CGenericCellViewData* data, int32_t index, bool select) override;

private:
    void forgetSelectedRow();
    // The remembered row lies in data or in data nested below it.
    bool selectedRowLiesIn(const CGenericCellViewData* data) const;

    P<CGenericCellViewRowIterator> m_rowIterator;
    P<CGenericCellViewRowIterator> m_placedIterator;
    P<CGenericCellViewVisibleRowIterator> m_visibleIterator;
    P<CGenericCellViewRowIterator> m_stateIterator;
    P<CGenericCellViewRowIterator> m_selectedIterator;
    int32_t m_visibleStart = 0;
    int32_t m_visibleLength = 0;
    bool m_bFlag = false;
    ICellView* m_cellView = nullptr;
    int32_t m_selectionMode = cellViewSelectSeveral;
    CGenericCellViewData* m_selectedData = nullptr;
    int32_t m_selectedIndex = -1;
    CCallbackRecord* m_rowStateCallbacks = nullptr;
};

}
