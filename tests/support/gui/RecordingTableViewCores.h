// The table view cores of the fake window system: recording cores
// (RecordingCoreWindow.h) that read the front's columns, rows and
// show-images flag when they are made and then keep what they show in step
// with the front's calls. Each model call is logged with the column's
// caption or the row's first cell ("table rowMoved 0 \"C\" 2"), a row state
// call with the whole state word. The index questions are handed back to
// the front, as the native cores do. An index outside what the core shows
// throws std::out_of_range. userSetState plays the user's selection, focus
// and check clicks.
#pragma once

#include "korvo/gui/widgets/CoreTableView.h"
#include "support/gui/RecordingCoreWindow.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class CRecordingTableViewCore : public CRecordingCoreWindow, public virtual korvo::gui::ICoreTableView {
public:
    CRecordingTableViewCore(korvo::gui::ITableView* window, const korvo::IValueList* properties,
                            korvo::gui::IWindowSystem* madeBy, std::string systemName, korvo::P<CCallLog> callLog)
        : CRecordingCoreWindow(window, properties, madeBy, std::move(systemName), std::move(callLog))
        , table(window)
        , showImages(window->getShowImages())
    {
        for (int32_t index = 0; index < window->getColumnCount(); ++index)
            columns.push_back(window->getColumn(index));
        for (int32_t index = 0; index < window->getRowCount(); ++index)
            rows.push_back(window->getRow(index));
    }

    // The front, not owned.
    korvo::gui::ITableView* const table;
    bool showImages;
    // What the core shows, in order.
    std::vector<korvo::P<korvo::gui::ITableViewColumn>> columns;
    std::vector<korvo::P<korvo::gui::ITableViewRow>> rows;

    static std::string label(korvo::gui::ITableViewRow* row) { return recording::quoted(row->getCellText(0)); }
    static std::string label(korvo::gui::ITableViewColumn* column)
    {
        return recording::quoted(column->getCaption());
    }

    // The captions of the shown columns, or the first cells of the shown
    // rows, separated by spaces.
    std::string shownColumns() const { return joined(columns); }
    std::string shownRows() const { return joined(rows); }

    // The user changes the state of the row shown at the index, as a click
    // on it or on its check box would.
    void userSetState(int32_t index, int32_t value, int32_t mask)
    {
        record("userSetState " + std::to_string(index) + " " + std::to_string(value) + " " + std::to_string(mask));
        rows.at(static_cast<size_t>(index))->setState(value, mask);
    }

    // ICoreTableView
    void setViewOption(int32_t option) override { record("setViewOption " + std::to_string(option)); }
    int32_t getViewOption() const override { return query("getViewOption", table->getViewOption()); }
    void setShowImages(bool show) override
    {
        record("setShowImages " + recording::text(show));
        showImages = show;
    }
    void ensureVisible(int32_t rowIndex) override { record("ensureVisible " + std::to_string(rowIndex)); }

    void beforeColumnInsert(int32_t index, korvo::gui::ITableViewColumn* column) override
    {
        record("beforeColumnInsert " + std::to_string(index) + " " + label(column));
    }
    void columnInserted(int32_t index, korvo::gui::ITableViewColumn* column) override
    {
        record("columnInserted " + std::to_string(index) + " " + label(column));
        insertShown(columns, index, column);
    }
    void beforeColumnRemove(korvo::gui::ITableViewColumn* column, int32_t index) override
    {
        record("beforeColumnRemove " + label(column) + " " + std::to_string(index));
    }
    void columnRemoved(korvo::gui::ITableViewColumn* column, int32_t index) override
    {
        record("columnRemoved " + label(column) + " " + std::to_string(index));
        eraseShown(columns, index);
    }
    void beforeAllColumnsRemove() override { record("beforeAllColumnsRemove"); }
    void allColumnsRemoved() override
    {
        record("allColumnsRemoved");
        columns.clear();
    }
    void beforeColumnMove(int32_t newIndex, korvo::gui::ITableViewColumn* column, int32_t oldIndex) override
    {
        record("beforeColumnMove " + moveText(newIndex, label(column), oldIndex));
    }
    void columnMoved(int32_t newIndex, korvo::gui::ITableViewColumn* column, int32_t oldIndex) override
    {
        record("columnMoved " + moveText(newIndex, label(column), oldIndex));
        eraseShown(columns, oldIndex);
        insertShown(columns, newIndex, column);
    }
    int32_t indexOfColumn(korvo::gui::ITableViewColumn* column) override
    {
        ++queries["indexOfColumn"];
        return table->indexOfColumn(column);
    }

    void beforeRowInsert(int32_t index, korvo::gui::ITableViewRow* row) override
    {
        record("beforeRowInsert " + std::to_string(index) + " " + label(row));
    }
    void rowInserted(int32_t index, korvo::gui::ITableViewRow* row) override
    {
        record("rowInserted " + std::to_string(index) + " " + label(row));
        insertShown(rows, index, row);
    }
    void beforeRowRemove(korvo::gui::ITableViewRow* row, int32_t index) override
    {
        record("beforeRowRemove " + label(row) + " " + std::to_string(index));
    }
    void rowRemoved(korvo::gui::ITableViewRow* row, int32_t index) override
    {
        record("rowRemoved " + label(row) + " " + std::to_string(index));
        eraseShown(rows, index);
    }
    void beforeAllRowsRemove() override { record("beforeAllRowsRemove"); }
    void allRowsRemoved() override
    {
        record("allRowsRemoved");
        rows.clear();
    }
    void beforeRowMove(int32_t newIndex, korvo::gui::ITableViewRow* row, int32_t oldIndex) override
    {
        record("beforeRowMove " + moveText(newIndex, label(row), oldIndex));
    }
    void rowMoved(int32_t newIndex, korvo::gui::ITableViewRow* row, int32_t oldIndex) override
    {
        record("rowMoved " + moveText(newIndex, label(row), oldIndex));
        eraseShown(rows, oldIndex);
        insertShown(rows, newIndex, row);
    }
    int32_t indexOfRow(korvo::gui::ITableViewRow* row) override
    {
        ++queries["indexOfRow"];
        return table->indexOfRow(row);
    }

    void rowCellTextChanged(korvo::gui::ITableViewRow* row, int32_t cellIndex) override
    {
        record("rowCellTextChanged " + label(row) + " " + std::to_string(cellIndex));
    }
    void rowCellCountChanged(korvo::gui::ITableViewRow* row) override
    {
        record("rowCellCountChanged " + label(row));
    }
    void rowStateChanged(korvo::gui::ITableViewRow* row) override
    {
        record("rowStateChanged " + label(row) + " " + std::to_string(row->getState(-1)));
    }
    void rowImageChanged(korvo::gui::ITableViewRow* row) override
    {
        record("rowImageChanged " + label(row) + " " + recording::presence(row->getImage().get()));
    }
    void columnCaptionChanged(korvo::gui::ITableViewColumn* column) override
    {
        record("columnCaptionChanged " + label(column));
    }
    void columnCellIndexChanged(korvo::gui::ITableViewColumn* column) override
    {
        record("columnCellIndexChanged " + label(column) + " " + std::to_string(column->getCellIndex()));
    }
    void columnWidthChanged(korvo::gui::ITableViewColumn* column) override
    {
        record("columnWidthChanged " + label(column) + " " + std::to_string(column->getWidthMode()) + " "
               + recording::presence(column->getSizeLimits().get()));
    }

private:
    static std::string moveText(int32_t newIndex, const std::string& label, int32_t oldIndex)
    {
        return std::to_string(newIndex) + " " + label + " " + std::to_string(oldIndex);
    }

    template <class T>
    static void insertShown(std::vector<korvo::P<T>>& shown, int32_t index, T* entry)
    {
        if (index < 0 || static_cast<size_t>(index) > shown.size())
            throw std::out_of_range("insert at " + std::to_string(index));
        shown.insert(shown.begin() + index, korvo::P<T>(entry));
    }

    template <class T>
    static void eraseShown(std::vector<korvo::P<T>>& shown, int32_t index)
    {
        if (index < 0 || static_cast<size_t>(index) >= shown.size())
            throw std::out_of_range("remove at " + std::to_string(index));
        shown.erase(shown.begin() + index);
    }

    template <class T>
    static std::string joined(const std::vector<korvo::P<T>>& shown)
    {
        std::string text;
        for (const korvo::P<T>& entry : shown)
            text += (text.empty() ? "" : " ") + label(entry.get());
        return text;
    }
};

class CRecordingCheckTableViewCore : public CRecordingTableViewCore, public virtual korvo::gui::ICoreCheckTableView {
public:
    CRecordingCheckTableViewCore(korvo::gui::ICheckTableView* window, const korvo::IValueList* properties,
                                 korvo::gui::IWindowSystem* madeBy, std::string systemName,
                                 korvo::P<CCallLog> callLog)
        : CRecordingTableViewCore(window, properties, madeBy, std::move(systemName), std::move(callLog))
    {
    }
};

}
