// The "SysTabControl32" class's tabs, selection, notifications and display
// area, and the property-sheet page probe, without a display.
#include "support/QueueTestSupport.h"

#include "winapi/comctl32.h"

#include <gtest/gtest.h>

#include <string>

using namespace queuetest;

namespace {

// TCN_SELCHANGING is answered with this.
thread_local LRESULT vetoAnswer = FALSE;

// Keeps the message's wParam beside the header, so that the ID given in both places can be
// checked.
struct Notification {
    WPARAM id;
    NMHDR header;
};
// Copies of the headers, which live only as long as their message.
thread_local std::vector<Notification> notified;

// Records the message first, then handles WM_NOTIFY itself, since only there does lParam point to
// a header. A nonzero answer to TCN_SELCHANGING forbids the change of tab; other codes get 0.
LRESULT vetoingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = recordingProcedure(window, message, wParam, lParam);
    if (message != WM_NOTIFY)
        return result;
    const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
    notified.push_back(Notification{wParam, header});
    return header.code == TCN_SELCHANGING ? vetoAnswer : 0;
}

// A tab control under a parent that records its notifications. It resets the thread's shared
// records and veto, so it has to be built on the thread that runs the test, and two at once would
// mix their notifications.
struct TabsUnderParent {
    TabsUnderParent()
    {
        vetoAnswer = FALSE;
        parent = parentClass.create(nullptr);
        tabs = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD, 0, 0, 300, 200, parent,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(1007)), nullptr, nullptr);
        // Cleared only after both windows exist, so the tests see nothing that was sent during
        // creation.
        received.clear();
        notified.clear();
    }
    // Destroying the parent takes the tab control with it. This body runs before the members are
    // destroyed, so the window is gone before parentClass is.
    ~TabsUnderParent() { DestroyWindow(parent); }
    // A copy would destroy the same parent window a second time.
    TabsUnderParent(const TabsUnderParent&) = delete;
    TabsUnderParent& operator=(const TabsUnderParent&) = delete;

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return SendMessageW(tabs, message, wParam, lParam);
    }
    // Takes the text by value because pszText needs a writable pointer. The string lives until the
    // message has been answered. The result is the index the tab really got.
    LRESULT insert(int index, std::u16string text) const
    {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        return send(TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    std::u16string textAt(int index) const
    {
        char16_t buffer[64] = {u'?', 0};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 64;
        if (!send(TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
            return u"<none>";
        return buffer;
    }
    std::vector<std::u16string> texts() const
    {
        std::vector<std::u16string> all;
        for (int index = 0; index < send(TCM_GETITEMCOUNT); ++index)
            all.push_back(textAt(index));
        return all;
    }
    // The codes of the notifications the parent got, each checked to come
    // from the control.
    std::vector<UINT> notifications() const
    {
        std::vector<UINT> codes;
        for (const Notification& each : notified) {
            EXPECT_EQ(each.id, 1007u);
            EXPECT_EQ(each.header.idFrom, 1007u);
            EXPECT_EQ(each.header.hwndFrom, tabs);
            codes.push_back(each.header.code);
        }
        return codes;
    }

    RegisteredClass parentClass{u"Test.TabParent", vetoingProcedure};
    HWND parent = nullptr;
    HWND tabs = nullptr;
};

TEST(TabControl, selectsTheFirstTabOfAnEmptyControlAndKeepsTheSelectionOnItsTab)
{
    onFreshThread([] {
        const TabsUnderParent control;
        EXPECT_EQ(control.send(TCM_GETCURSEL), -1);
        // The first tab of an empty control becomes selected without being asked for.
        EXPECT_EQ(control.insert(0, u"b"), 0);
        EXPECT_EQ(control.send(TCM_GETCURSEL), 0);
        // "a" goes in before the selected "b", so the selected index moves to 1 while the tab
        // stays the same.
        EXPECT_EQ(control.insert(0, u"a"), 0);
        EXPECT_EQ(control.send(TCM_GETCURSEL), 1);
        // An index past the end appends, and the answer is the real place: 2, after "a" and "b".
        // Inserting "c" at 2 then pushes "d" on to 3.
        EXPECT_EQ(control.insert(99, u"d"), 2);
        EXPECT_EQ(control.insert(2, u"c"), 2);
        EXPECT_EQ(control.texts(), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
        EXPECT_EQ(control.send(TCM_GETCURSEL), 1);

        // Removing "a" in front of the selected "b" moves the index from 1 to 0. Removing "b"
        // itself then leaves nothing selected, and no neighbour takes its place.
        EXPECT_EQ(control.send(TCM_DELETEITEM, 0), TRUE);
        EXPECT_EQ(control.send(TCM_GETCURSEL), 0);
        EXPECT_EQ(control.send(TCM_DELETEITEM, 0), TRUE);
        EXPECT_EQ(control.send(TCM_GETCURSEL), -1);
        // Only "c" and "d" are left, so 2 is the first index past the end.
        EXPECT_EQ(control.send(TCM_DELETEITEM, 2), FALSE);
        EXPECT_EQ(control.texts(), (std::vector<std::u16string>{u"c", u"d"}));
    });
}

TEST(TabControl, setsTheSelectionSilently)
{
    onFreshThread([] {
        const TabsUnderParent control;
        control.insert(0, u"a");
        control.insert(1, u"b");
        const struct {
            WPARAM index;
            LRESULT answer;
            // The cases build on each other, starting with tab 0 selected. The answer is the
            // previous selection: 0, then 1, then -1 because the second case cleared it. For 2 and
            // 7 the -1 means refusal, and tab 0 stays selected.
            LRESULT selected;
        } cases[] = {{1, 0, 1}, {static_cast<WPARAM>(-1), 1, -1}, {0, -1, 0}, {2, -1, 0}, {7, -1, 0}};
        for (const auto& each : cases) {
            EXPECT_EQ(control.send(TCM_SETCURSEL, each.index), each.answer) << each.index;
            EXPECT_EQ(control.send(TCM_GETCURSEL), each.selected) << each.index;
        }
        EXPECT_TRUE(control.notifications().empty());
    });
}

TEST(TabControl, asksTheParentBeforeTheUsersChangeAndTellsItAfter)
{
    onFreshThread([] {
        const TabsUnderParent control;
        control.insert(0, u"a");
        control.insert(1, u"b");
        // An arrow key counts as the user's change, unlike TCM_SETCURSEL, so the parent is asked
        // first and told afterwards.
        control.send(WM_KEYDOWN, VK_RIGHT);
        EXPECT_EQ(control.send(TCM_GETCURSEL), 1);
        EXPECT_EQ(control.notifications(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));

        // Past the last tab nothing happens.
        notified.clear();
        control.send(WM_KEYDOWN, VK_RIGHT);
        EXPECT_TRUE(control.notifications().empty());

        notified.clear();
        // The parent now refuses, so tab 1 stays selected and TCN_SELCHANGE must not follow the
        // question.
        vetoAnswer = TRUE;
        control.send(WM_KEYDOWN, VK_LEFT);
        EXPECT_EQ(control.send(TCM_GETCURSEL), 1);
        EXPECT_EQ(control.notifications(), (std::vector<UINT>{TCN_SELCHANGING}));
    });
}

TEST(TabControl, adjustsBetweenWindowAndDisplayAreaBothWays)
{
    onFreshThread([] {
        const TabsUnderParent control;
        SendMessageW(control.tabs, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        control.insert(0, u"a");
        RECT area{0, 0, 300, 200};
        // FALSE turns a window rectangle into the display area inside it; TRUE below goes the
        // other way.
        control.send(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        RECT tab{};
        ASSERT_TRUE(control.send(TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab)));
        // The display area lies below the tabs and inside the window.
        EXPECT_GT(area.top, tab.bottom);
        EXPECT_GT(area.left, 0);
        EXPECT_LT(area.right, 300);
        EXPECT_LT(area.bottom, 200);

        // The rectangles include an empty one and one that starts away from the origin and is
        // larger than the control, so the margins may depend neither on the size nor on the
        // position.
        for (const RECT content : {RECT{0, 0, 120, 80}, RECT{0, 0, 0, 0}, RECT{5, 6, 400, 301}}) {
            RECT converted = content;
            control.send(TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&converted));
            EXPECT_GT(converted.bottom - converted.top, content.bottom - content.top);
            // Going back must give the content exactly, so both directions have to use the same
            // margins.
            control.send(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&converted));
            EXPECT_EQ(converted.left, content.left);
            EXPECT_EQ(converted.top, content.top);
            EXPECT_EQ(converted.right, content.right);
            EXPECT_EQ(converted.bottom, content.bottom);
        }
    });
}

TEST(TabControl, takesWideAndLatin1Texts)
{
    onFreshThread([] {
        const TabsUnderParent control;
        // The literal is split because a hexadecimal escape takes in every hex digit that follows,
        // and the "e" would become part of it. The two escapes are "ö" and "ß" in Latin-1.
        char narrow[] = "Gr\xF6\xDF"
                        "e";
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = narrow;
        EXPECT_EQ(control.send(TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)), 0);
        control.insert(1, u"two");
        EXPECT_EQ(control.textAt(0), u"Größe");

        std::u16string renamed = u"Maß";
        TCITEMW wide{};
        wide.mask = TCIF_TEXT;
        wide.pszText = renamed.data();
        EXPECT_EQ(control.send(TCM_SETITEMW, 1, reinterpret_cast<LPARAM>(&wide)), TRUE);
        // The tabs are at 0 and 1, so index 2 is refused and the list stays as it was.
        EXPECT_EQ(control.send(TCM_SETITEMW, 2, reinterpret_cast<LPARAM>(&wide)), FALSE);
        EXPECT_EQ(control.texts(), (std::vector<std::u16string>{u"Größe", u"Maß"}));
        char again[] = "x";
        // The structure still has its text mask from the insertion, so only the pointer changes.
        // The narrow message replaces a text that is then read back as wide.
        item.pszText = again;
        control.send(TCM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(control.texts(), (std::vector<std::u16string>{u"x", u"Maß"}));
    });
}

TEST(PropertySheetPage, isMadeFromTheFirstFormOnwardAndDestroyedOnce)
{
    PROPSHEETPAGEW page{};
    // This is the smallest size accepted; one byte less is refused further down.
    page.dwSize = PROPSHEETPAGEW_V1_SIZE;
    const HPROPSHEETPAGE made = CreatePropertySheetPageW(&page);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(DestroyPropertySheetPage(made), TRUE);
    // The handle is no longer known after the first call, so the second one answers FALSE.
    EXPECT_EQ(DestroyPropertySheetPage(made), FALSE);
    page.dwSize = PROPSHEETPAGEW_V1_SIZE - 1;
    EXPECT_EQ(CreatePropertySheetPageW(&page), nullptr);
    EXPECT_EQ(CreatePropertySheetPageW(nullptr), nullptr);
}

}
