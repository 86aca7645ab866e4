// Table view tests on the fake window system: views named "table", rows
// labelled by their first cell and columns by their caption, and a
// row-state listener that writes what it hears.
#pragma once

#include "korvo/gui/widgets/CTableView.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingTableViewCores.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace korvotest {

using Lines = std::vector<std::string>;

// Writes "<name> <row's first cell> <state>" for each report, and "wrong
// view" when the report names another view than the one it listens to.
class CRowStateRecorder : public korvo::CObject, public korvo::gui::ITableViewRowStateListener {
public:
    CRowStateRecorder(std::string name, korvo::gui::ITableView* view, Lines& heard)
        : m_name(std::move(name))
        , m_view(view)
        , m_heard(heard)
    {
    }

    void rowStateChanged(korvo::gui::ITableView* view, korvo::gui::ITableViewRow* row) override
    {
        if (view != m_view)
            m_heard.push_back(m_name + " wrong view");
        m_heard.push_back(m_name + " " + testsupport::utf8(row->getCellText(0)) + " "
                          + std::to_string(row->getState(-1)));
    }

private:
    std::string m_name;
    korvo::gui::ITableView* m_view;
    Lines& m_heard;
};

class TableViewTest : public testsupport::FakeWindowSystemTest {
protected:
    korvo::P<korvo::gui::CTableView> newView()
    {
        korvo::P<korvo::gui::CTableView> view = korvo::adopt(new korvo::gui::CTableView(nullptr, nullptr));
        view->setID(korvo::String::fromLatin1Literal("table"));
        return view;
    }
    // A view in the frame, with its core; the log is emptied.
    korvo::P<korvo::gui::CTableView> newShownView()
    {
        korvo::P<korvo::gui::CTableView> view = newView();
        show(view.get());
        return view;
    }
    void show(korvo::gui::IWindow* view)
    {
        frame->addChild(view, nullptr);
        log().take();
    }
    static testsupport::CRecordingTableViewCore* tableCoreOf(korvo::gui::IWindow* window)
    {
        return dynamic_cast<testsupport::CRecordingTableViewCore*>(window->getPlatformCore().get());
    }
    // A row with two cells, the first one the label; not yet in the view.
    static korvo::P<korvo::gui::ITableViewRow> newRow(korvo::gui::ITableView& view, const char* label)
    {
        korvo::P<korvo::gui::ITableViewRow> row = view.createRow(2);
        row->setCellText(0, korvo::String::fromLatin1Literal(label));
        return row;
    }
    // Rows with these labels, added to the view in order.
    static std::vector<korvo::P<korvo::gui::ITableViewRow>> addRows(korvo::gui::ITableView& view,
                                                                    const std::vector<const char*>& labels)
    {
        std::vector<korvo::P<korvo::gui::ITableViewRow>> rows;
        for (const char* label : labels) {
            rows.push_back(newRow(view, label));
            view.addRow(rows.back().get());
        }
        return rows;
    }
    static std::vector<korvo::P<korvo::gui::ITableViewColumn>> addColumns(korvo::gui::ITableView& view,
                                                                          const std::vector<const char*>& captions)
    {
        std::vector<korvo::P<korvo::gui::ITableViewColumn>> columns;
        for (const char* caption : captions) {
            const auto cellIndex = static_cast<int32_t>(columns.size());
            columns.push_back(view.createColumn(korvo::String::fromLatin1Literal(caption), cellIndex, 1));
            view.addColumn(columns.back().get());
        }
        return columns;
    }
    // The rows' first cells, or the columns' captions, in the view's order,
    // separated by spaces.
    static std::string rowLabels(const korvo::gui::ITableView& view)
    {
        std::string text;
        for (int32_t index = 0; index < view.getRowCount(); ++index)
            text += (text.empty() ? "" : " ") + testsupport::recording::quoted(view.getRow(index)->getCellText(0));
        return text;
    }
    static std::string columnLabels(const korvo::gui::ITableView& view)
    {
        std::string text;
        for (int32_t index = 0; index < view.getColumnCount(); ++index)
            text += (text.empty() ? "" : " ") + testsupport::recording::quoted(view.getColumn(index)->getCaption());
        return text;
    }
};

}
