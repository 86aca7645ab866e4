/*
 * Checks a table row on its own and inside a view. Outside a view the row is a store of cell
 * texts, icon, state word and attached objects, and reading a cell it does not have answers null.
 * Inside a view the tests of reports add the row, empty the recorded log with log().take(), change
 * the row and compare the lines that follow. The log has to be emptied after addRow, because the
 * insertion writes lines of its own.
 */
#include "korvo/gui/widgets/CTableViewRow.h"

#include "TableViewFixture.h"
#include "korvo/gui/widgets/CTableView.h"
#include "support/Latin1Text.h"
#include "support/PlainObject.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using korvotest::Lines;

namespace {

// An icon with a fixed size and no picture. The tests compare its address or whether an image is
// set, so the size plays no part in them.
class CIconStub : public CObject, public IIcon {
public:
    CSize getSize() const override { return {16, 16}; }
};

// Joins the first count cells with single spaces. A null cell is written as <null> and a text in
// quotes, so two cells with only the second set give <null> "B".
std::string cellsOf(const ITableViewRow& row, int32_t count)
{
    std::string cells;
    for (int32_t index = 0; index < count; ++index)
        cells += (cells.empty() ? "" : " ") + recording::quoted(row.getCellText(index));
    return cells;
}

TEST(TableViewRow, aNewRowHasNullCellsAndAnswersNullOutsideThem)
{
    const P<CTableViewRow> row = adopt(new CTableViewRow(3));
    // Covers the three cells, the index just below them, the index just past them and one far
    // away. The answer is null in both cases, so a caller cannot tell an unset cell from a missing
    // one by the text alone.
    for (const int32_t index : {0, 1, 2, -1, 3, 100})
        EXPECT_TRUE(row->getCellText(index).isNull()) << index;
    EXPECT_EQ(row->getState(-1), 0);
    EXPECT_EQ(row->getImage(), nullptr);
    EXPECT_EQ(row->getAttachedObject(), nullptr);
    EXPECT_EQ(row->getUserObject(), nullptr);
    EXPECT_EQ(row->getTableView(), nullptr);
}

TEST(TableViewRow, aNegativeCellCountMakesNoCells)
{
    const P<CTableViewRow> row = adopt(new CTableViewRow(-2));
    // Even index 0 lies outside a row without cells, so the text is dropped.
    row->setCellText(0, fromLatin1("lost"));
    EXPECT_TRUE(row->getCellText(0).isNull());
}

TEST(TableViewRow, keepsItsTextsIconAndObjectsOutsideAView)
{
    const P<CTableViewRow> row = adopt(new CTableViewRow(2));
    const auto icon = adopt(new CIconStub);
    const auto attached = adopt(new CPlainObject);
    const auto user = adopt(new CPlainObject);
    row->setCellText(1, fromLatin1("B"));
    row->setImage(icon.get());
    // Mask 7 covers bits 0 to 2. The new row's state is 0, so value 5 is stored whole and read
    // back as 5 with mask -1, which selects every bit.
    row->setState(5, 7);
    row->setAttachedObject(attached.get());
    row->setUserObject(user.get());
    EXPECT_EQ(cellsOf(*row, 2), "<null> \"B\"");
    EXPECT_EQ(row->getImage().get(), icon.get());
    EXPECT_EQ(row->getState(-1), 5);
    EXPECT_EQ(row->getAttachedObject().get(), attached.get());
    EXPECT_EQ(row->getUserObject().get(), user.get());
}

// Guards the write outside the cells by an index the row does not have.
TEST(TableViewRow, setCellTextOutsideTheCellsChangesNothing)
{
    const P<CTableViewRow> row = adopt(new CTableViewRow(2));
    // Growing to 4 and shrinking to 2 makes indexes 2 and 3 former cells. A text written there
    // while the count is 2 must be dropped, or it would appear when the count returns to 4.
    row->setCellCount(4);
    row->setCellCount(2);
    for (const int32_t index : {-1, 2, 3, 50})
        row->setCellText(index, fromLatin1("X"));
    row->setCellCount(4);
    EXPECT_EQ(cellsOf(*row, 4), "<null> <null> <null> <null>");
}

// Guards the texts that dropped cells kept when a larger count brought them back.
TEST(TableViewRow, cellsDroppedByASmallerCountComeBackNull)
{
    const P<CTableViewRow> row = adopt(new CTableViewRow(3));
    row->setCellText(0, fromLatin1("A"));
    row->setCellText(1, fromLatin1("B"));
    row->setCellText(2, fromLatin1("C"));
    // Only "A" stays within the count. Cells 1 and 2 must lose their texts here, since growing
    // back to 3 has to show them as null and not as "B" and "C".
    row->setCellCount(1);
    EXPECT_TRUE(row->getCellText(1).isNull());
    row->setCellCount(3);
    EXPECT_EQ(cellsOf(*row, 3), "\"A\" <null> <null>");
}

TEST(TableViewRow, growingBeyondTheCapacityKeepsTheTextsInOrder)
{
    const P<CTableViewRow> row = adopt(new CTableViewRow(2));
    row->setCellText(0, fromLatin1("A"));
    row->setCellText(1, fromLatin1("B"));
    // The row starts with two cells, so five need more room than it was made with. The old texts
    // keep their indexes, and the added cells 2 to 4 start null until "E" is written to the last
    // one.
    row->setCellCount(5);
    row->setCellText(4, fromLatin1("E"));
    EXPECT_EQ(cellsOf(*row, 5), "\"A\" \"B\" <null> <null> \"E\"");
}

TEST(TableViewRow, getStateMasksTheStateWord)
{
    const P<CTableViewRow> row = adopt(new CTableViewRow(0));
    row->setState(0x1f, -1);
    EXPECT_EQ(row->getState(-1), 0x1f);
    EXPECT_EQ(row->getState(rowStateChecked), rowStateChecked);
    // 0x1f has bits 0 to 4 set and 0x30 asks for bits 4 and 5, so only bit 4 comes back: 0x10.
    EXPECT_EQ(row->getState(0x30), 0x10);
}

class TableViewRowInView : public korvotest::TableViewTest {};

TEST_F(TableViewRowInView, setStateReportsOnlyAChangeOfTheMaskedState)
{
    struct Case {
        int32_t before;
        int32_t value;
        int32_t mask;
        int32_t after;
        bool reported;
    };
    // The new state is the old one with the masked bits taken from value: 1 with value 4 and mask
    // 4 becomes 5. A report is due when the old state under the mask differs from the whole value,
    // so with state 2, value 2 and mask 0 the comparison is 0 against 2 and a report goes out
    // although the state stays 2.
    const Case cases[] = {
        {4, 4, 4, 4, false},
        {1, 4, 4, 5, true},
        {5, 0, 4, 1, true},
        {1, 0, 4, 1, false},
        {0, 1, 1, 1, true},
        // A value bit outside the mask never matches the masked state.
        {2, 2, 0, 2, true},
        {3, 0, -1, 0, true},
        {6, 6, -1, 6, false},
    };
    const P<CTableView> view = newShownView();
    const P<ITableViewRow> row = newRow(*view, "A");
    view->addRow(row.get());
    Lines heard;
    const auto listener = adopt(new korvotest::CRowStateRecorder("listener", view.get(), heard));
    view->addRowStateListener(listener.get());
    for (const Case& c : cases) {
        // Setting the start state may itself be reported, so both the log and the listener's lines
        // are emptied before the call under test.
        row->setState(c.before, -1);
        log().take();
        heard.clear();
        row->setState(c.value, c.mask);
        EXPECT_EQ(row->getState(-1), c.after) << c.before << " " << c.value << " " << c.mask;
        const Lines expectedLog =
            c.reported ? Lines{"table rowStateChanged \"A\" " + std::to_string(c.after)} : Lines{};
        EXPECT_EQ(log().take(), expectedLog) << c.before << " " << c.value << " " << c.mask;
        EXPECT_EQ(heard.size(), c.reported ? 1U : 0U) << c.before << " " << c.value << " " << c.mask;
    }
}

TEST_F(TableViewRowInView, reportsEachChangeTheViewShows)
{
    const P<CTableView> view = newShownView();
    const P<ITableViewRow> row = newRow(*view, "A");
    view->addRow(row.get());
    log().take();
    const auto icon = adopt(new CIconStub);
    row->setCellText(1, fromLatin1("B"));
    // The repeated text is reported again, as setCellText does not compare it with the old one.
    // The repeated setCellCount(3) below is silent, because only a changed count is reported. The
    // attached and user objects are not shown by the view and give no line.
    row->setCellText(1, fromLatin1("B"));
    row->setImage(icon.get());
    row->setImage(nullptr);
    row->setCellCount(3);
    row->setCellCount(3);
    row->setAttachedObject(icon.get());
    row->setUserObject(icon.get());
    EXPECT_EQ(log().take(),
              (Lines{
                  "table rowCellTextChanged \"A\" 1",
                  "table rowCellTextChanged \"A\" 1",
                  "table rowImageChanged \"A\" set",
                  "table rowImageChanged \"A\" null",
                  "table rowCellCountChanged \"A\"",
              }));
}

TEST_F(TableViewRowInView, aCellTextOutsideTheCellsIsNotReported)
{
    const P<CTableView> view = newShownView();
    const P<ITableViewRow> row = newRow(*view, "A");
    view->addRow(row.get());
    log().take();
    // The row has cells 0 and 1, so index 2 is the first one outside. A negative count is likewise
    // passed over without a report.
    row->setCellText(2, fromLatin1("X"));
    row->setCellText(-1, fromLatin1("X"));
    row->setCellCount(-1);
    EXPECT_EQ(log().take(), Lines{});
}

TEST_F(TableViewRowInView, aRowOutOfItsViewReportsNothing)
{
    const P<CTableView> view = newShownView();
    const P<ITableViewRow> row = newRow(*view, "A");
    view->addRow(row.get());
    // Removal cuts the row's link to the view. Later changes are still stored in the row, as the
    // state 1 at the end shows, but nobody is told.
    view->removeRow(row.get());
    log().take();
    row->setCellText(1, fromLatin1("B"));
    row->setState(1, 1);
    row->setCellCount(4);
    EXPECT_EQ(log().take(), Lines{});
    EXPECT_EQ(row->getTableView(), nullptr);
    EXPECT_EQ(row->getState(-1), 1);
}

TEST_F(TableViewRowInView, clearTableViewForgetsOnlyItsOwnView)
{
    const P<CTableView> view = newView();
    const P<CTableView> other = newView();
    const P<ITableViewRow> row = newRow(*view, "A");
    view->addRow(row.get());
    // The row compares the given view with its own and keeps the link when they differ. A view
    // letting go of a row therefore cannot cut the link to another view that has taken the row in
    // the meantime.
    row->clearTableView(other.get());
    EXPECT_EQ(row->getTableView().get(), static_cast<ITableView*>(view.get()));
    EXPECT_EQ(row->getTableViewConst().get(), static_cast<const ITableView*>(view.get()));
    row->clearTableView(view.get());
    EXPECT_EQ(row->getTableView(), nullptr);
}

}
