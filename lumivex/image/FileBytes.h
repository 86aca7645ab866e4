// Reading a file, whole or its start, into memory through the Win32 layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lvx {

// False when the file cannot be opened or read.
bool readFileBytes(const std::string& utf8Path, std::vector<uint8_t>& bytes);

// The file's size and its first `count` bytes, or all of them when it is
// shorter; false when the file cannot be opened or read.
bool readFileStart(const std::string& utf8Path, size_t count, std::vector<uint8_t>& bytes, uint64_t& fileSize);

}
