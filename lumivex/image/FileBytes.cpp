#include "lumivex/image/FileBytes.h"

#include "lumivex/util/NativePath.h"

#include "winapi/kernel32.h"

#include <algorithm>
#include <optional>

namespace lvx {

namespace {

// Reads the file's size and then at most `count` bytes from its start.
bool readStart(const std::string& utf8Path, std::optional<size_t> count, FileBytes& bytes,
               uint64_t& fileSize)
{
    const std::u16string path = widePathOf(utf8Path);
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD sizeHigh = 0;
    const DWORD sizeLow = GetFileSize(file, &sizeHigh);
    bool complete = !(sizeLow == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS);
    if (complete) {
        fileSize = (uint64_t{sizeHigh} << 32) | sizeLow;
        bytes.resize(static_cast<size_t>(count ? std::min<uint64_t>(fileSize, *count) : fileSize));
        for (size_t done = 0; complete && done < bytes.size();) {
            const auto chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
            DWORD read = 0;
            complete = ReadFile(file, bytes.data() + done, chunk, &read, nullptr) && read > 0;
            done += read;
        }
    }
    CloseHandle(file);
    return complete;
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
