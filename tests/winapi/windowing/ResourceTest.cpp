/*
 * Registers icon and menu resources for the running program and loads them back through the
 * Windows calls. Resources belong to a module and are found by number, by the number written as
 * "#101", or by name in any case. Loaded menus are separate trees that the test destroys, and
 * destroying one takes its pop-ups along.
 */
#include "support/IconFixture.h"

#include "winapi/kernel32.h"
#include "winapi/linux.h"
#include "winapi/user32.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::standardIconFile;

// Holds up to 63 characters plus the terminator. When the item is not found the length is 0, so
// the result is empty and the unset buffer is not read.
std::u16string menuString(HMENU menu, UINT item, UINT flags)
{
    WCHAR buffer[64];
    const int length = GetMenuStringW(menu, item, buffer, 64, flags);
    return std::u16string(buffer, static_cast<size_t>(length));
}

TEST(ModuleResources, iconGroupsLoadByIdOrHashTextAndNameIgnoringCase)
{
    HMODULE program = GetModuleHandleW(nullptr);
    const auto file = standardIconFile();
    ASSERT_TRUE(winapi::registerIconResource(program, MAKEINTRESOURCEW(101), file.data(), file.size()));
    // The same bytes are stored under a number and under a name, so all the spellings below must
    // lead to the same image.
    ASSERT_TRUE(winapi::registerIconResource(program, u"MainIcon", file.data(), file.size()));

    const LPCWSTR names[] = {MAKEINTRESOURCEW(101), u"#101", u"MAINICON", u"mainicon"};
    for (LPCWSTR name : names) {
        HICON icon = static_cast<HICON>(LoadImageW(program, name, IMAGE_ICON, 16, 16, 0));
        ASSERT_NE(icon, nullptr);
        winapi::IconImage image;
        ASSERT_TRUE(winapi::getIconImage(icon, image));
        EXPECT_EQ(image.bytes.front(), 0x17);
        EXPECT_TRUE(DestroyIcon(icon));
    }

    // The trailing letter keeps "#0101x" from being read as a number, so it must not find resource
    // 101.
    const LPCWSTR missing[] = {MAKEINTRESOURCEW(102), u"#0101x", u"Other"};
    for (LPCWSTR name : missing) {
        SetLastError(0);
        EXPECT_EQ(LoadImageW(program, name, IMAGE_ICON, 16, 16, 0), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    // Another module, or a made-up one, does not have the program's resources.
    EXPECT_EQ(LoadImageW(GetModuleHandleW(u"user32.dll"), MAKEINTRESOURCEW(101), IMAGE_ICON, 16, 16, 0), nullptr);
    EXPECT_EQ(
        LoadImageW(reinterpret_cast<HINSTANCE>(uintptr_t{0x1234560}), MAKEINTRESOURCEW(101), IMAGE_ICON, 16, 16, 0),
        nullptr);

    // LoadIconW hands out shared icons: asking again under the other spelling gives the same
    // handle, and the test does not destroy it.
    HICON shared = LoadIconW(program, MAKEINTRESOURCEW(101));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(LoadIconW(program, u"#101"), shared);
}

TEST(ModuleResources, refusesIconBytesThatAreNoIconFile)
{
    // Seven bytes are enough for the 6-byte icon header, but the first field, which must be 0, is
    // not.
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7};
    SetLastError(0);
    EXPECT_FALSE(winapi::registerIconResource(GetModuleHandleW(nullptr), u"Bad", bytes, sizeof bytes));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_FALSE(winapi::registerIconResource(nullptr, u"Bad", bytes, sizeof bytes));
}

TEST(Menus, loadMenuBuildsTheRegisteredTemplate)
{
    HMODULE program = GetModuleHandleW(nullptr);
    std::vector<winapi::MenuTemplateItem> bar(2);
    bar[0].flags = MF_POPUP;
    bar[0].text = u"&File";
    // The fields are flags, id, text and children. The separator counts as an item, so Exit is at
    // position 2 of this pop-up.
    bar[0].children = {{MF_STRING, 100, u"&Open", {}}, {MF_SEPARATOR, 0, u"", {}}, {MF_STRING, 101, u"E&xit", {}}};
    bar[1].flags = MF_STRING;
    bar[1].id = 200;
    bar[1].text = u"&Help";
    ASSERT_TRUE(winapi::registerMenuResource(program, MAKEINTRESOURCEW(7), bar));

    HMENU menu = LoadMenuW(program, u"#7");
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(reinterpret_cast<uintptr_t>(menu), uintptr_t{0xFFFFFFFF});
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    // An item that opens a pop-up has no command id, and 0xFFFFFFFF, which is -1 as a UINT, says
    // so.
    EXPECT_EQ(GetMenuItemID(menu, 0), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuItemID(menu, 1), 200u);
    EXPECT_EQ(GetMenuItemID(file, 2), 101u);
    EXPECT_EQ(menuString(menu, 0, MF_BYPOSITION), u"&File");
    // Item 101 is in the File pop-up and not in the bar, so a search by command has to descend
    // into pop-ups. A search by position looks only at the given menu.
    EXPECT_EQ(menuString(menu, 101, MF_BYCOMMAND), u"E&xit");
    EXPECT_EQ(GetMenuStringW(menu, 999, nullptr, 0, MF_BYCOMMAND), 0);

    // A second load is a menu of its own.
    HMENU second = LoadMenuW(program, MAKEINTRESOURCEW(7));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, menu);
    EXPECT_TRUE(DestroyMenu(second));

    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_FALSE(IsMenu(file)) << "pop-ups go with their menu";
    SetLastError(0);
    // The failure value is -1, because 0 is a valid count for an empty menu.
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);

    SetLastError(0);
    EXPECT_EQ(LoadMenuW(program, u"NoSuchMenu"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(Menus, forgedHandlesNameNothing)
{
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 5, u"Five"));
    const auto value = reinterpret_cast<uintptr_t>(menu);
    const uintptr_t forged[] = {value + 8, value & 0xFFFFFFFFu, 0, 42};
    for (uintptr_t f : forged) {
        SCOPED_TRACE(f);
        EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(f)));
        SetLastError(0);
        EXPECT_FALSE(AppendMenuW(reinterpret_cast<HMENU>(f), MF_STRING, 1, u"x"));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
        // The menu is real here and the forged value is the pop-up to attach. The append must fail
        // without leaving a half-made item, which the count of 1 below confirms.
        EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, f, u"sub"));
    }
    // A menu inside itself would form a loop, and anything that walks the pop-ups, such as
    // destroying the menu, would have no end.
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, value, u"itself"));
    EXPECT_EQ(GetMenuItemCount(menu), 1);
    EXPECT_TRUE(DestroyMenu(menu));
}

}
