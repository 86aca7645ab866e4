// Streams over bytes in memory, for tests that need a stream or a stream
// factory without touching the disk.
//
// CMemoryStreamFactory serves the URIs of one scheme ("memory:name" by
// default) from a table of named byte vectors. It behaves like the disk
// streams: in kinds need an existing entry, out and IO kinds follow the open
// mode, share flags refuse a second open the way a file system would (with a
// CError), and every kind of stream is one seekable CMemoryStream whose
// access decides which interfaces it admits to through cast. Writes land in
// the table at once. Streams and the factory may be used from any thread.
#pragma once

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/StreamAccess.h"
#include "korvo/StreamFactoryBase.h"
#include "korvo/Streams.h"
#include "korvo/URI.h"
#include "support/StringText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace testsupport {

// One named entry of the factory's table and the bookkeeping of the streams
// open on it. The mutex guards the bytes, the counts and the state of every
// stream on the entry.
class CMemoryFile : public korvo::CObject {
public:
    std::mutex mutex;
    std::vector<uint8_t> bytes;
    int readers = 0;
    int writers = 0;
    int refusingRead = 0; // open streams that do not share reading
    int refusingWrite = 0; // open streams that do not share writing
};

class CMemoryStream : public korvo::CObject,
                      public korvo::ISeekableIOStream,
                      public korvo::ISeekableInStream,
                      public korvo::ISeekableOutStream,
                      public korvo::ISeekableStream {
public:
    enum class EAccess { read = 1, write = 2, readWrite = 3 };

    class CMarker : public korvo::CObject, public korvo::IStreamMarker {
    public:
        explicit CMarker(int64_t position) : m_position(position) {}
        void discard() override {}
        int64_t getPosition() const { return m_position; }

    private:
        int64_t m_position;
    };

    // Registers itself with the file; the caller has checked the share flags
    // under the file's mutex and still holds it.
    CMemoryStream(korvo::P<CMemoryFile> file, const korvo::IURI& uri, uint32_t shareFlags, EAccess access)
        : m_file(std::move(file))
        , m_uri(uri.clone())
        , m_shareFlags(shareFlags)
        , m_access(access)
    {
        if (canRead())
            ++m_file->readers;
        if (canWrite())
            ++m_file->writers;
        if (!(shareFlags & korvo::shareRead))
            ++m_file->refusingRead;
        if (!(shareFlags & korvo::shareWrite))
            ++m_file->refusingWrite;
    }
    ~CMemoryStream() override { close(); }
    CMemoryStream(const CMemoryStream&) = delete;
    CMemoryStream& operator=(const CMemoryStream&) = delete;

    // Whether an open with this access and these share flags may join the
    // streams already open on the file. Call under the file's mutex.
    static bool mayOpen(const CMemoryFile& file, uint32_t shareFlags, EAccess access)
    {
        const bool reads = (static_cast<int>(access) & 1) != 0;
        const bool writes = (static_cast<int>(access) & 2) != 0;
        return !(reads && file.refusingRead > 0) && !(writes && file.refusingWrite > 0)
            && (file.readers == 0 || (shareFlags & korvo::shareRead))
            && (file.writers == 0 || (shareFlags & korvo::shareWrite));
    }

    // A read-only stream is no out or IO stream to cast, a write-only one no
    // in or IO stream.
    bool queryCast(const std::type_info& type, korvo::IBase*& delegate, korvo::SSubObject*& subObjects) override
    {
        return korvo::admitsStreamInterface(type, canRead(), canWrite())
            && CObject::queryCast(type, delegate, subObjects);
    }

    int64_t getPosition() override
    {
        const std::lock_guard lock(m_file->mutex);
        checkOpen();
        return m_position;
    }
    int64_t getSize() override
    {
        const std::lock_guard lock(m_file->mutex);
        checkOpen();
        return static_cast<int64_t>(m_file->bytes.size());
    }
    bool isClosed() override
    {
        const std::lock_guard lock(m_file->mutex);
        return m_closed;
    }
    void close() override
    {
        const std::lock_guard lock(m_file->mutex);
        if (m_closed)
            return;
        m_closed = true;
        if (canRead())
            --m_file->readers;
        if (canWrite())
            --m_file->writers;
        if (!(m_shareFlags & korvo::shareRead))
            --m_file->refusingRead;
        if (!(m_shareFlags & korvo::shareWrite))
            --m_file->refusingWrite;
    }
    korvo::P<korvo::IURI> getURI() override { return m_uri; }

    void readFully(uint8_t* buffer, int32_t count) override
    {
        if (read(buffer, count) < count)
            throw korvo::CEndOfStreamError();
    }
    int32_t read(uint8_t* buffer, int32_t count) override
    {
        const std::lock_guard lock(m_file->mutex);
        checkOpen();
        checkCount(count, "read");
        if (!canRead())
            throw korvo::CStreamError(korvo::String("The stream is not open for reading."));
        const int32_t n = bytesLeft(count);
        if (n > 0)
            std::memcpy(buffer, m_file->bytes.data() + m_position, static_cast<size_t>(n));
        m_position += n;
        return n;
    }
    int32_t readAvailable(uint8_t* buffer, int32_t count) override { return read(buffer, count); }
    // May pass the end, as a file pointer may.
    void skipFully(int32_t count) override
    {
        checkCount(count, "skipFully");
        seekRelative(count);
    }
    int32_t skip(int32_t count) override
    {
        const std::lock_guard lock(m_file->mutex);
        checkOpen();
        checkCount(count, "skip");
        const int32_t n = bytesLeft(count);
        m_position += n;
        return n;
    }
    int32_t skipAvailable(int32_t count) override { return skip(count); }
    bool isAtEnd() override
    {
        const std::lock_guard lock(m_file->mutex);
        checkOpen();
        return m_position >= static_cast<int64_t>(m_file->bytes.size());
    }

    // Writing past the end fills the gap with zeros.
    void write(const uint8_t* buffer, int32_t count) override
    {
        const std::lock_guard lock(m_file->mutex);
        checkOpen();
        checkCount(count, "write");
        if (!canWrite())
            throw korvo::CStreamError(korvo::String("The stream is not open for writing."));
        std::vector<uint8_t>& bytes = m_file->bytes;
        const size_t end = static_cast<size_t>(m_position) + static_cast<size_t>(count);
        if (bytes.size() < end)
            bytes.resize(end);
        if (count > 0)
            std::memcpy(bytes.data() + m_position, buffer, static_cast<size_t>(count));
        m_position += count;
    }
    int32_t writeSome(const uint8_t* buffer, int32_t count) override
    {
        write(buffer, count);
        return count;
    }
    void flush() override
    {
        const std::lock_guard lock(m_file->mutex);
        checkOpen();
    }

    korvo::P<korvo::IStreamMarker> mark() override
    {
        return korvo::adopt<korvo::IStreamMarker>(new CMarker(getPosition()));
    }
    // Any memory stream's marker is accepted.
    void reset(korvo::IStreamMarker* marker) override { seek(korvo::mustCast<CMarker>(marker)->getPosition()); }

    void seek(int64_t position) override
    {
        const std::lock_guard lock(m_file->mutex);
        checkOpen();
        moveTo(position);
    }
    void seekFromEnd(int64_t distance) override
    {
        const std::lock_guard lock(m_file->mutex);
        checkOpen();
        moveTo(static_cast<int64_t>(m_file->bytes.size()) + distance);
    }
    void seekRelative(int64_t distance) override
    {
        const std::lock_guard lock(m_file->mutex);
        checkOpen();
        moveTo(m_position + distance);
    }

private:
    bool canRead() const { return m_access != EAccess::write; }
    bool canWrite() const { return m_access != EAccess::read; }

    void checkOpen() const
    {
        if (m_closed)
            throw korvo::CStreamClosedError();
    }
    static void checkCount(int32_t count, const char* method)
    {
        if (count < 0)
            throw korvo::CInvalidArgError(korvo::String("negative byte count"), korvo::String(method));
    }
    int32_t bytesLeft(int32_t count) const
    {
        const int64_t left = static_cast<int64_t>(m_file->bytes.size()) - m_position;
        return static_cast<int32_t>(std::clamp<int64_t>(left, 0, count));
    }
    void moveTo(int64_t position)
    {
        if (position < 0)
            throw korvo::CInvalidArgError(korvo::String("position before the start"), korvo::String("seek"));
        m_position = position;
    }

    korvo::P<CMemoryFile> m_file;
    korvo::P<korvo::IURI> m_uri;
    uint32_t m_shareFlags;
    EAccess m_access;
    int64_t m_position = 0;
    bool m_closed = false;
};

class CMemoryStreamFactory : public korvo::CStreamFactoryBase {
public:
    // Serves URIs whose scheme is the given one; the rest of the URI (its
    // scheme-specific part) names the entry.
    explicit CMemoryStreamFactory(std::string scheme = "memory") : m_scheme(std::move(scheme)) {}

    // Creates or replaces an entry; streams open on the old one keep it.
    void setFile(const std::string& name, std::vector<uint8_t> bytes)
    {
        korvo::P<CMemoryFile> file = korvo::adopt(new CMemoryFile);
        file->bytes = std::move(bytes);
        const std::lock_guard lock(m_mutex);
        m_files[name] = std::move(file);
    }
    void setFile(const std::string& name, const std::string& text)
    {
        setFile(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // The entry's bytes; nothing when there is no such entry.
    std::optional<std::vector<uint8_t>> getFile(const std::string& name) const
    {
        const korvo::P<CMemoryFile> file = find(name);
        if (!file)
            return std::nullopt;
        const std::lock_guard lock(file->mutex);
        return file->bytes;
    }
    // The entry's bytes as text; empty when there is no such entry.
    std::string getText(const std::string& name) const
    {
        const std::optional<std::vector<uint8_t>> bytes = getFile(name);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    korvo::P<korvo::IURI> uriOf(const std::string& name) const
    {
        return korvo::createURI(korvo::String::fromLatin1((m_scheme + ":" + name).c_str()));
    }

    korvo::P<korvo::IInStream> tryOpenInStream(korvo::IURI* uri, uint32_t shareFlags) override
    {
        return tryOpen(uri, shareFlags, korvo::EOpenMode::openExisting, CMemoryStream::EAccess::read);
    }
    korvo::P<korvo::IResetableInStream> tryOpenResetableInStream(korvo::IURI* uri, uint32_t shareFlags) override
    {
        return tryOpen(uri, shareFlags, korvo::EOpenMode::openExisting, CMemoryStream::EAccess::read);
    }
    korvo::P<korvo::ISeekableInStream> tryOpenSeekableInStream(korvo::IURI* uri, uint32_t shareFlags) override
    {
        return tryOpen(uri, shareFlags, korvo::EOpenMode::openExisting, CMemoryStream::EAccess::read);
    }
    korvo::P<korvo::IOutStream> tryOpenOutStream(korvo::IURI* uri, uint32_t shareFlags,
                                                 korvo::EOpenMode mode) override
    {
        return tryOpen(uri, shareFlags, mode, CMemoryStream::EAccess::write);
    }
    korvo::P<korvo::IResetableOutStream> tryOpenResetableOutStream(korvo::IURI* uri, uint32_t shareFlags,
                                                                   korvo::EOpenMode mode) override
    {
        return tryOpen(uri, shareFlags, mode, CMemoryStream::EAccess::write);
    }
    korvo::P<korvo::ISeekableOutStream> tryOpenSeekableOutStream(korvo::IURI* uri, uint32_t shareFlags,
                                                                 korvo::EOpenMode mode) override
    {
        return tryOpen(uri, shareFlags, mode, CMemoryStream::EAccess::write);
    }
    korvo::P<korvo::IIOStream> tryOpenIOStream(korvo::IURI* uri, uint32_t shareFlags, korvo::EOpenMode mode) override
    {
        return tryOpen(uri, shareFlags, mode, CMemoryStream::EAccess::readWrite);
    }
    korvo::P<korvo::IResetableIOStream> tryOpenResetableIOStream(korvo::IURI* uri, uint32_t shareFlags,
                                                                 korvo::EOpenMode mode) override
    {
        return tryOpen(uri, shareFlags, mode, CMemoryStream::EAccess::readWrite);
    }
    korvo::P<korvo::ISeekableIOStream> tryOpenSeekableIOStream(korvo::IURI* uri, uint32_t shareFlags,
                                                               korvo::EOpenMode mode) override
    {
        return tryOpen(uri, shareFlags, mode, CMemoryStream::EAccess::readWrite);
    }

private:
    korvo::P<CMemoryFile> find(const std::string& name) const
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_files.find(name);
        return found == m_files.end() ? korvo::P<CMemoryFile>() : found->second;
    }

    // Null for a URI of another scheme; throws when the entry cannot be
    // opened.
    korvo::P<CMemoryStream> tryOpen(korvo::IURI* uri, uint32_t shareFlags, korvo::EOpenMode mode,
                                    CMemoryStream::EAccess access)
    {
        if (!uri)
            throw korvo::CInvalidArgError(korvo::String("null URI"), korvo::String("tryOpen"));
        if (!uri->hasScheme(korvo::String::fromLatin1(m_scheme.c_str())))
            return nullptr;
        if (mode != korvo::EOpenMode::openExisting && mode != korvo::EOpenMode::createOrEmpty
            && mode != korvo::EOpenMode::openOrCreate)
            throw korvo::CInvalidArgError(korvo::String("open mode"), korvo::String("tryOpen"));
        const korvo::String part = uri->getSchemeSpecificPart();
        const std::string name = part.isNull() ? std::string() : utf8(part);
        if (name.empty())
            throw korvo::CFileNotFoundError(*uri);

        std::unique_lock tableLock(m_mutex);
        korvo::P<CMemoryFile> file;
        if (const auto found = m_files.find(name); found != m_files.end())
            file = found->second;
        else if (mode == korvo::EOpenMode::openExisting)
            throw korvo::CFileNotFoundError(*uri);
        else
            file = m_files[name] = korvo::adopt(new CMemoryFile);
        tableLock.unlock();

        const std::lock_guard fileLock(file->mutex);
        if (!CMemoryStream::mayOpen(*file, shareFlags, access))
            throw korvo::CError(korvo::String("The file is being used by another stream."));
        if (mode == korvo::EOpenMode::createOrEmpty)
            file->bytes.clear();
        return korvo::adopt(new CMemoryStream(file, *uri, shareFlags, access));
    }

    std::string m_scheme;
    mutable std::mutex m_mutex;
    std::map<std::string, korvo::P<CMemoryFile>> m_files;
};

}
