/*
 * Parses the directory of an icon file held in memory, picks one image for a wanted size and
 * copies that image's bytes out. Data passes through three steps that share no state:
 * readIconDirectory turns the bytes into entries, chooseIconEntry returns an index into them, and
 * iconImageOf cuts out the chosen range. The ranges are checked in the first step alone, so an
 * entry must be used with the bytes it was read from.
 */
#include "winapi/windowing/IconFile.h"

#include "byteorder/ByteOrder.h"

namespace winapi {

namespace {

constexpr size_t headerSize = 6;
constexpr size_t entrySize = 16;

}

std::optional<std::vector<IconFileEntry>> readIconDirectory(const std::vector<uint8_t>& file)
{
    // Reserved 0, type 1 (icon), image count.
    if (file.size() < headerSize || byteorder::littleEndian16(file.data()) != 0
        || byteorder::littleEndian16(file.data() + 2) != 1)
        return std::nullopt;
    const size_t count = byteorder::littleEndian16(file.data() + 4);
    // With two images the directory ends at 6 + 2 * 16 = 38; a shorter file is refused before an
    // entry is read.
    if (count == 0 || file.size() < headerSize + count * entrySize)
        return std::nullopt;
    std::vector<IconFileEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = headerSize + i * entrySize;
        IconFileEntry entry;
        // One byte cannot hold 256, so a stored 0 stands for it.
        entry.width = file[at] ? file[at] : 256;
        entry.height = file[at + 1] ? file[at + 1] : 256;
        entry.bitCount = static_cast<int>(byteorder::littleEndian16(file.data() + at + 6));
        entry.size = byteorder::littleEndian32(file.data() + at + 8);
        entry.offset = byteorder::littleEndian32(file.data() + at + 12);
        // The offset is tested before the subtraction, which would otherwise wrap. In a 100-byte
        // file, offset 38 allows a size of up to 62.
        if (entry.size == 0 || entry.offset < headerSize + count * entrySize || entry.offset > file.size()
            || entry.size > file.size() - entry.offset)
            return std::nullopt;
        entries.push_back(entry);
    }
    return entries;
}

size_t chooseIconEntry(const std::vector<IconFileEntry>& entries, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // An index of entries.size() means that nothing has been found yet.
    size_t best = entries.size();
    // Exact size, most colours.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].width == width && entries[i].height == height
            && (best == entries.size() || entries[i].bitCount > entries[best].bitCount))
            best = i;
    }
    if (best != entries.size())
        return best;
    // Smallest larger one.
    for (size_t i = 0; i < entries.size(); ++i) {
        // Width ranks first, then colours; height just has to suffice. For 20x20 among 16, 32 and
        // 48, the 32 wins.
        if (entries[i].width >= width && entries[i].height >= height
            && (best == entries.size() || entries[i].width < entries[best].width
                || (entries[i].width == entries[best].width && entries[i].bitCount > entries[best].bitCount)))
            best = i;
    }
    if (best != entries.size())
        return best;
    best = 0;
    for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].width * entries[i].height > entries[best].width * entries[best].height)
            best = i;
    }
    return best;
}

IconImage iconImageOf(const std::vector<uint8_t>& file, const IconFileEntry& entry, int width, int height)
{
    IconImage image;
    image.width = width > 0 ? width : entry.width;
    image.height = height > 0 ? height : entry.height;
    image.bitCount = entry.bitCount;
    const auto begin = file.begin() + static_cast<std::ptrdiff_t>(entry.offset);
    image.bytes.assign(begin, begin + static_cast<std::ptrdiff_t>(entry.size));
    return image;
}

}
