// Reading a whole file into memory through the Win32 layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lvx {

// False when the file cannot be opened or read.
bool readFileBytes(const std::string& utf8Path, std::vector<uint8_t>& bytes);

}
