#include "lumivex/image/formats/TgaDecoding.h"

#include "byteorder/ByteOrder.h"

#include "lumivex/image/formats/BitmapAlpha.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace lvx {

using korvo::gui::STGAHeader;

namespace {

constexpr uint8_t tgaOpaque = 0xFF;
constexpr uint8_t tgaRunPacket = 0x80;
constexpr uint8_t tgaPacketCount = 0x7F;
constexpr uint32_t tgaFiveBitLargest = 31;

using TgaColour = std::array<uint8_t, 4>;
using TgaColourTable = std::array<TgaColour, 256>;

TgaColour tgaColour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    TgaColour colour{};
    colour[FI_RGBA_RED] = red;
    colour[FI_RGBA_GREEN] = green;
    colour[FI_RGBA_BLUE] = blue;
    colour[FI_RGBA_ALPHA] = alpha;
    return colour;
}

uint8_t tgaEightBits(uint32_t fiveBits)
{
    return static_cast<uint8_t>((fiveBits * 255 + tgaFiveBitLargest / 2) / tgaFiveBitLargest);
}

// The colour of a value of 2 (5-5-5, the top bit unused), 3 or 4 bytes,
// blue first; the fourth byte is alpha when `withAlpha`.
TgaColour tgaValueColour(const uint8_t* value, uint32_t byteCount, bool withAlpha)
{
    if (byteCount == 2) {
        const uint32_t word = byteorder::littleEndian16(value);
        return tgaColour(tgaEightBits(word >> 10 & tgaFiveBitLargest), tgaEightBits(word >> 5 & tgaFiveBitLargest),
                         tgaEightBits(word & tgaFiveBitLargest), tgaOpaque);
    }
    return tgaColour(value[2], value[1], value[0], byteCount == 4 && withAlpha ? value[3] : tgaOpaque);
}

// The colours of 8-bit grey levels or colour indexes.
TgaColourTable tgaColourTable(const uint8_t* file, const STgaFileHeader& screened)
{
    TgaColourTable table;
    if (screened.pixels == ETgaPixels::grey) {
        for (size_t level = 0; level < table.size(); ++level) {
            const auto grey = static_cast<uint8_t>(level);
            table[level] = tgaColour(grey, grey, grey, tgaOpaque);
        }
        return table;
    }
    table.fill(tgaColour(0, 0, 0, tgaOpaque));
    const STGAHeader& header = screened.header;
    const uint32_t entryBytes = screened.entryBytes();
    const uint8_t* entry = file + screened.colourMapOffset();
    const size_t end = std::min<size_t>(table.size(), size_t{header.colorMapFirstIndex} + header.colorMapLength);
    for (size_t index = header.colorMapFirstIndex; index < end; ++index, entry += entryBytes)
        table[index] = tgaValueColour(entry, entryBytes, screened.declaresAlpha());
    return table;
}

// The colour of a pixel's value.
class CTgaColours {
public:
    CTgaColours(const uint8_t* file, const STgaFileHeader& screened)
        : m_indexed(screened.pixels != ETgaPixels::trueColour)
        , m_byteCount(static_cast<uint32_t>(screened.header.bytesPerPixel()))
        , m_withAlpha(screened.declaresAlpha())
    {
        if (m_indexed)
            m_table = tgaColourTable(file, screened);
    }

    TgaColour operator()(const uint8_t* value) const
    {
        return m_indexed ? m_table[value[0]] : tgaValueColour(value, m_byteCount, m_withAlpha);
    }

    uint32_t byteCount() const { return m_byteCount; }

private:
    bool m_indexed;
    uint32_t m_byteCount;
    bool m_withAlpha;
    TgaColourTable m_table{};
};

// Puts pixels in file order into the bitmap: rows from the bottom or the
// top, each from the left or the right.
class CTgaPixelPlacer {
public:
    CTgaPixelPlacer(FIBITMAP* bitmap, const STGAHeader& header)
        : m_bitmap(bitmap)
        , m_width(header.width)
        , m_height(header.height)
        , m_topDown(header.isTopDown())
        , m_rightToLeft(header.isRightToLeft())
        , m_left(static_cast<uint64_t>(header.pixelCount()))
    {
        startRow();
    }

    uint64_t pixelsLeft() const { return m_left; }

    // Call only while pixels are left.
    void put(const TgaColour& colour)
    {
        const uint32_t column = m_rightToLeft ? m_width - 1 - m_x : m_x;
        std::memcpy(m_line + uint64_t{column} * 4, colour.data(), colour.size());
        --m_left;
        if (++m_x == m_width) {
            m_x = 0;
            ++m_row;
            startRow();
        }
    }

private:
    void startRow()
    {
        // FreeImage's scan lines start at the bottom.
        if (m_row < m_height)
            m_line = FreeImage_GetScanLine(m_bitmap, static_cast<int>(m_topDown ? m_height - 1 - m_row : m_row));
    }

    FIBITMAP* m_bitmap;
    uint32_t m_width;
    uint32_t m_height;
    bool m_topDown;
    bool m_rightToLeft;
    uint64_t m_left;
    uint32_t m_x = 0;
    uint32_t m_row = 0;
    BYTE* m_line = nullptr;
};

bool decodeRawTgaPixels(const uint8_t* bytes, size_t size, const CTgaColours& colours, CTgaPixelPlacer& placer)
{
    const uint32_t byteCount = colours.byteCount();
    if (size / byteCount < placer.pixelsLeft())
        return false;
    for (; placer.pixelsLeft() > 0; bytes += byteCount)
        placer.put(colours(bytes));
    return true;
}

// Packets of up to 128 pixels: one value repeated, or that many values.
bool decodeTgaPackets(const uint8_t* bytes, size_t size, const CTgaColours& colours, CTgaPixelPlacer& placer)
{
    const uint32_t byteCount = colours.byteCount();
    size_t at = 0;
    while (placer.pixelsLeft() > 0) {
        if (at == size)
            return false;
        const uint8_t packet = bytes[at++];
        const uint64_t count = std::min<uint64_t>((packet & tgaPacketCount) + 1u, placer.pixelsLeft());
        if (packet & tgaRunPacket) {
            if (size - at < byteCount)
                return false;
            const TgaColour colour = colours(bytes + at);
            at += byteCount;
            for (uint64_t pixel = 0; pixel < count; ++pixel)
                placer.put(colour);
        } else {
            if ((size - at) / byteCount < count)
                return false;
            for (uint64_t pixel = 0; pixel < count; ++pixel, at += byteCount)
                placer.put(colours(bytes + at));
        }
    }
    return true;
}

}

UBitmap decodeTga(const FileBytes& file, const STgaFileHeader& screened)
{
    const std::optional<STgaFileHeader> parsed = parseTgaFileHeader(file.data(), file.size(), file.size());
    if (!parsed || parsed->header.width != screened.header.width || parsed->header.height != screened.header.height
        || parsed->header.imageType != screened.header.imageType || !parsed->fileHoldsPixels())
        return nullptr;
    const STgaFileHeader& tga = *parsed;
    UBitmap bitmap(FreeImage_Allocate(tga.header.width, tga.header.height, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                      FI_RGBA_BLUE_MASK));
    if (!holdsPixels(bitmap.get()))
        return nullptr;
    const CTgaColours colours(file.data(), tga);
    CTgaPixelPlacer placer(bitmap.get(), tga.header);
    const uint8_t* pixels = file.data() + tga.pixelOffset();
    const size_t size = file.size() - tga.pixelOffset();
    if (!(tga.runLength ? decodeTgaPackets(pixels, size, colours, placer)
                        : decodeRawTgaPixels(pixels, size, colours, placer)))
        return nullptr;
    if (tga.declaresAlpha())
        makeOpaqueWhenAlphaIsAllZero(bitmap.get());
    return bitmap;
}

}
