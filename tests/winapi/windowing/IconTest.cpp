/*
 * Loads icons from files written to a temporary folder and checks the choice of image, the errors
 * and the lifetime of the handles. The fixture's images carry a marker as their first pixel byte,
 * so reading an icon back through getIconImage() tells which image of the file was used. Unshared
 * icons are destroyed by the test that made them, while shared ones survive DestroyIcon.
 */
#include "support/IconFixture.h"
#include "support/TemporaryFolder.h"

#include "winapi/kernel32.h"
#include "winapi/linux.h"
#include "winapi/shell32.h"
#include "winapi/user32.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::makeIconFile;
using testsupport::standardIconFile;
using testsupport::TemporaryFolder;
using testsupport::utf16;

// Binary mode keeps the bytes as given, and the stream closes on return, so the file is complete
// before a test loads it.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream stream(path, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The default applies only when no flags are passed. A caller with flags of its own must include
// LR_LOADFROMFILE, or the path would be looked up as a resource name.
HICON loadFromFile(const std::string& path, int width, int height, UINT flags = LR_LOADFROMFILE)
{
    return static_cast<HICON>(LoadImageW(nullptr, utf16(path).c_str(), IMAGE_ICON, width, height, flags));
}

// Returns 0 when there are no pixel bytes, so an empty image cannot cause a read past the end.
uint8_t markerOf(HICON icon)
{
    winapi::IconImage image;
    EXPECT_TRUE(winapi::getIconImage(icon, image));
    return image.bytes.empty() ? 0 : image.bytes[0];
}

TEST(LoadImage, loadsAnIconFileWhoseNameHasBlanksAndHash)
{
    TemporaryFolder folder;
    const std::string path = folder.file("my icons #1.ico");
    writeFile(path, standardIconFile());

    HICON icon = loadFromFile(path, 32, 32);
    ASSERT_NE(icon, nullptr);
    // Handles are pointer-sized numbers above 2^32.
    EXPECT_GT(reinterpret_cast<uintptr_t>(icon), uintptr_t{0xFFFFFFFF});
    winapi::IconImage image;
    ASSERT_TRUE(winapi::getIconImage(icon, image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(image.bitCount, 32);
    EXPECT_EQ(image.bytes, std::vector<uint8_t>(8, 0x32));
    EXPECT_TRUE(DestroyIcon(icon));
}

// The marker tells the source image and resultSize the size reported afterwards. They differ when
// an image is scaled: a request for 24 takes the image marked 0x32 but yields an icon 24 wide.
struct SizeCase {
    int width;
    UINT flags;
    uint8_t marker;
    int resultSize;
};

TEST(LoadImage, choosesTheImageThatSuitsTheSize)
{
    TemporaryFolder folder;
    const std::string path = folder.file("choice.ico");
    writeFile(path, standardIconFile());
    const SizeCase cases[] = {
        {16, 0, 0x17, 16}, // exact size, most colours
        {32, 0, 0x32, 32}, // exact size, most colours
        {24, 0, 0x32, 24}, // the smallest larger image, shown at the asked size
        {64, 0, 0x48, 64}, // nothing larger: the largest
        {0, LR_DEFAULTSIZE, 0x32, 32}, // the default icon size
        {0, 0, 0x16, 16}, // no size: the first image at its own size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        HICON icon = loadFromFile(path, c.width, c.width, LR_LOADFROMFILE | c.flags);
        ASSERT_NE(icon, nullptr);
        winapi::IconImage image;
        ASSERT_TRUE(winapi::getIconImage(icon, image));
        EXPECT_EQ(image.bytes.front(), c.marker);
        EXPECT_EQ(image.width, c.resultSize);
        EXPECT_TRUE(DestroyIcon(icon));
    }
}

TEST(LoadImage, refusesFilesThatAreNoIconFiles)
{
    TemporaryFolder folder;
    std::vector<uint8_t> pastTheEnd = makeIconFile({{16, 32, 1}});
    // An icon file has a 6-byte header followed by 16-byte entries. Within an entry the data size
    // is at bytes 8 to 11 and the offset at 12 to 15, so this changes the lowest byte of the first
    // image's offset to 240.
    pastTheEnd[6 + 12] = 0xF0; // image offset beyond the file
    std::vector<uint8_t> hugeSize = makeIconFile({{16, 32, 1}});
    // Byte 11 is the highest byte of the little-endian size, which makes the size at least
    // 0xFF000000, or 4278190080 bytes.
    hugeSize[6 + 11] = 0xFF; // image size near 4 GiB
    std::vector<uint8_t> cursor = makeIconFile({{16, 32, 1}});
    // Byte 2 holds the file type, where 1 means icon and 2 means cursor. The rest of the file
    // stays well formed, so only the type can cause the refusal.
    cursor[2] = 2;
    // The short cases are an empty file, a header cut off after three bytes, a header announcing
    // no images and a header announcing three images with no entries behind it.
    const std::vector<std::vector<uint8_t>> cases = {
        {}, {0, 0, 1}, {0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 3, 0}, pastTheEnd, hugeSize, cursor,
    };
    int number = 0;
    for (const auto& bytes : cases) {
        SCOPED_TRACE(number);
        // The number goes up only after the trace has taken it, so a failure traced as 3 belongs
        // to bad3.ico.
        const std::string path = folder.file("bad" + std::to_string(number++) + ".ico");
        writeFile(path, bytes);
        SetLastError(0);
        EXPECT_EQ(loadFromFile(path, 16, 16), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    }
    SetLastError(0);
    EXPECT_EQ(loadFromFile(folder.file("missing.ico"), 16, 16), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    SetLastError(0);
    // bad0.ico is the empty file, yet the expected error is not ERROR_INVALID_DATA: the image type
    // is turned down before the contents matter.
    EXPECT_EQ(LoadImageW(nullptr, utf16(folder.file("bad0.ico")).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(DestroyIcon, forgedAndDestroyedHandlesNameNothing)
{
    TemporaryFolder folder;
    const std::string path = folder.file("a.ico");
    writeFile(path, standardIconFile());
    HICON icon = loadFromFile(path, 16, 16);
    ASSERT_NE(icon, nullptr);
    const auto value = reinterpret_cast<uintptr_t>(icon);
    // In order: a neighbouring value, a misaligned one, the handle cut to 32 bits, the handle with
    // a high bit added, null and a small number. The cut value matters because code that squeezes
    // a handle through a 32-bit integer would produce it.
    const uintptr_t forged[] = {value + 8, value + 1, value & 0xFFFFFFFFu, value | (uintptr_t{1} << 62), 0, 12345};
    for (uintptr_t f : forged) {
        SCOPED_TRACE(f);
        EXPECT_FALSE(winapi::isIcon(reinterpret_cast<HICON>(f)));
        SetLastError(0);
        EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(f)));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_ICON_HANDLE);
    }
    // The real icon must have survived the attempts to destroy it through the forged values.
    EXPECT_TRUE(winapi::isIcon(icon));
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(winapi::isIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    // A menu is no icon.
    HMENU menu = CreateMenu();
    // The menu is still alive here, so the refusal is due to its kind and not to a dead handle.
    EXPECT_FALSE(winapi::isIcon(reinterpret_cast<HICON>(menu)));
    EXPECT_TRUE(DestroyMenu(menu));
}

TEST(LoadImage, sharedIconsAreMadeOncePerSizeAndOutliveDestroyIcon)
{
    TemporaryFolder folder;
    const std::string path = folder.file("shared.ico");
    writeFile(path, standardIconFile());
    HICON first = loadFromFile(path, 16, 16, LR_LOADFROMFILE | LR_SHARED);
    HICON again = loadFromFile(path, 16, 16, LR_LOADFROMFILE | LR_SHARED);
    HICON larger = loadFromFile(path, 32, 32, LR_LOADFROMFILE | LR_SHARED);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, larger);
    // For a shared icon DestroyIcon reports success but leaves the handle valid, as the next check
    // shows.
    EXPECT_TRUE(DestroyIcon(first));
    EXPECT_TRUE(winapi::isIcon(first));

    // The copy of a shared icon is not shared itself, so DestroyIcon really ends it.
    HICON copy = CopyIcon(first);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, first);
    EXPECT_EQ(markerOf(copy), markerOf(first));
    EXPECT_TRUE(DestroyIcon(copy));
    EXPECT_FALSE(winapi::isIcon(copy));
}

TEST(ExtractIconEx, givesTheLargeAndSmallIconOfAnIconFile)
{
    TemporaryFolder folder;
    const std::string path = folder.file("extract me.ico");
    writeFile(path, standardIconFile());
    const std::string other = folder.file("notes.txt");
    writeFile(other, {'h', 'i'});

    // Index -1 asks for the number of icons. The file holds several images, but they are sizes and
    // depths of one icon, so the answer is 1.
    EXPECT_EQ(ExtractIconExW(utf16(path).c_str(), -1, nullptr, nullptr, 0), 1u);
    EXPECT_EQ(ExtractIconExW(utf16(other).c_str(), -1, nullptr, nullptr, 0), 0u);

    HICON large = nullptr;
    HICON small = nullptr;
    ASSERT_EQ(ExtractIconExW(utf16(path).c_str(), 0, &large, &small, 1), 1u);
    winapi::IconImage image;
    ASSERT_TRUE(winapi::getIconImage(large, image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.bytes.front(), 0x32);
    ASSERT_TRUE(winapi::getIconImage(small, image));
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.bytes.front(), 0x17);
    EXPECT_TRUE(DestroyIcon(large));
    EXPECT_TRUE(DestroyIcon(small));

    HICON none = nullptr;
    // The only icon has index 0, so index 1 is just past the end: nothing is extracted and the
    // output handle stays null.
    EXPECT_EQ(ExtractIconExW(utf16(path).c_str(), 1, &none, nullptr, 1), 0u);
    EXPECT_EQ(none, nullptr);
}

}
