/*
 * Turns a Win32 icon into a GdkPixbuf that GTK can draw. The first bytes of the icon's image
 * decide the path: PNG data goes through a GdkPixbufLoader, anything else is read as a DIB, pixel
 * by pixel. The result is then scaled when its size differs from the one the icon reports. Data
 * that cannot be read gives null, and the caller owns the reference it receives.
 */
#include "winapi/display/IconPixbufs.h"

#include "byteorder/ByteOrder.h"

#include "winapi/linux.h"

#include <cstring>

namespace winapi::display {

namespace {

constexpr uint8_t pngSignature[] = {0x89, 'P', 'N', 'G'};

GdkPixbuf* fromPng(const std::vector<uint8_t>& bytes)
{
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (!loader)
        return nullptr;
    GdkPixbuf* pixbuf = nullptr;
    if (gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), nullptr)
        && gdk_pixbuf_loader_close(loader, nullptr)) {
        // The pixbuf belongs to the loader, so it needs a reference of its own to outlive the
        // unref below.
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        if (pixbuf)
            g_object_ref(pixbuf);
    }
    g_object_unref(loader);
    return pixbuf;
}

// A DIB of an icon file: the header, the colour rows bottom up and the
// 1-bit mask rows (height is doubled for both).
GdkPixbuf* fromDib(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 40)
        return nullptr;
    const uint32_t headerSize = byteorder::littleEndian32(bytes.data());
    const auto width = static_cast<int32_t>(byteorder::littleEndian32(bytes.data() + 4));
    const auto doubledHeight = static_cast<int32_t>(byteorder::littleEndian32(bytes.data() + 8));
    const uint16_t bitCount = byteorder::littleEndian16(bytes.data() + 14);
    const int height = doubledHeight / 2;
    if (headerSize < 40 || width <= 0 || height <= 0 || width > 1024 || height > 1024
        || (bitCount != 32 && bitCount != 24))
        return nullptr;
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, 16 bytes. The mask row of the same 5 pixels takes 4 bytes.
    const size_t colourStride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t colourStart = headerSize;
    const size_t maskStart = colourStart + colourStride * static_cast<size_t>(height);
    // Only 24-bit images need the mask rows; 32-bit ones carry their alpha in the fourth byte of
    // each pixel.
    if (bytes.size() < maskStart + (bitCount == 24 ? maskStride * static_cast<size_t>(height) : 0))
        return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const size_t step = bitCount / 8;
    for (int y = 0; y < height; ++y) {
        // The file's last row is the top of the picture, so y = 0 reads row height - 1.
        const uint8_t* source = bytes.data() + colourStart + colourStride * static_cast<size_t>(height - 1 - y);
        const uint8_t* mask = bytes.data() + maskStart + maskStride * static_cast<size_t>(height - 1 - y);
        guchar* target = pixels + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const uint8_t* pixel = source + step * static_cast<size_t>(x);
            // A DIB pixel is stored blue, green, red; the pixbuf wants red, green, blue, alpha.
            target[4 * x] = pixel[2];
            target[4 * x + 1] = pixel[1];
            target[4 * x + 2] = pixel[0];
            // The leftmost pixel is the highest bit: x = 10 tests 0x80 >> 2 = 0x20 in byte 1. A
            // set bit makes the pixel transparent.
            const bool masked = bitCount == 24 && (mask[x / 8] & (0x80 >> (x % 8)));
            target[4 * x + 3] = bitCount == 32 ? pixel[3] : (masked ? 0 : 255);
        }
    }
    return pixbuf;
}

}

GdkPixbuf* pixbufOfIcon(HICON icon)
{
    IconImage image;
    if (!icon || !getIconImage(icon, image) || image.bytes.size() < sizeof pngSignature)
        return nullptr;
    GdkPixbuf* pixbuf = std::memcmp(image.bytes.data(), pngSignature, sizeof pngSignature) == 0
        ? fromPng(image.bytes)
        : fromDib(image.bytes);
    if (!pixbuf || (gdk_pixbuf_get_width(pixbuf) == image.width && gdk_pixbuf_get_height(pixbuf) == image.height)
        || image.width <= 0 || image.height <= 0)
        return pixbuf;
    // Scaling makes a new pixbuf, so the unscaled one is released here.
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(pixbuf, image.width, image.height, GDK_INTERP_BILINEAR);
    g_object_unref(pixbuf);
    return scaled;
}

}

_GdkPixbuf* winapi::iconPixbuf(HICON__* icon)
{
    return display::pixbufOfIcon(icon);
}
