// The data object a cell view shows: its rows, the selection mode and the
// selection, the vertical range that is on screen, and the callbacks told of
// every change of a row's flags. The application builds one model per list,
// hands it to a view and reads the selection back through iterators.
//
// The iterators the model returns are its own and are handed out again on
// later calls. GUI thread only.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/gui/cellview/CellViewRows.h"

#include <cstdint>

namespace korvo::gui {

class ICellView;
class ICellViewColumn;

// Selection modes.
inline constexpr int32_t cellViewSelectNone = 0;
inline constexpr int32_t cellViewSelectSingle = 1;
inline constexpr int32_t cellViewSelectSeveral = 2;

class ICellViewModel : public virtual IBase {
public:
    // 0 none, 1 single, 2 several (CInvalidArgError for other values).
    virtual void setSelectionMode(int32_t mode) = 0;
    virtual int32_t getSelectionMode() const = 0;
    // Not retained; null detaches.
    virtual void setCellView(ICellView* view) = 0;
    virtual P<ICellView> getCellView() const = 0;
    // Reset to before the first row of the expanded tree.
    virtual ICellViewRowIterator* getRowIterator() = 0;
    // Reset to the first row of the visible range.
    virtual ICellViewRowIterator* getVisibleRowIterator() = 0;
    // In single mode, placed on the selected row; else null.
    virtual ICellViewRowIterator* getSelectedRow() = 0;
    // Placed on the marker's row; null for an invalid marker.
    virtual ICellViewRowIterator* getMarkedRow(const ICellViewRowMarker* marker) = 0;
    // The visible-range row that holds y; null when none.
    virtual ICellViewRowIterator* getRowAt(int32_t y) = 0;
    // The first visible-range row that ends below y, else the last one;
    // null for an empty range.
    virtual ICellViewRowIterator* getNearestRowAt(int32_t y) = 0;
    virtual void setFlag(bool flag) = 0;
    virtual bool getFlag() const = 0;
    virtual void setVisibleRange(int32_t start, int32_t length) = 0;
    virtual void getVisibleRange(int32_t& start, int32_t& length) const = 0;
    // Stacks every row of the expanded tree with the height; the total.
    virtual int32_t layoutRowsUniform(int32_t rowHeight) = 0;
    // Orders the root rows by the column's cells; the selected row and the
    // markers move with their rows, the anchor is cleared.
    virtual void sortRows(ICellViewColumn* column, bool ascending) = 0;
    virtual void selectAll(bool select) = 0;
    // The rows between the anchor and the iterator's row, both included, in
    // the anchor's data; the number of rows, 0 without an anchor there.
    virtual int32_t selectRange(ICellViewRowIterator* row, bool select) = 0;
    // Called with an ICellViewRowStateChange as sender.
    virtual CCallbackRecord*& getCallbacks() = 0;
};

// What a row-state callback receives: the model, an iterator placed on the
// row (valid during the call only) and the flags before and after.
class ICellViewRowStateChange : public virtual IBase {
public:
    virtual ICellViewModel* getModel() const = 0;
    virtual ICellViewRowIterator* getRow() const = 0;
    virtual int32_t getOldFlags() const = 0;
    virtual int32_t getNewFlags() const = 0;
};

}
