#include "lumivex/image/formats/TiffRgbaRaster.h"

#include <cstddef>
#include <type_traits>

namespace lvx {

namespace {

// The reader's state with what the row stepping needs; the reader hands
// its routines the address of its state, the first member.
struct SRgbaReading {
    TIFFRGBAImage image;
    tileContigRoutine putRows = nullptr;
    tmsize_t tileRowBytes = 0;
};
static_assert(std::is_standard_layout_v<SRgbaReading>);

// The reader's routine for a tile's rows of samples in one plane: `width`
// pixels a row put into the raster at `raster`, whose next row is
// `rasterSkew` pixels past the row's end, the samples from `samples`.
void putTileRowByRow(TIFFRGBAImage* image, uint32_t* raster, uint32_t x, uint32_t y, uint32_t width, uint32_t rows,
                     int32_t, int32_t rasterSkew, unsigned char* samples)
{
    const auto& reading = *reinterpret_cast<const SRgbaReading*>(image);
    for (uint32_t row = 0; row < rows; ++row) {
        reading.putRows(image, raster, x, y, width, 1, 0, 0, samples);
        raster += static_cast<ptrdiff_t>(width) + rasterSkew;
        samples += reading.tileRowBytes;
    }
}

}

bool readTiffRgbaRaster(TIFF* tiff, uint32_t width, uint32_t height, uint32_t* raster, int orientation)
{
    char reason[1024] = "";
    SRgbaReading reading{};
    if (!TIFFRGBAImageOK(tiff, reason) || !TIFFRGBAImageBegin(&reading.image, tiff, 1, reason)) {
        TIFFErrorExtR(tiff, TIFFFileName(tiff), "%s", reason);
        return false;
    }
    reading.image.req_orientation = static_cast<uint16_t>(orientation);
    // Subsampled luminance and chrominance is put rows at a time; the
    // picture tools read none in one plane here (TiffSampleLayout.h).
    if (TIFFIsTiled(tiff) && reading.image.isContig && reading.image.put.contig
        && reading.image.photometric != PHOTOMETRIC_YCBCR) {
        reading.putRows = reading.image.put.contig;
        reading.tileRowBytes = TIFFTileRowSize(tiff);
        reading.image.put.contig = putTileRowByRow;
    }
    const bool read = reading.image.width == width && reading.image.height == height
        && TIFFRGBAImageGet(&reading.image, raster, width, height) != 0;
    TIFFRGBAImageEnd(&reading.image);
    return read;
}

}
