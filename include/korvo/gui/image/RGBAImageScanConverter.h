// A scan that delivers the lines of an RGBA source scan in another RGBA
// format. Each channel goes through a lookup table from its source range to
// its destination range (0 to 0, full to full); a channel the source lacks
// becomes 0, a missing alpha fully opaque. Tables are built once and shared
// between channels of the same depths. Equal formats copy the bytes.
//
// Source channels of more than 16 bits, destination channels of more than 32
// and negative counts are not converted (canConvert); shifts outside a 32-bit
// pixel read or write nothing.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/image/ImageScan.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include <array>
#include <memory>
#include <vector>

namespace korvo::gui {

class CRGBAImageScanConverter : public CObject, public IImageScan {
public:
    // Whether a converter between the two formats can be made.
    static bool canConvert(const IRGBAPixelFormat& source, const IRGBAPixelFormat& destination);

    // The source's format must be RGBA and canConvert; else CInvalidArgError.
    CRGBAImageScanConverter(P<IImageScan> source, const IRGBAPixelFormat& destination);

    CRect getRect() const override { return m_source->getRect(); }
    P<IPixelFormat> getPixelFormat() const override;
    // The source's current line converted; null before the first line.
    const uint8_t* getLine(int32_t plane) override;
    int32_t getLineSize(int32_t plane) const override;
    int32_t getLineIndex() const override { return m_source->getLineIndex(); }
    bool nextLine() override;
    int32_t skipLines(int32_t count) override;
    void rewind() override;

private:
    // One channel's way from a source pixel to a destination pixel.
    struct SChannel {
        const uint32_t* table;
        uint32_t sourceMask;
        int32_t sourceShift;
        int32_t destinationShift;
    };
    enum class EConversion { copyBytes, lookUpChannels };

    void buildChannels(const IRGBAPixelFormat& source);
    template <int SourceBytes, int DestinationBytes>
    void convertLine(const uint8_t* source);
    void convertLine(const uint8_t* source);

    P<IImageScan> m_source;
    P<CRGBAPixelFormat> m_format;
    int32_t m_width;
    int32_t m_lineSize;
    std::unique_ptr<uint8_t[]> m_line;
    bool m_lineReady = false;
    int32_t m_sourceBytesPerPixel;
    int32_t m_destinationBytesPerPixel;
    EConversion m_conversion = EConversion::lookUpChannels;
    // The channels that reach the destination pixel.
    std::array<SChannel, channelCount> m_channels{};
    int32_t m_channelCount = 0;
    std::array<std::vector<uint32_t>, channelCount> m_ownedTables;
};

}
