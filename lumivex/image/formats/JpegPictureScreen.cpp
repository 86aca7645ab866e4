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

// Whether the data lasts through the first sixteenth of the picture's rows,
// or the picture is of one colour as far as they and a row of blocks past
// the data's end reach.
bool arithmeticDataFillsPicture(std::span<const uint8_t> file)
{
    CJpegDecoder decoder(file);
    if (!decoder.readHeader())
        return false;
    const int64_t height = decoder.pictureSize().height;
    int64_t lastRow = (height + jpegShownShareDivisor - 1) / jpegShownShareDivisor;
    // The decoder reads up to a row of blocks ahead of the row it hands over.
    const int64_t rowsPastDataEnd = 2 * int64_t{decoder.rowsOfBlockRow()};
    std::vector<uint8_t> colour;
    bool oneColour = true;
    bool dataEnded = false;
    int64_t row = 0;
    const bool scanned = decoder.scanRows([&](std::span<const uint8_t> pixels, bool dataEndedHere) {
        const int64_t index = row++;
        if (colour.empty())
            colour.assign(pixels.begin(), pixels.begin() + coloursOfScannedPixel);
        oneColour = oneColour && isOfOneColour(pixels, colour);
        if (dataEndedHere && !dataEnded) {
            dataEnded = true;
            lastRow = std::max(lastRow, index + rowsPastDataEnd);
        }
        return !(dataEnded && !oneColour) && index + 1 < lastRow;
    });
    return scanned && (!dataEnded || oneColour);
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
