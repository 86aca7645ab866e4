/*
 * Drives a report-style, owner-data list view with messages and checks its columns, item states,
 * mouse and keyboard selection, hit testing and display requests. A fixture makes the list as a
 * child of a window whose procedure plays the program's part: it logs state changes in heard() and
 * answers requests for cell contents after logging them in requests(). Tests act on the list, then
 * compare the log and the states read back. Both logs belong to the thread and grow until cleared,
 * so a test that needs a setup step clears them before the step it measures.
 */
#include "support/QueueTestSupport.h"

#include "winapi/comctl32.h"
#include "winapi/windowing/controls/ListViews.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace queuetest;

namespace {

// One WM_NOTIFY as the parent saw it.
struct Heard {
    UINT code;
    // The first and last item of a range; a change to a single item carries the same number in
    // both.
    int item;
    int to;
    // The new state stands before the old one here, while changed() takes the old one first.
    UINT newState;
    UINT oldState;
    bool operator==(const Heard&) const = default;
};

// One log per thread, created on first use, so the procedure and the test body share it when they
// run on the same thread.
std::vector<Heard>& heard()
{
    static thread_local std::vector<Heard> notifications;
    return notifications;
}

// Copies of the request items. Their masks and indexes stay meaningful, but pszText points to a
// buffer of the asker and must not be followed later.
std::vector<LVITEMW>& requests()
{
    static thread_local std::vector<LVITEMW> asked;
    return asked;
}

// Answers a display request with "r<item>c<sub-item>", image 10 + item and
// a check mark on the even items.
void answer(NMLVDISPINFOW& request)
{
    // Logged before anything is filled in, so the copy shows what was asked and not the answer.
    requests().push_back(request.item);
    LVITEMW& item = request.item;
    // Each index becomes a single digit, which holds for 0 to 9. Item 2, sub-item 1 gives "r2c1".
    const std::u16string text = u"r" + std::u16string(1, static_cast<char16_t>(u'0' + item.iItem)) + u"c"
        + std::u16string(1, static_cast<char16_t>(u'0' + item.iSubItem));
    // Only the parts named in the mask are written. The text takes five characters with its null,
    // and the buffer must have room for them.
    if (item.mask & LVIF_TEXT)
        std::char_traits<char16_t>::copy(item.pszText, text.c_str(), text.size() + 1);
    if (item.mask & LVIF_IMAGE)
        item.iImage = 10 + item.iItem;
    // State image 2 is the checked box and 1 the empty one; the macro moves the index into bits 12
    // and up, so item 2 answers 0x2000.
    if (item.mask & LVIF_STATE)
        item.state = INDEXTOSTATEIMAGEMASK(item.iItem % 2 == 0 ? 2 : 1);
}

// The notifications handled here begin with an NMHDR, so the code is read first and then decides
// which larger structure lParam really points to. Notifications with other codes are answered with
// 0 and not logged.
LRESULT parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NOTIFY)
        return DefWindowProcW(window, message, wParam, lParam);
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == LVN_GETDISPINFOW) {
        answer(*reinterpret_cast<NMLVDISPINFOW*>(lParam));
    } else if (header->code == LVN_ODSTATECHANGED) {
        const auto* range = reinterpret_cast<NMLVODSTATECHANGE*>(lParam);
        heard().push_back({header->code, range->iFrom, range->iTo, range->uNewState, range->uOldState});
    } else if (header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
        // The log has no field for the kind of change, so it is verified here on arrival.
        EXPECT_EQ(change->uChanged, LVIF_STATE);
        heard().push_back({header->code, change->iItem, change->iItem, change->uNewState, change->uOldState});
    }
    return 0;
}

constexpr UINT selectedFocused = LVIS_SELECTED | LVIS_FOCUSED;

// Takes the states in the order in which they happen, old then new, and swaps them into the order
// of Heard.
Heard changed(int item, UINT oldState, UINT newState)
{
    return {LVN_ITEMCHANGED, item, item, newState, oldState};
}

// Expects a run of items that were plain before and are now selected; the focus is never part of a
// range.
Heard range(int from, int to)
{
    return {LVN_ODSTATECHANGED, from, to, LVIS_SELECTED, 0};
}

// Owns a parent window and its list for one test. The class is registered by a member initialiser
// before the constructor body creates the parent, and it outlives the destructor body that
// destroys the parent, and with it the list.
class ListViewFixture {
public:
    explicit ListViewFixture(DWORD extendedStyle = 0)
    {
        heard().clear();
        requests().clear();
        parent = parentClass.create(nullptr);
        // With LVS_OWNERDATA the list keeps no cell contents; it tracks count and states and asks
        // the parent for the rest.
        list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | LVS_REPORT | LVS_OWNERDATA, 0, 0, 300, 200, parent,
                               reinterpret_cast<HMENU>(1001), nullptr, nullptr);
        // A mask of 0 in wParam replaces the whole extended style instead of single bits.
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(extendedStyle));
    }
    ~ListViewFixture() { DestroyWindow(parent); }
    // A copy would destroy the same parent window a second time.
    ListViewFixture(const ListViewFixture&) = delete;
    ListViewFixture& operator=(const ListViewFixture&) = delete;

    void addColumn(int index, const char16_t* caption, int width, int subItem)
    {
        // The structure wants a writable pointer, so the caption is copied into a local string
        // that lives until the message returns.
        std::u16string text = caption;
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM | LVCF_WIDTH;
        column.pszText = text.data();
        column.cx = width;
        column.iSubItem = subItem;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
    }
    // Returns the index the list really gave the item, which differs from the requested one when
    // that lies past the end.
    LRESULT insertItem(int index)
    {
        LVITEMW item{};
        item.iItem = index;
        return SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    void addItems(int count)
    {
        for (int index = 0; index < count; ++index)
            insertItem(index);
    }
    // Asks for the selected and focused bits alone, so the result compares directly with these
    // flags.
    UINT state(int item) const
    {
        return static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(item), selectedFocused));
    }
    // Bits outside the mask stay as they are. Item -1 addresses all items at once.
    void setState(int item, UINT value, UINT mask) const
    {
        LVITEMW description{};
        description.state = value;
        description.stateMask = mask;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&description));
    }
    // A press at a client point with the key flags of the message.
    void press(int x, int y, WPARAM keys = MK_LBUTTON) const
    {
        SendMessageW(list, WM_LBUTTONDOWN, keys, MAKELPARAM(x, y));
    }
    // A y two pixels below the top of a row, counted from under the header. It also works for rows
    // without an item, which gives points below the last one.
    static int rowY(int item) { return winapi::listViewHeaderHeight + item * winapi::listViewRowHeight + 2; }

    RegisteredClass parentClass{u"Test.ListView.Parent", parentProcedure};
    HWND parent = nullptr;
    HWND list = nullptr;
};

TEST(ListView, keepsColumnsWithTheirCaptionsWidthsAndSubItems)
{
    onFreshThread([] {
        ListViewFixture fixture;
        fixture.addColumn(0, u"Name", 80, 0);
        fixture.addColumn(0, u"Size", 50, 2);
        // Index 9 is past the end, so the column is appended. "Size" was inserted at 0 and pushed
        // "Name" to 1, so the final order is Size, Name, Date.
        fixture.addColumn(9, u"Date", 60, 1);
        char16_t caption[3]{};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = caption;
        // Room for two characters and the null, so the captions must come back cut to "Si", "Na"
        // and "Da" without writing past the buffer.
        column.cchTextMax = 3;
        const struct {
            int index;
            const char16_t* caption;
            int width;
            int subItem;
        } expected[] = {{0, u"Si", 50, 2}, {1, u"Na", 80, 0}, {2, u"Da", 60, 1}};
        for (const auto& each : expected) {
            ASSERT_TRUE(SendMessageW(fixture.list, LVM_GETCOLUMNW, static_cast<WPARAM>(each.index),
                                     reinterpret_cast<LPARAM>(&column)));
            EXPECT_EQ(std::u16string(caption), each.caption) << each.index;
            EXPECT_EQ(column.cx, each.width) << each.index;
            EXPECT_EQ(column.iSubItem, each.subItem) << each.index;
        }
        // The width travels in the low 16 bits; -1 fits the caption.
        SendMessageW(fixture.list, LVM_SETCOLUMNWIDTH, 1, 0x7FFF0000 | 120);
        EXPECT_EQ(SendMessageW(fixture.list, LVM_GETCOLUMNWIDTH, 1, 0), 120);
        // As a 16-bit value 0xFFFF is -1, although the full lParam is positive.
        SendMessageW(fixture.list, LVM_SETCOLUMNWIDTH, 1, 0xFFFF);
        // Column 1 is "Name"; the fitted width is its text width plus a margin of 12 pixels.
        EXPECT_EQ(SendMessageW(fixture.list, LVM_GETCOLUMNWIDTH, 1, 0),
                  SendMessageW(fixture.list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(u"Name")) + 12);
        // Two columns remain afterwards, so index 2 no longer exists, and "Date" with its width of
        // 60 has moved to index 1.
        EXPECT_TRUE(SendMessageW(fixture.list, LVM_DELETECOLUMN, 0, 0));
        EXPECT_FALSE(SendMessageW(fixture.list, LVM_DELETECOLUMN, 2, 0));
        EXPECT_EQ(SendMessageW(fixture.list, LVM_GETCOLUMNWIDTH, 1, 0), 60);
    });
}

TEST(ListView, measuresTextsInItsFont)
{
    onFreshThread([] {
        ListViewFixture fixture;
        const auto width = [&](const char16_t* text) {
            return SendMessageW(fixture.list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text));
        };
        EXPECT_EQ(width(u""), 0);
        EXPECT_GT(width(u"W"), 0);
        // Four letters must be wider than three times one letter, so the width has to grow with
        // the length of the text.
        EXPECT_GT(width(u"WWWW"), 3 * width(u"W"));
    });
}

TEST(ListView, insertedAndDeletedItemsCarryTheStatesOfTheOthers)
{
    onFreshThread([] {
        ListViewFixture fixture;
        fixture.addItems(3);
        // Items 0 to 2 exist, so an insertion at 99 lands at 3.
        EXPECT_EQ(fixture.insertItem(99), 3);
        fixture.setState(1, selectedFocused, selectedFocused);
        // Inserting in front moves the marked item from 1 to 2; the state has to travel with it
        // and not stay at the index.
        EXPECT_EQ(fixture.insertItem(0), 0);
        EXPECT_EQ(SendMessageW(fixture.list, LVM_GETITEMCOUNT, 0, 0), 5);
        EXPECT_EQ(fixture.state(1), 0u);
        EXPECT_EQ(fixture.state(2), selectedFocused);
        SendMessageW(fixture.list, LVM_DELETEITEM, 0, 0);
        EXPECT_EQ(fixture.state(1), selectedFocused);
        // Four of the five items are left, numbered 0 to 3, so 4 is just past the end.
        EXPECT_FALSE(SendMessageW(fixture.list, LVM_DELETEITEM, 4, 0));
        SendMessageW(fixture.list, LVM_DELETEALLITEMS, 0, 0);
        EXPECT_EQ(SendMessageW(fixture.list, LVM_GETITEMCOUNT, 0, 0), 0);
    });
}

TEST(ListView, tellsTheParentOfTheStatesTheProgramSets)
{
    onFreshThread([] {
        ListViewFixture fixture;
        fixture.addItems(3);
        fixture.setState(0, selectedFocused, selectedFocused);
        // Focusing another item unfocuses the first; the selection stays.
        fixture.setState(2, LVIS_FOCUSED, LVIS_FOCUSED);
        // Nothing changes, nothing is told.
        fixture.setState(2, LVIS_FOCUSED, LVIS_FOCUSED);
        // Clears the selection of all items. Only item 0 was selected, so a single change is told
        // and the focus on item 2 stays.
        fixture.setState(-1, 0, LVIS_SELECTED);
        const std::vector<Heard> expected{changed(0, 0, selectedFocused), changed(0, selectedFocused, LVIS_SELECTED),
                                          changed(2, 0, LVIS_FOCUSED), changed(0, LVIS_SELECTED, 0)};
        EXPECT_EQ(heard(), expected);
    });
}

TEST(ListView, clicksSelectAsTheUserExpectsAndTellTheDifference)
{
    // A press on `first` prepares the list, a second one on `item` with `keys` is measured. An
    // item of -1 means a point below the last row. `states` holds the final state of each of the
    // five items.
    struct Case {
        const char* name;
        int first;
        int item;
        WPARAM keys;
        std::vector<Heard> expected;
        std::vector<UINT> states;
    };
    const std::vector<Case> cases{
        {"plain click moves the selection",
         1,
         3,
         MK_LBUTTON,
         {changed(1, selectedFocused, 0), changed(3, 0, selectedFocused)},
         {0, 0, 0, selectedFocused, 0}},
        {"control click adds",
         1,
         3,
         MK_LBUTTON | MK_CONTROL,
         {changed(1, selectedFocused, LVIS_SELECTED), changed(3, 0, selectedFocused)},
         {0, LVIS_SELECTED, 0, selectedFocused, 0}},
        {"control click on the selected item removes it",
         1,
         1,
         MK_LBUTTON | MK_CONTROL,
         {changed(1, selectedFocused, LVIS_FOCUSED)},
         {0, LVIS_FOCUSED, 0, 0, 0}},
        {"shift click selects the run as one range",
         1,
         4,
         MK_LBUTTON | MK_SHIFT,
         {changed(1, selectedFocused, LVIS_SELECTED), changed(4, 0, selectedFocused), range(2, 3)},
         {0, LVIS_SELECTED, LVIS_SELECTED, LVIS_SELECTED, selectedFocused}},
        {"a click beside the items deselects",
         1,
         -1,
         MK_LBUTTON,
         {changed(1, selectedFocused, LVIS_FOCUSED)},
         {0, LVIS_FOCUSED, 0, 0, 0}},
    };
    for (const Case& each : cases) {
        onFreshThread([&] {
            ListViewFixture fixture;
            fixture.addColumn(0, u"A", 100, 0);
            fixture.addItems(5);
            fixture.press(10, ListViewFixture::rowY(each.first));
            // Drops what the preparing press caused, so the expected list starts from `first`
            // being selected and focused.
            heard().clear();
            // Row 7 lies below the five items, so the press hits none of them.
            const int y = each.item < 0 ? ListViewFixture::rowY(7) : ListViewFixture::rowY(each.item);
            fixture.press(10, y, each.keys);
            // The order counts too. In the shift case item 1 loses the focus, then item 4 gains
            // focus and selection, and the items between them, 2 and 3, follow as one range.
            EXPECT_EQ(heard(), each.expected) << each.name;
            for (int item = 0; item < 5; ++item)
                EXPECT_EQ(fixture.state(item), each.states[static_cast<size_t>(item)]) << each.name << " " << item;
        });
    }
}

TEST(ListView, clicksOnACheckBoxOrTheHeaderSelectNothing)
{
    onFreshThread([] {
        ListViewFixture fixture(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        fixture.addColumn(0, u"A", 100, 0);
        fixture.addItems(3);
        LVHITTESTINFO hit{};
        // x 4 falls on the check box of the row; x 40 further down lies beside it.
        hit.pt = POINT{4, ListViewFixture::rowY(1)};
        EXPECT_EQ(SendMessageW(fixture.list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
        EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
        // The press must neither tell the parent anything nor change the state: the check marks
        // belong to the program.
        fixture.press(4, ListViewFixture::rowY(1));
        EXPECT_TRUE(heard().empty());
        EXPECT_EQ(fixture.state(1), 0u);
        // Beside the check box the click selects.
        fixture.press(40, ListViewFixture::rowY(1));
        EXPECT_EQ(fixture.state(1), selectedFocused);
        // A press on the header leaves the selection alone.
        heard().clear();
        fixture.press(40, 3);
        EXPECT_TRUE(heard().empty());
        EXPECT_EQ(fixture.state(1), selectedFocused);
    });
}

TEST(ListView, hitTestsByRowsAndColumns)
{
    onFreshThread([] {
        ListViewFixture fixture;
        fixture.addColumn(0, u"A", 50, 0);
        // The sub-item number 3 differs from the column's index 1, so the hit test below shows
        // which of the two is reported.
        fixture.addColumn(1, u"B", 70, 3);
        fixture.addItems(2);
        // Column A covers x 0 to 49 and B 50 to 119, so 60 hits B and 130 lies beyond both. y 5 is
        // in the header, and row 2 is below the two items. A miss gives item -1 and sub-item 0.
        const struct {
            int x;
            int y;
            int item;
            int subItem;
            UINT flags;
        } cases[] = {
            {10, ListViewFixture::rowY(0), 0, 0, LVHT_ONITEMLABEL},
            {60, ListViewFixture::rowY(1), 1, 3, LVHT_ONITEMLABEL},
            {10, 5, -1, 0, LVHT_NOWHERE},
            {10, ListViewFixture::rowY(2), -1, 0, LVHT_NOWHERE},
            {130, ListViewFixture::rowY(0), -1, 0, LVHT_NOWHERE},
        };
        for (const auto& each : cases) {
            LVHITTESTINFO hit{};
            hit.pt = POINT{each.x, each.y};
            EXPECT_EQ(SendMessageW(fixture.list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), each.item)
                << each.x << "," << each.y;
            EXPECT_EQ(hit.iItem, each.item);
            EXPECT_EQ(hit.iSubItem, each.subItem);
            EXPECT_EQ(hit.flags, each.flags);
        }
    });
}

TEST(ListView, approximatesTheRectOfItsColumnsAndRows)
{
    onFreshThread([] {
        ListViewFixture fixture;
        fixture.addColumn(0, u"A", 50, 0);
        fixture.addColumn(1, u"B", 70, 1);
        fixture.addItems(4);
        // An lParam of -1 proposes no width or height. The answer packs the width in the low word
        // and the height in the high word.
        const auto size = [&](WPARAM count) {
            return static_cast<DWORD>(SendMessageW(fixture.list, LVM_APPROXIMATEVIEWRECT, count, -1));
        };
        const int bar = GetSystemMetrics(SM_CYHSCROLL);
        // The two columns give 50 + 70 = 120, whatever the number of rows.
        EXPECT_EQ(LOWORD(size(1)), 120);
        EXPECT_EQ(HIWORD(size(1)), winapi::listViewHeaderHeight + winapi::listViewRowHeight + bar);
        // A count of -1 stands for the items the list has, here 4.
        EXPECT_EQ(HIWORD(size(static_cast<WPARAM>(-1))),
                  winapi::listViewHeaderHeight + 4 * winapi::listViewRowHeight + bar);
    });
}

TEST(ListView, asksTheParentForACellsTextImageAndCheckMark)
{
    onFreshThread([] {
        ListViewFixture fixture(LVS_EX_CHECKBOXES);
        fixture.addItems(3);
        // The last argument asks for the image as well; item 2 answers 10 + 2 = 12.
        winapi::ListViewCell cell = winapi::askCell(fixture.list, 2, 1, true);
        EXPECT_EQ(cell.text, u"r2c1");
        EXPECT_EQ(cell.image, 12);
        // The check mark is asked of sub-item 0 only, and only when the
        // callback mask asks for state images.
        EXPECT_EQ(cell.stateImage, 0);
        ASSERT_EQ(requests().size(), 1u);
        EXPECT_EQ(requests()[0].mask, LVIF_TEXT | LVIF_IMAGE);
        SendMessageW(fixture.list, LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK, 0);
        // The answer arrives as state bits and is turned back into the index: 2 for the even item,
        // 1 for the odd one.
        EXPECT_EQ(winapi::askCell(fixture.list, 2, 0, false).stateImage, 2);
        EXPECT_EQ(winapi::askCell(fixture.list, 1, 0, false).stateImage, 1);
        // Entry 1 is the first request after the mask was set. It asks for the state but not for
        // the image, since the last argument was false.
        EXPECT_EQ(requests()[1].mask, LVIF_TEXT | LVIF_STATE);
        EXPECT_EQ(requests()[1].stateMask, LVIS_STATEIMAGEMASK);
        // An image that was not asked for is reported as -1, because 0 would be a valid index.
        EXPECT_EQ(winapi::askCell(fixture.list, 1, 0, false).image, -1);
    });
}

TEST(ListView, arrowKeysMoveTheSelection)
{
    onFreshThread([] {
        ListViewFixture fixture;
        fixture.addItems(3);
        // The steps build on each other. Nothing is focused at first, so the first down key picks
        // item 0; at item 2 another down key stays there.
        const struct {
            WPARAM key;
            int selected;
        } steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_END, 2}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_HOME, 0}};
        for (const auto& step : steps) {
            SendMessageW(fixture.list, WM_KEYDOWN, step.key, 0);
            for (int item = 0; item < 3; ++item)
                EXPECT_EQ(fixture.state(item), item == step.selected ? selectedFocused : 0u) << step.key;
        }
    });
}

TEST(ListView, keepsItsStylesColoursAndImageList)
{
    onFreshThread([] {
        ListViewFixture fixture(LVS_EX_FULLROWSELECT);
        // The mask limits the change to the check box bit, so full row select survives. The return
        // value is the style before the change.
        EXPECT_EQ(SendMessageW(fixture.list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES),
                  LVS_EX_FULLROWSELECT);
        EXPECT_EQ(SendMessageW(fixture.list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0),
                  LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
        // Read before any colour is set, so this is the default.
        EXPECT_EQ(static_cast<COLORREF>(SendMessageW(fixture.list, LVM_GETBKCOLOR, 0, 0)),
                  GetSysColor(COLOR_WINDOW));
        SendMessageW(fixture.list, LVM_SETBKCOLOR, 0, 0x123456);
        SendMessageW(fixture.list, LVM_SETTEXTBKCOLOR, 0, 0x654321);
        EXPECT_EQ(SendMessageW(fixture.list, LVM_GETBKCOLOR, 0, 0), 0x123456);
        EXPECT_EQ(SendMessageW(fixture.list, LVM_GETTEXTBKCOLOR, 0, 0), 0x654321);
        const HIMAGELIST images = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR16, 0, 16);
        EXPECT_EQ(SendMessageW(fixture.list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images)), 0);
        // Setting a list returns the previous one: null the first time, `images` now. Passing 0
        // also detaches it, so the list view no longer refers to it when it is destroyed below.
        EXPECT_EQ(SendMessageW(fixture.list, LVM_SETIMAGELIST, LVSIL_SMALL, 0), reinterpret_cast<LRESULT>(images));
        ImageList_Destroy(images);
    });
}

}
