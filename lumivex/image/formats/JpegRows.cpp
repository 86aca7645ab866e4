#include "lumivex/image/formats/JpegRows.h"

namespace lvx {

namespace {

// The X byte of the row's last pixel, which libturbojpeg sets to 0xFF
// when it writes the row.
uint8_t& rowMarkOf(uint8_t* rows, korvo::CSize size, int32_t stride, int32_t y)
{
    return rows[int64_t{y} * stride + (int64_t{size.width} - 1) * 4 + 3];
}

}

bool decodeJpegRows(const CTurboJpeg& decoder, std::span<const uint8_t> bytes, uint8_t* rows, korvo::CSize size,
                    int32_t stride, EJpegWarnings warnings, bool* warned)
{
    if (warned)
        *warned = false;
    for (int32_t y = 0; y < size.height; ++y)
        rowMarkOf(rows, size, stride, y) = 0;
    if (tjDecompress2(decoder.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), rows, size.width,
                      stride, size.height, TJPF_BGRX, TJFLAG_LIMITSCANS)
        == 0)
        return true;
    if (warnings == EJpegWarnings::refused || tjGetErrorCode(decoder.get()) != TJERR_WARNING)
        return false;
    for (int32_t y = 0; y < size.height; ++y) {
        if (rowMarkOf(rows, size, stride, y) != 0xFF)
            return false;
    }
    if (warned)
        *warned = true;
    return true;
}

}
