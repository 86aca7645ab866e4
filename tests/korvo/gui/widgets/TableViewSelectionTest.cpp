/*
 * Checks how the selection mode governs the states of the rows and how a state change reaches the
 * row state listeners. A change starts at the row's setState or at the core's userSetState and
 * passes through the view, which in single mode first deselects another row. The listeners then
 * hear of it, newest first. Each CRowStateRecorder adds a line with its name, the row's label and
 * the new state to a list, so the order of lines is the order of calls.
 */
#include "korvo/gui/widgets/CTableView.h"

#include "TableViewFixture.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using korvotest::CRowStateRecorder;
using korvotest::Lines;

namespace {

class TableViewSelection : public korvotest::TableViewTest {
protected:
    // Each row's state, in the view's order.
    static std::vector<int32_t> statesOf(const ITableView& view)
    {
        // Mask -1 returns the whole state word, so focus and check bits show up in the comparison
        // as well as the selection.
        std::vector<int32_t> states;
        for (int32_t index = 0; index < view.getRowCount(); ++index)
            states.push_back(view.getRow(index)->getState(-1));
        return states;
    }
};

TEST_F(TableViewSelection, inSingleModeSelectingARowDeselectsTheOtherFirst)
{
    const P<CTableView> view = newShownView();
    const auto rows = addRows(*view, {"A", "B", "C"});
    view->setSelectionMode(tableSelectionSingle);
    Lines heard;
    const auto listener = adopt(new CRowStateRecorder("listener", view.get(), heard));
    view->addRowStateListener(listener.get());
    // Selected is 1, focused 2 and checked 4, so row A starts with 3. The lines this causes are
    // cleared below, leaving only those of the next step.
    rows[0]->setState(rowStateSelected | rowStateFocused, -1);
    log().take();
    heard.clear();

    // Row A loses only its selected bit, going from 3 to 2, and keeps the focus. Its line comes
    // before that of row C, so a listener hears of the deselection before the new selection.
    rows[2]->setState(rowStateSelected, rowStateSelected);
    EXPECT_EQ(statesOf(*view), (std::vector<int32_t>{rowStateFocused, 0, rowStateSelected}));
    EXPECT_EQ(heard, (Lines{"listener A 2", "listener C 1"}));
    EXPECT_EQ(log().take(), (Lines{"table rowStateChanged \"A\" 2", "table rowStateChanged \"C\" 1"}));
}

TEST_F(TableViewSelection, inMultipleModeAnyNumberOfRowsStaySelected)
{
    const P<CTableView> view = newShownView();
    const auto rows = addRows(*view, {"A", "B", "C"});
    // The mode is not set here, because a new view starts in multiple mode.
    for (const auto& row : rows)
        row->setState(rowStateSelected, rowStateSelected);
    EXPECT_EQ(statesOf(*view), (std::vector<int32_t>{1, 1, 1}));
}

TEST_F(TableViewSelection, switchingToSingleModeKeepsTheFirstSelectedRow)
{
    const P<CTableView> view = newShownView();
    const auto rows = addRows(*view, {"A", "B", "C", "D"});
    // Rows B, C and D each get 1 + 4 = 5 and A stays 0. The first selected row is thus not the
    // first row, which shows that the search goes by selection and not by position.
    for (const int index : {1, 2, 3})
        rows[static_cast<size_t>(index)]->setState(rowStateSelected | rowStateChecked, -1);
    Lines heard;
    const auto listener = adopt(new CRowStateRecorder("listener", view.get(), heard));
    view->addRowStateListener(listener.get());
    log().take();

    // B is the first selected row and keeps 5. C and D lose the selected bit, stay checked and end
    // at 4, each with its own report.
    view->setSelectionMode(tableSelectionSingle);
    EXPECT_EQ(statesOf(*view), (std::vector<int32_t>{0, 5, 4, 4}));
    EXPECT_EQ(heard, (Lines{"listener C 4", "listener D 4"}));
    EXPECT_EQ(log().take(), (Lines{"table rowStateChanged \"C\" 4", "table rowStateChanged \"D\" 4"}))
        << "the core is not told the mode";
    EXPECT_EQ(view->getSelectionMode(), tableSelectionSingle);

    heard.clear();
    // Setting the same mode again finds nothing to deselect, and going back to multiple mode does
    // not restore the rows deselected before.
    view->setSelectionMode(tableSelectionSingle);
    view->setSelectionMode(tableSelectionMultiple);
    EXPECT_EQ(heard, Lines{});
}

TEST_F(TableViewSelection, theUsersClickReachesTheListenersThroughTheRow)
{
    const P<CTableView> view = newShownView();
    addRows(*view, {"A", "B"});
    view->setSelectionMode(tableSelectionSingle);
    Lines heard;
    const auto listener = adopt(new CRowStateRecorder("listener", view.get(), heard));
    view->addRowStateListener(listener.get());
    CRecordingTableViewCore* core = tableCoreOf(view.get());
    // The first call gives A the state 3. The second selects B, so the view takes the selected bit
    // from A, leaving 2, before B is reported with 3. The single mode does not touch the focused
    // bit, so both rows carry it at the end.
    core->userSetState(0, rowStateSelected | rowStateFocused, rowStateSelected | rowStateFocused);
    core->userSetState(1, rowStateSelected | rowStateFocused, rowStateSelected | rowStateFocused);
    EXPECT_EQ(statesOf(*view), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(heard, (Lines{"listener A 3", "listener A 2", "listener B 3"}));
}

TEST_F(TableViewSelection, listenersAreCalledNewestFirstWithTheViewAndTheRow)
{
    // This view is never shown, so the listeners are reached without a core.
    const P<CTableView> view = newView();
    const auto rows = addRows(*view, {"A"});
    Lines heard;
    const auto first = adopt(new CRowStateRecorder("first", view.get(), heard));
    const auto second = adopt(new CRowStateRecorder("second", view.get(), heard));
    view->addRowStateListener(first.get());
    // A listener added this way stands in the same list as the others: it counts towards getCount,
    // is called in the same order and is removed by the same method.
    view->addKeptRowStateListener(second.get());
    EXPECT_EQ(view->getRowStateListeners()->getCount(), 2);
    rows[0]->setState(rowStateChecked, rowStateChecked);
    EXPECT_EQ(heard, (Lines{"second A 4", "first A 4"}));

    heard.clear();
    EXPECT_TRUE(view->removeRowStateListener(second.get()));
    // The listener is already gone, so the second removal answers false and leaves the other
    // listener in place.
    EXPECT_FALSE(view->removeRowStateListener(second.get()));
    rows[0]->setState(0, rowStateChecked);
    EXPECT_EQ(heard, (Lines{"first A 0"}));
}

TEST_F(TableViewSelection, removingASelectedRowTellsNoListener)
{
    const P<CTableView> view = newShownView();
    const auto rows = addRows(*view, {"A", "B"});
    rows[0]->setState(rowStateSelected, rowStateSelected);
    Lines heard;
    const auto listener = adopt(new CRowStateRecorder("listener", view.get(), heard));
    view->addRowStateListener(listener.get());
    // A leaves while selected, then removeAllRows takes B. Leaving a view is no state change: the
    // listener hears nothing and A keeps its selected bit.
    view->removeRowAt(0);
    view->removeAllRows();
    EXPECT_EQ(heard, Lines{});
    EXPECT_EQ(rows[0]->getState(-1), rowStateSelected);
}

TEST_F(TableViewSelection, aListenerMayDropTheLastReferenceToTheView)
{
    // Drops the view it holds when it hears of a row.
    class CDroppingListener : public CObject, public ITableViewRowStateListener {
    public:
        P<CTableView> view;
        int calls = 0;
        void rowStateChanged(ITableView*, ITableViewRow*) override
        {
            ++calls;
            view = nullptr;
        }
    };
    P<CTableView> view = newView();
    const P<ITableViewRow> row = addRows(*view, {"A"}).front();
    const auto listener = adopt(new CDroppingListener);
    view->addRowStateListener(listener.get());
    // The same listener is entered twice so that one more call is due after the first has dropped
    // the view. Both calls must arrive, which needs the view and its listener list to live until
    // the round is over.
    view->addRowStateListener(listener.get());
    // After the move the listener holds the test's only reference to the view, so clearing it in
    // rowStateChanged gives up the last one while setState is still running.
    listener->view = std::move(view);
    row->setState(rowStateSelected, rowStateSelected);
    EXPECT_EQ(listener->calls, 2);
    // The view is gone by now, and the row that outlives it must not keep a pointer to it.
    EXPECT_EQ(row->getTableView(), nullptr);
}

}
