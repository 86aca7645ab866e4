// A table: rows shown in columns under a header line of captions, with
// optional row icons and rows that can be selected, focused and, in the
// check table view, checked. The view holds the model (TableViewRow.h,
// TableViewColumn.h); its rows and columns report their changes to it, and
// it passes each change to its core (CoreTableView.h) and row state changes
// to its row-state listeners. The core shows the model and reports the
// user's selection, focus and check marks by setting the rows' state.
//
// Indexes outside the rows or columns give null or change nothing. GUI
// thread only.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/FrailArray.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/widgets/TableViewColumn.h"
#include "korvo/gui/widgets/TableViewRow.h"
#include "korvo/gui/window/Window.h"

#include <cstdint>

namespace korvo::gui {

class ITableView;

// The selection modes of a table view.
enum ETableSelectionMode : int32_t {
    // Any number of rows may be selected.
    tableSelectionMultiple = 0,
    // At most one row is selected: selecting one deselects the other.
    tableSelectionSingle = 1,
};

class ITableViewRowStateListener : public virtual IBase {
public:
    // After the row's state changed.
    virtual void rowStateChanged(ITableView* view, ITableViewRow* row) = 0;
};

class ITableView : public virtual IWindow {
public:
    // Kept for the core, which may ignore it.
    virtual void setViewOption(int32_t option) = 0;
    virtual int32_t getViewOption() const = 0;
    // Whether the rows' icons are shown.
    virtual void setShowImages(bool show) = 0;
    virtual bool getShowImages() const = 0;
    // Scrolls the row into view; nothing without a core.
    virtual void ensureVisible(int32_t rowIndex) = 0;

    // A column that is in no view yet.
    virtual P<ITableViewColumn> createColumn(const String& caption, int32_t cellIndex, int32_t widthMode) = 0;
    virtual void addColumn(ITableViewColumn* column) = 0;
    // The column leaves the view it is in first; an index beyond the count
    // its own leaving made stands for the end. Nothing for an index outside
    // 0 to the count.
    virtual void insertColumn(int32_t index, ITableViewColumn* column) = 0;
    virtual void removeColumnAt(int32_t index) = 0;
    // The index the column had; -1, and nothing changes, when it is not in
    // the view.
    virtual int32_t removeColumn(ITableViewColumn* column) = 0;
    virtual void removeAllColumns() = 0;
    // A column of the view moves to the index; any other is inserted there.
    virtual void moveColumn(int32_t index, ITableViewColumn* column) = 0;
    // Takes the column out at the old index and puts it in at the new one.
    virtual void moveColumnAt(int32_t newIndex, int32_t oldIndex) = 0;
    virtual int32_t getColumnCount() const = 0;
    virtual P<ITableViewColumn> getColumn(int32_t index) const = 0;
    virtual P<IEnum> getColumns() const = 0;
    // Asks the core first, which may hand the question back; -1 when absent.
    virtual int32_t indexOfColumn(ITableViewColumn* column) = 0;

    // A row that is in no view yet, with that many null cells.
    virtual P<ITableViewRow> createRow(int32_t cellCount) = 0;
    virtual void addRow(ITableViewRow* row) = 0;
    // As insertColumn, for rows.
    virtual void insertRow(int32_t index, ITableViewRow* row) = 0;
    // Changes no row state and tells no listener.
    virtual void removeRowAt(int32_t index) = 0;
    virtual int32_t removeRow(ITableViewRow* row) = 0;
    virtual void removeAllRows() = 0;
    virtual void moveRow(int32_t index, ITableViewRow* row) = 0;
    virtual void moveRowAt(int32_t newIndex, int32_t oldIndex) = 0;
    virtual int32_t getRowCount() const = 0;
    virtual P<ITableViewRow> getRow(int32_t index) const = 0;
    virtual P<IEnum> getRows() const = 0;
    virtual int32_t indexOfRow(ITableViewRow* row) = 0;

    // An ETableSelectionMode; switching to single selection keeps the first
    // selected row and deselects the others. The core is not told.
    virtual void setSelectionMode(int32_t mode) = 0;
    virtual int32_t getSelectionMode() const = 0;

    // The reports of the view's rows and columns.
    virtual void rowCellTextChanged(ITableViewRow* row, int32_t cellIndex) = 0;
    virtual void rowCellCountChanged(ITableViewRow* row) = 0;
    // In single selection a selected row deselects the other one first;
    // then the core and the listeners, newest first, hear of the row.
    virtual void rowStateChanged(ITableViewRow* row) = 0;
    virtual void rowImageChanged(ITableViewRow* row) = 0;
    virtual void columnCaptionChanged(ITableViewColumn* column) = 0;
    virtual void columnCellIndexChanged(ITableViewColumn* column) = 0;
    virtual void columnWidthChanged(ITableViewColumn* column) = 0;

    virtual void addKeptRowStateListener(ITableViewRowStateListener* listener) = 0;
    virtual void addRowStateListener(ITableViewRowStateListener* listener) = 0;
    // True when it was registered.
    virtual bool removeRowStateListener(ITableViewRowStateListener* listener) = 0;
    virtual P<IFrailEnum> getRowStateListeners() const = 0;
};

// A table view with a check box in front of each row; its rows are
// ICheckTableViewRow.
class ICheckTableView : public virtual ITableView {};

}
