/*
 * Turns a screened TIFF into a thumbnail in one pass from top to bottom. Tests that need no
 * decoding come first, then a trial of the first row, then the loop that reads a band, converts it
 * to the form FreeImage would give and hands it row by row to the resampler. Lost pixels are asked
 * about after each decoding step, because a read may succeed although libtiff reported a loss.
 */
#include "lumivex/image/formats/TiffThumbnail.h"

#include "lumivex/image/formats/RowThumbnail.h"
#include "lumivex/image/formats/TiffFileReader.h"
#include "lumivex/image/formats/TiffJpegData.h"
#include "lumivex/image/formats/TiffRgbaRaster.h"
#include "lumivex/image/formats/TiffRgbaSetUp.h"
#include "lumivex/image/formats/TiffScreening.h"
#include "lumivex/image/formats/ToolsLog.h"

#include <algorithm>
#include <vector>

namespace lvx {

using korvo::P;
using korvo::gui::IImage;

namespace {

// The most a band of decoded rows may take: a strip or a row of tiles.
// A taller strip is decoded a few rows at a time where its coding lets it.
constexpr uint64_t largestBandBytes = uint64_t{64} << 20;
constexpr uint64_t scanlineBandBytes = uint64_t{1} << 20;

bool takesRowRoad(const STiffFileScreen& file)
{
    // Inks are tested before the decoder, so they leave this road whichever decoder the screen
    // chose.
    const STiffSampleLayout& layout = file.layout;
    if (layout.photometric == tiffphotometric::separatedInks)
        return false;
    if (file.decoder != ETiffDecoder::freeImage)
        return true;
    return !isSixteenBitGreyWithAlpha(layout)
        && !(layout.bitsPerSample == 16 && layout.alpha == ETiffAlpha::associated);
}

// Uncompressed tiles are read from the file mapped (TiffFileReader.h).
ETiffFileMapping mappingToRead(const std::string& path, const korvo::String& pathText, const STiffFileScreen& file)
{
    if (file.layout.blocks != ETiffBlocks::tiles)
        return ETiffFileMapping::read;
    // Opened only to learn the compression. If that fails, the initial value stands and the
    // caller's own opening of the file meets the failure.
    const CTiffFileReader reader(path, pathText);
    uint16_t compression = COMPRESSION_NONE;
    if (reader.tiff())
        TIFFGetFieldDefaulted(reader.tiff(), TIFFTAG_COMPRESSION, &compression);
    return compression == COMPRESSION_NONE ? ETiffFileMapping::mapped : ETiffFileMapping::read;
}

// The rows a strip or a row of tiles holds: each band decodes each of its
// blocks once.
uint32_t bandRowsOf(TIFF* tiff)
{
    // Stays 0 when a tile length cannot be had, which the caller takes as a file for the other
    // road. A missing rows-per-strip entry defaults to the largest 32-bit number, hence the
    // caller's cut to the picture's height.
    uint32_t rows = 0;
    if (TIFFIsTiled(tiff))
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
    else
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    return rows;
}

}

std::optional<P<IImage>> makeTiffThumbnail(const std::string& path, const korvo::String& pathText, int32_t size)
{
    const std::optional<STiffFileScreen> file = screenTiffFile(path);
    // The sides are tested before the decoder: the screen refuses a size out of range without a
    // reason, and it would otherwise go unlogged.
    if (!file || !hasThumbnailSides(file->size.width, file->size.height, pathText))
        return P<IImage>();
    if (file->decoder == ETiffDecoder::refused) {
        if (!file->refusal.empty())
            logTiffRefused(pathText, file->refusal.c_str());
        return P<IImage>();
    }
    if (!isShrunkToThumbnail(file->size.width, file->size.height, size) || !takesRowRoad(*file))
        return std::nullopt;
    const ETiffFileMapping mapping = mappingToRead(path, pathText, *file);
    const CTiffFileReader reader(path, pathText, mapping);
    TIFF* tiff = reader.tiff();
    if (!tiff || !readsAsScreened(tiff, *file))
        return P<IImage>();
    const auto width = static_cast<uint32_t>(file->size.width);
    const auto height = static_cast<uint32_t>(file->size.height);
    const uint32_t blockRows = std::min(bandRowsOf(tiff), height);
    if (blockRows == 0)
        return std::nullopt;
    // Multiplied in 64 bits. A block of 4096 by 4096 pixels takes exactly 64 MiB and is still read
    // whole; a single strip of 16000 by 16000 takes 1,024,000,000 bytes and goes by scanlines.
    const bool byScanlines = uint64_t{blockRows} * width * 4 > largestBandBytes;
    {
        // The trial runs on a reader of its own, gone at the end of this block, so the main reader
        // starts its decoding from the top.
        const CTiffFileReader firstRowReader(path, pathText, mapping);
        if (!firstRowReader.tiff() || !firstRowDecodes(firstRowReader.tiff(), file->layout)
            || firstRowReader.lostPixels())
            return P<IImage>();
    }
    const std::optional<STiffRgbaPixels> form = setUpTiffRgbaReader(tiff, file->layout);
    if (!form || reader.lostPixels())
        return P<IImage>();
    CTiffRgbaBands bands(tiff);
    // The band buffer below is sized from the screened width, so the reader must agree on both
    // sides before it writes there.
    if (!bands.isReady() || bands.width() != width || bands.height() != height)
        return P<IImage>();
    if (byScanlines && !bands.readsScanlines())
        return std::nullopt;
    // For a width of 16000 a row takes 64000 bytes, so a band is 1048576 / 64000 = 16 rows. The
    // lower limit of 1 keeps the loop below advancing.
    const uint32_t bandRows = byScanlines
        ? static_cast<uint32_t>(std::max<uint64_t>(1, scanlineBandBytes / (uint64_t{width} * 4)))
        : blockRows;
    if (file->decoder == ETiffDecoder::freeImage)
        bands.cutSixteenBitsToHighByte();
    const korvo::CSize picture{static_cast<int32_t>(width), static_cast<int32_t>(height)};
    CRowResampler resampler(picture, thumbnailSizeOf(picture, size),
                            form->alpha ? EThumbnailAlpha::filtered : EThumbnailAlpha::opaque);
    std::vector<uint32_t> band(size_t{bandRows} * width);
    for (uint32_t firstRow = 0; firstRow < height; firstRow += bandRows) {
        // A height of 1000 with bands of 300 rows gives 300, 300, 300 and 100. Whole-block bands
        // therefore start on a block's first row.
        const uint32_t rows = std::min(bandRows, height - firstRow);
        // readScanlines is told no row, so it depends on the bands being asked for in order
        // without a gap.
        const bool read = byScanlines ? bands.readScanlines(rows, band.data())
                                      : bands.read(firstRow, rows, band.data(), ORIENTATION_TOPLEFT);
        if (!read || reader.lostPixels())
            return P<IImage>();
        makeFreeImagePixels(band.data(), size_t{rows} * width, *form);
        for (uint32_t row = 0; row < rows; ++row)
            resampler.addRow(reinterpret_cast<const uint8_t*>(&band[size_t{row} * width]));
    }
    // Asked only once all rows are in; when the JPEG data is not whole, the resampled rows are
    // thrown away.
    if (reader.mayHideLostPixels() && !tiffFileJpegDataIsWhole(path, pathText))
        return P<IImage>();
    return newThumbnailImage(resampler);
}

}
