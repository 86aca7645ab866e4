// Reading icon files: the directory of images and the choice of the image
// that suits a size. Every offset and size is checked against the file.
#pragma once

#include "winapi/linux.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace winapi {

struct IconFileEntry {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    size_t offset = 0;
    size_t size = 0;
};

// The images of an icon file; nothing when the bytes are no valid icon file
// (wrong header, no image, an image outside the file).
std::optional<std::vector<IconFileEntry>> readIconDirectory(const std::vector<uint8_t>& file);

// The entry for a size: the exact size with the most colours, else the
// smallest larger one, else the largest. A size of 0 takes the first.
size_t chooseIconEntry(const std::vector<IconFileEntry>& entries, int width, int height);

// The icon image of the chosen entry at the given size (0: the entry's).
IconImage iconImageOf(const std::vector<uint8_t>& file, const IconFileEntry& entry, int width, int height);

}
