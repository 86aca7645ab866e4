// Icon files from raw bytes: read the directory and compare it with the
// layout read straight from the bytes (which files are refused, and each
// entry's size, depth and place). For a readable file the image chosen for
// a range of sizes must follow the choice rules and hold the entry's bytes.
// The same bytes then go through a module's icon resource and LoadImageW.
#include "FuzzCheck.h"
#include "winapi/kernel32.h"
#include "winapi/linux.h"
#include "winapi/user32.h"
#include "winapi/windowing/IconFile.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using winapi::IconFileEntry;

// Entry i of the directory starts at byte 6 + 16 * i, so the second one is at 22. The 64-bit type
// carries over into the offset sums below.
constexpr uint64_t headerSize = 6;
constexpr uint64_t entrySize = 16;

// Goes from the highest byte down, shifting what it has by 8 each time: the bytes 01 02 give
// 0x0201, or 513. It tests no bounds, so the caller must know that `at + width` lies within
// `bytes`.
uint64_t littleEndian(const std::vector<uint8_t>& bytes, uint64_t at, int width)
{
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<uint64_t>(i)];
    return value;
}

// Whether the directory and every image it lists lie in the file.
bool isReadable(const std::vector<uint8_t>& file)
{
    // The size test has to stand first: it keeps the two reads after it, and that of the count,
    // inside the file.
    if (file.size() < headerSize || littleEndian(file, 0, 2) != 0 || littleEndian(file, 2, 2) != 1)
        return false;
    const uint64_t count = littleEndian(file, 4, 2);
    // The count has 16 bits, so this is at most 6 + 65535 * 16 = 1048566.
    const uint64_t directoryEnd = headerSize + count * entrySize;
    if (count == 0 || file.size() < directoryEnd)
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t at = headerSize + i * entrySize;
        const uint64_t size = littleEndian(file, at + 8, 4);
        const uint64_t offset = littleEndian(file, at + 12, 4);
        // Both fields hold 32-bit values in 64 bits, so their sum cannot wrap round to a small
        // number. An image may begin right at the directory's end and finish with the file's last
        // byte; images that overlap are accepted.
        if (size == 0 || offset < directoryEnd || offset + size > file.size())
            return false;
    }
    return true;
}

// Call it only for a file that `isReadable` accepts, since the directory is read here without
// bounds tests.
void checkEntries(const std::vector<uint8_t>& file, const std::vector<IconFileEntry>& entries)
{
    FUZZ_CHECK(entries.size() == littleEndian(file, 4, 2));
    for (size_t i = 0; i < entries.size(); ++i) {
        const uint64_t at = headerSize + i * entrySize;
        const IconFileEntry& entry = entries[i];
        // A size byte of 0 stands for 256, which one byte cannot hold.
        FUZZ_CHECK(entry.width == (file[at] ? file[at] : 256));
        FUZZ_CHECK(entry.height == (file[at + 1] ? file[at + 1] : 256));
        FUZZ_CHECK(static_cast<uint64_t>(entry.bitCount) == littleEndian(file, at + 6, 2));
        FUZZ_CHECK(entry.size == littleEndian(file, at + 8, 4));
        FUZZ_CHECK(entry.offset == littleEndian(file, at + 12, 4));
    }
}

// The exact size with the most colours, else the smallest larger one (most
// colours among those as wide), else the largest; no size takes the first.
void checkChoice(const std::vector<IconFileEntry>& entries, int width, int height, size_t chosen)
{
    FUZZ_CHECK(chosen < entries.size());
    // One missing dimension is enough: 0 by 32 also takes the first entry.
    if (width <= 0 || height <= 0) {
        FUZZ_CHECK(chosen == 0);
        return;
    }
    const IconFileEntry& choice = entries[chosen];
    // Which rule applies depends on the whole list, so it is settled before any entry is compared
    // with the choice.
    bool anyExact = false;
    bool anyLarger = false;
    for (const IconFileEntry& entry : entries) {
        anyExact = anyExact || (entry.width == width && entry.height == height);
        anyLarger = anyLarger || (entry.width >= width && entry.height >= height);
    }
    if (anyExact)
        FUZZ_CHECK(choice.width == width && choice.height == height);
    else if (anyLarger)
        FUZZ_CHECK(choice.width >= width && choice.height >= height);
    // Full ties are left open. For 24 by 24 among squares of 16, 32 and 48, nothing is exact and
    // two are larger, so the choice must be 32 wide.
    for (const IconFileEntry& entry : entries) {
        if (anyExact && entry.width == width && entry.height == height) {
            FUZZ_CHECK(entry.bitCount <= choice.bitCount);
        } else if (!anyExact && anyLarger && entry.width >= width && entry.height >= height) {
            // Only widths rank the larger entries: 32 by 32 and 32 by 64 tie here, and the bit
            // count decides.
            FUZZ_CHECK(entry.width >= choice.width);
            if (entry.width == choice.width)
                FUZZ_CHECK(entry.bitCount <= choice.bitCount);
        } else if (!anyExact && !anyLarger) {
            FUZZ_CHECK(entry.width * entry.height <= choice.width * choice.height);
        }
    }
}

void checkImage(const std::vector<uint8_t>& file, const IconFileEntry& entry, int width, int height)
{
    const winapi::IconImage image = winapi::iconImageOf(file, entry, width, height);
    // Each dimension falls back to the entry's own separately. The requested size only labels the
    // image; its bytes stay those of the file.
    FUZZ_CHECK(image.width == (width > 0 ? width : entry.width));
    FUZZ_CHECK(image.height == (height > 0 ? height : entry.height));
    FUZZ_CHECK(image.bitCount == entry.bitCount);
    const auto begin = file.begin() + static_cast<std::ptrdiff_t>(entry.offset);
    FUZZ_CHECK(image.bytes == std::vector<uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(entry.size)));
}

// An icon resource of a made-up module, loaded at one size.
void checkLoadedResource(const std::vector<uint8_t>& file, const std::optional<std::vector<IconFileEntry>>& entries)
{
    // Its address serves as a module handle that stays the same for every input, so each run
    // registers the same name under the same module.
    static int moduleMark;
    const auto module = reinterpret_cast<HINSTANCE>(&moduleMark);
    const bool registered = winapi::registerIconResource(module, u"FUZZ", file.data(), file.size());
    FUZZ_CHECK(registered == entries.has_value());
    if (!registered) {
        // Read before any further API call, which could replace the error code.
        FUZZ_CHECK(GetLastError() == ERROR_INVALID_DATA);
        return;
    }
    const auto icon = static_cast<HICON>(LoadImageW(module, u"FUZZ", IMAGE_ICON, 24, 24, 0));
    FUZZ_CHECK(icon != nullptr);
    winapi::IconImage image;
    FUZZ_CHECK(winapi::getIconImage(icon, image));
    const winapi::IconImage expected =
        winapi::iconImageOf(file, (*entries)[winapi::chooseIconEntry(*entries, 24, 24)], 24, 24);
    FUZZ_CHECK(image.width == 24 && image.height == 24 && image.bitCount == expected.bitCount
               && image.bytes == expected.bytes);
    FUZZ_CHECK(DestroyIcon(icon));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> file(data, data + size);
    const std::optional<std::vector<IconFileEntry>> entries = winapi::readIconDirectory(file);
    // Once this holds, the later checks may read entries and images without testing bounds again.
    FUZZ_CHECK(entries.has_value() == isReadable(file));
    // Comes before the early return so that refused files reach the resource registration too.
    checkLoadedResource(file, entries);
    if (!entries)
        return 0;
    checkEntries(file, *entries);

    // 300 exceeds the 256 an entry can have at most, so it always tests the fallback to the
    // largest.
    std::vector<std::pair<int, int>> sizes = {{0, 0},   {0, 32},  {1, 1},   {16, 16},   {24, 24},
                                              {32, 32}, {48, 48}, {16, 48}, {256, 256}, {300, 300}};
    // Each entry's own size makes sure that the exact match is tested as well.
    for (const IconFileEntry& entry : *entries)
        sizes.emplace_back(entry.width, entry.height);
    for (const auto& [width, height] : sizes) {
        const size_t chosen = winapi::chooseIconEntry(*entries, width, height);
        checkChoice(*entries, width, height, chosen);
        checkImage(file, (*entries)[chosen], width, height);
        checkImage(file, (*entries)[chosen], 0, 0);
    }
    return 0;
}
