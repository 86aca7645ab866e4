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

// Whether each row decoded from the zeros past the data's end, up to the
// first sixteenth of the picture's rows or rows of blocks past that end,
// whichever is later, is of one colour, and no data was lost in the first
// sixteenth. Past the end of a
// restart interval's data the decoder reads zeros too, up to its marker:
// rows decoded while it read no byte but restart markers come from zeros.
bool arithmeticDataFillsPicture(std::span<const uint8_t> file)
{
    CJpegDecoder decoder(file);
    if (!decoder.readHeader())
        return false;
    const int64_t height = decoder.pictureSize().height;
    const int64_t shownRows = (height + jpegShownShareDivisor - 1) / jpegShownShareDivisor;
    // The decoder reads up to a row of blocks ahead of the row it hands
    // over: rows are weighed over three rows of blocks, and each restart
    // marker read then takes two bytes, with two more for one read ahead.
    constexpr int64_t blockRowsWeighed = 3;
    const int64_t rowsWeighed = blockRowsWeighed * decoder.rowsOfBlockRow();
    const size_t markerBytes = 2 * (static_cast<size_t>(blockRowsWeighed * decoder.restartsOfBlockRow()) + 1);
    std::vector<size_t> bytesReadAt;
    std::optional<int64_t> zerosFrom;
    bool fills = true;
    std::optional<int64_t> dataEndedAt;
    const bool scanned = decoder.scanRows([&](std::span<const uint8_t> pixels, size_t bytesRead, bool dataEnded) {
        const auto index = static_cast<int64_t>(bytesReadAt.size());
        bytesReadAt.push_back(bytesRead);
        // Past the first sixteenth, a cut file shows what it holds.
        if (decoder.isDamaged()) {
            fills = index >= shownRows;
            return false;
        }
        if (index >= rowsWeighed
            && bytesRead - bytesReadAt[static_cast<size_t>(index - rowsWeighed)] <= markerBytes) {
            if (!zerosFrom)
                zerosFrom = index;
            fills = isOfOneColour(pixels, pixels.first(coloursOfScannedPixel));
        }
        if (dataEnded && !dataEndedAt)
            dataEndedAt = index;
        // Data that lasts a sixteenth of the rows may end soon after, the
        // rest zeros: weighed up to its end.
        const int64_t lastRow = std::max(shownRows, zerosFrom.value_or(0) + rowsWeighed);
        return fills && (index + 1 < lastRow || !dataEndedAt || index < *dataEndedAt + rowsWeighed);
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
    // Weighed at no more bytes than a picture of one colour takes: bytes
    // that cannot fill the picture do not make the allowance grow.
    const uint64_t weighedBytes = std::min(demand->scanBytes, codingratios::jpegArithmeticOneColourScanBytes);
    return codingCanHold(ECoding::jpegArithmeticRowByRow, weighedBytes, demand->pictureBlocks)
        && arithmeticDataFillsPicture(file);
}

}
