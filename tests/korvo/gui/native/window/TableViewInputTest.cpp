// The table view cores on the display with the user's real clicks and
// keys, and the cells the list view asks for when it paints.
#include "TableViewCoreFixture.h"

#include "korvo/Callbacks.h"
#include "korvo/gui/window/KeyEvent.h"

#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <vector>

using korvo::CRect;
using korvo::P;
using namespace nativetest;

namespace {

// Sends real pointer and key events to table views on the display and checks the row states that
// follow. A view is filled with three columns and numbered rows, shown, and only then given input.
// Input is handled while messages are pumped, so a test first waits for the one row state that the
// input must end in and then reads the other rows directly. The painting test sends no input: it
// records which rows the list asks the frame about, before and after a scroll.
class TableViewInput : public TableViewCore {
protected:
    // The pointer moves over the whole display, so the row's point is turned into screen
    // coordinates first. Nothing is pumped here: callers must wait for the state they expect.
    void clickAt(HWND list, int item, int x)
    {
        const POINT point = onScreen(list, rowPoint(list, item, x));
        m_input.moveTo(point.x, point.y);
        m_input.click(1);
    }

    // In an empty view the first cell of a row reads as its index, so row 3 is labelled "3".
    static void addNumberedRows(korvo::gui::ITableView& view, int count)
    {
        for (int index = 0; index < count; ++index) {
            const std::string label = std::to_string(index);
            addRow(view, {label.c_str(), "second", "third"});
        }
    }
    static void addThreeColumns(korvo::gui::ITableView& view)
    {
        addColumn(view, "Name", 0, korvo::gui::columnWidthByLimits);
        addColumn(view, "Kind", 1, korvo::gui::columnWidthByLimits);
        addColumn(view, "Size", 2, korvo::gui::columnWidthByLimits);
    }
};

TEST_F(TableViewInput, clicksAndShiftClicksSelectRows)
{
    const P<CTableView> view = addView([](CTableView& front) {
        addThreeColumns(front);
        addNumberedRows(front, 5);
    });
    const HWND list = windowOf(view.get());
    // A first column 80 pixels wide puts the clicks at x 40 well inside it, whatever width the
    // limits would give.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, 80);
    show(view);
    const P<CStateLog> states = listenToStates(*view);

    clickAt(list, 1, 40);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return view->getRow(1)->getState(-1) == rowSelectedFocused; }));
    // Listening began after the view was shown, so the click alone accounts for the log: one
    // notice, not one for the selection and another for the focus.
    EXPECT_EQ(states->heard, (std::vector<std::string>{"1 3"}));

    // Shift extends the selection from row 1, clicked before, to row 3. The display keeps events
    // in order, so Shift may be released before anything is pumped.
    m_input.keyDown(XK_Shift_L);
    clickAt(list, 3, 40);
    m_input.keyUp(XK_Shift_L);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return view->getRow(3)->getState(-1) == rowSelectedFocused; }));
    // The focus has moved on to row 3, which leaves rows 1 and 2 with the selection alone.
    EXPECT_EQ(view->getRow(1)->getState(-1), korvo::gui::rowStateSelected);
    EXPECT_EQ(view->getRow(2)->getState(-1), korvo::gui::rowStateSelected);
    EXPECT_EQ(view->getRow(0)->getState(-1), 0);
    EXPECT_EQ(view->getRow(4)->getState(-1), 0);

    // The arrow key moves the selection on.
    ASSERT_TRUE(displaytest::waitForKeyboard(m_input.display(), list));
    m_input.tap(XK_Down);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return view->getRow(4)->getState(-1) == rowSelectedFocused; }));
    for (int32_t index = 0; index < 4; ++index)
        EXPECT_EQ(view->getRow(index)->getState(-1), 0) << index;
}

TEST_F(TableViewInput, checkTableClickTogglesTheCheckMarkWithoutSelecting)
{
    const P<korvo::gui::CCheckTableView> view = addCheckView([](CTableView& front) {
        addThreeColumns(front);
        addNumberedRows(front, 4);
    });
    const HWND list = windowOf(view.get());
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, 80);
    show(view);

    // On the row beside the check box, then on the check box.
    clickAt(list, 2, 50);
    ASSERT_TRUE(
        displaytest::pumpUntil([&] { return view->getRow(2)->getState(-1) == korvo::gui::rowStateChecked; }));
    // Asks the control itself, so a selection that the view's own state left out would still show.
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 2, LVIS_SELECTED | LVIS_FOCUSED), 0);
    // The first click, beside the box, set the mark and this one takes it off, so both places
    // toggle the same state.
    clickAt(list, 2, 6);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return view->getRow(2)->getState(-1) == 0; }));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 2, LVIS_SELECTED | LVIS_FOCUSED), 0);
    for (int32_t index : {0, 1, 3})
        EXPECT_EQ(view->getRow(index)->getState(-1), 0) << index;
}

// The keys the list's window takes itself, not the display's tree view:
// Space toggles the mark of the row with the focus and leaves it there;
// Return is a key event of the list, which its parents hear.
TEST_F(TableViewInput, checkTableSpaceTogglesTheFocusedRowAndReturnIsTheLists)
{
    const P<korvo::gui::CCheckTableView> view = addCheckView([](CTableView& front) {
        addThreeColumns(front);
        addNumberedRows(front, 4);
    });
    const HWND list = windowOf(view.get());
    show(view);
    // Keeps the keys pressed, not those released, and wakes the pump so that a waiting test looks
    // at the list again.
    struct CKeyLog : korvo::CObject {
        void onKey(korvo::IBase* event)
        {
            auto* key = dynamic_cast<korvo::gui::IKeyEvent*>(event);
            if (key->getAction() == korvo::gui::keyDown)
                downs.push_back(key->getKey());
            displaytest::wakePump();
        }
        std::vector<int32_t> downs;
    };
    const P<CKeyLog> keys = korvo::adopt(new CKeyLog);
    korvo::addCallback(view->getKeyCallbacks(), korvo::makeMethodCallback(keys.get(), &CKeyLog::onKey));
    view->setFocus();
    ASSERT_TRUE(displaytest::waitForKeyboard(m_input.display(), list));

    // No row has the focus yet: the first Down enters at row 0, the second reaches row 1.
    m_input.tap(XK_Down);
    m_input.tap(XK_Down);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return view->getRow(1)->getState(-1) == rowSelectedFocused; }));
    m_input.tap(XK_space);
    constexpr int32_t checkedWithFocus = rowSelectedFocused | korvo::gui::rowStateChecked;
    ASSERT_TRUE(displaytest::pumpUntil([&] { return view->getRow(1)->getState(-1) == checkedWithFocus; }));
    for (int32_t index : {0, 2, 3})
        EXPECT_EQ(view->getRow(index)->getState(-1), 0) << index;

    constexpr int32_t enterKey = -1;
    m_input.tap(XK_Return);
    // The log has been open since before the Down keys and may hold other keys, so it is searched
    // rather than compared whole.
    ASSERT_TRUE(displaytest::pumpUntil(
        [&] { return std::find(keys->downs.begin(), keys->downs.end(), enterKey) != keys->downs.end(); }));
    // The mark goes off again on row 1, which shows that Return moved neither the focus nor the
    // selection.
    m_input.tap(XK_space);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return view->getRow(1)->getState(-1) == rowSelectedFocused; }));
    // The log is declared after the view and so released before it; the callback into it has to go
    // first.
    korvo::clearCallbacks(view->getKeyCallbacks());
}

TEST_F(TableViewInput, paintingAsksOnlyForTheCellsThatShow)
{
    const P<CDisplayRequests> requests = korvo::adopt(new CDisplayRequests);
    // A list view sends its requests for cell contents to its parent, so the handler sits on the
    // frame's core, and it is added before the view can paint.
    coreOf(frame.get())->addMessageHandler(requests.get());
    const P<CTableView> view = addView([](CTableView& front) {
        addThreeColumns(front);
        addNumberedRows(front, 2000);
    });
    const HWND list = windowOf(view.get());
    for (WPARAM column = 0; column < 3; ++column)
        SendMessageW(list, LVM_SETCOLUMNWIDTH, column, 80);
    show(view);
    // No row is shorter than 10 pixels: the 200-pixel view shows at most 20
    // rows; one more row may be asked to learn the rows' height.
    const auto beyond = [&](int first, int last) {
        return std::count_if(requests->items.begin(), requests->items.end(),
                             [&](int item) { return item < first || item > last; });
    };
    ASSERT_FALSE(requests->items.empty());
    EXPECT_EQ(*requests->items.begin(), 0);
    EXPECT_LE(beyond(0, 20), 1);
    // Forgets the first painting, so that the next count covers the scroll alone.
    requests->items.clear();
    SendMessageW(list, LVM_ENSUREVISIBLE, 1500, FALSE);
    ASSERT_TRUE(displaytest::pumpUntil([&] { return requests->items.count(1500) > 0; }));
    // Row 1500 may come to rest at the top or the bottom of the view. With at most 20 rows
    // showing, 1480 to 1520 covers both.
    EXPECT_LE(beyond(1480, 1520), 1);
}

}
