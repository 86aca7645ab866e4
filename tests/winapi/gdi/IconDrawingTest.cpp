/*
 * Builds tiny icon images in memory, loads them as icon files through a temporary folder, and
 * checks what DrawIconEx paints and what GetIconInfo reports. The drawing tests fill a memory DC
 * with a known colour first, so that blended, untouched and clipped pixels can be told apart by
 * value. The information tests look at the size and content of the bitmaps handed out, which the
 * caller must delete. Loaded icons are destroyed by the test that loaded them.
 */
#include "MemoryDc.h"

#include "support/IconImageFiles.h"

#include "winapi/user32.h"

#include <gtest/gtest.h>

namespace {

using gditest::MemoryDc;
using testsupport::TemporaryFolder;

// The top byte is the alpha of the stored pixel. Colours are compared by their low 24 bits, hence
// the mask wherever this value is expected.
constexpr uint32_t background = 0xFF404040u;

// A 2 × 2 icon: opaque red, transparent, half-transparent white, opaque blue.
HICON loadColourIcon(const TemporaryFolder& folder, int size = 0)
{
    // The pixels run row by row from the top: red and transparent, then half-transparent white and
    // blue.
    const std::vector<uint32_t> pixels{0xFFFF0000u, 0x00000000u, 0x80FFFFFFu, 0xFF0000FFu};
    return testsupport::loadIconFile(
        folder, "colour.ico", testsupport::iconFileOf(2, 2, 32, testsupport::colourDib(2, 2, pixels)), size, size);
}

TEST(IconDrawing, drawsAColourIconByItsAlpha)
{
    TemporaryFolder folder;
    HICON icon = loadColourIcon(folder);
    ASSERT_NE(icon, nullptr);
    MemoryDc target(4, 4, background);
    // A width and height of 0 without DI_DEFAULTSIZE mean the icon's own size, so it covers
    // columns and rows 1 to 2.
    EXPECT_TRUE(DrawIconEx(target.dc(), 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(target.colour(1, 1), 0xFF0000u);
    EXPECT_EQ(target.colour(2, 1), background & 0xFFFFFFu) << "a transparent pixel leaves the destination";
    // Each channel is 64 + (255 - 64) × 128 / 255, about 160, which is 0xA0.
    EXPECT_EQ(target.colour(1, 2), 0xA0A0A0u) << "white at half alpha over grey 0x40";
    EXPECT_EQ(target.colour(2, 2), 0x0000FFu);
    // Three of the four icon pixels change the target; the transparent one still counts as
    // background.
    EXPECT_EQ(target.count(background & 0xFFFFFFu), 16 - 3);
    DestroyIcon(icon);
}

TEST(IconDrawing, decodesThePngForm)
{
    TemporaryFolder folder;
    HICON icon =
        testsupport::loadIconFile(folder, "png.ico", testsupport::iconFileOf(3, 2, 32, testsupport::smallPng));
    ASSERT_NE(icon, nullptr);
    MemoryDc target(3, 2, background);
    EXPECT_TRUE(DrawIconEx(target.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(target.colour(0, 0), 0xFF0000u);
    EXPECT_EQ(target.colour(1, 0), 0x00FF00u);
    // The PNG's alpha must be honoured too: the background shows through here, and the next pixel
    // gives the same 0xA0 blend as in the test above.
    EXPECT_EQ(target.colour(2, 0), background & 0xFFFFFFu);
    EXPECT_EQ(target.colour(0, 1), 0xA0A0A0u);
    EXPECT_EQ(target.colour(1, 1), 0x0A141Eu);
    EXPECT_EQ(target.colour(2, 1), 0x000000u);
    DestroyIcon(icon);
}

TEST(IconDrawing, drawsAMonochromeIconThroughItsMasks)
{
    TemporaryFolder folder;
    // AND 0: black or white; AND 1: the screen, or the screen inverted.
    const std::vector<uint8_t> xorBits{0, 1, 0, 1};
    // Read together with the XOR bits, the four pixels cover each AND and XOR pair once: 0/0
    // black, 0/1 white, 1/0 screen, 1/1 inverted screen.
    const std::vector<uint8_t> andBits{0, 0, 1, 1};
    HICON icon = testsupport::loadIconFile(
        folder, "mono.ico", testsupport::iconFileOf(2, 2, 1, testsupport::monochromeDib(2, 2, xorBits, andBits)));
    ASSERT_NE(icon, nullptr);
    MemoryDc target(2, 2, 0xFF123456u);
    EXPECT_TRUE(DrawIconEx(target.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(target.colour(0, 0), 0x000000u);
    EXPECT_EQ(target.colour(1, 0), 0xFFFFFFu);
    EXPECT_EQ(target.colour(0, 1), 0x123456u);
    // The inverted screen is 0x123456 ^ 0xFFFFFF = 0xEDCBA9.
    EXPECT_EQ(target.colour(1, 1), 0xEDCBA9u);
    DestroyIcon(icon);
}

TEST(IconDrawing, scalesToTheAskedSizeUnderTheWindowOriginAndClip)
{
    TemporaryFolder folder;
    const std::vector<uint32_t> red(4, 0xFFFF0000u);
    HICON icon = testsupport::loadIconFile(folder, "red.ico",
                                           testsupport::iconFileOf(2, 2, 32, testsupport::colourDib(2, 2, red)));
    ASSERT_NE(icon, nullptr);
    MemoryDc target(10, 10, background);
    SetWindowOrgEx(target.dc(), 1, 1, nullptr);
    // The clip is given in logical units, so the origin must be set first. Its bottom 5 becomes
    // device row 4, which is excluded.
    IntersectClipRect(target.dc(), 0, 0, 100, 5);
    EXPECT_TRUE(DrawIconEx(target.dc(), 2, 2, icon, 6, 6, 0, nullptr, DI_NORMAL));
    // Device rows 1 to 3 (logical 2 to 4) within the clip, columns 1 to 6.
    EXPECT_EQ(target.count(0xFF0000u), 6 * 3);
    EXPECT_EQ(target.colour(1, 1), 0xFF0000u);
    EXPECT_EQ(target.colour(6, 3), 0xFF0000u);
    EXPECT_EQ(target.colour(6, 4), background & 0xFFFFFFu) << "clipped";
    EXPECT_EQ(target.colour(0, 1), background & 0xFFFFFFu);
    DestroyIcon(icon);
}

TEST(IconDrawing, drawsAHugeIconFromItsSmallImage)
{
    TemporaryFolder folder;
    const std::vector<uint32_t> red(4, 0xFFFF0000u);
    // At 30000 × 30000 a 32-bit image would take 3.6 GB, so drawing has to scale from the 2 × 2
    // image instead of building the full size.
    HICON icon = testsupport::loadIconFile(
        folder, "red.ico", testsupport::iconFileOf(2, 2, 32, testsupport::colourDib(2, 2, red)), 30000, 30000);
    ASSERT_NE(icon, nullptr);
    MemoryDc target(4, 4, background);
    // Starting at -10 puts the whole target inside the icon, so all 16 pixels must turn red.
    EXPECT_TRUE(DrawIconEx(target.dc(), -10, -10, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(target.count(0xFF0000u), 16);
    // Its bitmaps would be larger than any icon's.
    ICONINFO info{};
    EXPECT_FALSE(GetIconInfo(icon, &info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    DestroyIcon(icon);
}

// Each refusal must report its own error: no icon, a mask-only draw, no DC, and an image that
// cannot be decoded.
TEST(IconDrawing, refusesWhatItCannotDraw)
{
    TemporaryFolder folder;
    HICON icon = loadColourIcon(folder);
    MemoryDc target(4, 4, background);
    SetLastError(0);
    EXPECT_FALSE(DrawIconEx(target.dc(), 0, 0, nullptr, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ICON_HANDLE);
    EXPECT_FALSE(DrawIconEx(target.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_MASK));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(DrawIconEx(nullptr, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A payload that is neither a PNG stream nor a DIB.
    HICON undecodable = testsupport::loadIconFile(folder, "junk.ico",
                                                  testsupport::iconFileOf(2, 2, 32, std::vector<uint8_t>(48, 0x5A)));
    // Loading succeeds even though the image is unreadable; the error appears only when the icon
    // is drawn.
    ASSERT_NE(undecodable, nullptr);
    EXPECT_FALSE(DrawIconEx(target.dc(), 0, 0, undecodable, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    // None of the refused calls may have painted anything before failing.
    EXPECT_EQ(target.count(background & 0xFFFFFFu), 16);
    DestroyIcon(undecodable);
    DestroyIcon(icon);
}

// A colour size left at 0 means that the icon gave no colour bitmap.
struct IconBitmapSizes {
    int colourWidth;
    int colourHeight;
    int maskWidth;
    int maskHeight;
};

// GetIconInfo hands the caller new bitmaps, so they are measured and deleted here and only the
// sizes leave the function.
IconBitmapSizes bitmapSizesOf(HICON icon)
{
    ICONINFO info{};
    EXPECT_TRUE(GetIconInfo(icon, &info));
    IconBitmapSizes sizes{};
    BITMAP bitmap{};
    if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) {
        sizes.colourWidth = bitmap.bmWidth;
        sizes.colourHeight = bitmap.bmHeight;
    }
    if (GetObjectW(info.hbmMask, sizeof bitmap, &bitmap)) {
        sizes.maskWidth = bitmap.bmWidth;
        sizes.maskHeight = bitmap.bmHeight;
    }
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return sizes;
}

TEST(IconInfo, givesAColourIconAColourBitmapAndAMaskOfItsSize)
{
    TemporaryFolder folder;
    // The image is 2 × 2 but is loaded at 16, so the sizes below show that the bitmaps follow the
    // loaded size, not the stored one.
    HICON icon = loadColourIcon(folder, 16);
    const IconBitmapSizes sizes = bitmapSizesOf(icon);
    EXPECT_EQ(sizes.colourWidth, 16);
    EXPECT_EQ(sizes.colourHeight, 16);
    EXPECT_EQ(sizes.maskWidth, 16);
    EXPECT_EQ(sizes.maskHeight, 16);
    DestroyIcon(icon);
}

TEST(IconInfo, givesAMonochromeIconAMaskOfBothImagesAndNoColourBitmap)
{
    TemporaryFolder folder;
    const std::vector<uint8_t> xorBits(32 * 32, 1);
    std::vector<uint8_t> andBits(32 * 32, 0);
    // Only the first AND pixel is set while all XOR pixels are, so the two halves of the mask can
    // be told apart.
    andBits[0] = 1;
    HICON icon = testsupport::loadIconFile(
        folder, "mono.ico",
        testsupport::iconFileOf(32, 32, 1, testsupport::monochromeDib(32, 32, xorBits, andBits)));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_EQ(info.hbmColor, nullptr);
    BITMAP mask{};
    ASSERT_TRUE(GetObjectW(info.hbmMask, sizeof mask, &mask));
    EXPECT_EQ(mask.bmWidth, 32);
    // Twice the icon's height, because both images share the one bitmap.
    EXPECT_EQ(mask.bmHeight, 64);
    // The AND image above, the XOR image below.
    const auto* bits = static_cast<const uint32_t*>(mask.bmBits);
    EXPECT_EQ(bits[0], 0x00FFFFFFu);
    EXPECT_EQ(bits[1], 0u);
    // The XOR image starts at index 32 × 32. Its second pixel is white where the AND image's
    // second pixel, bits[1], is black.
    EXPECT_EQ(bits[32 * 32 + 1], 0x00FFFFFFu);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

TEST(IconInfo, refusesAHandleThatNamesNoIcon)
{
    ICONINFO info{};
    SetLastError(0);
    EXPECT_FALSE(GetIconInfo(nullptr, &info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ICON_HANDLE);
}

}
