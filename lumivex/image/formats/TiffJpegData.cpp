#include "lumivex/image/formats/TiffJpegData.h"

#include "lumivex/image/formats/JpegDecoder.h"
#include "lumivex/image/formats/TiffFileReader.h"
#include "lumivex/image/formats/TiffJpegStreams.h"
#include "lumivex/image/formats/ToolsLog.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lvx {

namespace {

// The directory's JPEG tables as a stream's head (TiffJpegStreams.h).
std::vector<uint8_t> tablesHead(TIFF* tiff)
{
    uint32_t size = 0;
    const uint8_t* data = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_JPEGTABLES, &size, &data) != 1 || !data)
        return {};
    return tiffJpegTablesHead(std::span(data, size));
}

// The JPEG stream of the strip or tile (TiffJpegStreams.h); none when it
// cannot be read.
std::optional<std::vector<uint8_t>> jpegStreamOf(TIFF* tiff, uint32_t block, const std::vector<uint8_t>& head)
{
    // No block holds more than the file.
    const uint64_t fileSize = TIFFGetSizeProc(tiff)(TIFFClientdata(tiff));
    const uint64_t bytes = std::min(TIFFGetStrileByteCount(tiff, block), fileSize);
    std::vector<uint8_t> data(bytes);
    const auto size = static_cast<tmsize_t>(bytes);
    const tmsize_t read = TIFFIsTiled(tiff) ? TIFFReadRawTile(tiff, block, data.data(), size)
                                            : TIFFReadRawStrip(tiff, block, data.data(), size);
    if (read <= 0)
        return std::nullopt;
    return tiffJpegStreamOf(head, std::span(data).first(static_cast<size_t>(read)));
}

bool jpegStreamIsWhole(std::span<const uint8_t> stream)
{
    CJpegDecoder decoder(stream);
    return decoder.readHeader() && decoder.decodeToHearEveryWarning() && !decoder.isDamaged();
}

}

bool tiffJpegDataIsWhole(TIFF* tiff, const korvo::String& pathText)
{
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (compression != COMPRESSION_JPEG)
        return true;
    const std::vector<uint8_t> head = tablesHead(tiff);
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const uint32_t blocks = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (uint32_t block = 0; block < blocks; ++block) {
        const std::optional<std::vector<uint8_t>> stream = jpegStreamOf(tiff, block, head);
        if (!stream || !jpegStreamIsWhole(*stream)) {
            const std::string where = std::string(tiled ? "tile " : "strip ") + std::to_string(block);
            logTiffReaderError(pathText, ("JPEG data of " + where + " is damaged").c_str());
            return false;
        }
    }
    return true;
}

bool tiffFileJpegDataIsWhole(const std::string& utf8Path, const korvo::String& pathText)
{
    const CTiffFileReader reader(utf8Path, pathText);
    return reader.tiff() && tiffJpegDataIsWhole(reader.tiff(), pathText) && !reader.lostPixels();
}

}
