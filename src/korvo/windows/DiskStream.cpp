/*
 * Implements a seekable disk stream over one Win32 file handle. The constructor checks the URI,
 * turns flags and mode into Win32 values and opens the file. After that, operations on the handle
 * take m_lock and check that the stream is still open before they use it. INVALID_HANDLE_VALUE in
 * m_handle marks a closed stream, and the access bits given at construction decide which stream
 * interfaces a cast may reach.
 */
#include "korvo/windows/DiskStream.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/StreamAccess.h"
#include "korvo/String.h"
#include "korvo/System.h"
#include "korvo/corewin32/Win32Error.h"
#include "korvo/windows/WideText.h"
#include "winapi/kernel32.h"

#include <algorithm>
#include <string>

namespace korvo::win32 {

namespace {

DWORD shareModeFor(uint32_t shareFlags)
{
    // With no flag set the mode stays 0, and other attempts to open the file fail until this
    // handle is closed.
    DWORD shareMode = 0;
    if (shareFlags & shareRead)
        shareMode |= FILE_SHARE_READ;
    if (shareFlags & shareWrite)
        shareMode |= FILE_SHARE_WRITE;
    return shareMode;
}

DWORD creationDispositionFor(EOpenMode mode)
{
    // createOrEmpty discards the content of an existing file, while openOrCreate keeps it. A value
    // outside the enum falls through to the throw.
    switch (mode) {
    case EOpenMode::openExisting:
        return OPEN_EXISTING;
    case EOpenMode::createOrEmpty:
        return CREATE_ALWAYS;
    case EOpenMode::openOrCreate:
        return OPEN_ALWAYS;
    }
    throw CInvalidArgError(String(), String());
}

DWORD desiredAccessFor(uint32_t access)
{
    DWORD desiredAccess = 0;
    if (access & diskRead)
        desiredAccess |= GENERIC_READ;
    if (access & diskWrite)
        desiredAccess |= GENERIC_WRITE;
    return desiredAccess;
}

void checkCount(int32_t count, const char* methodName)
{
    if (count < 0)
        throw CInvalidArgError(String::fromLatin1Literal("count < 0"), String::fromLatin1(methodName));
}

void checkBuffer(const void* buffer, int32_t count, const char* methodName)
{
    checkCount(count, methodName);
    // A null buffer is accepted when count is 0.
    if (!buffer && count > 0)
        throw CInvalidArgError(String::fromLatin1Literal("buffer == null"), String::fromLatin1(methodName));
}

[[noreturn]] void throwLastError()
{
    throwWin32Error(GetLastError());
}

}

CDiskIOStream::CDiskIOStream(const IURI* uri, uint32_t shareFlags, EOpenMode mode, uint32_t access)
    : m_handle(INVALID_HANDLE_VALUE)
    , m_access(access)
{
    if (!uri)
        throw CInvalidArgError(String::fromLatin1Literal("uri == null"), String::fromLatin1Literal("CDiskIOStream"));
    m_uri = uri->clone();
    // A scheme other than "file", or a URI without a path, is reported as a missing file. A URI
    // without a scheme passes and is turned into a native path below.
    if ((!m_uri->hasScheme(String::fromLatin1Literal("file")) && m_uri->isAbsolute()) || !m_uri->hasPath())
        throw CFileNotFoundError(*m_uri);
    const DWORD shareMode = shareModeFor(shareFlags);
    const DWORD disposition = creationDispositionFor(mode);
    const DWORD desiredAccess = desiredAccessFor(access);
    const std::u16string path = wideTextOf(uriToNativePath(m_uri.get(), true));

    const HANDLE handle =
        CreateFileW(path.c_str(), desiredAccess, shareMode, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // The error code is saved first, because later calls may overwrite it.
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
            throw CFileNotFoundError(*m_uri);
        throwWin32Error(code);
    }
    // The destructor does not run when a constructor throws, so the handle has to be closed here
    // if the mutex cannot be made.
    try {
        m_lock = createMutex();
    } catch (...) {
        CloseHandle(handle);
        throw;
    }
    m_handle = handle;
}

CDiskIOStream::~CDiskIOStream()
{
    // The exchange takes the handle out in one step, so a stream that close() has already dealt
    // with is not closed twice.
    const HANDLE handle = m_handle.exchange(INVALID_HANDLE_VALUE);
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
}

bool CDiskIOStream::queryCast(const std::type_info& type, IBase*& delegate, SSubObject*& subObjects)
{
    // A stream opened without diskRead or diskWrite passes that on here, so a cast to an interface
    // it cannot serve can be turned down before the normal cast is tried.
    return admitsStreamInterface(type, (m_access & diskRead) != 0, (m_access & diskWrite) != 0)
        && CObject::queryCast(type, delegate, subObjects);
}

void CDiskIOStream::checkOpen() const
{
    if (m_handle.load() == INVALID_HANDLE_VALUE)
        throw CStreamClosedError();
}

// Moves the pointer and returns the new absolute position. Callers hold m_lock and have called
// checkOpen. The distance is split into two 32-bit halves: -1 becomes high -1 and low 0xFFFFFFFF,
// and a result of high 1 and low 5 is joined to 4294967301.
int64_t CDiskIOStream::moveFilePointer(int64_t distance, DWORD method)
{
    LONG high = static_cast<LONG>(distance >> 32);
    // 0xFFFFFFFF is both the failure value and a valid low half, for example at position
    // 4294967295. Only the last error tells them apart, so it must be cleared before the call.
    SetLastError(ERROR_SUCCESS);
    const DWORD low =
        SetFilePointer(m_handle.load(), static_cast<LONG>(static_cast<uint32_t>(distance)), &high, method);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS)
        throwLastError();
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | low);
}

int64_t CDiskIOStream::getPosition()
{
    CMutexLock lock(m_lock);
    checkOpen();
    return moveFilePointer(0, FILE_CURRENT);
}

int64_t CDiskIOStream::getSize()
{
    CMutexLock lock(m_lock);
    checkOpen();
    DWORD high = 0;
    // Cleared for the same reason as in moveFilePointer: a size whose low half is 0xFFFFFFFF is no
    // error.
    SetLastError(ERROR_SUCCESS);
    const DWORD low = GetFileSize(m_handle.load(), &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS)
        throwLastError();
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

bool CDiskIOStream::isClosed()
{
    // Reads the atomic handle without the lock, so it does not wait for a running read or write.
    return m_handle.load() == INVALID_HANDLE_VALUE;
}

void CDiskIOStream::close()
{
    // Waits for an operation in progress, so the handle is not closed underneath it. Closing again
    // does nothing.
    CMutexLock lock(m_lock);
    const HANDLE handle = m_handle.exchange(INVALID_HANDLE_VALUE);
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
}

P<IURI> CDiskIOStream::getURI()
{
    return m_uri;
}

int32_t CDiskIOStream::read(uint8_t* buffer, int32_t count)
{
    checkBuffer(buffer, count, "read");
    CMutexLock lock(m_lock);
    checkOpen();
    DWORD done = 0;
    if (!ReadFile(m_handle.load(), buffer, static_cast<DWORD>(count), &done, nullptr))
        throwLastError();
    // May be less than count, and is 0 at the end of the file.
    return static_cast<int32_t>(done);
}

int32_t CDiskIOStream::readAvailable(uint8_t* buffer, int32_t count)
{
    return read(buffer, count);
}

void CDiskIOStream::readFully(uint8_t* buffer, int32_t count)
{
    // One read is enough, since a disk file gives fewer bytes only at its end. The bytes that were
    // there are in the buffer and the position has moved when this throws.
    if (read(buffer, count) < count)
        throw CEndOfStreamError();
}

void CDiskIOStream::skipFully(int32_t count)
{
    checkCount(count, "skipFully");
    seekRelative(count);
}

int32_t CDiskIOStream::skip(int32_t count)
{
    checkCount(count, "skip");
    // Held across size, position and move so that no other call on this stream comes in between.
    // The calls below lock m_lock again, so the mutex must let its owner re-enter.
    CMutexLock lock(m_lock);
    const int64_t size = getSize();
    const int64_t position = getPosition();
    checkOpen();
    // With size 100 and position 90, skip(20) moves 10 and returns 10. A position beyond the end
    // gives 0 rather than a step backwards.
    const int64_t left = std::max<int64_t>(size - position, 0);
    const auto skipped = static_cast<int32_t>(std::min<int64_t>(count, left));
    seekRelative(skipped);
    return skipped;
}

int32_t CDiskIOStream::skipAvailable(int32_t count)
{
    return skip(count);
}

bool CDiskIOStream::isAtEnd()
{
    return getPosition() >= getSize();
}

void CDiskIOStream::write(const uint8_t* buffer, int32_t count)
{
    checkBuffer(buffer, count, "write");
    CMutexLock lock(m_lock);
    checkOpen();
    DWORD done = 0;
    if (!WriteFile(m_handle.load(), buffer, static_cast<DWORD>(count), &done, nullptr))
        throwLastError();
    // A short write that still reports success means the medium took no more.
    if (done < static_cast<DWORD>(count))
        throwWin32Error(ERROR_DISK_FULL);
}

int32_t CDiskIOStream::writeSome(const uint8_t* buffer, int32_t count)
{
    write(buffer, count);
    // write() either takes the whole buffer or throws, so a partial count is never returned.
    return count;
}

void CDiskIOStream::flush()
{
    CMutexLock lock(m_lock);
    checkOpen();
    if (!FlushFileBuffers(m_handle.load()))
        throwLastError();
}

P<IStreamMarker> CDiskIOStream::mark()
{
    return adopt<IStreamMarker>(new CMarker(getPosition()));
}

void CDiskIOStream::reset(IStreamMarker* marker)
{
    if (!marker)
        throw CInvalidArgError(String::fromLatin1Literal("marker == null"), String::fromLatin1Literal("reset"));
    // The marker only supplies a position; nothing here ties it to the stream that made it.
    seek(mustCast<IMarker>(marker)->getPosition());
}

void CDiskIOStream::seek(int64_t position)
{
    CMutexLock lock(m_lock);
    checkOpen();
    moveFilePointer(position, FILE_BEGIN);
}

void CDiskIOStream::seekFromEnd(int64_t distance)
{
    CMutexLock lock(m_lock);
    checkOpen();
    // The distance is added to the file size, so -10 lands ten bytes before the end.
    moveFilePointer(distance, FILE_END);
}

void CDiskIOStream::seekRelative(int64_t distance)
{
    CMutexLock lock(m_lock);
    checkOpen();
    moveFilePointer(distance, FILE_CURRENT);
}

}
