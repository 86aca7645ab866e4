#include "lumivex/image/FileReplacement.h"

#include "lumivex/image/NativePath.h"

#include "winapi/kernel32.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace lvx {

namespace {

constexpr int maxNameAttempts = 16;

// "<folder>/.<name>.<8 hex digits>.tmp"
std::string temporaryPathFor(const std::string& targetPath, uint32_t number)
{
    const size_t slash = targetPath.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08X.tmp", number);
    return targetPath.substr(0, nameStart) + "." + targetPath.substr(nameStart) + suffix;
}

class CFileHandle {
public:
    explicit CFileHandle(HANDLE handle) : m_handle(handle) {}
    ~CFileHandle() { close(); }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;

    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }
    bool close()
    {
        const bool closed = !isOpen() || CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle;
};

HANDLE openForWriting(const std::string& path, DWORD disposition)
{
    const std::u16string widePath = widePathOf(path);
    return CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}

CFileReplacement::CFileReplacement(std::string targetPath) : m_targetPath(std::move(targetPath)) {}

CFileReplacement::~CFileReplacement()
{
    if (!m_committed && !m_temporaryPath.empty()) {
        const std::u16string widePath = widePathOf(m_temporaryPath);
        DeleteFileW(widePath.c_str());
    }
}

bool CFileReplacement::begin()
{
    std::random_device random;
    for (int attempt = 0; attempt < maxNameAttempts; ++attempt) {
        const std::string path = temporaryPathFor(m_targetPath, random());
        CFileHandle file(openForWriting(path, CREATE_NEW));
        if (file.isOpen()) {
            m_temporaryPath = path;
            return file.close();
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

bool CFileReplacement::write(const uint8_t* bytes, size_t count)
{
    CFileHandle file(openForWriting(m_temporaryPath, TRUNCATE_EXISTING));
    if (!file.isOpen())
        return false;
    for (size_t done = 0; done < count;) {
        const auto chunk = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return file.close();
}

bool CFileReplacement::commit()
{
    if (m_temporaryPath.empty())
        return false;
    CFileHandle file(openForWriting(m_temporaryPath, OPEN_EXISTING));
    if (!file.isOpen() || !FlushFileBuffers(file.get()) || !file.close())
        return false;
    const std::u16string from = widePathOf(m_temporaryPath);
    const std::u16string to = widePathOf(m_targetPath);
    m_committed = MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    return m_committed;
}

}
