#include "lumivex/image/formats/TiffJpegData.h"

#include "lumivex/image/formats/JpegDecoder.h"
#include "lumivex/image/formats/TiffFileReader.h"
#include "lumivex/image/formats/ToolsLog.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lvx {

namespace {

constexpr uint8_t startOfImage[] = {0xFF, 0xD8};
constexpr uint8_t endOfImage[] = {0xFF, 0xD9};

bool startsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> start)
{
    return bytes.size() >= start.size() && std::equal(start.begin(), start.end(), bytes.begin());
}

bool endsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> end)
{
    return bytes.size() >= end.size() && std::equal(end.begin(), end.end(), bytes.end() - end.size());
}

// The directory's JPEG tables as the head of a stream: a stream of their
// own without its end marker; none when the directory has none.
std::vector<uint8_t> tablesHead(TIFF* tiff)
{
    uint32_t size = 0;
    const uint8_t* tables = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_JPEGTABLES, &size, &tables) != 1 || !tables)
        return {};
    std::span<const uint8_t> head(tables, size);
    if (endsWith(head, endOfImage))
        head = head.first(head.size() - std::size(endOfImage));
    return {head.begin(), head.end()};
}

// The JPEG stream of the strip or tile: the tables' head, then its data
// (without a start of image of its own after the tables); none when it
// cannot be read.
std::optional<std::vector<uint8_t>> jpegStreamOf(TIFF* tiff, uint32_t block, const std::vector<uint8_t>& head)
{
    // No block holds more than the file.
    const uint64_t fileSize = TIFFGetSizeProc(tiff)(TIFFClientdata(tiff));
    const uint64_t bytes = std::min(TIFFGetStrileByteCount(tiff, block), fileSize);
    std::vector<uint8_t> stream(head.size() + bytes);
    std::copy(head.begin(), head.end(), stream.begin());
    uint8_t* const data = stream.data() + head.size();
    const auto size = static_cast<tmsize_t>(bytes);
    const tmsize_t read =
        TIFFIsTiled(tiff) ? TIFFReadRawTile(tiff, block, data, size) : TIFFReadRawStrip(tiff, block, data, size);
    if (read <= 0)
        return std::nullopt;
    stream.resize(head.size() + static_cast<size_t>(read));
    if (!head.empty() && startsWith(std::span(stream).subspan(head.size()), startOfImage))
        stream.erase(stream.begin() + static_cast<ptrdiff_t>(head.size()),
                     stream.begin() + static_cast<ptrdiff_t>(head.size() + std::size(startOfImage)));
    return stream;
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
