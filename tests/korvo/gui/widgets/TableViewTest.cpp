/*
 * Checks the view as a model of columns and rows that works with or without a core, the object
 * that displays it. The core is made when the view joins the frame or by ensureCore, and it takes
 * over the model as it stands at that moment. From then on insertions, removals and settings are
 * passed to it, and the recording core writes these calls to the log. Releasing the core leaves
 * the model in place, so changes made meanwhile show up in the next core. Tests empty the log
 * first where their set-up has already written to it.
 */
#include "korvo/gui/widgets/CTableView.h"

#include "TableViewFixture.h"
#include "korvo/Errors.h"
#include "korvo/gui/window/GuiKeys.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using korvotest::Lines;

namespace {

class TableView : public korvotest::TableViewTest {};

// A factory of another interface, entered under the table view's key.
class CUnrelatedFactory : public CObject {};

TEST_F(TableView, aNewViewIsAnEmptyModelWithoutACore)
{
    const P<CTableView> view = newView();
    EXPECT_EQ(view->getColumnCount(), 0);
    EXPECT_EQ(view->getRowCount(), 0);
    EXPECT_EQ(view->getViewOption(), 3);
    EXPECT_EQ(view->getSelectionMode(), tableSelectionMultiple);
    EXPECT_FALSE(view->getShowImages());
    EXPECT_FALSE(view->hasCore());
    EXPECT_FALSE(view->getColumns()->hasMoreElements());
    EXPECT_FALSE(view->getRows()->hasMoreElements());
    EXPECT_EQ(view->getRowStateListeners()->getCount(), 0);
}

TEST_F(TableView, createsColumnsAndRowsThatAreInNoView)
{
    const P<CTableView> view = newView();
    // The arguments after the caption are the cell index and the width mode, as the getters below
    // confirm.
    const P<ITableViewColumn> column = view->createColumn(String::fromLatin1Literal("Name"), 2, 1);
    EXPECT_EQ(utf8(column->getCaption()), "Name");
    EXPECT_EQ(column->getCellIndex(), 2);
    EXPECT_EQ(column->getWidthMode(), 1);
    EXPECT_EQ(column->getTableView(), nullptr);
    // The view only makes the row here. It belongs to no view and is not counted until it is
    // added, and it is a plain row without the check row interface.
    const P<ITableViewRow> row = view->createRow(3);
    EXPECT_EQ(row->getTableView(), nullptr);
    EXPECT_EQ(cast<ICheckTableViewRow>(row.get()), nullptr);
    EXPECT_EQ(view->getRowCount(), 0);
}

TEST_F(TableView, aModelBuiltWithoutACoreIsShownByTheCoreMadeLater)
{
    const P<CTableView> view = newView();
    addColumns(*view, {"Language", "Native"});
    addRows(*view, {"A", "B", "C"});
    view->setShowImages(true);
    view->setViewOption(7);
    // Without a core there is nobody to tell, so the changes are held by the model alone.
    EXPECT_EQ(log().take(), Lines{});

    // Joining the frame makes the core, which has to fetch everything set so far: columns, rows,
    // the image flag and the view option. A setting left out of this step would be lost for views
    // filled before they are shown.
    show(view.get());
    CRecordingTableViewCore* core = tableCoreOf(view.get());
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->shownColumns(), "\"Language\" \"Native\"");
    EXPECT_EQ(core->shownRows(), "\"A\" \"B\" \"C\"");
    EXPECT_TRUE(core->showImages);
    EXPECT_EQ(core->getViewOption(), 7);
}

TEST_F(TableView, theModelSurvivesTheCoreBeingMadeAgain)
{
    const P<CTableView> view = newShownView();
    addColumns(*view, {"Name"});
    addRows(*view, {"A", "B"});
    // Only the core goes; the columns and rows stay. The log is emptied next, so that it shows
    // whether the removal and the setting below still reach the old core.
    view->releaseCore();
    EXPECT_FALSE(view->hasCore());
    log().take();
    view->removeRowAt(0);
    view->setShowImages(true);
    EXPECT_EQ(log().take(), Lines{}) << "nothing reaches a released core";
    // The new core is filled from the changed model. Row A was removed while there was no core, so
    // only "B" is shown, along with the column from before and the image flag set in between.
    view->ensureCore();
    CRecordingTableViewCore* core = tableCoreOf(view.get());
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->shownRows(), "\"B\"");
    EXPECT_EQ(core->shownColumns(), "\"Name\"");
    EXPECT_TRUE(core->showImages);
}

TEST_F(TableView, aFactoryOfAnotherInterfaceThrowsACastErrorAndLeavesNoCore)
{
    const String key = String::fromLatin1Literal(coreTableViewFactoryKey);
    // Removal wants the registered factory itself besides the key, so it is looked up first. The
    // unrelated one then takes its place under the same key.
    native->removeCoreWindowFactory(key, native->findCoreWindowFactory(key).get());
    native->addCoreWindowFactory(key, adopt<IBase>(new CUnrelatedFactory));
    const P<CTableView> view = newView();
    // The core is made while the view joins the frame, so the cast of the wrong factory fails
    // inside addChild and not when the view is constructed.
    EXPECT_THROW(frame->addChild(view.get(), nullptr), CCastError);
    EXPECT_FALSE(view->hasCore());
}

TEST_F(TableView, passesItsSettingsToTheCore)
{
    const P<CTableView> view = newShownView();
    view->setViewOption(5);
    view->setShowImages(true);
    // The view passes the setting on again even though it has not changed, so the log holds two
    // equal lines.
    view->setShowImages(true);
    // The view has no rows, yet index 4 reaches the core as given: this call is not checked
    // against the row count.
    view->ensureVisible(4);
    EXPECT_EQ(log().take(),
              (Lines{
                  "table setViewOption 5",
                  "table setShowImages true",
                  "table setShowImages true",
                  "table ensureVisible 4",
              }));
    EXPECT_EQ(view->getViewOption(), 5);
    EXPECT_TRUE(view->getShowImages());
}

TEST_F(TableView, insertionsAndRemovalsAreFramedByTheCoreCalls)
{
    const P<CTableView> view = newShownView();
    const auto rows = addRows(*view, {"A", "B"});
    const auto columns = addColumns(*view, {"Name"});
    const P<ITableViewRow> c = newRow(*view, "C");
    // The rows go from A B to A C B, and removing index 0 leaves C B. B therefore stands at index
    // 1, which is what removeRow returns, and C remains.
    view->insertRow(1, c.get());
    view->removeRowAt(0);
    EXPECT_EQ(view->removeRow(rows[1].get()), 1);
    view->removeColumnAt(0);
    // The log was not emptied after the set-up, so it also holds the additions. Each change is a
    // pair, one call before the model changes and one after, and both name the same entry and
    // index. The index of a removal is the one the entry had before it left.
    EXPECT_EQ(log().take(),
              (Lines{
                  "table beforeRowInsert 0 \"A\"",
                  "table rowInserted 0 \"A\"",
                  "table beforeRowInsert 1 \"B\"",
                  "table rowInserted 1 \"B\"",
                  "table beforeColumnInsert 0 \"Name\"",
                  "table columnInserted 0 \"Name\"",
                  "table beforeRowInsert 1 \"C\"",
                  "table rowInserted 1 \"C\"",
                  "table beforeRowRemove \"A\" 0",
                  "table rowRemoved \"A\" 0",
                  "table beforeRowRemove \"B\" 1",
                  "table rowRemoved \"B\" 1",
                  "table beforeColumnRemove \"Name\" 0",
                  "table columnRemoved \"Name\" 0",
              }));
    EXPECT_EQ(rowLabels(*view), "\"C\"");
    EXPECT_EQ(tableCoreOf(view.get())->shownRows(), "\"C\"");
    EXPECT_EQ(rows[0]->getTableView(), nullptr);
    EXPECT_EQ(c->getTableView().get(), static_cast<ITableView*>(view.get()));
}

TEST_F(TableView, removingAllTellsTheCoreOnceAndFreesEveryEntry)
{
    const P<CTableView> view = newShownView();
    const auto rows = addRows(*view, {"A", "B"});
    const auto columns = addColumns(*view, {"Name", "Comment"});
    log().take();
    // The core gets one pair of calls for the whole removal, not a pair for each of the two rows.
    // The rows and columns must still be released one by one, as the loops at the end check.
    view->removeAllRows();
    view->removeAllColumns();
    EXPECT_EQ(log().take(),
              (Lines{
                  "table beforeAllRowsRemove",
                  "table allRowsRemoved",
                  "table beforeAllColumnsRemove",
                  "table allColumnsRemoved",
              }));
    EXPECT_EQ(view->getRowCount(), 0);
    EXPECT_EQ(view->getColumnCount(), 0);
    for (const auto& row : rows)
        EXPECT_EQ(row->getTableView(), nullptr);
    for (const auto& column : columns)
        EXPECT_EQ(column->getTableView(), nullptr);
}

TEST_F(TableView, entriesOfAnotherViewAreNotRemoved)
{
    const P<CTableView> view = newShownView();
    const P<CTableView> other = newView();
    addRows(*view, {"A"});
    addColumns(*view, {"Name"});
    const P<ITableViewRow> foreignRow = addRows(*other, {"X"}).front();
    const P<ITableViewColumn> foreignColumn = addColumns(*other, {"Y"}).front();
    log().take();
    // A row held by another view has no index here, so the answer is -1, the core is not called
    // and the row keeps its own view.
    EXPECT_EQ(view->removeRow(foreignRow.get()), -1);
    EXPECT_EQ(view->removeColumn(foreignColumn.get()), -1);
    EXPECT_EQ(log().take(), Lines{});
    EXPECT_EQ(rowLabels(*view), "\"A\"");
    EXPECT_EQ(columnLabels(*view), "\"Name\"");
    EXPECT_EQ(foreignRow->getTableView().get(), static_cast<ITableView*>(other.get()));
}

TEST_F(TableView, aRowInsertedIntoASecondViewLeavesTheFirstBefore)
{
    const P<CTableView> first = newShownView();
    const P<CTableView> second = newView();
    // The ID is what this view's log lines begin with, which tells them apart from the lines of
    // the first view.
    second->setID(String::fromLatin1Literal("second"));
    show(second.get());
    const P<ITableViewRow> row = addRows(*first, {"A", "B"}).front();
    log().take();
    // The second view announces the insertion before the row leaves the first, and reports it as
    // done afterwards. The first view's removal pair lies in between, so the row is in neither
    // view for a moment and never in both.
    second->addRow(row.get());
    EXPECT_EQ(log().take(),
              (Lines{
                  "second beforeRowInsert 0 \"A\"",
                  "table beforeRowRemove \"A\" 0",
                  "table rowRemoved \"A\" 0",
                  "second rowInserted 0 \"A\"",
              }));
    EXPECT_EQ(rowLabels(*first), "\"B\"");
    EXPECT_EQ(rowLabels(*second), "\"A\"");
    EXPECT_EQ(row->getTableView().get(), static_cast<ITableView*>(second.get()));
}

TEST_F(TableView, indexQuestionsGoThroughTheCoreOnce)
{
    const P<CTableView> view = newShownView();
    const auto rows = addRows(*view, {"A", "B"});
    const auto columns = addColumns(*view, {"Name", "Comment"});
    CRecordingTableViewCore* core = tableCoreOf(view.get());
    // The additions above may have asked for indexes too, so the counts start afresh here.
    core->queries.clear();
    EXPECT_EQ(view->indexOfRow(rows[1].get()), 1);
    EXPECT_EQ(view->indexOfColumn(columns[1].get()), 1);
    // A row that is in no view is also looked up through the core. The two row questions therefore
    // give a count of 2 and the one column question a count of 1.
    EXPECT_EQ(view->indexOfRow(newRow(*view, "C").get()), -1);
    EXPECT_EQ(core->queries["indexOfRow"], 2);
    EXPECT_EQ(core->queries["indexOfColumn"], 1);
}

TEST_F(TableView, enumeratesItsColumnsAndRowsInOrder)
{
    const P<CTableView> view = newView();
    const auto rows = addRows(*view, {"A", "B"});
    const auto columns = addColumns(*view, {"Name"});
    const P<IEnum> rowEnum = view->getRows();
    EXPECT_EQ(rowEnum->getCount(), 2);
    // The enumeration hands out the very objects that were added, first to last, and has nothing
    // more after the count of 2.
    EXPECT_EQ(nextAs<ITableViewRow>(rowEnum).get(), rows[0].get());
    EXPECT_EQ(nextAs<ITableViewRow>(rowEnum).get(), rows[1].get());
    EXPECT_FALSE(rowEnum->hasMoreElements());
    const P<IEnum> columnEnum = view->getColumns();
    EXPECT_EQ(nextAs<ITableViewColumn>(columnEnum).get(), columns[0].get());
    EXPECT_FALSE(columnEnum->hasMoreElements());
}

// Guards the reads outside the arrays by getRow and getColumn.
TEST_F(TableView, gettersOutsideTheArraysAnswerNull)
{
    const P<CTableView> view = newView();
    addRows(*view, {"A", "B"});
    addColumns(*view, {"Name"});
    // With two rows the last index is 1, so 2 is the first one past the end. With a single column
    // that is already 1.
    for (const int32_t index : {-1, 2, 1000})
        EXPECT_EQ(view->getRow(index), nullptr) << index;
    for (const int32_t index : {-1, 1, 1000})
        EXPECT_EQ(view->getColumn(index), nullptr) << index;
}

TEST_F(TableView, removalsAndInsertionsOutsideTheArraysChangeNothing)
{
    const P<CTableView> view = newShownView();
    addRows(*view, {"A", "B"});
    addColumns(*view, {"Name"});
    log().take();
    view->removeRowAt(-1);
    view->removeRowAt(2);
    view->removeColumnAt(1);
    // An insertion may name the position after the last entry, which is how appending works. With
    // two rows index 3 is thus the first one refused, and with one column index 2. Removal has no
    // such extra position, so index 2 for rows and index 1 for columns are refused above.
    view->insertRow(3, newRow(*view, "C").get());
    view->insertRow(-1, newRow(*view, "D").get());
    view->insertColumn(2, view->createColumn(String::fromLatin1Literal("X"), 0, 0).get());
    // A null entry is turned away before the core hears of an insertion, so the log stays empty.
    view->insertRow(0, nullptr);
    view->addColumn(nullptr);
    EXPECT_EQ(log().take(), Lines{});
    EXPECT_EQ(rowLabels(*view), "\"A\" \"B\"");
    EXPECT_EQ(columnLabels(*view), "\"Name\"");
}

// Guards a row that kept pointing at its view after the view was gone.
TEST_F(TableView, rowsAndColumnsForgetAViewThatIsDestroyed)
{
    P<CTableView> view = newShownView();
    const P<ITableViewRow> row = addRows(*view, {"A"}).front();
    const P<ITableViewColumn> column = addColumns(*view, {"Name"}).front();
    // The frame holds the view as well, so it has to let go before clearing the test's own
    // reference destroys the view.
    frame->removeChild(view.get());
    view = nullptr;
    EXPECT_EQ(row->getTableView(), nullptr);
    EXPECT_EQ(column->getTableView(), nullptr);
    // These setters report to the view when there is one. With the link cleared they only store
    // the value, where a leftover pointer would lead them to a destroyed object.
    row->setState(1, 1);
    row->setCellText(1, String::fromLatin1Literal("B"));
    column->setCaption(String::fromLatin1Literal("Other"));
    EXPECT_EQ(row->getState(-1), 1);
}

}
