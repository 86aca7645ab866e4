/*
 * Converts the lines of another scan from one RGBA layout to another, one line at a time and only
 * when getLine asks for it. The constructor checks both formats, allocates a single line buffer
 * and chooses between a plain byte copy for equal formats and lookup tables prepared per channel.
 * Moving is passed on to the source scan, and m_lineReady records whether the buffer holds the
 * source's current line. A pointer from getLine therefore has its contents replaced by the first
 * getLine after a move.
 */
#include "korvo/gui/image/RGBAImageScanConverter.h"

#include "ImageByteCounts.h"
#include "PixelBits.h"
#include "ScanPlane.h"

#include "korvo/Errors.h"

#include <algorithm>
#include <cstring>

namespace korvo::gui {

namespace {

using namespace pixelbits;

// Source channels are limited more tightly because their values index a table with 2^bits entries,
// 65536 at 16 bits. Destination values are only stored in the entries, so they may fill a whole
// uint32_t.
constexpr int32_t maximumSourceChannelBits = 16;
constexpr int32_t maximumDestinationChannelBits = 32;
constexpr const char* scanConverterConstructor = "korvo::gui::CRGBAImageScanConverter::CRGBAImageScanConverter";

// Negative sizes are refused as well as large ones, since the depths later become masks and table
// sizes.
bool channelsWithin(const IRGBAPixelFormat& format, int32_t maximumBits)
{
    if (format.getBitsPerPixel() < 0)
        return false;
    for (int32_t channel = 0; channel < channelCount; ++channel) {
        const int32_t bits = format.getChannelBits(channel);
        if (bits < 0 || bits > maximumBits)
            return false;
    }
    return true;
}

// Source values 0 to sMax onto 0 to dMax, truncated: 0 stays 0, sMax
// becomes dMax, equal depths give the identity.
std::vector<uint32_t> scalingTable(int32_t sourceBits, int32_t destinationBits)
{
    const uint32_t sourceMax = channelMask(sourceBits);
    const uint32_t destinationMax = channelMask(destinationBits);
    // A channel of 0 source bits still gets one entry, so index 0 can be looked up. The early
    // return also keeps the division below from dividing by 0.
    std::vector<uint32_t> table(size_t{sourceMax} + 1, 0);
    if (sourceMax == 0 || destinationMax == 0)
        return table;
    const double factor = static_cast<double>(destinationMax) / sourceMax;
    // From 5 to 8 bits the factor is 255 / 31, about 8.226, so 16 gives 131.6 and is stored as
    // 131. The min matters for 32-bit destinations, where a product rounded above the maximum
    // would not fit the cast.
    for (uint32_t value = 0; value <= sourceMax; ++value)
        table[value] = static_cast<uint32_t>(std::min(value * factor, static_cast<double>(destinationMax)));
    return table;
}

// A Bytes above 0 fixes the pixel size at compile time and ignores byteCount; 0 uses byteCount.
// Four bytes go through memcpy because a pixel's address need not be aligned for uint32_t.
template <int Bytes>
uint32_t readSourcePixel(const uint8_t* pixel, int32_t byteCount)
{
    if constexpr (Bytes == 4) {
        uint32_t value;
        std::memcpy(&value, pixel, 4);
        return value;
    } else if constexpr (Bytes > 0) {
        return readPixel(pixel, Bytes);
    } else {
        return readPixel(pixel, byteCount);
    }
}

template <int Bytes>
void writeDestinationPixel(uint8_t* pixel, int32_t byteCount, uint32_t value)
{
    if constexpr (Bytes == 4)
        std::memcpy(pixel, &value, 4);
    else if constexpr (Bytes > 0)
        writePixel(pixel, Bytes, value);
    else
        writePixel(pixel, byteCount, value);
}

}

bool CRGBAImageScanConverter::canConvert(const IRGBAPixelFormat& source, const IRGBAPixelFormat& destination)
{
    return channelsWithin(source, maximumSourceChannelBits)
        && channelsWithin(destination, maximumDestinationChannelBits);
}

CRGBAImageScanConverter::CRGBAImageScanConverter(P<IImageScan> source, const IRGBAPixelFormat& destination)
    : m_source(std::move(source))
    , m_format(adopt(new CRGBAPixelFormat(destination)))
{
    // This reference must stay in scope as long as rgbaSource is used, which is a plain pointer to
    // the same object.
    const P<IPixelFormat> sourceFormat = m_source->getPixelFormat();
    const IRGBAPixelFormat* rgbaSource = asRGBAPixelFormat(sourceFormat.get());
    if (!rgbaSource || !canConvert(*rgbaSource, destination))
        throw CInvalidArgError(String("formats that cannot be converted"), String(scanConverterConstructor));
    m_width = m_source->getRect().width;
    m_sourceBytesPerPixel = bytesPerPixel(rgbaSource->getBitsPerPixel());
    m_destinationBytesPerPixel = bytesPerPixel(destination.getBitsPerPixel());
    m_lineSize = checkedLineSize(m_destinationBytesPerPixel, m_width, scanConverterConstructor);
    // The source's lines must hold the area's pixels.
    if (m_source->getLineSize(0) < int64_t{m_width} * m_sourceBytesPerPixel)
        throw CInvalidArgError(String("source lines shorter than the source's area"),
                               String(scanConverterConstructor));
    // An empty line gets no buffer, so getLine then returns null even on a current line.
    if (m_lineSize > 0)
        m_line.reset(new uint8_t[static_cast<size_t>(m_lineSize)]);
    // Equal formats have the same pixel size and layout, so m_lineSize bytes can be copied from
    // the source line unchanged and no tables are built.
    if (m_format->equals(rgbaSource))
        m_conversion = EConversion::copyBytes;
    else
        buildChannels(*rgbaSource);
}

// Fills m_channels with what the pixel loop needs per channel: table, source mask and the two
// shifts. The entries point into the vectors of m_ownedTables, which must not be changed while
// lines are being converted.
void CRGBAImageScanConverter::buildChannels(const IRGBAPixelFormat& source)
{
    const bool sourceHasAlpha = source.getAlphaBits() > 0;
    std::array<const uint32_t*, channelCount> tables{};
    for (int32_t channel = 0; channel < channelCount; ++channel) {
        const int32_t sourceBits = source.getChannelBits(channel);
        const int32_t destinationBits = m_format->getChannelBits(channel);
        const bool missingAlpha = channel == channelAlpha && !sourceHasAlpha;
        if (!missingAlpha) {
            // Channels with the same pair of depths share a table: from 5-6-5 to 8-8-8, blue
            // reuses red's table and green gets its own.
            for (int32_t earlier = channel - 1; earlier >= 0 && !tables[channel]; --earlier) {
                if (source.getChannelBits(earlier) == sourceBits
                    && m_format->getChannelBits(earlier) == destinationBits)
                    tables[channel] = tables[earlier];
            }
        }
        if (!tables[channel]) {
            // A missing alpha becomes fully opaque.
            m_ownedTables[channel] = missingAlpha ? std::vector<uint32_t>{channelMask(destinationBits)}
                                                  : scalingTable(sourceBits, destinationBits);
            tables[channel] = m_ownedTables[channel].data();
        }

        // A source shift outside the pixel reads value 0; a destination
        // shift outside it writes nothing, so the channel is left out.
        const int32_t sourceShift = source.getChannelShift(channel);
        const int32_t destinationShift = m_format->getChannelShift(channel);
        // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined in C++, so
        // such channels must never reach the loop.
        if (destinationShift < 0 || destinationShift >= 32 || destinationBits == 0)
            continue;
        const bool sourceShiftInside = sourceShift >= 0 && sourceShift < 32;
        // Entries are packed without gaps, so m_channelCount may be below channelCount. With mask
        // 0, the lookup always takes entry 0, whatever the pixel holds.
        m_channels[m_channelCount++] = {tables[channel], sourceShiftInside ? channelMask(sourceBits) : 0,
                                        sourceShiftInside ? sourceShift : 0, destinationShift};
    }
}

P<IPixelFormat> CRGBAImageScanConverter::getPixelFormat() const
{
    return m_format;
}

const uint8_t* CRGBAImageScanConverter::getLine(int32_t plane)
{
    checkScanPlane(plane);
    if (!m_lineReady) {
        // With no current source line, m_lineReady stays false, so a later call asks the source
        // again.
        const uint8_t* source = m_source->getLine(0);
        if (!source)
            return nullptr;
        if (m_conversion == EConversion::copyBytes) {
            if (m_lineSize > 0)
                std::memcpy(m_line.get(), source, static_cast<size_t>(m_lineSize));
        } else {
            convertLine(source);
        }
        m_lineReady = true;
    }
    return m_line.get();
}

template <int SourceBytes, int DestinationBytes>
void CRGBAImageScanConverter::convertLine(const uint8_t* source)
{
    const int32_t sourceStep = SourceBytes > 0 ? SourceBytes : m_sourceBytesPerPixel;
    const int32_t destinationStep = DestinationBytes > 0 ? DestinationBytes : m_destinationBytesPerPixel;
    const SChannel* channels = m_channels.data();
    const int32_t count = m_channelCount;
    uint8_t* destination = m_line.get();
    for (int32_t x = 0; x < m_width; ++x, source += sourceStep, destination += destinationStep) {
        // The pixel is read once and each channel taken from it: for 0xF800 with 5 red bits at
        // shift 11, the index is 31, which an 8-bit destination turns into 255 before shifting it
        // into place.
        const uint32_t pixel = readSourcePixel<SourceBytes>(source, m_sourceBytesPerPixel);
        uint32_t converted = 0;
        for (int32_t c = 0; c < count; ++c) {
            const SChannel& channel = channels[c];
            converted |= channel.table[(pixel >> channel.sourceShift) & channel.sourceMask]
                << channel.destinationShift;
        }
        writeDestinationPixel<DestinationBytes>(destination, m_destinationBytesPerPixel, converted);
    }
}

void CRGBAImageScanConverter::convertLine(const uint8_t* source)
{
    // One loop per pair of pixel sizes, chosen once per line; 0 stands for
    // any other size.
    const auto sized = [](int32_t bytes) { return bytes >= 1 && bytes <= 4 ? bytes : 0; };
    using Loop = void (CRGBAImageScanConverter::*)(const uint8_t*);
    // The row is the source size and the column the destination size, in the order sized returns
    // them: 3-byte pixels to 4-byte pixels use loops[3][4]. Reordering entries would pair a line
    // with the wrong step widths.
    static constexpr Loop loops[5][5] = {
        {&CRGBAImageScanConverter::convertLine<0, 0>, &CRGBAImageScanConverter::convertLine<0, 1>,
         &CRGBAImageScanConverter::convertLine<0, 2>, &CRGBAImageScanConverter::convertLine<0, 3>,
         &CRGBAImageScanConverter::convertLine<0, 4>},
        {&CRGBAImageScanConverter::convertLine<1, 0>, &CRGBAImageScanConverter::convertLine<1, 1>,
         &CRGBAImageScanConverter::convertLine<1, 2>, &CRGBAImageScanConverter::convertLine<1, 3>,
         &CRGBAImageScanConverter::convertLine<1, 4>},
        {&CRGBAImageScanConverter::convertLine<2, 0>, &CRGBAImageScanConverter::convertLine<2, 1>,
         &CRGBAImageScanConverter::convertLine<2, 2>, &CRGBAImageScanConverter::convertLine<2, 3>,
         &CRGBAImageScanConverter::convertLine<2, 4>},
        {&CRGBAImageScanConverter::convertLine<3, 0>, &CRGBAImageScanConverter::convertLine<3, 1>,
         &CRGBAImageScanConverter::convertLine<3, 2>, &CRGBAImageScanConverter::convertLine<3, 3>,
         &CRGBAImageScanConverter::convertLine<3, 4>},
        {&CRGBAImageScanConverter::convertLine<4, 0>, &CRGBAImageScanConverter::convertLine<4, 1>,
         &CRGBAImageScanConverter::convertLine<4, 2>, &CRGBAImageScanConverter::convertLine<4, 3>,
         &CRGBAImageScanConverter::convertLine<4, 4>},
    };
    (this->*loops[sized(m_sourceBytesPerPixel)][sized(m_destinationBytesPerPixel)])(source);
}

int32_t CRGBAImageScanConverter::getLineSize(int32_t plane) const
{
    checkScanPlane(plane);
    return m_lineSize;
}

bool CRGBAImageScanConverter::nextLine()
{
    // When the source cannot advance, its line has not changed and the converted one stays valid.
    if (!m_source->nextLine())
        return false;
    m_lineReady = false;
    return true;
}

int32_t CRGBAImageScanConverter::skipLines(int32_t count)
{
    const int32_t moved = m_source->skipLines(count);
    // A skip of 0 lines likewise keeps the converted line.
    if (moved > 0)
        m_lineReady = false;
    return moved;
}

void CRGBAImageScanConverter::rewind()
{
    m_source->rewind();
    // Without this, getLine would go on returning the line converted before the rewind.
    m_lineReady = false;
}

}
