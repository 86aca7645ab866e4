#include "lumivex/image/formats/JpegPictureScreen.h"

#include "codingratios/CodingRatios.h"

#include "lumivex/image/formats/JpegDecoder.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace lvx {

using codingratios::codingCanHold;
using codingratios::ECoding;

namespace {

// Blue, green, red and a filler byte a pixel.
constexpr size_t bytesOfScannedPixel = 4;
constexpr size_t coloursOfScannedPixel = 3;

bool isOfOneColour(std::span<const uint8_t> row, std::span<const uint8_t> colour)
{
    for (size_t at = 0; at + coloursOfScannedPixel <= row.size(); at += bytesOfScannedPixel) {
        if (std::memcmp(row.data() + at, colour.data(), coloursOfScannedPixel) != 0)
            return false;
    }
    return true;
}

// Whether the rows decoded from the zeros past the data's end, up to the
// first sixteenth of the picture's rows and a row of blocks past that end,
// are of one colour, and no data was lost before them. Past the end of a
// restart interval's data the decoder reads zeros too, up to its marker; a
// marker met while it decodes a row of blocks is read when the next starts
// (and the next restart's met), so rows decoded while one marker stays
// unread longer come from zeros.
bool arithmeticDataFillsPicture(std::span<const uint8_t> file)
{
    CJpegDecoder decoder(file);
    if (!decoder.readHeader())
        return false;
    const int64_t height = decoder.pictureSize().height;
    const int64_t shownRows = (height + jpegShownShareDivisor - 1) / jpegShownShareDivisor;
    // The decoder reads up to a row of blocks ahead of the row it hands over.
    const int64_t rowsOfZeros = 3 * int64_t{decoder.rowsOfBlockRow()};
    int lastMarker = 0;
    int64_t markerMetAt = 0;
    std::optional<int64_t> zerosFrom;
    std::vector<uint8_t> colour;
    bool fills = true;
    int64_t row = 0;
    const bool scanned = decoder.scanRows([&](std::span<const uint8_t> pixels, int marker) {
        const int64_t index = row++;
        if (decoder.isDamaged()) {
            fills = false;
            return false;
        }
        if (marker != lastMarker) {
            lastMarker = marker;
            markerMetAt = index;
        }
        if (marker != 0 && index >= markerMetAt + rowsOfZeros) {
            if (!zerosFrom)
                zerosFrom = index;
            if (colour.empty())
                colour.assign(pixels.begin(), pixels.begin() + coloursOfScannedPixel);
            fills = isOfOneColour(pixels, colour);
        }
        return fills && index + 1 < std::max(shownRows, zerosFrom.value_or(0) + rowsOfZeros);
    });
    return scanned && fills;
}

}

bool jpegFileCanFillPicture(std::span<const uint8_t> file, EJpegReading reading)
{
    const std::optional<SJpegScanDemand> demand = jpegScanDemandOf(file, reading);
    if (!demand)
        return true;
    if (!codingCanHold(demand->coding, demand->scanBytes, demand->demandedBlocks))
        return false;
    if (demand->coding != ECoding::jpegArithmeticRowByRow
        || codingCanHold(ECoding::jpegArithmeticWholePicture, demand->scanBytes, demand->pictureBlocks))
        return true;
    return arithmeticDataFillsPicture(file);
}

}
