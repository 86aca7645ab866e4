// Changing menus in place: inserting and deleting entries, reading and
// writing them through MENUITEMINFOW, and a window's menu bar band.
#include "winapi/linux.h"
#include "winapi/user32.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A cbSize that the item info calls must accept besides the size of the whole structure. The sizes
// 48 and 0 have to be refused, so acceptance goes by exact values and not by a minimum.
constexpr UINT oldInfoSize = 44;

// Builds the string from the returned length and not from the terminator, so an entry without
// text, such as a separator, reads as an empty string. The buffer has room for 63 characters and
// the terminator.
std::u16string textAt(HMENU menu, UINT position)
{
    WCHAR buffer[64];
    const int length = GetMenuStringW(menu, position, buffer, 64, MF_BYPOSITION);
    return std::u16string(buffer, static_cast<size_t>(length));
}

// Lists the texts in position order. The count is compared as a signed int, so a negative answer
// gives an empty list instead of a long run of reads.
std::vector<std::u16string> textsOf(HMENU menu)
{
    std::vector<std::u16string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        texts.push_back(textAt(menu, static_cast<UINT>(i)));
    return texts;
}

// Zeroes the fields that it doesn't set, so a test names only what its mask covers. The size can
// be passed in to claim a cbSize other than the real one.
MENUITEMINFOW infoOf(UINT mask, UINT size = sizeof(MENUITEMINFOW))
{
    MENUITEMINFOW info{};
    info.cbSize = size;
    info.fMask = mask;
    return info;
}

TEST(MenuEntries, insertBeforeThePositionOrTheCommandAndAppendPastTheEnd)
{
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 10, u"ten"));
    ASSERT_TRUE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"sub"));
    ASSERT_TRUE(AppendMenuW(sub, MF_STRING, 20, u"twenty"));

    // Inserting at 0 pushes "ten" and "sub" one place down.
    EXPECT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION, 1, u"first"));
    // 99 is past the three entries present, so the entry goes to the end instead of being refused.
    EXPECT_TRUE(InsertMenuW(menu, 99, MF_BYPOSITION, 2, u"last"));
    // The highest position also means the end. The separator has no text and shows up as the empty
    // last string below.
    EXPECT_TRUE(InsertMenuW(menu, 0xFFFFFFFFu, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    // By command: before the item in whichever menu holds it.
    EXPECT_TRUE(InsertMenuW(menu, 20, MF_BYCOMMAND, 19, u"nineteen"));
    EXPECT_EQ(textsOf(menu), (std::vector<std::u16string>{u"first", u"ten", u"sub", u"last", u""}));
    // Command 20 lives in the sub menu, so "nineteen" landed there although the call named the
    // outer menu.
    EXPECT_EQ(textsOf(sub), (std::vector<std::u16string>{u"nineteen", u"twenty"}));
    EXPECT_EQ(GetMenuItemID(menu, 0), 1u);
    EXPECT_EQ(GetMenuItemID(sub, 0), 19u);

    // Cleared first, so that the error checked below can only come from the refused call.
    SetLastError(0);
    EXPECT_FALSE(InsertMenuW(menu, 77, MF_BYCOMMAND, 3, u"nowhere"));
    EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
    // A menu can't become its own popup, as that would make a cycle. The count of 5 shows that
    // neither refused call left an entry behind.
    EXPECT_FALSE(InsertMenuW(menu, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(menu), u"itself"));
    EXPECT_EQ(GetMenuItemCount(menu), 5);
    // Destroying the outer menu takes the popup attached to it along, so sub needs no call of its
    // own.
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(sub));
}

// Guards the sub menu's handle being destroyed a second time after its
// entry was deleted.
TEST(MenuEntries, deletingAPopupEntryDestroysThePopupOnce)
{
    HMENU menu = CreateMenu();
    HMENU sub = CreatePopupMenu();
    HMENU nested = CreatePopupMenu();
    // Ownership forms a chain here: menu holds sub and sub holds nested. Deleting the one entry in
    // menu must therefore end both popups.
    ASSERT_TRUE(AppendMenuW(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), u"nested"));
    ASSERT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"sub"));
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 5, u"five"));

    EXPECT_TRUE(DeleteMenu(menu, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_FALSE(IsMenu(nested));
    EXPECT_EQ(textsOf(menu), (std::vector<std::u16string>{u"five"}));

    // A handle destroyed already is refused and harms no other menu.
    HMENU other = CreatePopupMenu();
    // The menu in other was created after sub was destroyed. If it had been given the same handle
    // value, destroying sub again would destroy it instead.
    SetLastError(0);
    EXPECT_FALSE(DestroyMenu(sub));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_TRUE(IsMenu(other));
    EXPECT_TRUE(IsMenu(menu));

    EXPECT_TRUE(DeleteMenu(menu, 5, MF_BYCOMMAND));
    SetLastError(0);
    // The menu is empty now but still exists, so position 0 is reported as a missing item. After
    // DestroyMenu the same call reports a bad menu handle.
    EXPECT_FALSE(DeleteMenu(menu, 0, MF_BYPOSITION));
    EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(DeleteMenu(menu, 0, MF_BYPOSITION));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_TRUE(DestroyMenu(other));
}

TEST(MenuEntries, itemInfoWritesAndReadsTextStateIdAndData)
{
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION, 0, u""));
    // Runs the same write and read with both accepted sizes, on one entry that the second turn
    // overwrites.
    for (const UINT size : {oldInfoSize, static_cast<UINT>(sizeof(MENUITEMINFOW))}) {
        SCOPED_TRACE(size);
        std::u16string text = u"Save && close";
        MENUITEMINFOW set = infoOf(MIIM_TYPE | MIIM_ID | MIIM_STATE | MIIM_DATA, size);
        set.fType = MFT_STRING;
        set.dwTypeData = text.data();
        // The ID depends on the size, 1044 in the first turn. Finding the entry by that command
        // below proves that this turn's write took effect and not the one before.
        set.wID = 1000 + size;
        set.fState = MFS_GRAYED | MFS_CHECKED;
        set.dwItemData = 77;
        ASSERT_TRUE(SetMenuItemInfoW(menu, 0, TRUE, &set));

        // Six units hold the five characters of "Save " and the terminator. The whole text has 13
        // characters, since both ampersands are stored and counted.
        WCHAR buffer[6];
        MENUITEMINFOW get = infoOf(MIIM_TYPE | MIIM_ID | MIIM_STATE | MIIM_DATA, size);
        get.dwTypeData = buffer;
        get.cch = 6;
        ASSERT_TRUE(GetMenuItemInfoW(menu, 1000 + size, FALSE, &get));
        EXPECT_EQ(get.fType, MFT_STRING);
        EXPECT_EQ(get.wID, 1000 + size);
        EXPECT_EQ(get.fState, MFS_GRAYED | MFS_CHECKED);
        EXPECT_EQ(get.dwItemData, 77u);
        // Cut to the buffer, terminated; cch gives the whole length.
        EXPECT_EQ(std::u16string(buffer), u"Save ");
        EXPECT_EQ(get.cch, 13u);
    }

    // Only the masked parts change.
    MENUITEMINFOW enable = infoOf(MIIM_STATE);
    ASSERT_TRUE(SetMenuItemInfoW(menu, 0, TRUE, &enable));
    MENUITEMINFOW get = infoOf(MIIM_STATE | MIIM_ID);
    ASSERT_TRUE(GetMenuItemInfoW(menu, 0, TRUE, &get));
    EXPECT_EQ(get.fState, 0u);
    // The loop's last turn used the full structure size, so its ID is the one that must have
    // survived the state change.
    EXPECT_EQ(get.wID, 1000 + sizeof(MENUITEMINFOW));
    EXPECT_EQ(textAt(menu, 0), u"Save && close");
    EXPECT_TRUE(DestroyMenu(menu));
}

TEST(MenuEntries, itemInfoRefusesBadSizesItemsAndMenus)
{
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 7, u"seven"));
    struct Case {
        const char* name;
        HMENU menu;
        UINT item;
        BOOL byPosition;
        UINT size;
        DWORD error;
    };
    // The menu has a single entry, command 7 at position 0, so position 1 is the first one past
    // the end and command 8 matches nothing.
    const Case cases[] = {
        {"size 48", menu, 0, TRUE, 48, ERROR_INVALID_PARAMETER},
        {"size 0", menu, 0, TRUE, 0, ERROR_INVALID_PARAMETER},
        {"position past the end", menu, 1, TRUE, sizeof(MENUITEMINFOW), ERROR_MENU_ITEM_NOT_FOUND},
        {"unknown command", menu, 8, FALSE, sizeof(MENUITEMINFOW), ERROR_MENU_ITEM_NOT_FOUND},
        {"no menu", reinterpret_cast<HMENU>(uintptr_t{64}), 0, TRUE, sizeof(MENUITEMINFOW),
         ERROR_INVALID_MENU_HANDLE},
    };
    // Reading and writing share the table, so both must refuse a case with the same error.
    // Clearing the error before each call keeps one from passing on the other's result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MENUITEMINFOW info = infoOf(MIIM_ID, c.size);
        // Had a refused write gone through, the entry's ID would be 99. The check for 7 after the
        // loop rules that out.
        info.wID = 99;
        SetLastError(0);
        EXPECT_FALSE(SetMenuItemInfoW(c.menu, c.item, c.byPosition, &info));
        EXPECT_EQ(GetLastError(), c.error);
        SetLastError(0);
        EXPECT_FALSE(GetMenuItemInfoW(c.menu, c.item, c.byPosition, &info));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(GetMenuItemID(menu, 0), 7u);
    EXPECT_TRUE(DestroyMenu(menu));
}

TEST(MenuEntries, separatorTypeDropsTheText)
{
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 3, u"three"));
    // MIIM_TYPE covers the type and the text together, so setting the separator type also replaces
    // "three".
    MENUITEMINFOW info = infoOf(MIIM_TYPE);
    info.fType = MFT_SEPARATOR;
    ASSERT_TRUE(SetMenuItemInfoW(menu, 0, TRUE, &info));
    MENUITEMINFOW get = infoOf(MIIM_TYPE);
    ASSERT_TRUE(GetMenuItemInfoW(menu, 0, TRUE, &get));
    EXPECT_EQ(get.fType, MFT_SEPARATOR);
    EXPECT_EQ(get.cch, 0u);
    EXPECT_TRUE(DestroyMenu(menu));
}

TEST(MenuBars, theBarTakesItsBandFromTheClientArea)
{
    const HWND window = CreateWindowExW(0, u"STATIC", u"", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                                        nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Taken before the menu is set, as the band's height is measured by comparing the two client
    // areas.
    RECT before{};
    GetClientRect(window, &before);
    HMENU bar = CreateMenu();
    ASSERT_TRUE(AppendMenuW(bar, MF_STRING, 1, u"File"));
    ASSERT_TRUE(SetMenu(window, bar));
    EXPECT_EQ(GetMenu(window), bar);
    RECT after{};
    GetClientRect(window, &after);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom - GetSystemMetrics(SM_CYMENU));

    // The window rectangle that AdjustWindowRectEx gives for the client
    // area is the window's own.
    RECT adjusted = after;
    // TRUE says that the window has a menu, which adds the band to the height. The input starts at
    // the client origin and not at a screen position, so only widths and heights are compared.
    AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, TRUE, 0);
    RECT windowRect{};
    GetWindowRect(window, &windowRect);
    EXPECT_EQ(adjusted.right - adjusted.left, windowRect.right - windowRect.left);
    EXPECT_EQ(adjusted.bottom - adjusted.top, windowRect.bottom - windowRect.top);

    EXPECT_TRUE(DrawMenuBar(window));

    SetLastError(0);
    // A refused handle must leave the present bar in place, as the GetMenu check shows.
    EXPECT_FALSE(SetMenu(window, reinterpret_cast<HMENU>(uintptr_t{64})));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_EQ(GetMenu(window), bar);
    // Takes the bar off before the window goes. A window destroys the menu it still holds, and the
    // DestroyMenu call at the end would then fail. Without a bar, DrawMenuBar has nothing to draw
    // and answers FALSE.
    ASSERT_TRUE(SetMenu(window, nullptr));
    EXPECT_FALSE(DrawMenuBar(window));
    DestroyWindow(window);
    EXPECT_TRUE(DestroyMenu(bar));
}

TEST(MenuBars, aContextMenuWithoutDisplayChoosesNothing)
{
    const HWND window =
        CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 1000, u"one"));
    // With TPM_RETURNCMD the answer is the chosen command, and 0 means none. The entry's ID is
    // 1000, so a choice couldn't be mistaken for that.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 0, 0, 0, window, nullptr), 0);
    SetLastError(0);
    EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(uintptr_t{64}), TPM_RETURNCMD, 0, 0, 0, window, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    DestroyWindow(window);
    EXPECT_TRUE(DestroyMenu(menu));
}

}
