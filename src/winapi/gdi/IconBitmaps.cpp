// GetIconInfo: new bitmaps of an icon's decoded image.
#include "winapi/gdi/IconPixels.h"

#include "winapi/user32.h"

#include <cstring>

namespace winapi {

namespace {

constexpr uint32_t whitePixel = 0x00FFFFFFu;
constexpr uint32_t blackPixel = 0;

// A new top-down 32-bit bitmap with its bits, or null.
HBITMAP newBitmap(int width, int height, uint32_t*& bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks for top-down rows, the order of the IconPixels arrays, so callers
    // copy without flipping.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* start = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &start, nullptr, 0);
    // Stays null when creation fails, so callers test the returned handle before they write
    // through `bits`.
    bits = static_cast<uint32_t*>(start);
    return bitmap;
}

// One pixel a byte: white for 1, black for 0.
void writeMask(uint32_t* out, const std::vector<uint8_t>& mask)
{
    // Rows of 32-bit pixels have no padding, so one index runs across the whole bitmap.
    for (size_t at = 0; at < mask.size(); ++at)
        out[at] = mask[at] ? whitePixel : blackPixel;
}

}

}

using namespace winapi;

BOOL WINAPI GetIconInfo(HICON icon, PICONINFO info)
{
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    IconImage image;
    if (!getIconImage(icon, image))
        return FALSE;
    const std::optional<IconPixels> pixels = decodeIconImage(image);
    if (!pixels) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    const size_t count = pixels->andMask.size();
    uint32_t* maskBits = nullptr;
    // A monochrome icon gets one bitmap of double height: 16 × 16 pixels make 16 × 32, and the XOR
    // image starts at pixel 256, which is `count`.
    HBITMAP mask = newBitmap(pixels->width, pixels->monochrome ? 2 * pixels->height : pixels->height, maskBits);
    if (!mask)
        return FALSE;
    writeMask(maskBits, pixels->andMask);
    HBITMAP colour = nullptr;
    if (pixels->monochrome) {
        // The XOR image below the AND image.
        writeMask(maskBits + count, pixels->xorMask);
    } else {
        uint32_t* colourBits = nullptr;
        colour = newBitmap(pixels->width, pixels->height, colourBits);
        // The mask has not reached the caller yet, so it must be deleted here or it would leak.
        if (!colour) {
            DeleteObject(mask);
            return FALSE;
        }
        std::memcpy(colourBits, pixels->colour.data(), pixels->colour.size());
    }
    // `info` is filled only once both bitmaps are done, so a failed call leaves it untouched. A
    // monochrome icon reports a null `hbmColor`.
    info->fIcon = TRUE;
    info->xHotspot = static_cast<DWORD>(pixels->width / 2);
    info->yHotspot = static_cast<DWORD>(pixels->height / 2);
    info->hbmMask = mask;
    info->hbmColor = colour;
    return TRUE;
}
