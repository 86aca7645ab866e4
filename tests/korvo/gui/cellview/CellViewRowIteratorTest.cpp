/*
 * Checks how row iterators and row markers behave while the model under them changes. An iterator
 * starts before the first row and must be moved with next before it answers for a row; without a
 * valid row its getters give neutral answers and its setters do nothing. A marker instead follows
 * one row through inserts and removals, and turns invalid for good when that row or its data goes
 * away. The parameterized tests in between fix which rows a visible pixel range covers.
 */
#include "korvo/gui/cellview/CGenericCellViewRowIterator.h"

#include "CellViewTestSupport.h"
#include "korvo/gui/cellview/CGenericCellViewModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using celltest::namedModel;
using celltest::rowName;
using celltest::walk;
using Names = std::vector<std::string>;

namespace {

TEST(CellViewRowIterator, aFreshIteratorOverAnEmptyModelHasNoRow)
{
    const auto model = namedModel(0);
    ICellViewRowIterator* row = model->getRowIterator();
    EXPECT_FALSE(row->next());
    EXPECT_EQ(row->getCell(0), nullptr);
    EXPECT_EQ(row->getRowObject(), nullptr);
    EXPECT_FALSE(row->isSelected());
    EXPECT_FALSE(row->isSelectable());
    EXPECT_EQ(row->getFlags(), 0);
    EXPECT_EQ(row->createMarker(), nullptr);
    // The odd starting values would reveal a write: getVerticalRange must leave both arguments
    // alone when there is no row.
    int32_t top = 7;
    int32_t height = 8;
    row->getVerticalRange(top, height);
    EXPECT_EQ(top, 7);
    EXPECT_EQ(height, 8);
    row->setSelected(true);
    row->setVerticalRange(1, 2);
}

TEST(CellViewRowIterator, staysAtTheEndUntilReset)
{
    const auto model = namedModel(2);
    ICellViewRowIterator* row = model->getRowIterator();
    EXPECT_EQ(walk(row), (Names{"r0", "r1"}));
    EXPECT_FALSE(row->next());
    EXPECT_FALSE(row->next());
    row->reset();
    EXPECT_EQ(walk(row), (Names{"r0", "r1"}));
}

TEST(CellViewRowIterator, answersForItsCurrentRow)
{
    const auto model = namedModel(3);
    model->setRowSelected(1, true);
    ICellViewRowIterator* row = model->getRowIterator();
    struct Expected {
        bool even;
        bool first;
        bool last;
        bool selected;
    };
    // One entry for each row in order. Rows count from 0, so r0 and r2 are even and r1 is odd.
    const Expected expected[] = {
        {true, true, false, false}, {false, false, false, true}, {true, false, true, false}};
    for (const Expected& e : expected) {
        ASSERT_TRUE(row->next());
        EXPECT_EQ(row->isEven(), e.even) << rowName(row);
        EXPECT_EQ(row->isFirst(), e.first) << rowName(row);
        EXPECT_EQ(row->isLast(), e.last) << rowName(row);
        EXPECT_EQ(row->isSelected(), e.selected) << rowName(row);
        EXPECT_EQ(row->getLevel(), 0);
        EXPECT_FALSE(row->hasChildren());
        EXPECT_TRUE(row->isSelectable());
        EXPECT_EQ(row->getCellAlternative(0), nullptr);
    }
}

// The not selectable bit is ignored by setFlags, so row flags saved from one row can't lock
// another. Passing 0 clears both bits that it does handle.
TEST(CellViewRowIterator, setFlagsAppliesSelectionAndExpansionOnly)
{
    const auto model = namedModel(1);
    ICellViewRowIterator* row = model->getRowIterator();
    row->next();
    row->setFlags(cellViewRowSelected | cellViewRowExpanded | cellViewRowNotSelectable);
    EXPECT_EQ(row->getFlags(), cellViewRowSelected | cellViewRowExpanded);
    row->setFlags(0);
    EXPECT_EQ(row->getFlags(), 0);
}

TEST(CellViewRowIterator, setAnchorMarksTheRowAtTheRoot)
{
    const auto model = namedModel(3);
    ICellViewRowIterator* row = model->getRowIterator();
    row->next();
    row->next();
    row->setAnchor();
    EXPECT_TRUE(row->isAnchor());
    int32_t index = -1;
    CGenericCellViewData* data = nullptr;
    model->getAnchor(index, data);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(data, model.get());
    row->next();
    EXPECT_FALSE(row->isAnchor());
}

// The iterator stands on index 2 when the last row is removed, leaving indexes 0 and 1. It must
// check its index on each call, and setSelected must not fall back to another row.
TEST(CellViewRowIterator, aRowRemovedUnderTheIteratorAnswersLikeNoRow)
{
    const auto model = namedModel(3);
    ICellViewRowIterator* row = model->getRowIterator();
    row->next();
    row->next();
    row->next();
    model->removeRow(2);
    EXPECT_EQ(row->getCell(0), nullptr);
    EXPECT_FALSE(row->isSelected());
    row->setSelected(true);
    EXPECT_EQ(celltest::selectedRows(*model), Names{});
}

// A visible pixel range and the rows it should give. The parity of the first row is compared only
// when there is one.
struct VisibleRangeCase {
    int32_t start;
    int32_t length;
    Names rows;
    bool firstIsEven;
};

class VisibleRowIterator : public ::testing::TestWithParam<VisibleRangeCase> {};

TEST_P(VisibleRowIterator, walksTheRowsThatMeetTheRange)
{
    const VisibleRangeCase& c = GetParam();
    const auto model = namedModel(10);
    model->setVisibleRange(c.start, c.length);
    ICellViewRowIterator* row = model->getVisibleRowIterator();
    Names names;
    bool firstIsEven = false;
    while (row->next()) {
        // Evenness must come from the row's index in the model, not from its place in the walk: a
        // range starting at 61 begins with r3, which is odd although it is the first row visited.
        if (names.empty())
            firstIsEven = row->isEven();
        names.push_back(rowName(row));
    }
    EXPECT_EQ(names, c.rows);
    if (!c.rows.empty()) {
        EXPECT_EQ(firstIsEven, c.firstIsEven);
    }
    // A reset walks the same rows again.
    EXPECT_EQ(walk(model->getVisibleRowIterator()), c.rows);
}

// The rows are 20 pixels high, so ten rows end at 200. A row counts when its end is at or after
// the start and its top is before the end: 85 to 125 meets r4, r5 and r6, while 60 to 80 gives r2
// and r3 but not r4, whose top is 80.
INSTANTIATE_TEST_SUITE_P(
    CellView, VisibleRowIterator,
    ::testing::Values(VisibleRangeCase{0, 50, {"r0", "r1", "r2"}, true},
                      VisibleRangeCase{85, 40, {"r4", "r5", "r6"}, true},
                      // A row that ends exactly at the start counts.
                      VisibleRangeCase{60, 20, {"r2", "r3"}, true}, VisibleRangeCase{61, 19, {"r3"}, false},
                      VisibleRangeCase{190, 100, {"r9"}, false}, VisibleRangeCase{200, 100, {"r9"}, false},
                      // Guards against a start below the last row running off the end.
                      VisibleRangeCase{201, 100, {}, false}, VisibleRangeCase{5000, 100, {}, false},
                      VisibleRangeCase{0, 0, {}, false}));

// The marker starts on r2 at index 2. The insert at 0 moves it to 3, removing row 1 moves it back
// to 2, and the insert at 4 lies below it and changes nothing. Removing row 2 then removes r2
// itself, and with it the marker's validity.
TEST(CellViewRowMarker, followsInsertsAndIsInvalidatedWithItsRow)
{
    const auto model = namedModel(5);
    ICellViewRowIterator* row = model->getRowIterator();
    row->next();
    row->next();
    row->next();
    const P<ICellViewRowMarker> marker = row->createMarker();
    ASSERT_TRUE(marker);
    EXPECT_TRUE(row->isAtMarker(marker.get()));
    EXPECT_FALSE(row->isMarkerBelow(marker.get()));

    model->insertRow(0);
    EXPECT_EQ(rowName(model->getMarkedRow(marker.get())), "r2");
    model->removeRow(1);
    EXPECT_EQ(rowName(model->getMarkedRow(marker.get())), "r2");
    model->insertRow(4);
    EXPECT_EQ(rowName(model->getMarkedRow(marker.get())), "r2");
    model->removeRow(2);
    EXPECT_FALSE(marker->isValid());
    EXPECT_EQ(model->getMarkedRow(marker.get()), nullptr);
}

TEST(CellViewRowMarker, removingAllRowsOrTheDataInvalidatesMarkers)
{
    auto model = namedModel(3);
    const P<IGenericCellViewRowMarker> first = model->addRowMarker(0);
    model->removeAllRows();
    EXPECT_FALSE(first->isValid());
    EXPECT_EQ(first->getIndex(), -1);
    EXPECT_EQ(first->getData(), nullptr);

    model->insertRow(-1);
    const P<IGenericCellViewRowMarker> second = model->addRowMarker(0);
    // Drops the last reference to the model, so the marker outlives its data and must not keep
    // pointing to it.
    model = nullptr;
    EXPECT_FALSE(second->isValid());
}

// The data lists its markers without owning them, so a marker has to leave the list when it is
// destroyed.
TEST(CellViewRowMarker, aMarkerThatGoesAwayLeavesItsData)
{
    const auto model = namedModel(3);
    {
        const P<IGenericCellViewRowMarker> marker = model->addRowMarker(1);
        EXPECT_TRUE(marker->isValid());
    }
    // Would touch the freed marker if it had stayed in the list.
    model->insertRow(0);
    model->removeAllRows();
    EXPECT_EQ(model->getRowCount(), 0);
}

TEST(CellViewRowMarker, invalidateIsFinal)
{
    const auto model = namedModel(3);
    const P<IGenericCellViewRowMarker> marker = model->addRowMarker(1);
    marker->invalidate();
    EXPECT_FALSE(marker->isValid());
    // An insert at 0 shifts the indexes of live markers. An invalidated one must stay at -1 and
    // not be counted up to row 0.
    model->insertRow(0);
    EXPECT_EQ(marker->getIndex(), -1);
    EXPECT_EQ(model->getMarkedRow(marker.get()), nullptr);
}

}
