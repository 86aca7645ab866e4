/*
 * Checks the texts under which Win32 handles and module resources travel as URIs. A winHandle URI
 * carries a pointer as a decimal number; a winModRes URI carries a resource name in its path and,
 * if wanted, a module handle in its authority. The tests write such a URI, parse its text again
 * and load an icon or menu through it, expecting null for what names nothing and a parse error for
 * what is no number. Resources must be registered before a load can find them, and they are not
 * unregistered here, so the tests use differing names.
 */
#include "korvo/windows/ResourceAddress.h"

#include "korvo/CURI.h"
#include "korvo/Errors.h"
#include "korvo/windows/IconAddress.h"
#include "support/IconFixture.h"
#include "support/StringText.h"
#include "winapi/kernel32.h"
#include "winapi/linux.h"
#include "winapi/user32.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using korvo::IURI;
using korvo::P;
using korvo::String;
using namespace korvo::win32;
using testsupport::uriOf;
using testsupport::utf8;

namespace {

// Catches CParseError alone, so another exception type leaves the helper and fails the test. "no
// error" marks a normal return, which makes a missing throw readable in the failed comparison.
std::string parseErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const korvo::CParseError& error) {
        return utf8(error.getDescription());
    }
    return "no error";
}

// Built from parts because parsing a text does not give the same thing: the text "winHandle:"
// makes getHandleOfURI raise a parse error, while the URI made here gives a null handle.
P<IURI> withoutPath(const char* scheme)
{
    return korvo::adopt<IURI>(new korvo::CURI(scheme, String(), String(), String(), String(), String(), String()));
}

// GetModuleHandleW adds no reference to the module, so nobody has to free the result.
HMODULE program()
{
    return GetModuleHandleW(nullptr);
}

// ASSERT_TRUE needs a void function and leaves only this helper. The calling test runs on after a
// failed registration and fails at its own load.
void registerStandardIcon(HMODULE module, LPCWSTR name)
{
    const auto file = testsupport::standardIconFile();
    ASSERT_TRUE(winapi::registerIconResource(module, name, file.data(), file.size()));
}

struct HandleCase {
    uintptr_t value;
    const char* text;
};

TEST(HandleURI, writesTheWholePointerAsASignedDecimalNumber)
{
    // The number is the 64-bit pointer read as signed. 0x80000000 therefore stays positive,
    // 0x100000005 is 4294967296 + 5 = 4294967301, all bits set is -1, and the top bit alone is the
    // smallest int64_t.
    const HandleCase cases[] = {
        {0, "winHandle:/0"},
        {1, "winHandle:/1"},
        {0x80000000u, "winHandle:/2147483648"},
        {uintptr_t{0x5A5A00000010}, "winHandle:/99342593556496"},
        {uintptr_t{0x100000005}, "winHandle:/4294967301"},
        {~uintptr_t{0}, "winHandle:/-1"},
        {uintptr_t{1} << 63, "winHandle:/-9223372036854775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const P<IURI> uri = makeHandleURI(reinterpret_cast<const void*>(c.value));
        EXPECT_EQ(utf8(uri->getText()), c.text);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(getHandleOfURI(*uri)), c.value);
        // The text read back gives the same number.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(getHandleOfURI(*uriOf(c.text))), c.value);
    }
}

// Handles above 2^32 were cut to their low 32 bits by a "%d" address.
TEST(HandleURI, roundTripsLiveIconsAndMenusAboveFourGigabytes)
{
    registerStandardIcon(program(), MAKEINTRESOURCEW(301));
    // Loaded without LR_SHARED, so the icon belongs to the test and may be destroyed below.
    HICON icon = static_cast<HICON>(LoadImageW(program(), MAKEINTRESOURCEW(301), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(icon, nullptr);
    // A handle that fits in 32 bits would survive a cut address too, so the test proves something
    // only with larger ones.
    ASSERT_GT(reinterpret_cast<uintptr_t>(icon), uintptr_t{0xFFFFFFFF});
    HMENU menu = CreateMenu();
    ASSERT_GT(reinterpret_cast<uintptr_t>(menu), uintptr_t{0xFFFFFFFF});

    // Going through the text means that the digits alone carry the handle, not the URI object that
    // was built from it.
    const P<IURI> iconURI = uriOf(utf8(makeHandleURI(icon)->getText()));
    const P<IURI> menuURI = uriOf(utf8(makeHandleURI(menu)->getText()));
    EXPECT_EQ(loadIconFromURI(iconURI.get(), 16, 16), icon);
    EXPECT_EQ(loadMenuFromURI(menuURI.get()), menu);
    // An icon is no menu and a menu no icon.
    EXPECT_EQ(loadMenuFromURI(iconURI.get()), nullptr);
    EXPECT_EQ(loadIconFromURI(menuURI.get(), 16, 16), nullptr);

    // Forged numbers, the 32-bit cut among them, name nothing.
    const auto value = reinterpret_cast<uintptr_t>(icon);
    // Near misses on both sides of the real handle, its low half, and a small number. Each must
    // give null from both loaders, so a number has to be recognised as a live handle before it is
    // used.
    const uintptr_t forged[] = {value + 8, value & 0xFFFFFFFFu, value - 1, 4096};
    for (uintptr_t f : forged) {
        SCOPED_TRACE(f);
        const P<IURI> uri = makeHandleURI(reinterpret_cast<const void*>(f));
        EXPECT_EQ(loadIconFromURI(uri.get(), 16, 16), nullptr);
        EXPECT_EQ(loadMenuFromURI(uri.get()), nullptr);
    }

    // Destroyed handles name nothing either.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(loadIconFromURI(iconURI.get(), 16, 16), nullptr);
    EXPECT_EQ(loadMenuFromURI(menuURI.get()), nullptr);
}

TEST(HandleURI, textsThatAreNoNumberRaiseParseErrors)
{
    // Trailing letters, an empty number, a hex prefix, an escaped space before the digit and a
    // fraction: the whole path has to be plain decimal, and no leading part of it is accepted.
    const char* texts[] = {"winHandle:/12x", "winHandle:/", "winHandle:/0x10", "winHandle:/%205", "winHandle:/1.5"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const P<IURI> uri = uriOf(text);
        EXPECT_EQ(parseErrorOf([&] { loadIconFromURI(uri.get(), 16, 16); }), "Error parsing integer.");
        EXPECT_EQ(parseErrorOf([&] { loadMenuFromURI(uri.get()); }), "Error parsing integer.");
    }
    EXPECT_EQ(parseErrorOf([&] { getHandleOfURI(*uriOf("winHandle:")); }), "Error parsing integer.");
    // No path at all: no handle.
    EXPECT_EQ(getHandleOfURI(*withoutPath("winHandle")), nullptr);
}

struct NameCase {
    const char* name;
    const char* path;
};

TEST(ModuleResourceURI, writesHashAsAsteriskAndReadsItBack)
{
    // A hash would begin the fragment of a URI, so each one is written as an asterisk, not just
    // the leading one that marks a numeric id: "a#b#" becomes "/a*b*".
    const NameCase cases[] = {
        {"#101", "/*101"},
        {"MainMenu", "/MainMenu"},
        {"a#b#", "/a*b*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const P<IURI> uri = makeModuleResourceURI(c.name);
        EXPECT_EQ(utf8(uri->getScheme()), "winModRes");
        EXPECT_FALSE(uri->hasAuthority());
        EXPECT_EQ(utf8(uri->getPath()), c.path);
        EXPECT_FALSE(uri->hasFragment());
        const P<IURI> read = uriOf(utf8(uri->getText()));
        EXPECT_EQ(utf8(getResourceNameOfURI(*read)), c.name);
        // Without an authority the module is the running program.
        EXPECT_EQ(getModuleOfURI(*read), program());
    }
    EXPECT_TRUE(getResourceNameOfURI(*withoutPath("winModRes")).isNull());
    EXPECT_EQ(loadMenuFromURI(withoutPath("winModRes").get()), nullptr);
}

TEST(ModuleResourceURI, applicationIconIsTheProgramsIconGroup101)
{
    const P<IURI> uri = getApplicationIconURI();
    EXPECT_EQ(utf8(uri->getText()), "winModRes:/*101");
    EXPECT_FALSE(uri->hasAuthority());

    registerStandardIcon(program(), MAKEINTRESOURCEW(101));
    // One resource serves both sizes, and the image width shows that the requested size was
    // honoured.
    for (int size : {16, 32}) {
        HICON icon = loadIconFromURI(uri.get(), size, size);
        ASSERT_NE(icon, nullptr);
        winapi::IconImage image;
        ASSERT_TRUE(winapi::getIconImage(icon, image));
        EXPECT_EQ(image.width, size);
        // Shared: the same handle again.
        EXPECT_EQ(loadIconFromURI(uri.get(), size, size), icon);
    }
}

TEST(ModuleResourceURI, authorityNamesAnotherModule)
{
    HMODULE user32 = GetModuleHandleW(u"user32.dll");
    ASSERT_NE(user32, nullptr);
    registerStandardIcon(user32, u"Other");
    // The authority uses the same signed decimal form as a handle URI, hence the cast through
    // intptr_t.
    const std::string text =
        "winModRes://" + std::to_string(static_cast<int64_t>(reinterpret_cast<intptr_t>(user32))) + "/Other";
    const P<IURI> uri = uriOf(text);
    EXPECT_EQ(getModuleOfURI(*uri), user32);
    EXPECT_NE(loadIconFromURI(uri.get(), 32, 32), nullptr);
    // The program itself has no such icon, nor has a made-up module.
    EXPECT_EQ(loadIconFromURI(makeModuleResourceURI("Other").get(), 32, 32), nullptr);
    EXPECT_EQ(loadIconFromURI(uriOf("winModRes://12345/Other").get(), 32, 32), nullptr);

    // The last text has a sign but no digit, which is no number either.
    const char* bad[] = {"winModRes://abc/Other", "winModRes://12a/Other", "winModRes://-/Other"};
    for (const char* badText : bad) {
        SCOPED_TRACE(badText);
        EXPECT_EQ(parseErrorOf([&] { loadIconFromURI(uriOf(badText).get(), 32, 32); }), "Error parsing integer.");
        EXPECT_EQ(parseErrorOf([&] { loadMenuFromURI(uriOf(badText).get()); }), "Error parsing integer.");
    }
}

TEST(ModuleResourceURI, loadsMenusOfModuleResourcesOnly)
{
    std::vector<winapi::MenuTemplateItem> items(1);
    items[0].id = 9;
    items[0].text = u"&Nine";
    ASSERT_TRUE(winapi::registerMenuResource(program(), u"Main#Menu", items));

    // The hash in the name makes this load depend on the asterisk being turned back before the
    // lookup. The menu is attached to no window, so the test destroys it.
    HMENU menu = loadMenuFromURI(makeModuleResourceURI("Main#Menu").get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemID(menu, 0), 9u);
    EXPECT_TRUE(DestroyMenu(menu));

    // An unknown name, a foreign scheme, an empty path and a null URI all give null and raise
    // nothing.
    EXPECT_EQ(loadMenuFromURI(makeModuleResourceURI("Missing").get()), nullptr);
    EXPECT_EQ(loadMenuFromURI(uriOf("file:///tmp/menu.rc").get()), nullptr);
    EXPECT_EQ(loadMenuFromURI(uriOf("winModRes:").get()), nullptr);
    EXPECT_EQ(loadMenuFromURI(nullptr), nullptr);
}

}
