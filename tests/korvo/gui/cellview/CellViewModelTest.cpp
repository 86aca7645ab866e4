/*
 * Checks the row data and selection rules of CGenericCellViewModel directly, with no view
 * attached. The tests build rows with namedModel, which calls them r0, r1 and so on, change them
 * by index and often read the result back by name, because a name shows whether a row kept its
 * identity when the indexes shifted. The selection, the anchor and the mode are state shared by
 * the model's methods, so a call on one can change what another answers. The iterators that the
 * model hands out are shared as well.
 */
#include "korvo/gui/cellview/CGenericCellViewModel.h"

#include "CellViewTestSupport.h"
#include "korvo/Errors.h"
#include "korvo/gui/cellview/CellView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using celltest::namedModel;
using celltest::rowName;
using celltest::selectedRows;
using Names = std::vector<std::string>;

namespace {

// Index -1 appends. One column exists from the start, because the largest column ID is 0, but the
// new row's cell in it is null.
TEST(CellViewData, anAppendedRowStartsEmptyAndCountsAsVisible)
{
    const auto model = adopt(new CGenericCellViewModel());
    model->insertRow(-1);
    EXPECT_EQ(model->getRowCount(), 1);
    EXPECT_EQ(model->getVisibleRowCount(), 1);
    EXPECT_EQ(model->getMaxColumnID(), 0);
    EXPECT_EQ(model->getCell(0, 0), nullptr);
    EXPECT_EQ(model->getRowObject(0), nullptr);
    EXPECT_EQ(model->getRowFlags(0), 0);
    EXPECT_EQ(model->getChildData(0), nullptr);
}

TEST(CellViewData, insertedRowsKeepTheirOrder)
{
    const auto model = namedModel(2);
    model->insertRow(1);
    celltest::setText(*model, 0, 1, "new");
    model->insertRow(0);
    celltest::setText(*model, 0, 0, "first");
    EXPECT_EQ(celltest::walk(model->getRowIterator()), (Names{"first", "r0", "new", "r1"}));
    EXPECT_EQ(model->getVisibleRowCount(), 4);
}

// The largest column ID sets how many cells a row has, so 1 means two columns. Cells in columns
// that stay survive the change. Cells in dropped columns are released, and raising the limit again
// gives empty cells, not the old ones.
TEST(CellViewData, raisingTheLargestColumnKeepsCellsAndLoweringDropsThem)
{
    const auto model = namedModel(1);
    model->setMaxColumnID(1);
    celltest::setText(*model, 1, 0, "second");
    EXPECT_EQ(celltest::cellText(model->getCell(0, 0).get()), "r0");
    EXPECT_EQ(celltest::cellText(model->getCell(1, 0).get()), "second");

    const auto object = adopt(new celltest::CPlainObject());
    model->setCell(1, 0, object.get());
    EXPECT_EQ(object->getReferenceCount(), 2);
    model->setMaxColumnID(0);
    EXPECT_EQ(object->getReferenceCount(), 1);
    model->setMaxColumnID(1);
    EXPECT_EQ(model->getCell(1, 0), nullptr);
    EXPECT_EQ(celltest::cellText(model->getCell(0, 0).get()), "r0");
}

TEST(CellViewData, rowObjectsAndCellsAreKeptWithAReference)
{
    const auto object = adopt(new celltest::CPlainObject());
    {
        // The inner scope destroys the model, which must give back the reference it took for the
        // row object, taking the count from 2 to 1.
        const auto model = namedModel(1);
        model->setRowObject(0, object.get());
        EXPECT_EQ(model->getRowObject(0).get(), static_cast<IBase*>(object.get()));
        EXPECT_EQ(object->getReferenceCount(), 2);
    }
    EXPECT_EQ(object->getReferenceCount(), 1);
}

// Guards against unchecked access through a row index or column ID outside
// the data.
TEST(CellViewData, badRowIndexesAndColumnIDsAreRefused)
{
    const auto model = namedModel(3);
    // The model has rows 0 to 2 and the single column 0, so 3 and -1 are the nearest bad row
    // indexes on either side. For insertRow -1 means append, which makes -2 its nearest bad
    // negative index.
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"setCell row 3", [&] { model->setCell(0, 3, nullptr); }},
        {"setCell row -1", [&] { model->setCell(0, -1, nullptr); }},
        {"setCell column 1", [&] { model->setCell(1, 0, nullptr); }},
        {"setCell column -1", [&] { model->setCell(-1, 0, nullptr); }},
        {"getCell row 3", [&] { model->getCell(0, 3); }},
        {"getCell column 1", [&] { model->getCell(1, 0); }},
        {"setRowObject", [&] { model->setRowObject(7, nullptr); }},
        {"getRowObject", [&] { model->getRowObject(-2); }},
        {"setRowSelected", [&] { model->setRowSelected(3, true); }},
        {"setRowExpanded", [&] { model->setRowExpanded(3, true); }},
        {"setRowSelectable", [&] { model->setRowSelectable(3, false); }},
        {"getChildData", [&] { model->getChildData(3); }},
        {"addRowMarker", [&] { model->addRowMarker(3); }},
        {"insertRow 4", [&] { model->insertRow(4); }},
        {"insertRow -2", [&] { model->insertRow(-2); }},
        {"removeRow", [&] { model->removeRow(3); }},
        {"setMaxColumnID", [&] { model->setMaxColumnID(-1); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_THROW(call(), CInvalidArgError) << name;
    EXPECT_EQ(model->getRowCount(), 3);
}

TEST(CellViewModel, startsInSeveralModeWithNothingSelected)
{
    const auto model = namedModel(3);
    EXPECT_EQ(model->getSelectionMode(), cellViewSelectSeveral);
    EXPECT_EQ(model->getSelectedRow(), nullptr);
    EXPECT_EQ(model->getCellView(), nullptr);
    EXPECT_FALSE(model->getFlag());
    model->setFlag(true);
    EXPECT_TRUE(model->getFlag());
    EXPECT_THROW(model->setSelectionMode(3), CInvalidArgError);
}

// Selecting a row in single mode deselects the old one first. Listeners hear r1 go from 1 to 0
// before r3 goes from 0 to 1, so they don't see two selected rows in between.
TEST(CellViewModel, singleModeMovesTheSelectionAndReportsTheOldRowFirst)
{
    celltest::CRowStateRecorder recorder;
    const auto model = namedModel(5);
    model->setSelectionMode(cellViewSelectSingle);
    model->setRowSelected(1, true);
    // Listening starts after r1 is selected, which keeps that first change out of the recorded
    // list.
    recorder.listenTo(*model);
    model->setRowSelected(3, true);
    EXPECT_EQ(selectedRows(*model), (Names{"r3"}));
    EXPECT_EQ(recorder.changes, (Names{"r1 1->0", "r3 0->1"}));
    EXPECT_EQ(rowName(model->getSelectedRow()), "r3");
    model->setRowSelected(3, false);
    EXPECT_EQ(model->getSelectedRow(), nullptr);
}

// Going to none clears the selection, and going from several to single clears it too instead of
// picking one row to keep. Going from single to several keeps the row, since one selected row is
// valid in both modes.
TEST(CellViewModel, modeChangesDeselectAsTheModesRequire)
{
    struct Case {
        int32_t from;
        int32_t to;
        Names selectedAfter;
    };
    const Case cases[] = {
        {cellViewSelectSeveral, cellViewSelectNone, {}},
        {cellViewSelectSingle, cellViewSelectNone, {}},
        {cellViewSelectSeveral, cellViewSelectSingle, {}},
        {cellViewSelectSingle, cellViewSelectSeveral, {"r2"}},
    };
    for (const Case& c : cases) {
        const auto model = namedModel(4);
        model->setSelectionMode(c.from);
        model->setRowSelected(2, true);
        if (c.from == cellViewSelectSeveral)
            model->setRowSelected(0, true);
        model->setSelectionMode(c.to);
        EXPECT_EQ(selectedRows(*model), c.selectedAfter) << c.from << "->" << c.to;
        EXPECT_EQ(model->getSelectionMode(), c.to);
    }
}

TEST(CellViewModel, noRowCanBeSelectedInModeNone)
{
    const auto model = namedModel(3);
    model->setSelectionMode(cellViewSelectNone);
    model->setRowSelected(1, true);
    model->selectAll(true);
    EXPECT_EQ(selectedRows(*model), Names{});
}

// Making a row unselectable also deselects it, so row 1 ends up with cellViewRowNotSelectable as
// its only flag. Requests to select it are then ignored, without an exception, until it is
// selectable again.
TEST(CellViewModel, anUnselectableRowCanOnlyBeDeselected)
{
    const auto model = namedModel(3);
    model->setRowSelected(1, true);
    model->setRowSelectable(1, false);
    EXPECT_EQ(selectedRows(*model), Names{});
    model->setRowSelected(1, true);
    EXPECT_EQ(selectedRows(*model), Names{});
    EXPECT_EQ(model->getRowFlags(1), cellViewRowNotSelectable);
    model->setRowSelectable(1, true);
    model->setRowSelected(1, true);
    EXPECT_EQ(selectedRows(*model), (Names{"r1"}));
}

TEST(CellViewModel, selectAllFollowsTheMode)
{
    const auto several = namedModel(3);
    several->selectAll(true);
    EXPECT_EQ(selectedRows(*several), (Names{"r0", "r1", "r2"}));
    several->selectAll(false);
    EXPECT_EQ(selectedRows(*several), Names{});

    const auto single = namedModel(3);
    single->setSelectionMode(cellViewSelectSingle);
    // Single mode has room for one row, so selectAll takes the first.
    single->selectAll(true);
    EXPECT_EQ(selectedRows(*single), (Names{"r0"}));
    single->selectAll(false);
    EXPECT_EQ(selectedRows(*single), Names{});
    EXPECT_EQ(single->getSelectedRow(), nullptr);
}

// In several mode getSelectedRow returns null even when exactly one row is selected, so callers
// there must walk the rows.
TEST(CellViewModel, getSelectedRowIsNullInSeveralMode)
{
    const auto model = namedModel(3);
    model->setRowSelected(1, true);
    EXPECT_EQ(model->getSelectedRow(), nullptr);
}

// selectRange includes both ends and returns how many rows it covered: from the anchor at 5 up to
// row 2 gives 4. The row may lie above the anchor. Without an anchor the call returns 0 and
// changes nothing.
TEST(CellViewModel, selectRangeSpansFromTheAnchorToTheRow)
{
    const auto model = namedModel(8);
    // An iterator of its own: reading the selection moves the model's.
    const auto row = adopt(new CGenericCellViewRowIterator(model.get(), true));
    // An iterator starts before the first row, so three steps reach r2.
    for (int i = 0; i < 3; ++i)
        row->next();
    EXPECT_EQ(model->selectRange(row.get(), true), 0);
    EXPECT_EQ(selectedRows(*model), Names{});

    model->setAnchor(model.get(), 5);
    EXPECT_EQ(model->selectRange(row.get(), true), 4);
    EXPECT_EQ(selectedRows(*model), (Names{"r2", "r3", "r4", "r5"}));
    EXPECT_EQ(model->selectRange(row.get(), false), 4);
    EXPECT_EQ(selectedRows(*model), Names{});
}

// The model shifts the anchor's index on edits above it: 3 becomes 4 after the insert at 0 and 3
// again after row 1 is removed. Removing the anchored row itself clears the anchor to index -1 and
// null data.
TEST(CellViewModel, theAnchorFollowsInsertsAndRemovals)
{
    const auto model = namedModel(6);
    // Null data stands for the model's own rows: getAnchor answers with the model.
    model->setAnchor(nullptr, 3);
    int32_t index = -1;
    CGenericCellViewData* data = nullptr;
    model->insertRow(0);
    model->getAnchor(index, data);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(data, model.get());
    model->removeRow(1);
    model->getAnchor(index, data);
    EXPECT_EQ(index, 3);
    model->removeRow(3);
    model->getAnchor(index, data);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(data, nullptr);
}

// The selected row moves from index 2 to 3 and back to 2 and must still be r2. When it is removed,
// alone or with all rows, no neighbour inherits the selection.
TEST(CellViewModel, theSingleSelectionFollowsInsertsAndRemovals)
{
    const auto model = namedModel(5);
    model->setSelectionMode(cellViewSelectSingle);
    model->setRowSelected(2, true);
    model->insertRow(0);
    EXPECT_EQ(rowName(model->getSelectedRow()), "r2");
    model->removeRow(0);
    EXPECT_EQ(rowName(model->getSelectedRow()), "r2");
    model->removeRow(2);
    EXPECT_EQ(model->getSelectedRow(), nullptr);
    model->setRowSelected(0, true);
    model->removeAllRows();
    EXPECT_EQ(model->getSelectedRow(), nullptr);
    EXPECT_EQ(model->getVisibleRowCount(), 0);
}

TEST(CellViewModel, layoutRowsUniformStacksTheRows)
{
    const auto model = namedModel(3);
    EXPECT_EQ(model->layoutRowsUniform(17), 51);
    ICellViewRowIterator* row = model->getRowIterator();
    std::vector<int32_t> tops;
    while (row->next()) {
        int32_t top = -1;
        int32_t height = -1;
        row->getVerticalRange(top, height);
        EXPECT_EQ(height, 17);
        tops.push_back(top);
    }
    EXPECT_EQ(tops, (std::vector<int32_t>{0, 17, 34}));
}

// The model keeps its iterators and resets one when it is asked for again. A caller that still
// holds the pointer loses its place, so nested walks need an iterator of their own.
TEST(CellViewModel, theIteratorsAreHandedOutAgainReset)
{
    const auto model = namedModel(3);
    ICellViewRowIterator* first = model->getRowIterator();
    first->next();
    first->next();
    ICellViewRowIterator* second = model->getRowIterator();
    EXPECT_EQ(first, second);
    EXPECT_TRUE(second->next());
    EXPECT_EQ(rowName(second), "r0");
    EXPECT_EQ(model->getVisibleRowIterator(), model->getVisibleRowIterator());
}

// The rows are 20 pixels high here, so the range from 40 to 100 shows r2, r3 and r4. Positions are
// looked up among these rows alone: 150 lies in r7 but finds nothing, and the row nearest to 500
// is r4, not r9.
TEST(CellViewModel, rowsAtAPositionComeFromTheVisibleRange)
{
    const auto model = namedModel(10);
    model->setVisibleRange(40, 60);
    EXPECT_EQ(rowName(model->getRowAt(45)), "r2");
    EXPECT_EQ(rowName(model->getRowAt(99)), "r4");
    EXPECT_EQ(model->getRowAt(150), nullptr);
    EXPECT_EQ(rowName(model->getNearestRowAt(45)), "r2");
    EXPECT_EQ(rowName(model->getNearestRowAt(500)), "r4");

    const auto empty = namedModel(0);
    empty->setVisibleRange(0, 100);
    EXPECT_EQ(empty->getNearestRowAt(10), nullptr);
    EXPECT_EQ(empty->getRowAt(10), nullptr);

    // Regression: a range reaching past the integer range's end overflowed.
    model->setVisibleRange(2147483600, 1000);
    // Start plus length is 2147484600, which is 953 past the largest int32_t. Both values must
    // still come back as they were set.
    int32_t start = 0;
    int32_t length = 0;
    model->getVisibleRange(start, length);
    EXPECT_EQ(start, 2147483600);
    EXPECT_EQ(length, 1000);
    EXPECT_EQ(model->getRowAt(2147483647), nullptr);
}

// Setting a state that the row already has reports nothing, so expanding r0 twice gives one
// change. The recorded numbers are flag values: 2 for expanded and 4 for not selectable.
TEST(CellViewModel, rowStateCallbacksSeeExpansionAndSelectability)
{
    celltest::CRowStateRecorder recorder;
    const auto model = namedModel(2);
    recorder.listenTo(*model);
    model->setRowExpanded(0, true);
    model->setRowExpanded(0, true);
    model->setRowSelectable(1, false);
    EXPECT_EQ(recorder.changes, (Names{"r0 0->2", "r1 0->4"}));
}

}
