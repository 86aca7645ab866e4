// The cores of the table views. A core shows the front's model: when it is
// made it reads the columns, the rows and the show-images flag from the
// front; afterwards the front tells it of every change by a pair of calls
// around the change (the "before" calls may do nothing). Insertions pass
// (index, object), removals (object, index), moves (new index, object, old
// index). The core reports the user's selection, focus and check marks by
// setting the rows' state, and must not show the rowStateChanged that
// follows a second time.
#pragma once

#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/gui/widgets/TableView.h"
#include "korvo/gui/window/CoreWindow.h"

#include <cstdint>

namespace korvo::gui {

class ICoreTableView : public virtual ICoreWindow {
public:
    // May ignore it.
    virtual void setViewOption(int32_t option) = 0;
    // May answer the front's.
    virtual int32_t getViewOption() const = 0;
    virtual void setShowImages(bool show) = 0;
    virtual void ensureVisible(int32_t rowIndex) = 0;

    virtual void beforeColumnInsert(int32_t index, ITableViewColumn* column) = 0;
    virtual void columnInserted(int32_t index, ITableViewColumn* column) = 0;
    virtual void beforeColumnRemove(ITableViewColumn* column, int32_t index) = 0;
    virtual void columnRemoved(ITableViewColumn* column, int32_t index) = 0;
    virtual void beforeAllColumnsRemove() = 0;
    virtual void allColumnsRemoved() = 0;
    virtual void beforeColumnMove(int32_t newIndex, ITableViewColumn* column, int32_t oldIndex) = 0;
    virtual void columnMoved(int32_t newIndex, ITableViewColumn* column, int32_t oldIndex) = 0;
    // May answer through the front's indexOfColumn.
    virtual int32_t indexOfColumn(ITableViewColumn* column) = 0;

    virtual void beforeRowInsert(int32_t index, ITableViewRow* row) = 0;
    virtual void rowInserted(int32_t index, ITableViewRow* row) = 0;
    virtual void beforeRowRemove(ITableViewRow* row, int32_t index) = 0;
    virtual void rowRemoved(ITableViewRow* row, int32_t index) = 0;
    virtual void beforeAllRowsRemove() = 0;
    virtual void allRowsRemoved() = 0;
    virtual void beforeRowMove(int32_t newIndex, ITableViewRow* row, int32_t oldIndex) = 0;
    virtual void rowMoved(int32_t newIndex, ITableViewRow* row, int32_t oldIndex) = 0;
    // May answer through the front's indexOfRow.
    virtual int32_t indexOfRow(ITableViewRow* row) = 0;

    virtual void rowCellTextChanged(ITableViewRow* row, int32_t cellIndex) = 0;
    virtual void rowCellCountChanged(ITableViewRow* row) = 0;
    // Shows the row's selected, focused and checked bits.
    virtual void rowStateChanged(ITableViewRow* row) = 0;
    virtual void rowImageChanged(ITableViewRow* row) = 0;
    virtual void columnCaptionChanged(ITableViewColumn* column) = 0;
    virtual void columnCellIndexChanged(ITableViewColumn* column) = 0;
    // Applies the column's width mode and size limits.
    virtual void columnWidthChanged(ITableViewColumn* column) = 0;
};

// Shows a check box per row from the row's checked bit.
class ICoreCheckTableView : public virtual ICoreTableView {};

// Registered under "korvo.gui.CoreTableViewFactory".
class ICoreTableViewFactory : public virtual IBase {
public:
    virtual P<ICoreTableView> create(ITableView* front, const IValueList* properties) = 0;
};

// Registered under "korvo.gui.CoreCheckTableViewFactory".
class ICoreCheckTableViewFactory : public virtual IBase {
public:
    virtual P<ICoreCheckTableView> create(ICheckTableView* front, const IValueList* properties) = 0;
};

}
