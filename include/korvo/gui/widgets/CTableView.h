// The front of a table (TableView.h). It holds the whole model: the columns
// and rows in display order, one reference each, the view option, the
// show-images flag, the selection mode and the row-state listeners. Without
// a core it is a plain model; a core made later reads it. Destroying the
// view makes its rows and columns forget it. GUI thread only.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/gui/widgets/CoreTableView.h"
#include "korvo/gui/widgets/TableView.h"
#include "korvo/gui/widgets/TableViewEntries.h"
#include "korvo/gui/window/CWindow.h"

#include <cstdint>

namespace korvo::gui {

class CTableView : public CWindow, public virtual ITableView {
public:
    CTableView(const IValueList* properties, IWindowSystem* windowSystem);
    ~CTableView() override;

    void setViewOption(int32_t option) override;
    int32_t getViewOption() const override;
    void setShowImages(bool show) override;
    bool getShowImages() const override;
    void ensureVisible(int32_t rowIndex) override;

    P<ITableViewColumn> createColumn(const String& caption, int32_t cellIndex, int32_t widthMode) override;
    void addColumn(ITableViewColumn* column) override;
    void insertColumn(int32_t index, ITableViewColumn* column) override;
    void removeColumnAt(int32_t index) override;
    int32_t removeColumn(ITableViewColumn* column) override;
    void removeAllColumns() override;
    void moveColumn(int32_t index, ITableViewColumn* column) override;
    void moveColumnAt(int32_t newIndex, int32_t oldIndex) override;
    int32_t getColumnCount() const override;
    P<ITableViewColumn> getColumn(int32_t index) const override;
    P<IEnum> getColumns() const override;
    int32_t indexOfColumn(ITableViewColumn* column) override;

    P<ITableViewRow> createRow(int32_t cellCount) override;
    void addRow(ITableViewRow* row) override;
    void insertRow(int32_t index, ITableViewRow* row) override;
    void removeRowAt(int32_t index) override;
    int32_t removeRow(ITableViewRow* row) override;
    void removeAllRows() override;
    void moveRow(int32_t index, ITableViewRow* row) override;
    void moveRowAt(int32_t newIndex, int32_t oldIndex) override;
    int32_t getRowCount() const override;
    P<ITableViewRow> getRow(int32_t index) const override;
    P<IEnum> getRows() const override;
    int32_t indexOfRow(ITableViewRow* row) override;

    void setSelectionMode(int32_t mode) override;
    int32_t getSelectionMode() const override;

    void rowCellTextChanged(ITableViewRow* row, int32_t cellIndex) override;
    void rowCellCountChanged(ITableViewRow* row) override;
    void rowStateChanged(ITableViewRow* row) override;
    void rowImageChanged(ITableViewRow* row) override;
    void columnCaptionChanged(ITableViewColumn* column) override;
    void columnCellIndexChanged(ITableViewColumn* column) override;
    void columnWidthChanged(ITableViewColumn* column) override;

    void addKeptRowStateListener(ITableViewRowStateListener* listener) override;
    void addRowStateListener(ITableViewRowStateListener* listener) override;
    bool removeRowStateListener(ITableViewRowStateListener* listener) override;
    P<IFrailEnum> getRowStateListeners() const override;

protected:
    void createCore() override;
    void deleteCore() override;

    // For a kind's createCore: makes the kind's core with the factory under
    // the key; it becomes the table core and the window core.
    template <class TFactory, class TCore, class TFront>
    void createTableCore(const char* key, TFront* front)
    {
        P<TCore> core;
        createKindCore<TFactory, TCore>(key, front, core);
        m_tableCore = std::move(core);
    }

private:
    // Deselects the first selected row other than the row.
    void deselectOtherRow(const ITableViewRow* row);

    P<ICoreTableView> m_tableCore;
    int32_t m_viewOption = 3;
    CTableViewColumns m_columns;
    CTableViewRows m_rows;
    TFrailArray<ITableViewRowStateListener> m_rowStateListeners;
    int32_t m_selectionMode = tableSelectionMultiple;
    bool m_showImages = false;
    bool m_askingCoreForColumn = false;
    bool m_askingCoreForRow = false;
};

}
