// Streams over Win32 file handles: the platform's streams for files.
//
// CDiskIOStream does the work and implements every stream interface, but
// admits through cast only to the kinds its access allows (an in kind needs
// read access, an out kind write access, an IO kind both). CDiskInStream and
// CDiskOutStream only open it their way (in: an existing file, read access;
// out: the caller's open mode, write access), so an in-stream cannot be cast
// to an out-stream nor the other way round. None keeps a buffer or a
// position of its own: the handle's file pointer is the position, so reads,
// writes and seeks through any interface of one object move the same
// position.
//
// Each stream has its own recursive mutex, held around every system call on
// the handle, so a stream may be shared between threads; compound operations
// (readFully, isAtEnd, mark, skipFully) are not atomic as a whole. isClosed
// and getURI take no lock. Counts below 0 are refused with CInvalidArgError.
#pragma once

#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Streams.h"
#include "korvo/URI.h"
#include "winapi/base.h"

#include <atomic>
#include <cstdint>

namespace korvo::win32 {

// The access a disk stream opens its file with.
enum EDiskAccess : uint32_t {
    diskRead = 1,
    diskWrite = 2,
};

class CDiskIOStream : public CObject,
                      public ISeekableIOStream,
                      public ISeekableInStream,
                      public ISeekableOutStream,
                      public ISeekableStream {
public:
    // The markers of every disk stream: a position in the file.
    class IMarker : public IStreamMarker {
    public:
        virtual int64_t getPosition() = 0;
    };

    class CMarker : public CObject, public IMarker {
    public:
        explicit CMarker(int64_t position) : m_position(position) {}
        int64_t getPosition() override { return m_position; }
        // Nothing is kept for a marker: it stays valid after discard.
        void discard() override {}

    private:
        int64_t m_position;
    };

    // Opens the file of a "file" URI or one without a scheme. shareFlags
    // combine EShareFlags, access EDiskAccess. A URI of another scheme or
    // without a path, and a missing file or folder, throw CFileNotFoundError
    // for the URI; an open mode out of range CInvalidArgError; any other
    // failure the system's message as a CError.
    CDiskIOStream(const IURI* uri, uint32_t shareFlags, EOpenMode mode, uint32_t access);
    // Closes the handle when it is still open.
    ~CDiskIOStream() override;
    CDiskIOStream(const CDiskIOStream&) = delete;
    CDiskIOStream& operator=(const CDiskIOStream&) = delete;

    // Refuses the in, out and IO kinds its access does not allow.
    bool queryCast(const std::type_info& type, IBase*& delegate, SSubObject*& subObjects) override;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    // One read of up to count bytes; 0 at the end.
    int32_t read(uint8_t* buffer, int32_t count) override;
    int32_t readAvailable(uint8_t* buffer, int32_t count) override;
    // CEndOfStreamError when fewer than count bytes are left; those are
    // consumed.
    void readFully(uint8_t* buffer, int32_t count) override;
    // Moves count bytes on, also past the end.
    void skipFully(int32_t count) override;
    // Moves at most to the end; never back when the position lies beyond it.
    int32_t skip(int32_t count) override;
    int32_t skipAvailable(int32_t count) override;
    bool isAtEnd() override;

    // All count bytes or throws: a write the system cuts short raises its
    // error (the disk is full), never a silent success.
    void write(const uint8_t* buffer, int32_t count) override;
    int32_t writeSome(const uint8_t* buffer, int32_t count) override;
    // The data reach the disk.
    void flush() override;

    P<IStreamMarker> mark() override;
    // Accepts the marker of any disk stream; others throw CCastError.
    void reset(IStreamMarker* marker) override;
    void seek(int64_t position) override;
    void seekFromEnd(int64_t distance) override;
    void seekRelative(int64_t distance) override;

private:
    // Both called with the lock held.
    void checkOpen() const;
    // SetFilePointer from `method`; the new position.
    int64_t moveFilePointer(int64_t distance, DWORD method);

    std::atomic<HANDLE> m_handle;
    P<IMutex> m_lock;
    P<IURI> m_uri;
    uint32_t m_access;
};

// Reads an existing file.
class CDiskInStream : public CDiskIOStream {
public:
    CDiskInStream(const IURI* uri, uint32_t shareFlags)
        : CDiskIOStream(uri, shareFlags, EOpenMode::openExisting, diskRead)
    {
    }
};

// Writes a file opened in the caller's mode.
class CDiskOutStream : public CDiskIOStream {
public:
    CDiskOutStream(const IURI* uri, uint32_t shareFlags, EOpenMode mode)
        : CDiskIOStream(uri, shareFlags, mode, diskWrite)
    {
    }
};

}
