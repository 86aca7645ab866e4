/*
 * Exercises image lists made by the tests and the system image list that SHGetFileInfoA hands out.
 * Icons are built from pixel data, loaded through a temporary folder, put into a list and read
 * back as icons whose drawn pixels or bitmap width are compared. Lists from ImageList_Create end
 * with ImageList_Destroy, while the system list is shared by the process and survives that call.
 * The last test compares the narrow and wide forms of the module path, the narrow one being what
 * the system list tests start from.
 */
#include "winapi/gdi/MemoryDc.h"

#include "support/IconImageFiles.h"

#include "winapi/comctl32.h"
#include "winapi/shell32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using gditest::MemoryDc;
using testsupport::TemporaryFolder;

// The pixels an icon draws at its own size over black.
std::vector<uint32_t> drawnPixels(HICON icon, int size)
{
    // The black fill lets callers treat a zero colour as "nothing drawn here". Width and height 0
    // without DI_DEFAULTSIZE make DrawIconEx use the icon's own size, so the size passed in has to
    // match the icon.
    MemoryDc target(size, size, 0xFF000000u);
    EXPECT_TRUE(DrawIconEx(target.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    std::vector<uint32_t> pixels;
    // Row by row, so pixel (x, y) ends up at index y * size + x.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            pixels.push_back(target.colour(x, y));
    }
    return pixels;
}

int iconWidth(HICON icon)
{
    ICONINFO info{};
    EXPECT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    // GetIconInfo creates both bitmaps for the caller, so they are deleted here and the icon
    // itself stays usable.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

TEST(ImageList, givesBackCopiesOfTheIconsPutIn)
{
    TemporaryFolder folder;
    std::vector<uint32_t> pixels(16 * 16, 0xFF00FF00u);
    // One red corner in a green image makes a mirrored or shifted copy fail the checks below.
    pixels[0] = 0xFFFF0000u;
    HICON icon = testsupport::loadIconFile(
        folder, "a.ico", testsupport::iconFileOf(16, 16, 32, testsupport::colourDib(16, 16, pixels)));
    ASSERT_NE(icon, nullptr);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR16, 0, 16);
    ASSERT_NE(list, nullptr);
    // Index -1 appends, so the same icon put in twice becomes two images, 0 and 1.
    EXPECT_EQ(ImageList_ReplaceIcon(list, -1, icon), 0);
    EXPECT_EQ(ImageList_ReplaceIcon(list, -1, icon), 1);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    // Gone before anything is read back, so the list has to hold its own copy of the pixels.
    DestroyIcon(icon);

    HICON copy = ImageList_GetIcon(list, 1, ILD_TRANSPARENT);
    ASSERT_NE(copy, nullptr);
    const std::vector<uint32_t> drawn = drawnPixels(copy, 16);
    // Colours read back carry no alpha: 0xFFFF0000 went in and 0xFF0000 comes out. Index 255 below
    // is the bottom right pixel of 16 * 16.
    EXPECT_EQ(drawn[0], 0xFF0000u);
    EXPECT_EQ(drawn[1], 0x00FF00u);
    EXPECT_EQ(drawn[255], 0x00FF00u);
    EXPECT_TRUE(DestroyIcon(copy));
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetIcon(list, 0, ILD_NORMAL), nullptr) << "destroyed";
}

TEST(ImageList, showsEveryImageAtTheListsSize)
{
    TemporaryFolder folder;
    HICON large = testsupport::loadIconFile(
        folder, "large.ico",
        testsupport::iconFileOf(32, 32, 32,
                                testsupport::colourDib(32, 32, std::vector<uint32_t>(32 * 32, 0xFF0000FFu))));
    // The first 1 only reserves room for an image. The list still starts empty, which is why the
    // append below gets index 0.
    HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR32, 1, 1);
    ASSERT_EQ(ImageList_ReplaceIcon(list, -1, large), 0);
    int width = 0;
    int height = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &width, &height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    HICON small = ImageList_GetIcon(list, 0, ILD_TRANSPARENT);
    // The icon that went in is 32 pixels wide, so 16 shows that the list's size wins over the
    // icon's.
    EXPECT_EQ(iconWidth(small), 16);
    DestroyIcon(small);
    DestroyIcon(large);
    ImageList_Destroy(list);
}

TEST(ImageList, replacesAnImageInPlace)
{
    TemporaryFolder folder;
    HICON red = testsupport::loadIconFile(
        folder, "red.ico",
        testsupport::iconFileOf(2, 2, 32, testsupport::colourDib(2, 2, std::vector<uint32_t>(4, 0xFFFF0000u))));
    HICON blue = testsupport::loadIconFile(
        folder, "blue.ico",
        testsupport::iconFileOf(2, 2, 32, testsupport::colourDib(2, 2, std::vector<uint32_t>(4, 0xFF0000FFu))));
    HIMAGELIST list = ImageList_Create(2, 2, ILC_MASK, 0, 4);
    ImageList_ReplaceIcon(list, -1, red);
    // An index that exists is overwritten and returned again, so the count stays at 1.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 0, blue), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    HICON got = ImageList_GetIcon(list, 0, ILD_NORMAL);
    EXPECT_EQ(drawnPixels(got, 2)[0], 0x0000FFu);
    DestroyIcon(got);
    DestroyIcon(red);
    DestroyIcon(blue);
    ImageList_Destroy(list);
}

TEST(ImageList, refusesBadIndicesAndHandles)
{
    TemporaryFolder folder;
    HICON icon = testsupport::loadIconFile(
        folder, "a.ico",
        testsupport::iconFileOf(2, 2, 32, testsupport::colourDib(2, 2, std::vector<uint32_t>(4, 0xFF000000u))));
    HIMAGELIST list = ImageList_Create(2, 2, ILC_MASK, 0, 4);
    // Only -1 may add an image. Both refused calls leave the list empty, so index 0 is still out
    // of range for ImageList_GetIcon below.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 0, icon), -1) << "no image 0 yet";
    EXPECT_EQ(ImageList_ReplaceIcon(list, -1, nullptr), -1);
    EXPECT_EQ(ImageList_GetIcon(list, 0, ILD_NORMAL), nullptr);
    EXPECT_EQ(ImageList_GetIcon(list, -1, ILD_NORMAL), nullptr);
    EXPECT_EQ(ImageList_Create(0, 16, ILC_MASK, 0, 4), nullptr);
    EXPECT_FALSE(ImageList_Destroy(reinterpret_cast<HIMAGELIST>(icon))) << "an icon is no image list";
    DestroyIcon(icon);
    ImageList_Destroy(list);
}

std::string programPath()
{
    char path[2000];
    EXPECT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
    return path;
}

// With both flags set the return value is the list handle itself, and the icon's index in that
// list arrives in info.iIcon.
HIMAGELIST smallSystemList(const std::string& path, SHFILEINFOA& info)
{
    return reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

TEST(SystemImageList, isHandedOutForSmallSystemIcons)
{
    SHFILEINFOA info{};
    HIMAGELIST list = smallSystemList(programPath(), info);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(info.iIcon, SIID_DOCNOASSOC);
    // Stock icon ids serve directly as image indices, so the list must reach up to the highest one
    // used, SIID_USERS, and counting from 0 gives one more.
    EXPECT_EQ(ImageList_GetImageCount(list), SIID_USERS + 1);
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(list, &width, &height);
    EXPECT_EQ(width, GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(height, GetSystemMetrics(SM_CYSMICON));
    const TemporaryFolder folder;
    SHFILEINFOA again{};
    EXPECT_EQ(smallSystemList(folder.path().string(), again), list) << "one list for the process";
    EXPECT_EQ(again.iIcon, SIID_FOLDER);
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), SIID_USERS + 1) << "the system list stays";
}

TEST(SystemImageList, drawsADistinctIconForEveryKindTheShellReports)
{
    SHFILEINFOA info{};
    HIMAGELIST list = smallSystemList(programPath(), info);
    // Holds whole images as keys, so inserting one that matches an earlier icon pixel for pixel
    // fails.
    std::set<std::vector<uint32_t>> seen;
    for (int index : {SIID_DOCNOASSOC, SIID_FOLDER, SIID_FOLDEROPEN, SIID_DRIVEREMOVE, SIID_DRIVEFIXED, SIID_LINK,
                      SIID_DESKTOPPC, SIID_USERS}) {
        HICON icon = ImageList_GetIcon(list, index, ILD_TRANSPARENT);
        ASSERT_NE(icon, nullptr) << index;
        const std::vector<uint32_t> pixels = drawnPixels(icon, 16);
        // More than 20 of the 256 pixels must differ from the black background, which rules out an
        // empty or nearly empty icon.
        EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](uint32_t pixel) { return pixel != 0; }), 20)
            << index << " draws something";
        EXPECT_TRUE(seen.insert(pixels).second) << index << " looks like another";
        DestroyIcon(icon);
    }
}

TEST(SystemImageList, answersOneWithoutTheSmallIconFlags)
{
    const TemporaryFolder folder;
    SHFILEINFOA info{};
    // Without SHGFI_SMALLICON the result is a plain 1 instead of a list handle, yet the index is
    // still filled in.
    EXPECT_EQ(SHGetFileInfoA(folder.path().c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX), 1u);
    EXPECT_EQ(info.iIcon, SIID_FOLDER);
    EXPECT_EQ(SHGetFileInfoA("/no/such/file", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON), 0u);
}

TEST(ModuleFileName, narrowFormMatchesTheWideOne)
{
    char16_t wide[2000];
    const DWORD length = GetModuleFileNameW(nullptr, wide, 2000);
    char narrow[2000];
    ASSERT_EQ(GetModuleFileNameA(nullptr, narrow, sizeof narrow), length);
    // Widens the narrow path byte by byte, which matches the wide one as long as the program's
    // path is ASCII.
    EXPECT_EQ(std::u16string(wide), std::u16string(narrow, narrow + length));
    char cut[4];
    // A short buffer is filled and still terminated: a path starting with "/build" leaves "/bu"
    // and a zero. The result is then the buffer size, not the path length.
    EXPECT_EQ(GetModuleFileNameA(nullptr, cut, sizeof cut), 4u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(cut), std::string(narrow, 3));
}

}
