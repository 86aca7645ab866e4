/*
 * Decodes a TGA file, screened beforehand, into the 32-bit rows of a FreeImage bitmap or of a
 * picture image. Both entry points pass decodeTgaFile a function that makes the rows; it is called
 * only once the header has been parsed again and matched and the colour table read, so that a file
 * refused by then costs no picture. The pixel bytes then go through the raw or the packet reader,
 * which has CTgaColours turn each value into a colour and CTgaPixelPlacer put it in its row and
 * column.
 */
#include "lumivex/image/formats/TgaDecoding.h"

#include "byteorder/ByteOrder.h"

#include "lumivex/image/ForwardFileReader.h"
#include "lumivex/image/formats/BitmapAlpha.h"
#include "lumivex/image/formats/DecodedPicture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>

namespace lvx {

using korvo::P;
using korvo::gui::IImage;
using korvo::gui::IRGBAImage;
using korvo::gui::STGAHeader;

namespace {

constexpr uint8_t tgaOpaque = 0xFF;
// A packet's first byte: the top bit marks a run, the low seven bits hold the number of pixels
// less one.
constexpr uint8_t tgaRunPacket = 0x80;
constexpr uint8_t tgaPacketCount = 0x7F;
constexpr uint32_t tgaFiveBitLargest = 31;

using TgaColour = std::array<uint8_t, 4>;
using TgaColourTable = std::array<TgaColour, 256>;

// FreeImage's channel positions set the byte order, so that a colour can be copied into a pixel as
// it is.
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
    // Adding half the divisor rounds to the nearest value: 16 gives (4080 + 15) / 31 = 132, where
    // plain division would give 131; 31 gives 255.
    return static_cast<uint8_t>((fiveBits * 255 + tgaFiveBitLargest / 2) / tgaFiveBitLargest);
}

// The colour of a value of 2 (5-5-5, the top bit unused), 3 or 4 bytes,
// blue first; the fourth byte is alpha when `withAlpha`.
TgaColour tgaValueColour(const uint8_t* value, uint32_t byteCount, bool withAlpha)
{
    if (byteCount == 2) {
        const uint32_t word = byteorder::littleEndian16(value);
        // The shifts bind before the masks: 0x7C00 >> 10 & 31 is 31, so that word is full red.
        return tgaColour(tgaEightBits(word >> 10 & tgaFiveBitLargest), tgaEightBits(word >> 5 & tgaFiveBitLargest),
                         tgaEightBits(word & tgaFiveBitLargest), tgaOpaque);
    }
    // The byte count is tested before value[3] is read, as a value of 3 bytes has no fourth.
    return tgaColour(value[2], value[1], value[0], byteCount == 4 && withAlpha ? value[3] : tgaOpaque);
}

// The colours of 8-bit grey levels or colour indexes (none needed for true
// colour); none when the file does not hold the colour map's entries below
// index 256.
std::optional<TgaColourTable> readTgaColourTable(CFileReader& file, const STgaFileHeader& screened)
{
    TgaColourTable table{};
    if (screened.pixels == ETgaPixels::trueColour)
        return table;
    if (screened.pixels == ETgaPixels::grey) {
        for (size_t level = 0; level < table.size(); ++level) {
            const auto grey = static_cast<uint8_t>(level);
            table[level] = tgaColour(grey, grey, grey, tgaOpaque);
        }
        return table;
    }
    // Indexes that the map has no entry for, below its first or past its last, stay opaque black.
    table.fill(tgaColour(0, 0, 0, tgaOpaque));
    const STGAHeader& header = screened.header;
    const uint32_t entryBytes = screened.entryBytes();
    // A map of 300 entries from index 16 ends at 256 here, so 240 entries are read: a one-byte
    // index reaches no further.
    const size_t end = std::min<size_t>(table.size(), size_t{header.colorMapFirstIndex} + header.colorMapLength);
    // Nothing to read from an empty map or one that starts at 256 or later; for a start above 256
    // the subtraction below would wrap.
    if (end <= header.colorMapFirstIndex)
        return table;
    FileBytes entries;
    if (!file.read(screened.colourMapOffset(), (end - header.colorMapFirstIndex) * entryBytes, entries))
        return std::nullopt;
    const uint8_t* entry = entries.data();
    for (size_t index = header.colorMapFirstIndex; index < end; ++index, entry += entryBytes)
        table[index] = tgaValueColour(entry, entryBytes, screened.declaresAlpha());
    return table;
}

// The colour of a pixel's value.
class CTgaColours {
public:
    CTgaColours(const STgaFileHeader& screened, const TgaColourTable& table)
        : m_indexed(screened.pixels != ETgaPixels::trueColour)
        , m_byteCount(static_cast<uint32_t>(screened.header.bytesPerPixel()))
        , m_withAlpha(screened.declaresAlpha())
        , m_table(table)
    {
    }

    TgaColour operator()(const uint8_t* value) const
    {
        // The table has 256 entries, so no index or grey level held in one byte can fall outside
        // it.
        return m_indexed ? m_table[value[0]] : tgaValueColour(value, m_byteCount, m_withAlpha);
    }

    uint32_t byteCount() const { return m_byteCount; }

private:
    bool m_indexed;
    uint32_t m_byteCount;
    bool m_withAlpha;
    // Held by reference: the table has to outlive this object, as it does in decodeTgaFile.
    const TgaColourTable& m_table;
};

// Puts pixels in file order into the rows: rows from the bottom or the
// top, each from the left or the right.
class CTgaPixelPlacer {
public:
    CTgaPixelPlacer(const SPixelRows& rows, const STGAHeader& header)
        : m_rows(rows)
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
        // In a row of 4 pixels stored from the right, the first pixel goes to column 3 and the
        // last to column 0.
        const uint32_t column = m_rightToLeft ? m_width - 1 - m_x : m_x;
        std::memcpy(m_line + uint64_t{column} * 4, colour.data(), colour.size());
        --m_left;
        // The row changes here and not in the callers, so a packet may run on from one row into
        // the next.
        if (++m_x == m_width) {
            m_x = 0;
            ++m_row;
            startRow();
        }
    }

private:
    void startRow()
    {
        // After the last row m_line stays as it was: m_height - 1 - m_row would wrap. For a
        // picture of 3 rows stored from the bottom, the first row in the file is row 2 from the
        // top.
        if (m_row < m_height)
            m_line = m_rows.row(m_topDown ? m_row : m_height - 1 - m_row);
    }

    SPixelRows m_rows;
    uint32_t m_width;
    uint32_t m_height;
    bool m_topDown;
    bool m_rightToLeft;
    uint64_t m_left;
    uint32_t m_x = 0;
    uint32_t m_row = 0;
    uint8_t* m_line = nullptr;
};

// Raw pixels, read a row at a time.
bool decodeRawTgaPixels(CForwardFileReader& pixels, const CTgaColours& colours, CTgaPixelPlacer& placer,
                        uint32_t width)
{
    const uint32_t byteCount = colours.byteCount();
    while (placer.pixelsLeft() > 0) {
        // A row that cannot be read whole fails the decoding, even though the rows before it are
        // already placed.
        const uint8_t* row = pixels.next(size_t{width} * byteCount);
        if (!row)
            return false;
        for (uint32_t x = 0; x < width; ++x, row += byteCount)
            placer.put(colours(row));
    }
    return true;
}

// Packets of up to 128 pixels: one value repeated, or that many values.
bool decodeTgaPackets(CForwardFileReader& pixels, const CTgaColours& colours, CTgaPixelPlacer& placer)
{
    const uint32_t byteCount = colours.byteCount();
    while (placer.pixelsLeft() > 0) {
        const uint8_t* packet = pixels.next(1);
        if (!packet)
            return false;
        // 0x82 is a run of 3 pixels, 0x7F is 128 separate values. The count is cut to the pixels
        // left, so that a last packet that is too long neither writes past the picture nor asks
        // the file for values that have no place.
        const uint64_t count = std::min<uint64_t>((*packet & tgaPacketCount) + 1u, placer.pixelsLeft());
        if (*packet & tgaRunPacket) {
            const uint8_t* value = pixels.next(byteCount);
            if (!value)
                return false;
            const TgaColour colour = colours(value);
            for (uint64_t pixel = 0; pixel < count; ++pixel)
                placer.put(colour);
        } else {
            const uint8_t* values = pixels.next(static_cast<size_t>(count) * byteCount);
            if (!values)
                return false;
            for (uint64_t pixel = 0; pixel < count; ++pixel, values += byteCount)
                placer.put(colours(values));
        }
    }
    return true;
}

// Makes the rows the pixels go to; none when it cannot.
using TgaRowsMaker = std::function<std::optional<SPixelRows>()>;

// Decodes the file's pixels into the rows `makeRows` makes; the header
// decoded, or none when it is not the one screened (the file changed in
// between), the file cannot be read, or the pixels end before the picture
// does.
std::optional<STgaFileHeader> decodeTgaFile(const std::string& path, const STgaFileHeader& screened,
                                            const TgaRowsMaker& makeRows)
{
    CFileReader file(path);
    FileBytes start;
    // A file shorter than a header is read to its end, and the parser is given the size actually
    // read.
    if (!file.isOpen()
        || !file.read(0, static_cast<size_t>(std::min<uint64_t>(STGAHeader::byteCount, file.size())), start))
        return std::nullopt;
    const std::optional<STgaFileHeader> parsed = parseTgaFileHeader(start.data(), start.size(), file.size());
    // The callers size their rows by the screened header while the placer goes by this one, so
    // sides that differ would put pixels outside the rows.
    if (!parsed || parsed->header.width != screened.header.width || parsed->header.height != screened.header.height
        || parsed->header.imageType != screened.header.imageType || !parsed->fileHoldsPixels())
        return std::nullopt;
    const STgaFileHeader& tga = *parsed;
    const std::optional<TgaColourTable> table = readTgaColourTable(file, tga);
    if (!table)
        return std::nullopt;
    const std::optional<SPixelRows> rows = makeRows();
    if (!rows)
        return std::nullopt;
    const CTgaColours colours(tga, *table);
    CTgaPixelPlacer placer(*rows, tga.header);
    CForwardFileReader pixels(file, tga.pixelOffset());
    if (!(tga.runLength ? decodeTgaPackets(pixels, colours, placer)
                        : decodeRawTgaPixels(pixels, colours, placer, tga.header.width)))
        return std::nullopt;
    // Left until the last pixel is placed, as only the whole picture shows whether every alpha is
    // zero.
    if (tga.declaresAlpha())
        makeOpaqueWhenAlphaIsAllZero(*rows);
    // The header parsed here goes back to the caller, since decodeTgaPicture asks it about alpha,
    // which the comparison with the screened header does not cover.
    return parsed;
}

}

UBitmap decodeTga(const std::string& path, const STgaFileHeader& screened)
{
    UBitmap bitmap;
    const std::optional<STgaFileHeader> decoded = decodeTgaFile(path, screened, [&]() -> std::optional<SPixelRows> {
        // Kept in the outer variable, because decodeTgaFile receives only pointers into the bitmap
        // and needs it alive while it fills the rows.
        bitmap = newRgbaBitmap(screened.header.width, screened.header.height);
        if (!bitmap)
            return std::nullopt;
        return pixelRowsOf(bitmap.get());
    });
    // The move is written out, as a local named in a conditional expression is not moved from
    // implicitly.
    return decoded ? std::move(bitmap) : nullptr;
}

P<IImage> decodeTgaPicture(const std::string& path, const STgaFileHeader& screened)
{
    P<IRGBAImage> picture;
    const std::optional<STgaFileHeader> decoded = decodeTgaFile(path, screened, [&]() -> std::optional<SPixelRows> {
        picture = newDecodedPicture({screened.header.width, screened.header.height});
        return pixelRowsOf(*picture);
    });
    if (!decoded)
        return nullptr;
    // Without declared alpha the picture is returned as it is: each of its pixels was given alpha
    // 0xFF when its colour was made.
    return decoded->declaresAlpha() ? withAlphaAsDecoded(std::move(picture)) : picture;
}

}
