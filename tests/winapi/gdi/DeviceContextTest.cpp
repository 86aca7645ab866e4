/*
 * Checks the handle and lifetime rules of drawing objects, then the limits of bitmaps and the
 * clipping of memory device contexts. The rule running through the tests is that an object in use
 * cannot be deleted: the previous one has to be selected back first. Drawing tests paint on a
 * MemoryDc and read single pixels back, with white on black to show which area was touched.
 */
#include "MemoryDc.h"

#include "winapi/kernel32.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using gditest::MemoryDc;
using gditest::topDownInfo;

TEST(DeviceContext, newMemoryDcHasOnePixelUntilABitmapIsSelected)
{
    HDC dc = CreateCompatibleDC(nullptr);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 1);
    EXPECT_EQ(box.bottom, 1);
    const BITMAPINFO info = topDownInfo(30, 20);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    // The clip box follows the selected bitmap, so it grows from one pixel to 30 by 20. The
    // returned object must be kept, since it is needed to get the new bitmap out again.
    HGDIOBJ previous = SelectObject(dc, bitmap);
    ASSERT_NE(previous, nullptr);
    GetClipBox(dc, &box);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 20);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
    // SelectObject hands back what it replaces. Only from here on is the bitmap free to be
    // deleted.
    EXPECT_EQ(SelectObject(dc, previous), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));
    // The handle is dead after the first call, and the second reports this by failing.
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(DeviceContext, bitmapGoesIntoOneDcAtATime)
{
    MemoryDc first(4, 4);
    HDC second = CreateCompatibleDC(nullptr);
    // The bitmap is still selected into the first context, so the second refuses it, and for the
    // same reason it cannot be deleted on the next line.
    EXPECT_EQ(SelectObject(second, first.bitmap()), nullptr);
    EXPECT_FALSE(DeleteObject(first.bitmap()));
    DeleteDC(second);
}

TEST(DeviceContext, selectedPenIsNotDeletedAndStockObjectsStay)
{
    MemoryDc target(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HGDIOBJ previous = SelectObject(target.dc(), pen);
    // A new context starts with the stock black pen, which is what the first selection gives back.
    EXPECT_EQ(previous, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(pen));
    SelectObject(target.dc(), previous);
    EXPECT_TRUE(DeleteObject(pen));
    // Deleting a stock object reports success but does nothing: the handle still names a brush
    // afterwards.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
}

TEST(DeviceContext, everyKindOfObjectHasItsOwnHandle)
{
    HRGN region = CreateRectRgn(0, 0, 1, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HBRUSH brush = CreateSolidBrush(0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    // Equal handles would fall together in the set, so a size of 5 proves that no two kinds share
    // a value.
    const std::set<const void*> handles{region, dc, pen, brush, bitmap};
    EXPECT_EQ(handles.size(), 5u);
    EXPECT_EQ(GetObjectType(region), static_cast<DWORD>(OBJ_REGION));
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
    // The casts give the list one common type. The context is missing from it because DeleteDC
    // releases it.
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(region), static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(brush),
                           static_cast<HGDIOBJ>(bitmap)})
        EXPECT_TRUE(DeleteObject(object));
    DeleteDC(dc);
}

TEST(DeviceContext, dibSectionReportsItsBitsAndSize)
{
    const BITMAPINFO info = topDownInfo(7, 3);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    BITMAP described{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(described), &described), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(described.bmWidth, 7);
    EXPECT_EQ(described.bmHeight, 3);
    // Each pixel takes 4 bytes, so a row of 7 needs 28.
    EXPECT_EQ(described.bmWidthBytes, 28);
    EXPECT_EQ(described.bmBitsPixel, 32);
    EXPECT_EQ(described.bmBits, bits);
    DeleteObject(bitmap);
}

TEST(DeviceContext, refusesBitmapsItCannotHold)
{
    struct Case {
        int width;
        int height;
        WORD bits;
    };
    // Wider or taller than 32767 pixels no drawing could be made on it.
    for (const Case& entry :
         {Case{0, 4, 32}, Case{4, 0, 32}, Case{4, 4, 24}, Case{4, -4, 32}, Case{32768, 1, 32}, Case{1, 32768, 32}}) {
        BITMAPINFO info = topDownInfo(entry.width, entry.height);
        info.bmiHeader.biBitCount = entry.bits;
        SetLastError(0);
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr)
            << entry.width << " x " << entry.height << " at " << entry.bits;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        // CreateCompatibleBitmap takes no bit count, so the 24-bit case would be an ordinary 4 by
        // 4 bitmap there and is left out. Of the others, those with a positive height are tried
        // again: a width of 0 and the two sides of 32768.
        if (entry.bits == 32 && entry.height > 0) {
            SetLastError(0);
            EXPECT_EQ(CreateCompatibleBitmap(nullptr, entry.width, entry.height), nullptr)
                << entry.width << " x " << entry.height;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        }
    }
}

TEST(DeviceContext, theLargestBitmapsAreDrawnOnToTheirFarEdge)
{
    // 32767 is the largest side accepted, one less than the size refused in the test above.
    for (const SIZE size : {SIZE{32767, 1}, SIZE{1, 32767}}) {
        MemoryDc target(size.cx, size.cy, 0xFF000000u);
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        // Right and bottom are exclusive, so this rectangle covers just the last pixel.
        const RECT last{size.cx - 1, size.cy - 1, size.cx, size.cy};
        EXPECT_TRUE(FillRect(target.dc(), &last, white));
        // The mask drops the top byte, leaving the three colour bytes to compare.
        EXPECT_EQ(target.pixel(size.cx - 1, size.cy - 1) & 0xFFFFFFu, 0xFFFFFFu) << size.cx << " x " << size.cy;
        DeleteObject(white);
    }
}

TEST(DeviceContext, clipBoxIsInLogicalCoordinatesUnderTheWindowOrigin)
{
    MemoryDc target(100, 100);
    // Drawing coordinates translated by (10, 5): device = logical + (10, 5).
    OffsetWindowOrgEx(target.dc(), -10, -5, nullptr);
    // The rectangle is given in logical coordinates, so (0, 0) to (20, 20) becomes (10, 5) to (30,
    // 25) on the device. GetClipBox converts back to logical coordinates, while GetClipRgn below
    // gives the device ones.
    EXPECT_EQ(IntersectClipRect(target.dc(), 0, 0, 20, 20), SIMPLEREGION);
    RECT box{};
    GetClipBox(target.dc(), &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 20);
    // GetClipRgn fills a region that already exists, so an empty one is made for it first.
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetClipRgn(target.dc(), clip), 1);
    GetRgnBox(clip, &box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 25);
    RECT all{-100, -100, 200, 200};
    FillRect(target.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The fill reaches far past the bitmap, yet only the clip's 20 x 20 = 400 pixels change. The
    // three points below test its first corner, the pixel to the left of it and the exclusive far
    // corner.
    EXPECT_EQ(target.count(0xFFFFFF), 400);
    EXPECT_EQ(target.colour(10, 5), 0xFFFFFFu);
    EXPECT_EQ(target.colour(9, 5), 0u);
    EXPECT_EQ(target.colour(30, 25), 0u);
    DeleteObject(clip);
}

TEST(DeviceContext, selectClipRgnTakesACopyAndNullRemovesIt)
{
    MemoryDc target(10, 10);
    HRGN region = CreateRectRgn(2, 2, 4, 4);
    EXPECT_EQ(SelectClipRgn(target.dc(), region), SIMPLEREGION);
    // The caller's region goes right after the selection, so the clip found below can only be the
    // context's own copy.
    DeleteObject(region);
    HRGN readBack = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(target.dc(), readBack), 1);
    EXPECT_EQ(SelectClipRgn(target.dc(), nullptr), SIMPLEREGION);
    // 0 means that no clip region is set, where 1 was returned while there was one.
    EXPECT_EQ(GetClipRgn(target.dc(), readBack), 0);
    // The rectangle lies wholly outside the 10 by 10 bitmap, so nothing is left to draw on.
    EXPECT_EQ(IntersectClipRect(target.dc(), 20, 20, 30, 30), NULLREGION);
    DeleteObject(readBack);
}

}
