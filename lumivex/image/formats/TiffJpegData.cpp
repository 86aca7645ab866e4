#include "lumivex/image/formats/TiffJpegData.h"

#include "lumivex/image/formats/JpegDecoder.h"
#include "lumivex/image/formats/JpegMarkers.h"
#include "lumivex/image/formats/JpegSegments.h"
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

constexpr uint8_t startOfImage[] = {jpegMarkerByte, jpegStartOfImage};

bool startsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> start)
{
    return bytes.size() >= start.size() && std::equal(start.begin(), start.end(), bytes.begin());
}

// What a strip's stream keeps of the directory's JPEG tables, as a stream's
// head: libtiff reads the tables apart, up to their end of image, and a
// strip's start of image keeps only their quantization and Huffman tables
// (a restart interval or arithmetic conditioning among them is reset).
// None when the directory has no tables.
std::vector<uint8_t> tablesHead(TIFF* tiff)
{
    uint32_t size = 0;
    const uint8_t* data = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_JPEGTABLES, &size, &data) != 1 || !data)
        return {};
    const std::span<const uint8_t> tables(data, size);
    std::vector<uint8_t> head(std::begin(startOfImage), std::end(startOfImage));
    forEachJpegSegment(tables, [&](const SJpegSegment& segment) {
        if (segment.marker == jpegQuantizationTables || segment.marker == jpegHuffmanTables) {
            // The marker, the length and the data.
            const size_t bytes = segment.data.size() + 4;
            const std::span<const uint8_t> whole = tables.subspan(segment.end - bytes, bytes);
            head.insert(head.end(), whole.begin(), whole.end());
        }
        return true;
    });
    return head;
}

// The JPEG stream of the strip or tile: the tables' head, then its data
// without its own start of image; its data alone when there are no tables.
// None when it cannot be read.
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
