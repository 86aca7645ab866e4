#include "lumivex/image/FileReplacement.h"

#include "lumivex/image/NativePath.h"

#include "winapi/kernel32.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace lvx {

namespace {

constexpr int maxNameAttempts = 16;
// A replacement stays its owner's alone until it has the old file's owner
// and permissions; a new file gets the usual mode, less the umask.
constexpr mode_t ownerOnlyMode = 0600;
constexpr mode_t newFileMode = 0666;
constexpr mode_t permissionBits = 0777;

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

// Gives the file the old file's owner, group and permissions as far as the
// process may; where the group cannot be kept, it gets no more than others.
bool takeOwnerAndMode(int descriptor, const struct stat& old)
{
    mode_t mode = old.st_mode & permissionBits;
    if (::fchown(descriptor, old.st_uid, old.st_gid) != 0
        && ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0)
        mode = (mode & 0707) | ((mode & 0007) << 3);
    return ::fchmod(descriptor, mode) == 0;
}

HANDLE openForWriting(const std::string& path, DWORD disposition)
{
    const std::u16string widePath = widePathOf(path);
    return CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}

CFileReplacement::CFileReplacement(std::string targetPath) : m_targetPath(std::move(targetPath)) {}

CFileReplacement::~CFileReplacement()
{
    // Removed whatever its permissions (a read-only target's copy is one).
    if (!m_committed && !m_temporaryPath.empty())
        ::unlink(m_temporaryPath.c_str());
}

bool CFileReplacement::begin()
{
    struct stat old {};
    const bool replacing = ::stat(m_targetPath.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    std::random_device random;
    for (int attempt = 0; attempt < maxNameAttempts; ++attempt) {
        const std::string path = temporaryPathFor(m_targetPath, random());
        const int descriptor =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? ownerOnlyMode : newFileMode);
        if (descriptor >= 0) {
            m_temporaryPath = path;
            const bool ready = !replacing || takeOwnerAndMode(descriptor, old);
            return ::close(descriptor) == 0 && ready;
        }
        if (errno != EEXIST)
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
