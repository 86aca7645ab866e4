/*
 * Finds a JPEG's embedded thumbnail by narrowing spans over the caller's bytes, so the result
 * lives only as long as they do. The segment walk yields the TIFF block, whose byte order then
 * governs each number read from it. From the first IFD only the link to the second is used, and
 * the second gives the thumbnail's offset and length, both counted from the start of the TIFF
 * block. A read past the block's end gives no value, and the search then ends with an empty span.
 */
#include "lumivex/image/formats/ExifThumbnail.h"

#include "byteorder/ByteOrder.h"

#include "lumivex/image/formats/JpegMarkers.h"
#include "lumivex/image/formats/JpegSegments.h"

#include <algorithm>
#include <array>
#include <optional>

namespace lvx {

namespace {

using Bytes = std::span<const uint8_t>;

constexpr std::array<uint8_t, 6> exifSignature = {'E', 'x', 'i', 'f', 0, 0};
constexpr uint16_t tiffMagic = 42;
constexpr size_t ifdEntryBytes = 12;
constexpr uint16_t thumbnailOffsetTag = 0x0201;
constexpr uint16_t thumbnailLengthTag = 0x0202;
constexpr uint16_t shortType = 3;
constexpr uint16_t longType = 4;

// The TIFF structure of the first Exif block before the first frame, its
// segments walked as the decoder walks them.
Bytes findExifTiff(Bytes file)
{
    if (file.size() < 2 || file[0] != jpegMarkerByte || file[1] != jpegStartOfImage)
        return {};
    Bytes found;
    // The callback returns true to go on to the next segment and false to end the walk.
    forEachJpegSegment(file, [&](const SJpegSegment& segment) {
        // No Exif block may come from the frame or the scan on.
        if (isJpegFrameMarker(segment.marker) || segment.marker == jpegStartOfScan)
            return false;
        if (segment.marker != jpegExifApplication || segment.data.size() < exifSignature.size()
            || !std::equal(exifSignature.begin(), exifSignature.end(), segment.data.begin()))
            return true;
        found = segment.data.subspan(exifSignature.size());
        return false;
    });
    return found;
}

// Numbers of the TIFF structure in its byte order.
class CTiffReader {
public:
    explicit CTiffReader(Bytes tiff, bool bigEndian) : m_tiff(tiff), m_bigEndian(bigEndian) {}

    std::optional<uint16_t> read16(size_t offset) const
    {
        // The offset is compared first because the subtraction is unsigned and would wrap for an
        // offset beyond the end.
        if (offset > m_tiff.size() || m_tiff.size() - offset < 2)
            return std::nullopt;
        const uint8_t* bytes = &m_tiff[offset];
        return m_bigEndian ? byteorder::bigEndian16(bytes) : byteorder::littleEndian16(bytes);
    }

    std::optional<uint32_t> read32(size_t offset) const
    {
        if (offset > m_tiff.size() || m_tiff.size() - offset < 4)
            return std::nullopt;
        const uint8_t* bytes = &m_tiff[offset];
        return m_bigEndian ? byteorder::bigEndian32(bytes) : byteorder::littleEndian32(bytes);
    }

    // The value of a one-number SHORT or LONG entry.
    std::optional<uint32_t> readValue(size_t entry) const
    {
        // Within a 12-byte entry the tag is at 0, the type at 2, the count at 4 and the value at
        // 8.
        const std::optional<uint16_t> type = read16(entry + 2);
        const std::optional<uint32_t> count = read32(entry + 4);
        if (!type || count != 1u)
            return std::nullopt;
        // A SHORT fills only the first two bytes of the four-byte value field. Read as 32 bits in
        // big-endian order, 5 would come out as 0x00050000.
        if (*type == shortType)
            return read16(entry + 8);
        if (*type == longType)
            return read32(entry + 8);
        return std::nullopt;
    }

private:
    Bytes m_tiff;
    bool m_bigEndian;
};

// The offset of the IFD that follows the one at `ifd`; 0 when none does.
std::optional<uint32_t> nextIfdOf(const CTiffReader& reader, size_t ifd)
{
    const std::optional<uint16_t> count = reader.read16(ifd);
    if (!count)
        return std::nullopt;
    // The link follows the two-byte count and the entries: an IFD at 8 with 3 entries has it at 8
    // + 2 + 36 = 46.
    return reader.read32(ifd + 2 + size_t{*count} * ifdEntryBytes);
}

}

std::span<const uint8_t> findExifThumbnail(std::span<const uint8_t> file)
{
    const Bytes tiff = findExifTiff(file);
    if (tiff.size() < 8 || tiff[0] != tiff[1] || (tiff[0] != 'I' && tiff[0] != 'M'))
        return {};
    const CTiffReader reader(tiff, tiff[0] == 'M');
    const std::optional<uint32_t> firstIfd = reader.read32(4);
    // An empty optional compares unequal to the magic number, so a failed read is refused here
    // too.
    if (reader.read16(2) != tiffMagic || !firstIfd)
        return {};
    const std::optional<uint32_t> secondIfd = nextIfdOf(reader, *firstIfd);
    if (!secondIfd || *secondIfd == 0)
        return {};
    const std::optional<uint16_t> count = reader.read16(*secondIfd);
    if (!count)
        return {};
    std::optional<uint32_t> offset;
    std::optional<uint32_t> length;
    // The count comes from the file and may claim up to 65535 entries, but the loop returns at the
    // first tag that lies outside the block.
    for (size_t entry = size_t{*secondIfd} + 2, end = entry + size_t{*count} * ifdEntryBytes; entry < end;
         entry += ifdEntryBytes) {
        const std::optional<uint16_t> tag = reader.read16(entry);
        if (!tag)
            return {};
        // When a tag occurs twice, the later entry replaces the earlier one, even if its value
        // cannot be read.
        if (*tag == thumbnailOffsetTag)
            offset = reader.readValue(entry);
        else if (*tag == thumbnailLengthTag)
            length = reader.readValue(entry);
    }
    // The offset is tested before it is subtracted, so the difference cannot wrap. In a block of
    // 1000 bytes, offset 900 allows a length of at most 100.
    if (!offset || !length || *length == 0 || *offset > tiff.size() || *length > tiff.size() - *offset)
        return {};
    return tiff.subspan(*offset, *length);
}

}
