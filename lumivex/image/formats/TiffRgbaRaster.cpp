/*
 * Turns a TIFF directory into 32-bit pixels through libtiff's RGBA reader, whole or band by band,
 * with wide grey handed to a row reader of its own. The constructor chooses between the two and
 * sets the ready flag that reading and clean-up depend on. Bands are asked for by row number,
 * while the scanline path keeps a running row and only goes forward; readsScanlines must have
 * allowed it first.
 */
#include "lumivex/image/formats/TiffRgbaRaster.h"

#include "lumivex/image/formats/TiffWideGrey.h"

#include <cstddef>
#include <type_traits>

namespace lvx {

CTiffRgbaBands::CTiffRgbaBands(TIFF* tiff)
{
    // putTileRowByRow is given only the address of the image member and casts it back to
    // SRgbaReading, which holds only while that member comes first in a standard-layout struct.
    static_assert(std::is_standard_layout_v<SRgbaReading>);
    if (isWideTiffGrey(tiff)) {
        m_wideGrey.emplace(tiff);
        // TIFFRGBAImageBegin is not run for wide grey: only the handle and the size are filled in,
        // so the put routine and Bitdepth16To8 stay null, and the destructor has nothing to
        // release.
        m_reading.image.tif = tiff;
        m_ready = TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &m_reading.image.width) == 1
            && TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &m_reading.image.height) == 1;
        return;
    }
    char reason[1024] = "";
    if (!TIFFRGBAImageOK(tiff, reason) || !TIFFRGBAImageBegin(&m_reading.image, tiff, 1, reason)) {
        TIFFErrorExtR(tiff, TIFFFileName(tiff), "%s", reason);
        return;
    }
    m_ready = true;
    // Subsampled luminance and chrominance is put rows at a time; the
    // picture tools read none in one plane here (TiffSampleLayout.h).
    if (TIFFIsTiled(tiff) && m_reading.image.isContig && m_reading.image.put.contig
        && m_reading.image.photometric != PHOTOMETRIC_YCBCR) {
        m_reading.putRows = m_reading.image.put.contig;
        m_reading.tileRowBytes = TIFFTileRowSize(tiff);
        m_reading.image.put.contig = putTileRowByRow;
    }
}

CTiffRgbaBands::~CTiffRgbaBands()
{
    if (m_ready && !m_wideGrey)
        TIFFRGBAImageEnd(&m_reading.image);
}

void CTiffRgbaBands::cutSixteenBitsToHighByte()
{
    if (!m_ready || !m_reading.image.Bitdepth16To8)
        return;
    // 0x12FF becomes 0x12, where rounding to the nearest level gives 0x13. The counter is wider
    // than 16 bits so that it can pass 0xFFFF and end the loop.
    for (uint32_t sample = 0; sample <= 0xFFFF; ++sample)
        m_reading.image.Bitdepth16To8[sample] = static_cast<uint8_t>(sample >> 8);
}

bool CTiffRgbaBands::read(uint32_t firstRow, uint32_t rows, uint32_t* raster, int orientation)
{
    if (!m_ready)
        return false;
    if (m_wideGrey)
        return readWideGrey(firstRow, rows, raster, orientation);
    m_reading.image.req_orientation = static_cast<uint16_t>(orientation);
    m_reading.image.row_offset = static_cast<int>(firstRow);
    return TIFFRGBAImageGet(&m_reading.image, raster, m_reading.image.width, rows) != 0;
}

bool CTiffRgbaBands::readWideGrey(uint32_t firstRow, uint32_t rows, uint32_t* raster, int orientation)
{
    if (orientation != ORIENTATION_TOPLEFT && orientation != ORIENTATION_BOTLEFT)
        return false;
    const uint32_t width = m_reading.image.width;
    for (uint32_t row = 0; row < rows; ++row) {
        // The flip stays within the band: with firstRow 8 and 4 rows from the bottom left, picture
        // row 8 lands in raster row 3 and row 11 in raster row 0.
        const uint32_t rasterRow = orientation == ORIENTATION_TOPLEFT ? row : rows - 1 - row;
        if (!m_wideGrey->read(firstRow + row, raster + static_cast<size_t>(rasterRow) * width))
            return false;
    }
    return true;
}

bool CTiffRgbaBands::readsScanlines() const
{
    TIFF* tiff = m_reading.image.tif;
    if (m_wideGrey)
        return m_ready && !TIFFIsTiled(tiff);
    uint16_t compression = COMPRESSION_NONE;
    return m_ready && !TIFFIsTiled(tiff) && m_reading.image.isContig && m_reading.image.put.contig
        && m_reading.image.photometric != PHOTOMETRIC_YCBCR
        && TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression) == 1 && compression != COMPRESSION_OJPEG;
}

bool CTiffRgbaBands::readScanlines(uint32_t rows, uint32_t* raster)
{
    if (m_wideGrey) {
        const bool read = readWideGrey(m_nextScanline, rows, raster, ORIENTATION_TOPLEFT);
        m_nextScanline += rows;
        return read;
    }
    TIFF* tiff = m_reading.image.tif;
    if (m_scanline.empty())
        m_scanline.resize(static_cast<size_t>(TIFFScanlineSize64(tiff)));
    const uint32_t width = m_reading.image.width;
    for (uint32_t row = 0; row < rows; ++row, ++m_nextScanline) {
        if (m_scanline.empty() || TIFFReadScanline(tiff, m_scanline.data(), m_nextScanline, 0) != 1)
            return false;
        m_reading.image.put.contig(&m_reading.image, raster + static_cast<size_t>(row) * width, 0, m_nextScanline,
                                   width, 1, 0, 0, m_scanline.data());
    }
    return true;
}

void CTiffRgbaBands::putTileRowByRow(TIFFRGBAImage* image, uint32_t* raster, uint32_t x, uint32_t y, uint32_t width,
                                     uint32_t rows, int32_t, int32_t rasterSkew, unsigned char* samples)
{
    const auto& reading = *reinterpret_cast<const SRgbaReading*>(image);
    for (uint32_t row = 0; row < rows; ++row) {
        reading.putRows(image, raster, x, y, width, 1, 0, 0, samples);
        // The width and the skew add up to one raster row, up or down: for 64 columns in a raster
        // 100 wide, a skew of 36 steps 100 pixels forward and one of -164 steps 100 back. The
        // signed cast keeps the negative sum from wrapping.
        raster += static_cast<ptrdiff_t>(width) + rasterSkew;
        samples += reading.tileRowBytes;
    }
}

bool readTiffRgbaRaster(TIFF* tiff, uint32_t width, uint32_t height, uint32_t* raster, int orientation)
{
    CTiffRgbaBands bands(tiff);
    // Rows are written at the reader's own width, so a size other than the caller's is refused
    // before anything reaches the raster.
    return bands.isReady() && bands.width() == width && bands.height() == height
        && bands.read(0, height, raster, orientation);
}

}
