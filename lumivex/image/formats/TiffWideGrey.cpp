/*
 * Reads 32-bit grey one row at a time: read gets the stored bytes from samplesOf and reduces each
 * sample to a level. For strips m_samples is one scanline; for tiles it is a whole row of tiles,
 * from which m_row is pieced together. A tile length of 0 marks a file in strips. The constructor
 * does not test the layout, so isWideTiffGrey must have said yes first.
 */
#include "lumivex/image/formats/TiffWideGrey.h"

#include <algorithm>
#include <cstring>

namespace lvx {

namespace {

constexpr uint16_t wideGreyBits = 32;
constexpr size_t sampleBytes = 4;

uint8_t levelOfUnsigned(const unsigned char* sample)
{
    // Copied because the bytes need not be aligned for a 32-bit number. libtiff has already put
    // the sample in the machine's byte order, so the shift finds the high byte: 0x80FFFFFF gives
    // 128.
    uint32_t value = 0;
    std::memcpy(&value, sample, sizeof(value));
    return static_cast<uint8_t>(value >> 24);
}

// Not a number fails every comparison, and is black.
uint8_t levelOfFloatingPoint(const unsigned char* sample)
{
    float value = 0;
    std::memcpy(&value, sample, sizeof(value));
    if (!(value > 0.0f))
        return 0;
    // Values from 1 up, infinity included, are settled before the cast, which would be undefined
    // for numbers beyond a byte. 0.5 gives 127.5, cut to 127.
    return value >= 1.0f ? 255 : static_cast<uint8_t>(value * 255.0f);
}

}

bool isWideTiffGrey(TIFF* tiff)
{
    uint16_t photometric = 0;
    uint16_t bits = 0;
    uint16_t samples = 0;
    uint16_t sampleFormat = 0;
    // The photometric entry has no default, so a directory without one is not such grey; the other
    // entries fall back to libtiff's defaults.
    return TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) == 1
        && (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE)
        && TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits) == 1 && bits == wideGreyBits
        && TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples) == 1 && samples == 1
        && TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat) == 1
        && (sampleFormat == SAMPLEFORMAT_UINT || sampleFormat == SAMPLEFORMAT_IEEEFP);
}

CTiffWideGreyRows::CTiffWideGreyRows(TIFF* tiff) : m_tiff(tiff)
{
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &m_width);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    m_floatingPoint = sampleFormat == SAMPLEFORMAT_IEEEFP;
    m_inverted = photometric == PHOTOMETRIC_MINISWHITE;
    if (TIFFIsTiled(tiff)) {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &m_tileWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &m_tileLength);
    }
}

bool CTiffWideGreyRows::read(uint32_t row, uint32_t* pixels)
{
    const unsigned char* samples = samplesOf(row);
    if (!samples)
        return false;
    // Exclusive or with 0xFF is 255 minus the level: 0 becomes 255 and 200 becomes 55.
    const uint32_t inverted = m_inverted ? 0xFFu : 0;
    for (uint32_t x = 0; x < m_width; ++x) {
        const unsigned char* sample = samples + size_t{x} * sampleBytes;
        const uint32_t level = (m_floatingPoint ? levelOfFloatingPoint(sample) : levelOfUnsigned(sample)) ^ inverted;
        pixels[x] = level | level << 8 | level << 16 | 0xFFu << 24;
    }
    return true;
}

const unsigned char* CTiffWideGreyRows::samplesOf(uint32_t row)
{
    const size_t rowBytes = size_t{m_width} * sampleBytes;
    if (m_tileLength == 0) {
        if (m_samples.empty())
            m_samples.resize(static_cast<size_t>(TIFFScanlineSize64(m_tiff)));
        // The buffer must hold a full row of 4-byte samples, as read goes through the whole width
        // without further checks.
        return m_samples.size() >= rowBytes && TIFFReadScanline(m_tiff, m_samples.data(), row, 0) == 1
            ? m_samples.data()
            : nullptr;
    }
    const uint32_t tileRow = row / m_tileLength;
    // With tiles 64 rows high, row 130 lies in tile row 2, which starts at row 128, and is row 2
    // within it. Rows asked for in order decode each row of tiles once; jumping back and forth
    // decodes them again.
    if (tileRow != m_heldTileRow && !readTileRow(tileRow * m_tileLength))
        return nullptr;
    m_heldTileRow = tileRow;
    const size_t tileRowBytes = size_t{m_tileWidth} * sampleBytes;
    const size_t tileBytes = tileRowBytes * m_tileLength;
    const size_t rowInTile = row % m_tileLength;
    m_row.resize(rowBytes);
    for (size_t left = 0; left < rowBytes; left += tileRowBytes) {
        const size_t tile = left / tileRowBytes;
        // For a width of 100 and tiles of 64 a row takes 400 bytes: 256 from the first tile and
        // 144 from the second, whose padding is left out.
        std::memcpy(m_row.data() + left, m_samples.data() + tile * tileBytes + rowInTile * tileRowBytes,
                    std::min(tileRowBytes, rowBytes - left));
    }
    return m_row.data();
}

bool CTiffWideGreyRows::readTileRow(uint32_t top)
{
    // Forgotten before m_samples is overwritten, so a read that fails halfway is not taken for a
    // held row of tiles later.
    m_heldTileRow = UINT32_MAX;
    const size_t tileBytes = size_t{m_tileWidth} * m_tileLength * sampleBytes;
    // The size libtiff gives must match one 4-byte sample a pixel, since the buffer and the
    // offsets in samplesOf rest on it. A width of 0 is refused before the division below.
    if (m_tileWidth == 0 || static_cast<uint64_t>(TIFFTileSize64(m_tiff)) != tileBytes)
        return false;
    const size_t tilesAcross = (size_t{m_width} + m_tileWidth - 1) / m_tileWidth;
    m_samples.resize(tilesAcross * tileBytes);
    for (size_t tile = 0; tile < tilesAcross; ++tile) {
        const auto left = static_cast<uint32_t>(tile * m_tileWidth);
        if (TIFFReadEncodedTile(m_tiff, TIFFComputeTile(m_tiff, left, top, 0, 0),
                                m_samples.data() + tile * tileBytes, static_cast<tmsize_t>(tileBytes))
            != static_cast<tmsize_t>(tileBytes))
            return false;
    }
    return true;
}

}
