#include "lumivex/image/FileBytes.h"

#include "lumivex/image/FileReader.h"

#include <algorithm>
#include <optional>

namespace lvx {

namespace {

// Reads the file's size and then at most `count` bytes from its start.
bool readStart(const std::string& utf8Path, std::optional<size_t> count, FileBytes& bytes, uint64_t& fileSize)
{
    CFileReader file(utf8Path);
    if (!file.isOpen())
        return false;
    fileSize = file.size();
    return file.read(0, static_cast<size_t>(count ? std::min<uint64_t>(fileSize, *count) : fileSize), bytes);
}

}

bool readFileBytes(const std::string& utf8Path, FileBytes& bytes)
{
    uint64_t fileSize = 0;
    return readStart(utf8Path, std::nullopt, bytes, fileSize);
}

bool readFileStart(const std::string& utf8Path, size_t count, FileBytes& bytes, uint64_t& fileSize)
{
    return readStart(utf8Path, count, bytes, fileSize);
}

}
