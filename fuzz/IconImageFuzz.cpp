// Icon images from raw bytes: the first byte picks the icon's size, the
// rest is the image (a PNG stream or a DIB). A decoded image must have the
// icon's size, masks of 0 and 1 and premultiplied colours; it must draw on
// a memory DC and give bitmaps of its size. Bytes that do not decode must
// be refused the same way by the drawing and the bitmaps. The DCs' stock
// font starts fontconfig: its fonts are pinned and its caches are no leak.
#include "FuzzCheck.h"
#include "support/TopDownDib.h"
#include "support/display/PinnedFonts.h"
#include "winapi/gdi/IconPixels.h"
#include "winapi/gdi32.h"
#include "winapi/user32.h"
#include "winapi/windowing/ResourceHandles.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace {

constexpr int sizes[] = {0, 1, 16, 32, 3, 48};

void checkPixels(const winapi::IconPixels& pixels, int width, int height)
{
    FUZZ_CHECK(pixels.width == width && pixels.height == height);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    FUZZ_CHECK(pixels.colour.size() == count * 4);
    FUZZ_CHECK(pixels.andMask.size() == count);
    FUZZ_CHECK(pixels.xorMask.size() == (pixels.monochrome ? count : 0));
    for (size_t at = 0; at < count; ++at) {
        FUZZ_CHECK(pixels.andMask[at] <= 1);
        const uint8_t* pixel = pixels.colour.data() + at * 4;
        FUZZ_CHECK(pixel[0] <= pixel[3] && pixel[1] <= pixel[3] && pixel[2] <= pixel[3]);
        if (!pixels.monochrome)
            FUZZ_CHECK((pixel[3] == 0) == (pixels.andMask[at] == 1));
    }
}

void checkIcon(HICON icon, bool decodes, int width, int height)
{
    const BITMAPINFO info = testsupport::topDownInfo(8, 8);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    FUZZ_CHECK((DrawIconEx(dc, -2, -2, icon, 0, 0, 0, nullptr, DI_NORMAL) != FALSE) == decodes);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);

    ICONINFO iconInfo{};
    FUZZ_CHECK((GetIconInfo(icon, &iconInfo) != FALSE) == decodes);
    if (!decodes)
        return;
    BITMAP mask{};
    FUZZ_CHECK(GetObjectW(iconInfo.hbmMask, sizeof mask, &mask));
    FUZZ_CHECK(mask.bmWidth == width);
    FUZZ_CHECK(mask.bmHeight == (iconInfo.hbmColor ? height : 2 * height));
    DeleteObject(iconInfo.hbmColor);
    DeleteObject(iconInfo.hbmMask);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    winapi::IconImage image;
    image.width = sizes[data[0] % std::size(sizes)];
    image.height = image.width;
    image.bitCount = 32;
    image.bytes.assign(data + 1, data + size);
    const std::optional<winapi::IconPixels> pixels = winapi::decodeIconImage(image);
    int width = 0;
    int height = 0;
    if (pixels) {
        width = image.width > 0 ? image.width : pixels->width;
        height = image.height > 0 ? image.height : pixels->height;
        checkPixels(*pixels, width, height);
    }
    winapi::IconObject object;
    object.image = image;
    HICON icon = winapi::addIcon(std::move(object));
    FUZZ_CHECK(icon != nullptr);
    checkIcon(icon, pixels.has_value(), width, height);
    FUZZ_CHECK(DestroyIcon(icon));
    return 0;
}
