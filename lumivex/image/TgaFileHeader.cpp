#include "lumivex/image/TgaFileHeader.h"

#include "lumivex/image/FileBytes.h"

#include <algorithm>
#include <vector>

namespace lvx {

using korvo::gui::STGAHeader;

std::optional<STGAHeader> readTgaHeaderInsideFile(const std::string& utf8Path)
{
    FileBytes bytes;
    uint64_t fileSize = 0;
    if (!readFileStart(utf8Path, STGAHeader::byteCount, bytes, fileSize) || bytes.size() < STGAHeader::byteCount)
        return std::nullopt;
    uint8_t headerBytes[STGAHeader::byteCount];
    std::copy(bytes.begin(), bytes.end(), headerBytes);
    const STGAHeader header = STGAHeader::parse(headerBytes);
    if (uint64_t{STGAHeader::byteCount} + static_cast<uint64_t>(header.bytesBeforePixels()) > fileSize)
        return std::nullopt;
    return header;
}

}
