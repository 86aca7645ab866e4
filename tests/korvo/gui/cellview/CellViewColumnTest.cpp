/*
 * Tests the columns of a cell view and their header without a real display. A stub row supplies
 * the cell, the level and the expansion state, and a recording draw object turns painting into
 * lines of text that are compared exactly. Text is measured with a fake font in which a character
 * is 7 wide and 13 high, and the expected pixel values follow from that. The recorder keeps adding
 * to its list, so tests that paint repeatedly clear it or use a new one.
 */
#include "korvo/gui/cellview/CTextCellViewColumn.h"

#include "CellViewTestSupport.h"
#include "korvo/gui/cellview/CEmptyCellViewColumn.h"
#include "korvo/gui/cellview/CImageCellViewColumn.h"
#include "korvo/gui/cellview/CTextCellViewColumnHeader.h"
#include "korvo/gui/widgets/CCanvasWindow.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingDraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using celltest::CStubRow;
using Lines = std::vector<std::string>;

namespace {

class CellViewColumn : public FakeWindowSystemTest {
protected:
    CellViewColumn()
    {
        // The measuring window joins the frame before the column is given it, since text sizes are
        // taken from that window's font.
        frame->addChild(measureWindow.get(), nullptr);
        textColumn->setMeasureWindow(measureWindow.get());
    }

    P<CCanvasWindow> measureWindow = adopt(new CCanvasWindow(nullptr, nullptr));
    P<CTextCellViewColumn> textColumn = adopt(new CTextCellViewColumn(0));
    P<CStubRow> row = adopt(new CStubRow());
    P<CRecordingDraw> draw = adopt(new CRecordingDraw());
};

TEST_F(CellViewColumn, theKindsStartWithTheirSettings)
{
    const auto image = adopt(new CImageCellViewColumn(1));
    const auto empty = adopt(new CEmptyCellViewColumn(-1));
    EXPECT_TRUE(textColumn->isSortable());
    EXPECT_TRUE(textColumn->hasUniformHeight());
    EXPECT_FALSE(textColumn->hasFixedWidth());
    EXPECT_TRUE(textColumn->isIgnoreCase());
    EXPECT_FALSE(image->isSortable());
    EXPECT_FALSE(image->hasUniformHeight());
    EXPECT_TRUE(empty->hasFixedWidth());
    // An ID of -1 is kept as given and is not replaced or refused.
    EXPECT_EQ(empty->getColumnID(), -1);
    EXPECT_TRUE(textColumn->isResizable());
    EXPECT_EQ(textColumn->getHorizontalAlignment(), 0.0);
    EXPECT_EQ(textColumn->getVerticalAlignment(), 0.5);
    EXPECT_FALSE(textColumn->hasBox());
}

TEST_F(CellViewColumn, aTextCellMeasuresWithTheWindowsFont)
{
    row->cell = P<IBase>(celltest::text("abcd").get());
    // Four characters of 7 make 28; the height of 13 is that of a single line.
    EXPECT_EQ(textColumn->getPreferredWidth(row.get()), 28);
    EXPECT_EQ(textColumn->getPreferredHeight(row.get()), 13);
}

TEST_F(CellViewColumn, aCellThatIsNoTextPaintsNothingAndMeasuresAsTheNullText)
{
    row->cell = adopt<IBase>(new celltest::CPlainObject());
    EXPECT_EQ(textColumn->getPreferredWidth(row.get()), 0);
    textColumn->paintCell(draw.get(), CRect{0, 0, 50, 20}, row.get());
    // The draw call is still made, but with a null string, which the recorder writes as "<null>".
    // That matches the measured width of 0.
    EXPECT_EQ(draw->calls, (Lines{"drawTextInRect 0,0,50,20 \"<null>\" 0 0.5 noclip"}));
}

TEST_F(CellViewColumn, compareCellsFollowsTheLetterCaseSetting)
{
    struct Case {
        std::string a;
        std::string b;
        bool ignoreCase;
        int sign;
    };
    // With case respected, 'A' sorts before 'a', so "Apple" comes first. The pair "a" and "B" only
    // gives -1 when case is ignored, because a capital B would otherwise sort before a small a. An
    // empty text comes before any other.
    const Case cases[] = {
        {"Apple", "apple", true, 0}, {"Apple", "apple", false, -1}, {"b", "a", true, 1},
        {"a", "B", true, -1},        {"", "a", true, -1},           {"same", "same", false, 0},
    };
    for (const Case& c : cases) {
        textColumn->setIgnoreCase(c.ignoreCase);
        const int32_t result =
            textColumn->compareCells(celltest::text(c.a).get(), nullptr, celltest::text(c.b).get(), nullptr);
        // Reduces the result to -1, 0 or 1, because only the sign of a comparison counts and not
        // its size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " " << c.b << " " << c.ignoreCase;
    }
}

TEST_F(CellViewColumn, aBoxColumnPaintsTheBoxAfterTheIndentAndTheTextAfterTheBox)
{
    textColumn->setHasBox(true);
    textColumn->setIndent(16);
    row->level = 2;
    row->children = true;
    row->cell = P<IBase>(celltest::text("x").get());
    textColumn->paintCell(draw.get(), CRect{0, 0, 100, 21}, row.get());
    // Level 2 times an indent of 16 puts the box at x 32, and (21 - 9) / 2 = 6 centres it in the
    // row. The text starts at 32 + 9 + 4 = 45 and keeps the remaining 55 of 100. The two lines
    // cross at 36,10 and form a plus.
    EXPECT_EQ(draw->calls,
              (Lines{"drawRect 32,6,9,9", "drawLine 34,10 38,10", "drawLine 36,8 36,12",
                     "drawTextInRect 45,0,55,21 \"x\" 0 0.5 noclip"}));
    draw->calls.clear();
    row->expanded = true;
    textColumn->paintCell(draw.get(), CRect{0, 0, 100, 21}, row.get());
    // An expanded row loses the vertical stroke, which turns the plus into a minus.
    EXPECT_EQ(draw->calls,
              (Lines{"drawRect 32,6,9,9", "drawLine 34,10 38,10", "drawTextInRect 45,0,55,21 \"x\" 0 0.5 noclip"}));
    draw->calls.clear();
    row->children = false;
    textColumn->paintCell(draw.get(), CRect{0, 0, 100, 21}, row.get());
    // A row without children has no box, but its text stays at 45 so that it lines up with its
    // siblings.
    EXPECT_EQ(draw->calls, (Lines{"drawTextInRect 45,0,55,21 \"x\" 0 0.5 noclip"}));
    // Indent, gap, box and one character: 32 + 4 + 9 + 7 = 52. The box's room is counted even
    // though this row does not show one.
    EXPECT_EQ(textColumn->getPreferredWidth(row.get()), 32 + 4 + 9 + 7);
}

TEST_F(CellViewColumn, theBoxAreaTakesEveryEventAndAClickToggles)
{
    textColumn->setHasBox(true);
    textColumn->setIndent(16);
    row->level = 1;
    row->children = true;
    row->height = 21;
    struct Case {
        CPoint point;
        int32_t button;
        int32_t action;
        bool consumed;
        bool toggles;
    };
    // The area: x from 14 to 26, y from 4 to 16 (rows 21 high, box 13).
    const Case cases[] = {
        {{14, 4}, 0, 2, true, true},   {{26, 16}, 0, 2, true, true},   {{20, 10}, 0, 0, true, false},
        {{20, 10}, 1, 2, true, false}, {{13, 10}, 0, 2, false, false}, {{27, 10}, 0, 2, false, false},
        {{20, 3}, 0, 2, false, false}, {{20, 17}, 0, 2, false, false},
    };
    for (const Case& c : cases) {
        // The counter belongs to the shared row, so it is reset to count the calls of this case
        // alone.
        row->expandCalls = 0;
        const auto event = adopt(new CMouseButtonEvent(nullptr, c.button, c.action, c.point));
        // handleMouse returns true when the event is still free for others, hence the negation.
        EXPECT_EQ(textColumn->handleMouse(row.get(), c.point, event.get()), !c.consumed)
            << c.point.x << "," << c.point.y;
        EXPECT_EQ(row->expandCalls, c.toggles ? 1 : 0) << c.point.x << "," << c.point.y;
    }
    textColumn->setHasBox(false);
    const auto click = adopt(new CMouseButtonEvent(nullptr, 0, 2, CPoint{20, 10}));
    // The same point that was consumed before is passed on once the column has no box.
    EXPECT_TRUE(textColumn->handleMouse(row.get(), CPoint{20, 10}, click.get()));
}

TEST_F(CellViewColumn, settingAHeaderPointsItAtTheColumn)
{
    const auto first = adopt(new CTextCellViewColumnHeader(celltest::text("Name")));
    const auto second = adopt(new CTextCellViewColumnHeader(celltest::text("Other")));
    textColumn->setHeader(first.get());
    EXPECT_EQ(first->getColumn().get(), static_cast<ICellViewColumn*>(textColumn.get()));
    textColumn->setHeader(second.get());
    // Replacing a header must clear the old one's link to the column, or it would go on pointing
    // at a column that no longer uses it.
    EXPECT_EQ(first->getColumn(), nullptr);
    EXPECT_EQ(second->getColumn().get(), static_cast<ICellViewColumn*>(textColumn.get()));
    textColumn->setHeader(nullptr);
    EXPECT_EQ(second->getColumn(), nullptr);
}

// An icon with a fixed, non-square size, so that swapped width and height would be noticed.
class CTestIcon : public CObject, public IIcon {
public:
    CSize getSize() const override { return {16, 10}; }
};

TEST_F(CellViewColumn, anIconCellSitsWhereTheAlignmentPutsIt)
{
    const auto column = adopt(new CImageCellViewColumn(0));
    const auto icon = adopt(new CTestIcon());
    // Gives the icon a readable name in the recorded calls, which could not be compared reliably
    // otherwise.
    draw->name(icon.get(), "icon");
    row->cell = P<IBase>(static_cast<IIcon*>(icon.get()));
    EXPECT_EQ(column->getPreferredWidth(row.get()), 16);
    EXPECT_EQ(column->getPreferredHeight(row.get()), 10);
    column->setHorizontalAlignment(0.5);
    column->paintCell(draw.get(), CRect{10, 20, 41, 21}, row.get());
    column->setHorizontalAlignment(1.0);
    column->setVerticalAlignment(0.0);
    column->paintCell(draw.get(), CRect{10, 20, 41, 21}, row.get());
    // Centred, the spare space is halved and the fraction dropped: 10 + (41 - 16) / 2 = 22 and 20
    // + (21 - 10) / 2 = 25. With alignments 1 and 0 the icon moves to the right edge, 10 + 41 - 16
    // = 35, and to the top at 20.
    EXPECT_EQ(draw->calls, (Lines{"drawIcon 22,25 icon", "drawIcon 35,20 icon"}));
    // Images have no order, so the comparison gives 0 even against a null cell.
    EXPECT_EQ(column->compareCells(icon.get(), nullptr, nullptr, nullptr), 0);

    // This row's cell was never set; the column then paints nothing and asks for no width.
    const auto noImage = adopt(new CStubRow());
    draw->calls.clear();
    column->paintCell(draw.get(), CRect{0, 0, 50, 20}, noImage.get());
    EXPECT_EQ(column->getPreferredWidth(noImage.get()), 0);
    EXPECT_TRUE(draw->calls.empty());
}

// Sets up a header attached to its column. The column's width of 80 and the header's own rectangle
// of 60 differ, so a test can tell which of the two a result came from.
class CellViewColumnHeader : public FakeWindowSystemTest {
protected:
    CellViewColumnHeader()
    {
        column->setHeader(header.get());
        column->setWidth(80);
        frame->addChild(header.get(), nullptr);
        header->setRect(CRect{0, 0, 60, 20});
    }

    P<CTextCellViewColumn> column = adopt(new CTextCellViewColumn(0));
    P<CTextCellViewColumnHeader> header = adopt(new CTextCellViewColumnHeader(celltest::text("Name")));
};

TEST_F(CellViewColumnHeader, measuresItsTextSortMarkAndInsets)
{
    CSize size;
    header->getPreferredSize(size);
    // The width is 28 for the text, 1 and 8 for the gap and the sort mark, and 10 for the insets,
    // 47 in total. The height is 13 plus 4. The room for the mark is counted even while the column
    // is unsorted.
    EXPECT_EQ(size, (CSize{28 + 1 + 8 + 10, 13 + 4}));
    // The limits take their width from the column, so 80 is reported although the text needs only
    // 47.
    EXPECT_EQ(header->getSizeLimit(sizeTypeMinimum), (SLayoutSize{80, 17, true, true}));
    EXPECT_EQ(header->getSizeLimit(sizeTypePreferred), (SLayoutSize{80, 17, true, true}));
    EXPECT_EQ(header->getSizeLimit(sizeTypeMaximum), (SLayoutSize{80, -1, true, true}));
    EXPECT_EQ(header->getWindow().get(), static_cast<IWindow*>(header.get()));
}

TEST_F(CellViewColumnHeader, paintsARaisedBoxWithTextAndSortArrow)
{
    struct Case {
        int32_t state;
        Lines arrow;
    };
    // Ascending is drawn with its tip at the top and descending with its tip at the bottom. The
    // mark is 8 wide and starts at 5 + 41 + 1 = 47, just right of the text's clip area. The last
    // call sets the colour back to black.
    const Case cases[] = {
        {cellViewUnsorted, {}},
        {cellViewSortedAscending,
         {"setColor #C0C0C0", "drawLine 47,12 54,12", "drawLine 54,12 51,6", "setColor #808080",
          "drawLine 47,12 50,6", "setColor #000000"}},
        {cellViewSortedDescending,
         {"setColor #C0C0C0", "drawLine 54,6 51,12", "setColor #808080", "drawLine 47,6 54,6", "drawLine 47,6 50,12",
          "setColor #000000"}},
    };
    for (const Case& c : cases) {
        column->setSortState(c.state);
        const auto draw = adopt(new CRecordingDraw());
        header->paint(header.get(), draw.get());
        // These calls are the same for each state: white left and top edges with grey right and
        // bottom ones make the raised look. The clip width is 60 - 10 - 8 - 1 = 41, which keeps
        // long text off the sort mark, and the text's y is (20 - 13) / 2, rounded down to 3.
        Lines expected{"setColor #FFFFFF",  "fillRect 0,0,60,20", "setColor #FFFFFF",       "drawLine 0,0 0,19",
                       "drawLine 0,0 59,0", "setColor #808080",   "drawLine 59,1 59,19",    "drawLine 1,19 59,19",
                       "setColor #000000",  "setColor #000000",   "pushClipRect 5,2,41,16", "drawText 5,3 \"Name\"",
                       "popClipRect"};
        // The arrow comes after the clip is popped, because it lies outside the text's clip area.
        expected.insert(expected.end(), c.arrow.begin(), c.arrow.end());
        EXPECT_EQ(draw->calls, expected) << c.state;
    }
}

}
