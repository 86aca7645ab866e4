// CreateFileW and the calls that read, write, seek and size an open file.
#include "winapi/files/FileObject.h"
#include "winapi/kernel32.h"
#include "winapi/support/ErrnoMapping.h"
#include "winapi/support/NativePath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using winapi::FileObject;
using winapi::ObjectKind;

namespace {

std::shared_ptr<FileObject> lookupFile(HANDLE file)
{
    return winapi::lookupHandleAs<FileObject>(file, ObjectKind::file);
}

int openFlagsFor(DWORD access)
{
    // With neither right the file is opened read-only, as open has no portable mode without
    // access; canRead and canWrite still judge by the rights that were asked for.
    const bool read = access & GENERIC_READ;
    const bool write = access & GENERIC_WRITE;
    return (write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY) | O_CLOEXEC;
}

// A negative descriptor means that the open failed and errno holds the reason. existed tells a
// file that was already there from one this call made.
struct OpenResult {
    int descriptor;
    bool existed;
};

// Opens `path` as the disposition asks; never truncates (that waits until the
// share check has passed).
OpenResult openForDisposition(const std::string& path, int flags, DWORD disposition)
{
    switch (disposition) {
    case CREATE_NEW:
        return {::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666), false};
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
        // O_EXCL lets open itself say whether the file was there; a separate check could be
        // outdated by the time of the open. Only EEXIST leads to the second open.
        const int created = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
        if (created >= 0 || errno != EEXIST)
            return {created, false};
        return {::open(path.c_str(), flags), true};
    }
    default:
        return {::open(path.c_str(), flags), true};
    }
}

bool isValidDisposition(DWORD disposition, DWORD access)
{
    // The truncation later runs on the descriptor opened with this access, so it needs the write
    // right. The other dispositions are the range 1 to 4, which shuts out 0 and unknown values.
    if (disposition == TRUNCATE_EXISTING)
        return (access & GENERIC_WRITE) != 0;
    return disposition >= CREATE_NEW && disposition <= OPEN_ALWAYS;
}

}

HANDLE WINAPI CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                          DWORD creationDisposition, DWORD, HANDLE)
{
    const auto path = winapi::nativePathFromWide(fileName);
    if (!path)
        return INVALID_HANDLE_VALUE;
    // Checked before the open, so that a rejected call cannot leave a new file behind.
    if (!isValidDisposition(creationDisposition, desiredAccess)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const OpenResult opened = openForDisposition(*path, openFlagsFor(desiredAccess), creationDisposition);
    if (opened.descriptor < 0) {
        winapi::setLastErrorFromErrno(errno, *path);
        return INVALID_HANDLE_VALUE;
    }
    struct stat info {};
    // open accepts a directory for reading, so directories are turned away by their mode. No
    // object owns the descriptor yet, hence the close by hand.
    if (::fstat(opened.descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(opened.descriptor);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // From here the FileObject owns the descriptor, and the error returns below close it through
    // the destructor. When adopt fails, it has already closed the descriptor and set the last
    // error.
    auto file = FileObject::adopt(opened.descriptor, desiredAccess, shareMode);
    if (!file)
        return INVALID_HANDLE_VALUE;
    const bool truncate =
        creationDisposition == TRUNCATE_EXISTING || (creationDisposition == CREATE_ALWAYS && opened.existed);
    if (truncate && ::ftruncate(file->descriptor(), 0) != 0) {
        winapi::setLastErrorFromErrno(errno, *path);
        return INVALID_HANDLE_VALUE;
    }
    const bool reportExisting =
        opened.existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
    HANDLE handle = winapi::insertHandle(std::move(file));
    if (!handle)
        return INVALID_HANDLE_VALUE;
    // Set last, so that no earlier call overwrites it. OPEN_ALWAYS on an existing file gives a
    // valid handle together with ERROR_ALREADY_EXISTS, while OPEN_EXISTING gives ERROR_SUCCESS.
    SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD numberOfBytesToRead, LPDWORD numberOfBytesRead,
                     LPOVERLAPPED overlapped)
{
    if (numberOfBytesRead)
        *numberOfBytesRead = 0;
    if (overlapped) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto object = lookupFile(file);
    if (!object)
        return FALSE;
    if (!object->canRead()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    auto* bytes = static_cast<char*>(buffer);
    DWORD done = 0;
    // read may return less than asked, so the loop runs until the count is met or the file ends.
    // With 10 bytes left and 16 asked, the passes give 10 and then 0, and the call succeeds with
    // 10. At the end of the file it succeeds with 0.
    while (done < numberOfBytesToRead) {
        const ssize_t count = ::read(object->descriptor(), bytes + done, numberOfBytesToRead - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            winapi::setLastErrorFromErrno(errno);
            if (numberOfBytesRead)
                *numberOfBytesRead = done;
            return FALSE;
        }
        if (count == 0)
            break;
        done += static_cast<DWORD>(count);
    }
    if (numberOfBytesRead)
        *numberOfBytesRead = done;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD numberOfBytesToWrite, LPDWORD numberOfBytesWritten,
                      LPOVERLAPPED overlapped)
{
    if (numberOfBytesWritten)
        *numberOfBytesWritten = 0;
    if (overlapped) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto object = lookupFile(file);
    if (!object)
        return FALSE;
    if (!object->canWrite()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    size_t done = 0;
    const int error = winapi::writeAll(object->descriptor(), buffer, numberOfBytesToWrite, done);
    // Reported on failure too, because part of the data may have been written. The cast loses
    // nothing, since done cannot exceed the DWORD asked for.
    if (numberOfBytesWritten)
        *numberOfBytesWritten = static_cast<DWORD>(done);
    if (error != 0) {
        winapi::setLastErrorFromErrno(error);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod)
{
    const auto object = lookupFile(file);
    if (!object)
        return INVALID_SET_FILE_POINTER;
    // With a high part, the two halves form one signed 64-bit distance: high -1 and low -16 give
    // -16. The low half passes through uint32_t, or its sign would fill the upper bits. Without a
    // high part the LONG is sign-extended.
    const int64_t distance = distanceToMoveHigh
        ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceToMoveHigh)) << 32)
                               | static_cast<uint32_t>(distanceToMove))
        : distanceToMove;
    int64_t origin = 0;
    if (moveMethod == FILE_CURRENT || moveMethod == FILE_END) {
        origin = ::lseek(object->descriptor(), 0, moveMethod == FILE_CURRENT ? SEEK_CUR : SEEK_END);
        if (origin < 0) {
            winapi::setLastErrorFromErrno(errno);
            return INVALID_SET_FILE_POINTER;
        }
    } else if (moveMethod != FILE_BEGIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    int64_t target = 0;
    if (__builtin_add_overflow(origin, distance, &target)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (target < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    // Without a high part the caller sees only 32 bits, and 0xFFFFFFFF is
    // INVALID_SET_FILE_POINTER, so 0xFFFFFFFE is the highest target allowed.
    if (!distanceToMoveHigh && target > 0xFFFFFFFE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (::lseek(object->descriptor(), target, SEEK_SET) < 0) {
        winapi::setLastErrorFromErrno(errno);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceToMoveHigh)
        *distanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
    // With a high part, a low half of 0xFFFFFFFF is a valid result, and ERROR_SUCCESS is what
    // tells it from a failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(target);
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD fileSizeHigh)
{
    const auto object = lookupFile(file);
    if (!object)
        return INVALID_FILE_SIZE;
    struct stat info {};
    if (::fstat(object->descriptor(), &info) != 0) {
        winapi::setLastErrorFromErrno(errno);
        return INVALID_FILE_SIZE;
    }
    // A size of 5 GiB is 0x140000000 and comes back as high 1 and low 0x40000000; a caller without
    // a high pointer gets the low half alone.
    const auto size = static_cast<uint64_t>(info.st_size);
    if (fileSizeHigh)
        *fileSizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

BOOL WINAPI SetEndOfFile(HANDLE file)
{
    const auto object = lookupFile(file);
    if (!object)
        return FALSE;
    if (!object->canWrite()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const off_t position = ::lseek(object->descriptor(), 0, SEEK_CUR);
    // A position past the end lengthens the file with zeros, and one before the end cuts it. The
    // position itself does not move.
    if (position < 0 || ::ftruncate(object->descriptor(), position) != 0) {
        winapi::setLastErrorFromErrno(errno);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
