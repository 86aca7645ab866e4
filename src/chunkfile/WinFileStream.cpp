/*
 * Implements the stream operations on a Win32 file handle, which the object closes on destruction.
 * The position lives in the handle itself, so resizing has to save and restore it. Errors and
 * short transfers alike end in fail, which throws CStreamError with the name of the operation.
 */
#include "chunkfile/WinFileStream.h"

#include "chunkfile/StreamError.h"
#include "winapi/kernel32.h"

namespace chf {

// The handle is for reading only, and a failed open yields INVALID_HANDLE_VALUE, not null.
HANDLE openFileHandle(const char16_t* path)
{
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

CWinFileStream::CWinFileStream(HANDLE file) : m_file(file)
{
}

CWinFileStream::~CWinFileStream()
{
    CloseHandle(m_file);
}

void CWinFileStream::fail(Failure failure)
{
    // Indexed by the enumerator's value, so the names must stay in the order of Failure.
    static const char* const operations[] = {"position", "size", "seek", "write", "read", "setSize", "extendTo"};
    throw CStreamError(std::string("chunk file: ") + operations[static_cast<int>(failure)] + " failed");
}

uint64_t CWinFileStream::getPosition()
{
    LONG high = 0;
    const DWORD low = SetFilePointer(m_file, 0, &high, FILE_CURRENT);
    // 0xFFFFFFFF is also a valid low half, for instance at position 0x1FFFFFFFF, so only
    // GetLastError tells an error apart.
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        fail(Failure::position);
    return (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | low;
}

uint64_t CWinFileStream::getSize()
{
    DWORD high = 0;
    const DWORD low = GetFileSize(m_file, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        fail(Failure::size);
    return (static_cast<uint64_t>(high) << 32) | low;
}

bool CWinFileStream::trySeek(uint64_t position)
{
    LONG high = static_cast<LONG>(position >> 32);
    const DWORD low = SetFilePointer(m_file, static_cast<LONG>(position & 0xFFFFFFFFu), &high, FILE_BEGIN);
    return !(low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
}

void CWinFileStream::seek(uint64_t position)
{
    if (!trySeek(position))
        fail(Failure::seek);
}

void CWinFileStream::write(const void* buffer, uint32_t count)
{
    DWORD written = 0;
    if (!WriteFile(m_file, buffer, count, &written, nullptr) || written != count)
        fail(Failure::write);
}

void CWinFileStream::read(void* buffer, uint32_t count)
{
    DWORD done = 0;
    // At the end of the file ReadFile succeeds with fewer bytes, which the count comparison turns
    // into an error.
    if (!ReadFile(m_file, buffer, count, &done, nullptr) || done != count)
        fail(Failure::read);
}

void CWinFileStream::resize(uint64_t size, Failure failure)
{
    const uint64_t position = getPosition();
    // SetEndOfFile cuts or extends at the current position, so the seek must come first.
    if (!trySeek(size) || !SetEndOfFile(m_file)) {
        trySeek(position);
        fail(failure);
    }
    seek(position);
}

void CWinFileStream::setSize(uint64_t size)
{
    resize(size, Failure::setSize);
}

// The size must not be below the current one, since resize would cut the file there.
void CWinFileStream::extendTo(uint64_t size)
{
    resize(size, Failure::extendTo);
}

}
