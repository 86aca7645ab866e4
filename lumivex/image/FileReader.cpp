#include "lumivex/image/FileReader.h"

#include "lumivex/util/NativePath.h"

#include "winapi/kernel32.h"

#include <algorithm>

namespace lvx {

CFileReader::CFileReader(const std::string& utf8Path)
{
    const std::u16string path = widePathOf(utf8Path);
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD sizeHigh = 0;
    const DWORD sizeLow = GetFileSize(file, &sizeHigh);
    if (sizeLow == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
        CloseHandle(file);
        return;
    }
    m_file = file;
    m_size = (uint64_t{sizeHigh} << 32) | sizeLow;
}

CFileReader::~CFileReader()
{
    if (m_file)
        CloseHandle(m_file);
}

bool CFileReader::read(uint64_t offset, size_t count, FileBytes& bytes)
{
    if (!m_file || offset > m_size || count > m_size - offset)
        return false;
    bytes.resize(count);
    return read(offset, count, bytes.data());
}

bool CFileReader::read(uint64_t offset, size_t count, uint8_t* target)
{
    if (!m_file || offset > m_size || count > m_size - offset)
        return false;
    auto high = static_cast<LONG>(offset >> 32);
    const DWORD low = SetFilePointer(m_file, static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS)
        return false;
    for (size_t done = 0; done < count;) {
        const auto chunk = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
        DWORD read = 0;
        if (!ReadFile(m_file, target + done, chunk, &read, nullptr) || read == 0)
            return false;
        done += read;
    }
    return true;
}

}
