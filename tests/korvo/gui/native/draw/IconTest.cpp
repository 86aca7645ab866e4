/*
 * Checks the size and ownership of wrapped icons, and the factory that turns an address into an
 * icon. Icon files are written to a temporary folder and loaded as real handles, which are then
 * wrapped directly or reached through an address. An address may hold an index into the system's
 * image list, an icon file with or without an index, a plain file or an existing handle. Sizes and
 * drawn pixels show which icon was loaded, and error texts show which address was refused.
 */
#include "korvo/gui/native/draw/IconFactory.h"
#include "korvo/gui/native/draw/Win32Icon.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/P.h"
#include "korvo/windows/IconAddress.h"
#include "korvo/windows/ResourceAddress.h"
#include "support/ErrorText.h"
#include "support/IconImageFiles.h"
#include "support/MemoryDc.h"
#include "support/StringText.h"
#include "support/TestSystem.h"

#include "winapi/comctl32.h"
#include "winapi/shell32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korvo::adopt;
using korvo::CSize;
using korvo::IURI;
using korvo::P;
using korvo::gui::IIcon;
using korvo::gui::win32::CIcon;
using korvo::gui::win32::CIconFactory;
using korvo::gui::win32::IWin32Icon;
using testsupport::TemporaryFolder;

namespace {

// A loadSize of 0 keeps the size of the image, while 16 scales a 32 × 32 image down. The caller
// owns the handle. The file stays in the folder under a name made from the side, such as
// colour32.ico, and the factory tests rely on that name.
HICON colourIcon(const TemporaryFolder& folder, int side, int loadSize = 0)
{
    const std::vector<uint32_t> pixels(static_cast<size_t>(side * side), 0xFF336699u);
    return testsupport::loadIconFile(
        folder, "colour" + std::to_string(side) + ".ico",
        testsupport::iconFileOf(side, side, 32, testsupport::colourDib(side, side, pixels)), loadSize, loadSize);
}

HICON monochromeIcon(const TemporaryFolder& folder, int side)
{
    const std::vector<uint8_t> bits(static_cast<size_t>(side * side), 0);
    return testsupport::loadIconFile(
        folder, "mono.ico",
        testsupport::iconFileOf(side, side, 1, testsupport::monochromeDib(side, side, bits, bits)));
}

struct IconSizeCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. The
    // icon is loaded when its case runs, into that case's own folder.
    HICON (*load)(const TemporaryFolder&);
    CSize size;
};

TEST(Icon, measuresColourAndMonochromeIcons)
{
    const IconSizeCase cases[] = {
        {"colour", [](const TemporaryFolder& folder) { return colourIcon(folder, 24); }, {24, 24}},
        {"colour loaded at 16", [](const TemporaryFolder& folder) { return colourIcon(folder, 32, 16); }, {16, 16}},
        // The mask holds both images: 32 × 64.
        {"monochrome", [](const TemporaryFolder& folder) { return monochromeIcon(folder, 32); }, {32, 32}},
        {"png",
         [](const TemporaryFolder& folder) {
             return testsupport::loadIconFile(folder, "png.ico",
                                              testsupport::iconFileOf(3, 2, 32, testsupport::smallPng));
         },
         {3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder folder;
        HICON handle = c.load(folder);
        ASSERT_NE(handle, nullptr);
        const auto icon = adopt(new CIcon(handle));
        EXPECT_EQ(icon->getSize(), c.size);
        EXPECT_EQ(korvo::mustCast<IWin32Icon>(icon.get())->getHIcon(), handle);
    }
}

TEST(Icon, destroysOnlyAnIconItOwns)
{
    const TemporaryFolder folder;
    HICON owned = colourIcon(folder, 16);
    HICON borrowed = colourIcon(folder, 16);
    // The wrapper is a temporary that goes at the end of the statement, so its destructor has run
    // before the checks below.
    adopt(new CIcon(owned));
    adopt(new CIcon(borrowed, false));
    EXPECT_FALSE(DestroyIcon(owned)) << "already destroyed";
    // Succeeds only while the icon still exists, and also frees it, since the wrapper did not own
    // it.
    EXPECT_TRUE(DestroyIcon(borrowed));
}

TEST(Icon, hasNoSizeWithoutAnIcon)
{
    EXPECT_EQ(adopt(new CIcon(nullptr, false))->getSize(), (CSize{0, 0}));
}

// The colours an icon draws at 16 × 16 over black.
std::vector<uint32_t> drawnPixels(HICON icon)
{
    const testsupport::MemoryDc target(16, 16);
    // Width and height of 0 without DI_DEFAULTSIZE draw the icon at its own size, so no scaling
    // blurs the comparison of two icons.
    EXPECT_TRUE(DrawIconEx(target.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            pixels.push_back(target.colour(x, y));
    }
    return pixels;
}

class IconFactory : public testing::Test {
protected:
    P<IIcon> load(const std::string& text) { return m_factory->loadIcon(testsupport::uriOf(text).get()); }
    P<IIcon> load(const P<IURI>& uri) { return m_factory->loadIcon(uri.get()); }

    // Declared before the factory, so the test system is in place when the factory is made and is
    // removed after the factory has gone.
    testsupport::ScopedGlobalSystem m_system{adopt<korvo::ISystem>(new testsupport::CTestSystem)};
    P<CIconFactory> m_factory = adopt(new CIconFactory);
    TemporaryFolder m_folder;
};

TEST_F(IconFactory, loadsASmallSystemIconByIndex)
{
    const P<IIcon> icon = load("winsysicon:3");
    EXPECT_EQ(icon->getSize(), (CSize{GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)}));

    char path[2000];
    GetModuleFileNameA(nullptr, path, sizeof path);
    SHFILEINFOA info{};
    // The returned image list belongs to the system and is not destroyed here. The icons taken
    // from it are copies that the test must destroy.
    auto* list = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA(path, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    HICON fourth = ImageList_GetIcon(list, 3, ILD_TRANSPARENT);
    HICON first = ImageList_GetIcon(list, 0, ILD_TRANSPARENT);
    const std::vector<uint32_t> drawn = drawnPixels(korvo::mustCast<IWin32Icon>(icon.get())->getHIcon());
    EXPECT_EQ(drawn, drawnPixels(fourth));
    // Comparing with icon 0 as well shows that the index was used, and that the match with icon 3
    // is no accident of equal pictures.
    EXPECT_NE(drawn, drawnPixels(first));
    DestroyIcon(fourth);
    DestroyIcon(first);
}

TEST_F(IconFactory, refusesASystemIndexThatIsNoNumber)
{
    EXPECT_THROW(load("winsysicon:x"), korvo::CParseError);
    // Digits followed by something else are refused as a whole, not read as 3.
    EXPECT_THROW(load("winsysicon:3a"), korvo::CParseError);
}

TEST_F(IconFactory, loadsAnIconFileWithoutIndexOrByIndex)
{
    HICON source = colourIcon(m_folder, 32);
    // Only the file that colourIcon wrote is needed here, so its handle is given back at once.
    DestroyIcon(source);
    const korvo::String path = testsupport::fromUtf8(m_folder.file("colour32.ico"));
    const CSize small{GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)};
    EXPECT_EQ(load(korvo::win32::makeIconFileURI(path, -1))->getSize(), small) << "no suffix for -1";
    EXPECT_EQ(load(korvo::win32::makeIconFileURI(path, 0))->getSize(), small) << "icon 0 of the file";
    // Icons count from 0, so index 1 is the first one past the end of this file.
    EXPECT_EQ(testsupport::errorText<korvo::CError>([&] { load(korvo::win32::makeIconFileURI(path, 1)); }),
              "Error loading icon '" + testsupport::utf8(korvo::win32::makeIconFileURI(path, 1)->getText()) + "'.")
        << "the file holds one icon";
}

TEST_F(IconFactory, loadsAFileAddressAtTheSmallSize)
{
    HICON source = colourIcon(m_folder, 32);
    DestroyIcon(source);
    const P<IURI> uri = korvo::nativePathToURI(testsupport::fromUtf8(m_folder.file("colour32.ico")));
    EXPECT_EQ(load(uri)->getSize(), (CSize{GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)}));
}

// A handle address names someone else's icon: the loaded icon must not
// destroy it when it goes.
TEST_F(IconFactory, leavesTheIconOfAHandleAddressAlive)
{
    HICON source = colourIcon(m_folder, 16);
    const P<IIcon> icon = load(korvo::win32::makeHandleURI(source));
    // The loaded icon is a copy with a handle of its own, at the source's 16 × 16.
    EXPECT_NE(korvo::mustCast<IWin32Icon>(icon.get())->getHIcon(), source);
    EXPECT_EQ(icon->getSize(), (CSize{16, 16}));
    EXPECT_TRUE(DestroyIcon(source)) << "still alive";
}

TEST_F(IconFactory, namesTheAddressThatDidNotLoad)
{
    // The index -1 is a valid number and so fails as an icon that cannot be loaded, not as a parse
    // error. The last address is well formed, but its number names no icon.
    const char* const addresses[] = {"winsysicon:500", "winsysicon:-1", "http://example.org/a.ico",
                                     "winHandle:/12345"};
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        EXPECT_EQ(testsupport::errorText<korvo::CError>([&] { load(address); }),
                  std::string("Error loading icon '") + address + "'.");
    }
    // A null address gives the same error with an empty name in it.
    EXPECT_EQ(testsupport::errorText<korvo::CError>([&] { load(P<IURI>()); }), "Error loading icon ''.");
    const korvo::String missing = testsupport::fromUtf8(m_folder.file("missing.ico"));
    EXPECT_THROW(load(korvo::win32::makeIconFileURI(missing, -1)), korvo::CError);
}

}
