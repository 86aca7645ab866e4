#include "korvo/gui/cellview/CCellView.h"

#include "CellViewTestSupport.h"
#include "korvo/KeyboardManager.h"
#include "korvo/gui/cellview/CCellViewContentPanel.h"
#include "korvo/gui/cellview/CImageCellViewColumn.h"
#include "korvo/gui/cellview/CTextCellViewColumn.h"
#include "korvo/gui/cellview/CTextCellViewColumnHeader.h"
#include "korvo/gui/widgets/ScrollPanel.h"
#include "support/TestKeyboardManager.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using celltest::namedModel;
using celltest::selectedRows;
using Lines = std::vector<std::string>;
using Names = std::vector<std::string>;

namespace {

// Keys held down for the next mouse events.
class CHeldKeys : public CObject, public IKeyboardManager {
public:
    // Changed by the tests between events, so one gesture can start with a key up and continue
    // with it down.
    std::set<int32_t> held;

    bool isKeyDown(int32_t keyID) override { return held.count(keyID) != 0; }
    bool hasKeyState() override { return true; }
    bool isKeyDownNow(int32_t keyID) override { return isKeyDown(keyID); }
    String getKeyName(int32_t) override { return String(); }
    int32_t getKeyID(const String&) override { return 0; }
};

// A column whose cells throw while they are painted.
class CThrowingColumn : public CTextCellViewColumn {
public:
    CThrowingColumn() : CTextCellViewColumn(0) {}

protected:
    // Reached after the cell's clip rectangle has been pushed, so the exception leaves the painter
    // with something to undo.
    void paintContent(IDraw*, const CRect&, ICellViewRowIterator*) override { throw std::runtime_error("paint"); }
};

// Compares the start of each line only, so a prefix also counts longer lines: "drawLine 49,0
// 49,17" would match a line that goes on to 49,170.
size_t countOf(const Lines& lines, const std::string& prefix)
{
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

// Owns a 300 by 200 view inside the frame. The member order matters: the keyboard manager is put
// in place before the view is built and stays until after the fixture has let go of the view.
class CellView : public FakeWindowSystemTest {
protected:
    CellView()
    {
        view->setRect(CRect{0, 0, 300, 200});
        view->doLayout();
    }

    CCellViewContentPanel& panel() { return *view->getContentPanel(); }

    // A model of count rows shown in one text column of width 100.
    P<CGenericCellViewModel> showRows(int32_t count)
    {
        const P<CGenericCellViewModel> model = namedModel(count);
        // A second call in the same test replaces the model and keeps the column, so the rows stay
        // in one column.
        if (view->getColumnCount() == 0) {
            const auto column = adopt(new CTextCellViewColumn(0));
            column->setWidth(100);
            view->addColumn(column.get());
        }
        view->setModel(model.get());
        view->doLayout();
        return model;
    }

    // Sends the event to the window's mouse-button listeners, as its core does.
    static void sendButton(IWindow& window, int32_t button, int32_t action, CPoint position)
    {
        // The action is 0 for a press, 1 for a release and 2 for the click that follows them.
        const auto event = adopt(new CMouseButtonEvent(&window, button, action, position));
        const P<IFrailEnum> listeners = window.enumMouseButtonListeners();
        while (listeners->hasMoreElements()) {
            const PFrail<IBase> entry = listeners->next();
            // The enumeration yields plain IBase entries, so one that isn't a mouse-button
            // listener is skipped.
            if (auto* listener = cast<IMouseButtonListener>(entry.get()))
                listener->mouseButton(event.get());
        }
    }
    // The event carries both the point where the button went down and the current point, so a
    // listener can measure the distance without remembering the press.
    static void sendDrag(IWindow& window, CPoint start, CPoint position)
    {
        const auto event = adopt(new CMouseDragEvent(&window, start, position, 0));
        const P<IFrailEnum> listeners = window.enumMouseDragListeners();
        while (listeners->hasMoreElements()) {
            const PFrail<IBase> entry = listeners->next();
            if (auto* listener = cast<IMouseDragListener>(entry.get()))
                listener->dragMoved(event.get());
        }
    }
    void press(CPoint position) { sendButton(panel(), 0, 0, position); }
    void release(CPoint position) { sendButton(panel(), 0, 1, position); }
    // Sends all three events in the order of a real click. Tests that need to look in between send
    // press and release themselves.
    void click(CPoint position)
    {
        press(position);
        release(position);
        sendButton(panel(), 0, 2, position);
    }
    // The middle of row i, rows being 17 pixels high.
    static CPoint rowPoint(int32_t i) { return CPoint{10, 17 * i + 8}; }

    // Calls the panel's paint directly with a fresh recorder, so the result holds the calls of
    // this one paint and no earlier ones. The clip decides which rows are painted.
    Lines paint(const CRect& clip)
    {
        const auto draw = adopt(new CRecordingDraw());
        draw->clipRect = clip;
        panel().paint(&panel(), draw.get());
        return draw->calls;
    }

    // The areas redrawn when the drop marker is taken away.
    Lines redrawsWhenTheMarkerGoes()
    {
        // Empties the log first, so that redraws from the setup aren't mistaken for those of the
        // marker.
        log().take();
        view->setHighlightLine(-1);
        Lines redraws;
        for (const std::string& line : log().take()) {
            // Cuts off what stands before the word redraw, so the expected lines need not name the
            // window.
            if (line.find(" redraw ") != std::string::npos)
                redraws.push_back(line.substr(line.find(" redraw ") + 1));
        }
        return redraws;
    }

    P<CHeldKeys> keys = adopt(new CHeldKeys());
    ScopedGlobalKeyboardManager m_keyboard{keys};
    P<CCellView> view = adopt(new CCellView(frame.get(), nullptr));
};

// The header row appears with the first column, so the top panel has no children here. Painting
// still fills the whole clip, otherwise old pixels would stay in the area.
TEST_F(CellView, aViewWithoutColumnsOrModelShowsAnEmptyAreaWithoutHeaderRow)
{
    EXPECT_EQ(view->getScrollPanel()->getTopPanel()->enumChildrenConst()->getCount(), 0);
    EXPECT_EQ(view->getColumnCount(), 0);
    EXPECT_EQ(view->getModel(), nullptr);
    EXPECT_EQ(paint(CRect{0, 0, 40, 30}), (Lines{"setColor #FFFFFF", "fillRect 0,0,40,30"}));
}

// The first argument is a set of bits, so one call can set or reset several colours: 3 sets the
// even and the odd background, and resetting 1 removes the even one alone.
TEST_F(CellView, colorsAreSetAndResetByBits)
{
    const CColor red(0x000000FF);
    view->setColors(3, red);
    CColor color;
    EXPECT_TRUE(view->getColor(cellViewEvenBackColor, color));
    EXPECT_EQ(color, red);
    EXPECT_TRUE(view->getColor(cellViewOddBackColor, color));
    view->resetColors(1);
    EXPECT_FALSE(view->getColor(cellViewEvenBackColor, color));
    EXPECT_TRUE(view->getColor(cellViewOddBackColor, color));

    const CColor green(0x0000FF00);
    view->setColors(cellViewSelectedEvenBackColor, green);
    // The lookup also takes more than one bit: 48 is 16 + 32, and it finds the green that was just
    // set.
    EXPECT_TRUE(view->getColor(48, color));
    EXPECT_EQ(color, green);
}

// Guards against getColor aborting when the value names no colour bit.
TEST_F(CellView, getColorWithoutAColorBitAnswersFalse)
{
    // Sets all bits at once, so the false answers below can't come from a colour that merely
    // wasn't set. The colour passed in must keep its value.
    view->setColors(-1, CColor(0x00123456));
    CColor color(0x00ABCDEF);
    EXPECT_FALSE(view->getColor(0, color));
    EXPECT_FALSE(view->getColor(1 << 17, color));
    EXPECT_EQ(color, CColor(0x00ABCDEF));
}

TEST_F(CellView, theHeaderRowShowsEveryColumnAndTheFiller)
{
    const auto text = adopt(new CTextCellViewColumn(0));
    text->setHeader(adopt(new CTextCellViewColumnHeader(celltest::text("Name"))).get());
    const auto image = adopt(new CImageCellViewColumn(1));
    view->addColumn(text.get());
    view->addColumn(image.get());
    const P<IScrollTopPanel> top = view->getScrollPanel()->getTopPanel();
    // Two column headers and the filler after them. The image column counts although no header was
    // set for it.
    EXPECT_EQ(top->enumChildrenConst()->getCount(), 3);
    EXPECT_EQ(text->getMeasureWindow().get(), static_cast<ICanvasWindow*>(view.get()));
    EXPECT_EQ(image->getCellView().get(), static_cast<ICellView*>(view.get()));
    EXPECT_EQ(view->findColumnIndex(1), 1);
    EXPECT_EQ(view->indexOfColumn(image.get()), 1);

    view->removeColumn(image.get());
    EXPECT_EQ(image->getCellView(), nullptr);
    EXPECT_EQ(top->enumChildrenConst()->getCount(), 2);
    // The filler goes with the last column, which takes the count to 0 and not to 1.
    view->removeAllColumns();
    EXPECT_EQ(text->getCellView(), nullptr);
    EXPECT_EQ(top->enumChildrenConst()->getCount(), 0);
}

// Guards against unchecked access through a bad column index.
TEST_F(CellView, badColumnIndexesAreRefused)
{
    EXPECT_THROW(view->getColumn(0), CInvalidArgError);
    EXPECT_THROW(view->removeColumnAt(0), CInvalidArgError);
    const auto column = adopt(new CTextCellViewColumn(0));
    EXPECT_THROW(view->insertColumn(1, column.get()), CInvalidArgError);
    EXPECT_THROW(view->insertColumn(0, nullptr), CInvalidArgError);
    EXPECT_THROW(view->setSortColumn(nullptr, true), CInvalidArgError);
    EXPECT_THROW(view->setColumnWidth(nullptr, 10), CInvalidArgError);
    // Removing a column that the view doesn't hold does nothing, unlike a bad index, which throws.
    view->removeColumn(column.get());
    EXPECT_EQ(view->getColumnCount(), 0);
}

TEST_F(CellView, theLayoutStacksRowsAndSizesTheContent)
{
    showRows(4);
    // One column of 100 pixels by 4 rows of 17 pixels, 4 * 17 = 68.
    EXPECT_EQ(panel().getContentSize(), (CSize{100, 68}));
    const auto column = view->getColumn(0);
    column->setAutoWidth(true);
    const P<ICellViewModel> model = view->getModel();
    // The view hands out the model as an interface, while setText needs the concrete class.
    auto* data = dynamic_cast<CGenericCellViewModel*>(model.get());
    celltest::setText(*data, 0, 2, "a much longer text");
    view->doLayout();
    // The text has 18 characters of 7 pixels in the fake font, and the other 7 pixels are the
    // cell's margins: 18 * 7 + 7 = 133.
    EXPECT_EQ(column->getWidth(), 18 * 7 + 7);
}

TEST_F(CellView, cellsAndLinesArePaintedAtTheColumnsPlaces)
{
    showRows(1);
    const auto second = adopt(new CTextCellViewColumn(0));
    view->addColumn(second.get());
    view->getColumn(0)->setWidth(50);
    second->setWidth(70);
    view->doLayout();
    const Lines calls = paint(CRect{0, 0, 300, 17});
    // The second column starts at 50, and its cell is inset by 3 on the left and 4 on the right,
    // by 2 at the top and at the bottom: 50 + 3 = 53, 70 - 7 = 63 and 17 - 4 = 13.
    EXPECT_EQ(countOf(calls, "pushClipRect 53,2,63,13"), 1u);
    EXPECT_EQ(countOf(calls, "pushClipRect 3,2,43,13"), 1u);
    EXPECT_EQ(countOf(calls, "pushClipRect "), countOf(calls, "popClipRect"));
    // A vertical line takes the last pixel of its column: 50 - 1 = 49 for the first and 50 + 70 -
    // 1 = 119 for the second.
    EXPECT_EQ(countOf(calls, "drawLine 49,0 49,17"), 1u);
    EXPECT_EQ(countOf(calls, "drawLine 119,0 119,17"), 1u);
    const int32_t width = panel().getClientRect().width;
    EXPECT_EQ(countOf(calls, "drawLine " + std::to_string(width - 1) + ",0"), 1u);
}

TEST_F(CellView, horizontalLinesSitOnEachRowsLastPixel)
{
    // Set before the rows are laid out, because a horizontal line makes each row one pixel higher.
    // With 18 pixels a row, the last pixels are at 17 and 35.
    view->setHorizontalLines(true);
    view->setVerticalLines(false);
    showRows(2);
    const Lines calls = paint(CRect{0, 0, 300, 200});
    const int32_t right = panel().getClientRect().width - 1;
    EXPECT_EQ(countOf(calls, "drawLine 0,17 " + std::to_string(right) + ",17"), 1u);
    EXPECT_EQ(countOf(calls, "drawLine 0,35 " + std::to_string(right) + ",35"), 1u);
}

TEST_F(CellView, onlyRowsInTheClipArePainted)
{
    showRows(50);
    // The clip from 34 to 51 is exactly row 2. Row 1 ends at 34 and row 3 starts at 51, so neither
    // may be painted.
    const Lines calls = paint(CRect{0, 34, 300, 17});
    EXPECT_EQ(countOf(calls, "drawTextInRect "), 1u);
    EXPECT_EQ(countOf(calls, "drawTextInRect 3,36,93,13 \"r2\""), 1u);
}

TEST_F(CellView, selectedRowsGetTheSelectedColours)
{
    const auto model = showRows(3);
    model->setRowSelected(1, true);
    // Row 1 is odd, so this gives it a background of its own. The selected colour must still win.
    view->setColors(cellViewOddBackColor, CColor(0x00010203));
    const Lines calls = paint(CRect{0, 0, 300, 200});
    const int32_t width = panel().getClientRect().width;
    const auto at = [&](const std::string& line) { return std::find(calls.begin(), calls.end(), line); };
    const auto selected = at("fillRect 0,17," + std::to_string(width) + ",17");
    // Must stop the test on failure, because the next line dereferences the position before the
    // one found.
    ASSERT_NE(selected, calls.end());
    EXPECT_EQ(*(selected - 1), "setColor #0C3292");
    EXPECT_NE(at("setColor #FFFFFF"), calls.end());
}

// Guards against an unbalanced clip stack when a cell painter throws.
TEST_F(CellView, theClipStackStaysBalancedWhenACellThrows)
{
    const auto column = adopt(new CThrowingColumn());
    column->setWidth(80);
    view->addColumn(column.get());
    const auto model = namedModel(2);
    view->setModel(model.get());
    view->doLayout();
    const auto draw = adopt(new CRecordingDraw());
    EXPECT_THROW(panel().paint(&panel(), draw.get()), std::runtime_error);
    // One push for two rows: the exception leaves paint at the first cell, and its clip is popped
    // on the way out.
    EXPECT_EQ(countOf(draw->calls, "pushClipRect "), 1u);
    EXPECT_EQ(countOf(draw->calls, "popClipRect"), 1u);
}

TEST_F(CellView, singleModeClicksMoveTheSelectionAndControlDeselects)
{
    const auto model = showRows(5);
    model->setSelectionMode(cellViewSelectSingle);
    click(rowPoint(1));
    click(rowPoint(2));
    EXPECT_EQ(selectedRows(*model), (Names{"r2"}));
    // With Control held, a click on the selected row deselects it. Without the key the same click
    // would keep it selected.
    keys->held.insert(CTestKeyboardManager::control);
    click(rowPoint(2));
    EXPECT_EQ(selectedRows(*model), Names{});
}

// A press on a selected row may be the start of dragging the whole selection, so nothing is
// deselected yet. The release shows that it was a plain click and narrows the selection to r2.
TEST_F(CellView, pressingASelectedRowKeepsTheSelectionUntilRelease)
{
    const auto model = showRows(5);
    for (int32_t i = 1; i <= 3; ++i)
        model->setRowSelected(i, true);
    press(rowPoint(2));
    EXPECT_EQ(selectedRows(*model), (Names{"r1", "r2", "r3"}));
    release(rowPoint(2));
    EXPECT_EQ(selectedRows(*model), (Names{"r2"}));
}

// Moving more than 5 pixels after pressing a selected row is a drag: the
// release no longer narrows the selection.
TEST_F(CellView, aDragBeyondFivePixelsKeepsTheSelection)
{
    struct Case {
        int32_t dx;
        Names after;
    };
    const Case cases[] = {{5, {"r2"}}, {6, {"r1", "r2", "r3"}}};
    for (const Case& c : cases) {
        // A new model for each case, so the second doesn't start from the selection the first left
        // behind.
        const auto model = showRows(5);
        keys->held.clear();
        for (int32_t i = 1; i <= 3; ++i)
            model->setRowSelected(i, true);
        press(rowPoint(2));
        // Control is down for the move alone. The press before it and the release after it are
        // plain ones, so the outcome depends on the distance.
        keys->held.insert(CTestKeyboardManager::control);
        sendDrag(panel(), rowPoint(2), CPoint{rowPoint(2).x + c.dx, rowPoint(2).y});
        keys->held.clear();
        release(rowPoint(2));
        EXPECT_EQ(selectedRows(*model), c.after) << c.dx;
    }
}

// The plain click puts the anchor on r2, and shift clicks leave it there. Each one replaces the
// previous range: the click on r1 gives r1 to r2 and drops r3, r4 and r5.
TEST_F(CellView, shiftClickSelectsFromTheAnchor)
{
    const auto model = showRows(8);
    click(rowPoint(2));
    keys->held.insert(CTestKeyboardManager::shift);
    click(rowPoint(5));
    EXPECT_EQ(selectedRows(*model), (Names{"r2", "r3", "r4", "r5"}));
    click(rowPoint(1));
    EXPECT_EQ(selectedRows(*model), (Names{"r1", "r2"}));
}

TEST_F(CellView, aDragSelectsTheRangeFromTheAnchor)
{
    const auto model = showRows(8);
    // The press sets the anchor on r1, and the drag extends from there with both ends included.
    // The button is still down when the selection is read.
    press(rowPoint(1));
    sendDrag(panel(), rowPoint(1), rowPoint(4));
    EXPECT_EQ(selectedRows(*model), (Names{"r1", "r2", "r3", "r4"}));
}

// The three rows end at 3 * 17 = 51, so y = 150 hits none. The anchor goes to the last row, index
// 2, giving a later shift click a row to start from.
TEST_F(CellView, aClickBelowTheRowsDeselectsAndAnchorsTheLastRow)
{
    const auto model = showRows(3);
    model->selectAll(true);
    click(CPoint{10, 150});
    EXPECT_EQ(selectedRows(*model), Names{});
    int32_t index = -1;
    CGenericCellViewData* data = nullptr;
    model->getAnchor(index, data);
    EXPECT_EQ(index, 2);
}

TEST_F(CellView, rowButtonCallbacksHearEveryButtonBeforeTheSelection)
{
    struct CListener : CObject {
        Names rows;
        bool selectedWhenCalled = true;
        void onButton(IBase* sender)
        {
            auto* event = cast<ICellViewRowButtonEvent>(sender);
            rows.push_back(celltest::rowName(event->getRow()));
            // The event has no row for a press below the rows, so such calls say nothing about the
            // selection.
            if (event->getRow())
                selectedWhenCalled = selectedWhenCalled && event->getRow()->isSelected();
        }
    } listener;
    const auto model = showRows(3);
    addCallback(view->getRowButtonCallbacks(), makeMethodCallback(&listener, &CListener::onButton));
    press(rowPoint(1));
    sendButton(panel(), 1, 0, CPoint{10, 150});
    EXPECT_EQ(listener.rows, (Names{"r1", "<no row>"}));
    // False means that r1 wasn't selected yet when the press was reported, so the callbacks run
    // before the selection changes.
    EXPECT_FALSE(listener.selectedWhenCalled);
    // The listener lives on the stack and the view outlives it, so it has to be taken out before
    // the test ends.
    removeCallback(view->getRowButtonCallbacks(), &listener, CCallbackMethod());
}

TEST_F(CellView, aPressInATreeBoxSelectsNothingAndTheClickToggles)
{
    const auto model = showRows(3);
    auto* column = dynamic_cast<CCellViewColumn*>(view->getColumn(0).get());
    column->setHasBox(true);
    view->doLayout();
    // Four pixels into the box, after the cell's left margin of 3, and in the middle of row 1.
    const CPoint box{3 + 4, 17 + 8};
    press(box);
    EXPECT_EQ(selectedRows(*model), Names{});
    EXPECT_EQ(model->getRowFlags(1), 0);
    // A drag that began in the box must not select a range, although it ends on another row.
    sendDrag(panel(), box, rowPoint(2));
    EXPECT_EQ(selectedRows(*model), Names{});
    // The box reacts to the finished click, not to the press, so the row is expanded only after
    // these two events.
    release(box);
    sendButton(panel(), 0, 2, box);
    EXPECT_EQ(model->getRowFlags(1), cellViewRowExpanded);
    EXPECT_EQ(selectedRows(*model), Names{});
}

TEST_F(CellView, clickingASortableHeaderSortsAscendingThenDescending)
{
    const auto model = namedModel(3);
    celltest::setText(*model, 0, 0, "b");
    celltest::setText(*model, 0, 1, "c");
    celltest::setText(*model, 0, 2, "a");
    const auto column = adopt(new CTextCellViewColumn(0));
    const auto header = adopt(new CTextCellViewColumnHeader(celltest::text("Name")));
    column->setHeader(header.get());
    column->setWidth(100);
    view->addColumn(column.get());
    view->setModel(model.get());
    view->doLayout();
    // Gives the header a known place, so that x = 20 lies well inside it and away from its right
    // edge, where a drag changes the width.
    header->setRect(CRect{0, 0, 100, 20});
    click(CPoint{0, 0});
    sendButton(*header, 0, 0, CPoint{20, 10});
    sendButton(*header, 0, 2, CPoint{20, 10});
    EXPECT_EQ(celltest::walk(model->getRowIterator()), (Names{"a", "b", "c"}));
    EXPECT_EQ(column->getSortState(), cellViewSortedAscending);
    EXPECT_EQ(view->getSortColumnIndex(), 0);
    // A second click on the same column turns the order round instead of sorting ascending again.
    sendButton(*header, 0, 0, CPoint{20, 10});
    sendButton(*header, 0, 2, CPoint{20, 10});
    EXPECT_EQ(celltest::walk(model->getRowIterator()), (Names{"c", "b", "a"}));
    EXPECT_EQ(column->getSortState(), cellViewSortedDescending);

    // With sorting off, the click changes nothing: the column keeps the state of the last sort.
    column->setSortable(false);
    sendButton(*header, 0, 0, CPoint{20, 10});
    sendButton(*header, 0, 2, CPoint{20, 10});
    EXPECT_EQ(column->getSortState(), cellViewSortedDescending);
}

// Guards against sortRows leaving the single selection and the markers on
// whatever rows now sit at their old indexes.
TEST_F(CellView, sortingKeepsTheSelectedRowAndTheMarkersOnTheirRows)
{
    const auto model = namedModel(4);
    celltest::setText(*model, 0, 0, "d");
    celltest::setText(*model, 0, 1, "b");
    celltest::setText(*model, 0, 2, "a");
    celltest::setText(*model, 0, 3, "c");
    model->setSelectionMode(cellViewSelectSingle);
    model->setRowSelected(0, true);
    const P<IGenericCellViewRowMarker> marker = model->addRowMarker(3);
    const auto column = adopt(new CTextCellViewColumn(0));
    view->addColumn(column.get());
    view->setModel(model.get());
    // Sorts d, b, a, c into a, b, c, d. The selected d moves from index 0 to 3 and the marked c
    // from 3 to 2, and both the selection and the marker must follow.
    view->setSortColumn(column.get(), true);
    EXPECT_EQ(celltest::walk(model->getRowIterator()), (Names{"a", "b", "c", "d"}));
    EXPECT_EQ(celltest::rowName(model->getSelectedRow()), "d");
    EXPECT_EQ(celltest::rowName(model->getMarkedRow(marker.get())), "c");
    // Checks the index the model remembers: selecting a has to deselect d at its new place. With a
    // stale index, d would stay selected and single mode would have two rows.
    model->setRowSelected(0, true);
    EXPECT_EQ(selectedRows(*model), (Names{"a"}));
}

TEST_F(CellView, draggingAHeaderEdgeStopsAtTheMinimumAndTheWidthStays)
{
    struct CWidthListener : CObject {
        int32_t calls = 0;
        void onWidth(IBase*) { ++calls; }
    } listener;
    showRows(2);
    const auto column = view->getColumn(0);
    const auto header = adopt(new CTextCellViewColumnHeader(celltest::text("Name")));
    column->setHeader(header.get());
    column->setAutoWidth(true);
    header->setRect(CRect{0, 0, 100, 20});
    addCallback(view->getColumnWidthCallbacks(), makeMethodCallback(&listener, &CWidthListener::onWidth));
    // The drag starts 2 pixels from the header's right edge, which is what makes it a width
    // change. It has to be started before the moves, which are measured from this point.
    const auto start = adopt(new CMouseDragEvent(header.get(), CPoint{98, 5}, CPoint{98, 5}, 0));
    header->dragStarted(start.get());
    // 148 pixels to the left, more than the 100 pixels the column has, so the width must stop at
    // the minimum.
    const auto move = adopt(new CMouseDragEvent(header.get(), CPoint{98, 5}, CPoint{-50, 5}, 0));
    header->dragMoved(move.get());
    EXPECT_EQ(column->getWidth(), CCellViewColumnHeader::minimumColumnWidth);
    const auto wider = adopt(new CMouseDragEvent(header.get(), CPoint{98, 5}, CPoint{60, 5}, 0));
    header->dragMoved(wider.get());
    header->dragEnded(wider.get());
    const int32_t chosen = column->getWidth();
    EXPECT_GT(chosen, CCellViewColumnHeader::minimumColumnWidth);
    // A width chosen by hand turns automatic width off, or the next layout would overwrite it.
    EXPECT_FALSE(column->isAutoWidth());
    EXPECT_GE(listener.calls, 2);
    view->doLayout();
    EXPECT_EQ(column->getWidth(), chosen);
    removeCallback(view->getColumnWidthCallbacks(), &listener, CCallbackMethod());
}

// The point lies near the top left corner. With no drop target the view accepts no effect, and
// dragging over it doesn't scroll.
TEST_F(CellView, withoutADropTargetDraggingOverAcceptsNothing)
{
    const auto event = adopt(new CDragDropTargetEvent(nullptr, nullptr, CPoint{5, 5}, 0));
    EXPECT_EQ(view->getAcceptedEffects(event.get()), 0);
    view->dragOver(event.get());
    EXPECT_EQ(view->getScrollPanel()->getScrollPosition(), (CPoint{0, 0}));
}

TEST_F(CellView, aViewThatGoesDetachesItselfFromItsModelAndColumns)
{
    const auto model = showRows(2);
    const auto column = view->getColumn(0);
    EXPECT_EQ(model->getCellView().get(), static_cast<ICellView*>(view.get()));
    // The frame and the fixture each hold the view, so both have to let go before it is destroyed.
    // The model and the column live on in the test and must not point to it afterwards.
    frame->removeChild(view.get());
    view = nullptr;
    // Guards against the model keeping a pointer to a destroyed view.
    EXPECT_EQ(model->getCellView(), nullptr);
    EXPECT_EQ(column->getCellView(), nullptr);
    EXPECT_EQ(column->getMeasureWindow(), nullptr);
}

// A model knows the view that shows it, so setModel has to clear that link in the old model as
// well as set it in the new one.
TEST_F(CellView, aNewModelReplacesTheOldOne)
{
    const auto first = showRows(2);
    const auto second = namedModel(1);
    view->setModel(second.get());
    EXPECT_EQ(first->getCellView(), nullptr);
    EXPECT_EQ(second->getCellView().get(), static_cast<ICellView*>(view.get()));
}

// Accepts copies and counts what it is told.
class CCountingTarget : public CObject, public IDragDropTarget {
public:
    int32_t overs = 0;
    // Holds no reference; it is there to compare identities.
    IBase* lastSource = nullptr;

    int32_t getAcceptedEffects(IDragDropTargetEvent*) override { return 1; }
    void dragEnter(IDragDropTargetEvent*) override {}
    void dragOver(IDragDropTargetEvent* event) override
    {
        ++overs;
        lastSource = event->getSource().get();
    }
    void dragLeave(IDragDropTargetEvent*) override {}
    void drop(IDragDropTargetEvent*) override {}
};

TEST_F(CellView, draggingNearTheBottomEdgeScrollsTheContent)
{
    showRows(50);
    const auto target = adopt(new CCountingTarget());
    view->setDragDropTarget(target.get());
    CRect visible;
    view->getVisibleRect(visible);
    // Ten pixels above the bottom edge of the visible area. The 50 rows take 850 pixels, so there
    // is content left to scroll to.
    const auto event = adopt(new CDragDropTargetEvent(nullptr, nullptr, CPoint{10, visible.height - 10}, 0));

    view->setAutoScrollOnDrag(false);
    view->dragOver(event.get());
    EXPECT_EQ(view->getScrollPanel()->getScrollPosition().y, 0);
    view->setAutoScrollOnDrag(true);
    view->dragOver(event.get());
    // The target hears both calls, whether or not the view scrolls by itself.
    EXPECT_EQ(target->overs, 2);
    // The target sees the view as the event's source. The cast goes through ICellView because
    // identity is compared on that one IBase part of the view.
    EXPECT_EQ(target->lastSource, static_cast<IBase*>(static_cast<ICellView*>(view.get())));
    EXPECT_EQ(view->getAcceptedEffects(event.get()), 1);
    EXPECT_GT(view->getScrollPanel()->getScrollPosition().y, 0);
}

TEST_F(CellView, paintingAfterScrollingStartsAtTheFirstVisibleRow)
{
    showRows(50);
    view->getScrollPanel()->setScrollPosition(CPoint{0, 85});
    CRect visible;
    view->getVisibleRect(visible);
    // 85 is 5 * 17: row 4 ends exactly there and row 5 starts there, so r5 must be the first text
    // painted.
    ASSERT_EQ(visible.y, 85);
    const Lines calls = paint(visible);
    const auto first = std::find_if(calls.begin(), calls.end(),
                                    [](const std::string& line) { return line.rfind("drawTextInRect ", 0) == 0; });
    ASSERT_NE(first, calls.end());
    EXPECT_NE(first->find("\"r5\""), std::string::npos) << *first;
}

TEST_F(CellView, theDropMarkerIsPaintedAsTwoTrianglesAndItsBandRedrawn)
{
    showRows(10);
    view->setHighlightLine(100);
    EXPECT_EQ(view->getHighlightLine(), 100);
    CRect visible;
    view->getVisibleRect(visible);
    const Lines calls = paint(visible);
    const std::string right = std::to_string(visible.x + visible.width - 1);
    // The left triangle is drawn as vertical lines that shrink by one pixel at each end: 96 to 104
    // at x = 0, down to the single point 100 at x = 4. The right one mirrors it from the last
    // visible column.
    for (const std::string& line : {std::string("drawLine 0,96 0,104"), std::string("drawLine 4,100 4,100"),
                                    "drawLine " + right + ",96 " + right + ",104"})
        EXPECT_EQ(countOf(calls, line), 1u) << line;

    // The band from 95 to 104 covers the marker's full height, so no part of the triangles stays
    // on the screen.
    EXPECT_EQ(redrawsWhenTheMarkerGoes(), (Lines{"redraw 0,95," + std::to_string(visible.width) + ",10 false"}));
}

// Regression: a marker size near the integer range's end (a layout file
// can set any) overflowed the marker's lines and its band.
TEST_F(CellView, aHugeDropMarkerStopsAtTheEndsOfTheIntegerRange)
{
    showRows(10);
    view->setLineHighlightSize(std::numeric_limits<int32_t>::max());
    view->setHighlightLine(100);
    CRect visible;
    view->getVisibleRect(visible);
    const Lines calls = paint(visible);
    // The upper end still fits: 100 - 2147483646 = -2147483546. The lower end, 100 + 2147483646,
    // doesn't and stops at 2147483647.
    EXPECT_EQ(countOf(calls, "drawLine 0,-2147483546 0,2147483647"), 1u);
    // Marker lines are told from the others by their huge negative y. Moving inward changes it by
    // one pixel a column, too little to alter the leading digits.
    const auto markerLines = std::count_if(calls.begin(), calls.end(), [](const std::string& line) {
        return line.rfind("drawLine ", 0) == 0 && line.find(",-21474") != std::string::npos;
    });
    // Each triangle stops at the middle of the visible width. With an odd width both include the
    // middle column: a width of 5 gives 3 lines each, 6 in all.
    EXPECT_EQ(markerLines, 2 * ((visible.width + 1) / 2)) << "one line for each column of each triangle";

    // The top is 100 - 2147483647 = -2147483547. Twice the marker size doesn't fit as a height, so
    // it is limited to the largest int32_t.
    EXPECT_EQ(redrawsWhenTheMarkerGoes(),
              (Lines{"redraw 0,-2147483547," + std::to_string(visible.width) + ",2147483647 false"}));
}

}
