#include "lumivex/image/formats/ReadRowsRelease.h"
#include "lumivex/image/PictureToolsFixture.h"

#include <cstring>

namespace {

using namespace picturetest;

constexpr BYTE rowReleasePattern = 0x5A;

// The rows that hold their pattern, walked as a conversion reads them.
unsigned rowsKeptAfterEveryRowIsRead(FIBITMAP* bitmap)
{
    const unsigned height = FreeImage_GetHeight(bitmap);
    const unsigned pitch = FreeImage_GetPitch(bitmap);
    std::memset(FreeImage_GetBits(bitmap), rowReleasePattern, size_t{pitch} * height);
    lvx::CReadRowsRelease release(bitmap);
    for (unsigned line = height; line-- > 0;)
        release.readFrom(FreeImage_GetScanLine(bitmap, static_cast<int>(line)));
    unsigned kept = 0;
    for (unsigned line = 0; line < height; ++line) {
        const BYTE* row = FreeImage_GetScanLine(bitmap, static_cast<int>(line));
        kept += row[0] == rowReleasePattern && row[pitch - 1] == rowReleasePattern ? 1 : 0;
    }
    return kept;
}

// Regression: the rows of bitmaps of 8 MB and more were dropped although
// the heap they came from gave the same memory to the next picture, whose
// every page then faulted in again.
TEST(ReadRowsRelease, dropsOnlyTheRowsOfBitmapsThatFreeingUnmaps)
{
    const struct {
        const char* name;
        FREE_IMAGE_TYPE type;
        int width;
        int height;
        bool dropped;
    } cases[] = {
        {"thumbnail, 160 x 120 RGBA", FIT_BITMAP, 160, 120, false},
        {"8 MB, 2048 x 1024 RGBA", FIT_BITMAP, 2048, 1024, false},
        {"6 MP, 3000 x 2000 RGBA (24 MB)", FIT_BITMAP, 3000, 2000, false},
        {"just under the largest mmap threshold, 4096 x 2047 RGBA", FIT_BITMAP, 4096, 2047, false},
        {"6 MP of 16-bit RGBA (48 MB)", FIT_RGBA16, 3000, 2000, true},
        {"24 MP, 6000 x 4000 RGBA (96 MB)", FIT_BITMAP, 6000, 4000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap bitmap(FreeImage_AllocateT(c.type, c.width, c.height, 32));
        ASSERT_TRUE(bitmap);
        const unsigned kept = rowsKeptAfterEveryRowIsRead(bitmap.get());
        if (c.dropped)
            EXPECT_LT(kept, static_cast<unsigned>(c.height) / 4);
        else
            EXPECT_EQ(kept, static_cast<unsigned>(c.height));
    }
}

}
