/*
 * Decodes the fixed-size TGA header and derives from it how much to skip, the fewest bytes the
 * pixels can take and their format. parse() stores the fields without judging them, so
 * isSupported() has to hold before pixelFormat() is used.
 */
#include "korvo/gui/image/TGAHeader.h"

#include "byteorder/ByteOrder.h"
#include "codingratios/CodingRatios.h"

#include <algorithm>

namespace korvo::gui {

STGAHeader STGAHeader::parse(const uint8_t (&bytes)[byteCount])
{
    STGAHeader header;
    header.idLength = bytes[0];
    header.colorMapType = bytes[1];
    header.imageType = bytes[2];
    header.colorMapFirstIndex = byteorder::littleEndian16(bytes + 3);
    header.colorMapLength = byteorder::littleEndian16(bytes + 5);
    header.colorMapEntryBits = bytes[7];
    // Bytes 8 to 11, the image origin in TGA, are not kept.
    header.width = byteorder::littleEndian16(bytes + 12);
    header.height = byteorder::littleEndian16(bytes + 14);
    header.depth = bytes[16];
    header.descriptor = bytes[17];
    return header;
}

bool STGAHeader::isSupported() const
{
    // Alpha bits within the depth keep the colour widths in pixelFormat() from going negative.
    return (imageType == rawTrueColor || imageType == runLengthTrueColor) && depth >= 1 && depth <= 32
        && alphaBits() <= depth;
}

int32_t STGAHeader::bytesBeforePixels() const
{
    // A true-colour file may carry a colour map too. Entries take whole bytes: 256 entries of 15
    // bits are 512 bytes.
    const int32_t colorMapBytes = colorMapType != 0 ? colorMapLength * ((colorMapEntryBits + 7) / 8) : 0;
    return idLength + colorMapBytes;
}

int64_t STGAHeader::minimumPixelBytes() const
{
    if (!isRunLength())
        return pixelCount() * bytesPerPixel();
    return leastRunLengthBytes(pixelCount(), bytesPerPixel());
}

int64_t leastRunLengthBytes(int64_t pixelCount, int32_t bytesPerPixel)
{
    // The table's row counts packets of a head byte and one 8-bit pixel.
    constexpr codingratios::SCodingRatio packet = codingratios::codingRatio(codingratios::ECoding::tgaRunLength);
    static_assert(packet.unit == codingratios::ECodingUnit::pixels && packet.bytes == 2);
    constexpr auto pixelsPerPacket = static_cast<int64_t>(packet.units);
    // Rounded up to whole packets: 300 pixels of 3 bytes need 3 packets of 4 bytes, so 12.
    return (pixelCount + pixelsPerPacket - 1) / pixelsPerPacket * (1 + bytesPerPixel);
}

P<CRGBAPixelFormat> STGAHeader::pixelFormat() const
{
    // Blue j bits at 0, green k bits at j, red j bits at j + k, alpha above.
    const int32_t alpha = alphaBits();
    const int32_t j = std::min((depth - alpha) / 3, 8);
    // Green takes what is left: depth 16 gives 5-6-5 without alpha, and 5-5-5 with alpha at bit 15
    // for one alpha bit.
    const int32_t k = std::min(depth - 2 * j - alpha, 8);
    return newRGBAPixelFormat(depth, j, j + k, k, j, j, 0, alpha, 2 * j + k);
}

}
