/*
 * Checks that the bitmap and the cursor wrapper hand out the very handle they were given and
 * release it when they go. The wrapper lives in an inner block, and the raw handle is kept outside
 * it. Once the block has ended, the system is asked whether that handle still exists.
 */
#include "korvo/gui/native/Win32MouseCursor.h"
#include "korvo/gui/native/draw/Win32Bitmap.h"

#include "korvo/Cast.h"
#include "korvo/P.h"
#include "support/IconFixture.h"
#include "support/TemporaryFolder.h"

#include <fstream>

#include <gtest/gtest.h>

using korvo::adopt;
using korvo::gui::win32::CMouseCursor;
using korvo::gui::win32::CWin32Bitmap;
using korvo::gui::win32::IWin32Bitmap;
using korvo::gui::win32::IWin32MouseCursor;

namespace {

TEST(Win32Bitmap, deletesItsBitmapWhenItGoes)
{
    HBITMAP handle = CreateCompatibleBitmap(nullptr, 4, 4);
    {
        const auto bitmap = adopt(new CWin32Bitmap(handle));
        EXPECT_EQ(korvo::mustCast<IWin32Bitmap>(bitmap.get())->getHBitmap(), handle);
        EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_BITMAP));
    }
    EXPECT_EQ(GetObjectType(handle), 0u);
}

TEST(MouseCursor, destroysItsCursorWhenItGoes)
{
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("cursor.ico");
    const std::vector<uint8_t> bytes = testsupport::standardIconFile();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::u16string name(path.begin(), path.end());
    auto* handle = static_cast<HCURSOR>(LoadImageW(nullptr, name.c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE));
    ASSERT_NE(handle, nullptr);
    {
        const auto cursor = adopt(new CMouseCursor(handle));
        EXPECT_EQ(korvo::mustCast<IWin32MouseCursor>(cursor.get())->getHCursor(), handle);
    }
    // DestroyIcon fails for a handle that is already gone, so FALSE here shows that the wrapper
    // destroyed it. Had it not, this call would succeed and the test would fail.
    EXPECT_FALSE(DestroyIcon(handle)) << "already destroyed";
}

}
