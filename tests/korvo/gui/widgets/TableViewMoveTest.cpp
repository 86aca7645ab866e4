/*
 * Checks how CTableView reorders rows and columns, comparing the view's own order, the order its
 * core shows, and the lines the core logs. Moving an item that is in the view gives one pair of
 * move lines with the new and the old index. An item from outside joins as an insertion instead,
 * and inserting an own item again is a removal inside an insertion. Tests without a shown view
 * check the order alone, since there is no core to log.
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
using korvotest::Lines;

namespace {

// Gives the tests here their own group name; views, rows and the log come from TableViewTest.
class TableViewMove : public korvotest::TableViewTest {};

TEST_F(TableViewMove, moveRowAtTakesTheRowOutAndPutsItInAtTheNewIndex)
{
    // The new index comes first, as in the arguments of moveRowAt. The text in moved ends both log
    // lines: new index, label, old index.
    struct Case {
        int32_t newIndex;
        int32_t oldIndex;
        const char* rows;
        const char* moved;
    };
    // The new index counts in the list without the moved row. For {2, 0}, taking "A" out leaves
    // "B" "C", and putting it in at 2 gives "B" "C" "A". A move onto its own place, {1, 1},
    // changes no order but is still reported.
    const Case cases[] = {
        {0, 2, "\"C\" \"A\" \"B\"", "0 \"C\" 2"}, {2, 0, "\"B\" \"C\" \"A\"", "2 \"A\" 0"},
        {1, 0, "\"B\" \"A\" \"C\"", "1 \"A\" 0"}, {1, 2, "\"A\" \"C\" \"B\"", "1 \"C\" 2"},
        {1, 1, "\"A\" \"B\" \"C\"", "1 \"B\" 1"},
    };
    for (const Case& c : cases) {
        const P<CTableView> view = newShownView();
        addRows(*view, {"A", "B", "C"});
        log().take();
        view->moveRowAt(c.newIndex, c.oldIndex);
        EXPECT_EQ(rowLabels(*view), c.rows) << c.newIndex << " " << c.oldIndex;
        EXPECT_EQ(tableCoreOf(view.get())->shownRows(), c.rows) << c.newIndex << " " << c.oldIndex;
        EXPECT_EQ(log().take(),
                  (Lines{std::string("table beforeRowMove ") + c.moved, std::string("table rowMoved ") + c.moved}))
            << c.newIndex << " " << c.oldIndex;
        // The next case shows a fresh view with the same ID, so this one leaves the frame first.
        frame->removeChild(view.get());
    }
}

TEST_F(TableViewMove, moveColumnAtMovesLikeMoveRowAt)
{
    const P<CTableView> view = newShownView();
    addColumns(*view, {"A", "B", "C"});
    log().take();
    view->moveColumnAt(0, 2);
    EXPECT_EQ(columnLabels(*view), "\"C\" \"A\" \"B\"");
    EXPECT_EQ(tableCoreOf(view.get())->shownColumns(), "\"C\" \"A\" \"B\"");
    EXPECT_EQ(log().take(), (Lines{"table beforeColumnMove 0 \"C\" 2", "table columnMoved 0 \"C\" 2"}));
}

// Guards the reads and writes outside the arrays by moveRowAt and moveColumnAt.
TEST_F(TableViewMove, movesWithAnIndexOutsideTheArrayChangeNothing)
{
    // Each pair has one index outside 0 to 2, on either side. The count, 3, is no valid target
    // here, although insertRow accepts it as the place to append.
    const std::pair<int32_t, int32_t> moves[] = {{0, 3}, {3, 0}, {-1, 1}, {1, -1}, {0, 100}};
    const P<CTableView> view = newShownView();
    addRows(*view, {"A", "B", "C"});
    addColumns(*view, {"X", "Y", "Z"});
    log().take();
    for (const auto& [newIndex, oldIndex] : moves) {
        view->moveRowAt(newIndex, oldIndex);
        view->moveColumnAt(newIndex, oldIndex);
    }
    // Not even the announcing line may appear, so the check has to come before the core is told
    // anything.
    EXPECT_EQ(log().take(), Lines{});
    EXPECT_EQ(rowLabels(*view), "\"A\" \"B\" \"C\"");
    EXPECT_EQ(columnLabels(*view), "\"X\" \"Y\" \"Z\"");
}

TEST_F(TableViewMove, moveRowOfARowInTheViewTellsTheCoreItsOldIndex)
{
    const P<CTableView> view = newShownView();
    const auto rows = addRows(*view, {"A", "B", "C"});
    log().take();
    // The caller names only the row and its new place; the view looks up the old index, here 1,
    // and passes it on.
    view->moveRow(0, rows[1].get());
    EXPECT_EQ(rowLabels(*view), "\"B\" \"A\" \"C\"");
    EXPECT_EQ(log().take(), (Lines{"table beforeRowMove 0 \"B\" 1", "table rowMoved 0 \"B\" 1"}));
}

// Guards moveColumn handing the core -1 instead of the column's old index.
TEST_F(TableViewMove, moveColumnTellsTheCoreItsOldIndex)
{
    const P<CTableView> view = newShownView();
    const auto columns = addColumns(*view, {"A", "B", "C"});
    log().take();
    // Taking "A" out leaves "B" "C", so index 2 is the end. The core needs the old index 0 to find
    // the column it has to move.
    view->moveColumn(2, columns[0].get());
    EXPECT_EQ(columnLabels(*view), "\"B\" \"C\" \"A\"");
    EXPECT_EQ(tableCoreOf(view.get())->shownColumns(), "\"B\" \"C\" \"A\"");
    EXPECT_EQ(log().take(), (Lines{"table beforeColumnMove 2 \"A\" 0", "table columnMoved 2 \"A\" 0"}));
}

// Guards moveRow of a row that is not in the view: it must join the view as an insertion.
TEST_F(TableViewMove, moveRowOfAnOutsideRowInsertsIt)
{
    const P<CTableView> view = newShownView();
    // Not shown, so it has no core and its loss of "F" leaves no lines among those expected below.
    const P<CTableView> other = newView();
    addRows(*view, {"A", "B"});
    const P<ITableViewRow> loose = newRow(*view, "L");
    const P<ITableViewRow> foreign = addRows(*other, {"F"}).front();
    log().take();
    // "L" goes in at 1 between "A" and "B", then "F" goes in at 0 in front of all, which gives "F"
    // "A" "L" "B".
    view->moveRow(1, loose.get());
    view->moveRow(0, foreign.get());
    EXPECT_EQ(log().take(),
              (Lines{
                  "table beforeRowInsert 1 \"L\"",
                  "table rowInserted 1 \"L\"",
                  "table beforeRowInsert 0 \"F\"",
                  "table rowInserted 0 \"F\"",
              }));
    EXPECT_EQ(rowLabels(*view), "\"F\" \"A\" \"L\" \"B\"");
    EXPECT_EQ(loose->getTableView().get(), static_cast<ITableView*>(view.get()));
    EXPECT_EQ(foreign->getTableView().get(), static_cast<ITableView*>(view.get()));
    // A row taken from another view leaves that view, so it has one owner at a time.
    EXPECT_EQ(other->getRowCount(), 0);
}

TEST_F(TableViewMove, moveColumnOfAnOutsideColumnInsertsIt)
{
    const P<CTableView> view = newShownView();
    addColumns(*view, {"A"});
    // Created by the view but never added, so it counts as a column from outside.
    const P<ITableViewColumn> loose = view->createColumn(String::fromLatin1Literal("L"), 1, 0);
    log().take();
    view->moveColumn(0, loose.get());
    EXPECT_EQ(log().take(), (Lines{"table beforeColumnInsert 0 \"L\"", "table columnInserted 0 \"L\""}));
    EXPECT_EQ(columnLabels(*view), "\"L\" \"A\"");
    EXPECT_EQ(loose->getTableView().get(), static_cast<ITableView*>(view.get()));
}

// Guards re-inserting an own row at the count, which its own removal made one too large.
TEST_F(TableViewMove, reinsertingAnOwnRowAtTheCountPutsItLast)
{
    const P<CTableView> view = newShownView();
    const auto rows = addRows(*view, {"A", "B", "C"});
    log().take();
    // With "A" taken out two rows are left, so the requested 3 becomes 2, the new end.
    view->insertRow(3, rows[0].get());
    EXPECT_EQ(rowLabels(*view), "\"B\" \"C\" \"A\"");
    EXPECT_EQ(tableCoreOf(view.get())->shownRows(), "\"B\" \"C\" \"A\"");
    // An insertion of an own row is not turned into a move: the core sees the removal between the
    // two insertion lines, and both of those carry the lowered index 2.
    EXPECT_EQ(log().take(),
              (Lines{
                  "table beforeRowInsert 2 \"A\"",
                  "table beforeRowRemove \"A\" 0",
                  "table rowRemoved \"A\" 0",
                  "table rowInserted 2 \"A\"",
              }));
    EXPECT_EQ(rows[0]->getTableView().get(), static_cast<ITableView*>(view.get()));
}

// Guards the same for columns, appended again with addColumn.
TEST_F(TableViewMove, addingAnOwnColumnAgainPutsItLast)
{
    const P<CTableView> view = newShownView();
    const auto columns = addColumns(*view, {"A", "B"});
    // Appending asks for index 2, the count. The column's own removal leaves one column, so it
    // goes in at 1.
    view->addColumn(columns[0].get());
    EXPECT_EQ(columnLabels(*view), "\"B\" \"A\"");
    EXPECT_EQ(tableCoreOf(view.get())->shownColumns(), "\"B\" \"A\"");
    EXPECT_EQ(columns[0]->getTableView().get(), static_cast<ITableView*>(view.get()));
}

TEST_F(TableViewMove, reinsertingAnOwnRowBeforeTheCountKeepsTheIndex)
{
    const P<CTableView> view = newView();
    const auto rows = addRows(*view, {"A", "B", "C"});
    // Without "C" the rows are "A" "B", and index 1 is still a valid place, so it is used as
    // given.
    view->insertRow(1, rows[2].get());
    EXPECT_EQ(rowLabels(*view), "\"A\" \"C\" \"B\"");
}

}
