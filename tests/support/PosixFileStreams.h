// A stream factory for tests that opens output streams on "file" URIs over
// POSIX files, until the platform's disk streams exist. Writes are kept in
// memory until flush or close, so a test that reads the file back sees only
// what was flushed. Every other kind of stream is not served.
#pragma once

#include "korvo/Errors.h"
#include "korvo/Object.h"
#include "korvo/Streams.h"
#include "korvo/URI.h"
#include "support/StringText.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace testsupport {

class CPosixOutStream : public korvo::CObject, public korvo::IOutStream {
public:
    CPosixOutStream(int fileDescriptor, korvo::P<korvo::IURI> uri)
        : m_fileDescriptor(fileDescriptor)
        , m_uri(std::move(uri))
    {
    }
    ~CPosixOutStream() override
    {
        try {
            close();
        } catch (const korvo::CException&) {
        }
    }
    CPosixOutStream(const CPosixOutStream&) = delete;
    CPosixOutStream& operator=(const CPosixOutStream&) = delete;

    int64_t getPosition() override
    {
        checkOpen();
        return m_position;
    }
    int64_t getSize() override
    {
        checkOpen();
        return m_position;
    }
    bool isClosed() override { return m_fileDescriptor < 0; }
    void close() override
    {
        if (m_fileDescriptor < 0)
            return;
        flush();
        ::close(m_fileDescriptor);
        m_fileDescriptor = -1;
    }
    korvo::P<korvo::IURI> getURI() override { return m_uri; }

    void write(const uint8_t* buffer, int32_t count) override
    {
        checkOpen();
        m_pending.insert(m_pending.end(), buffer, buffer + count);
        m_position += count;
    }
    int32_t writeSome(const uint8_t* buffer, int32_t count) override
    {
        write(buffer, count);
        return count;
    }
    void flush() override
    {
        checkOpen();
        size_t done = 0;
        while (done < m_pending.size()) {
            const ssize_t written = ::write(m_fileDescriptor, m_pending.data() + done, m_pending.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                throw korvo::CStreamError("Writing failed: %URI%", m_uri.get());
            done += static_cast<size_t>(written);
        }
        m_pending.clear();
    }

private:
    void checkOpen() const
    {
        if (m_fileDescriptor < 0)
            throw korvo::CStreamClosedError();
    }

    int m_fileDescriptor;
    korvo::P<korvo::IURI> m_uri;
    std::vector<uint8_t> m_pending;
    int64_t m_position = 0;
};

class CPosixFileStreamFactory : public korvo::CObject, public korvo::IStreamFactory {
public:
    korvo::P<korvo::IOutStream> tryOpenOutStream(korvo::IURI* uri, uint32_t, korvo::EOpenMode mode) override
    {
        if (!uri || !uri->hasScheme("file"))
            return nullptr;
        int flags = O_WRONLY | O_CLOEXEC;
        if (mode == korvo::EOpenMode::createOrEmpty)
            flags |= O_CREAT | O_TRUNC;
        else if (mode == korvo::EOpenMode::openOrCreate)
            flags |= O_CREAT;
        const int fileDescriptor = ::open(utf8(uri->getPath()).c_str(), flags, 0644);
        if (fileDescriptor < 0)
            throw korvo::CFileNotFoundError(*uri);
        return korvo::adopt<korvo::IOutStream>(new CPosixOutStream(fileDescriptor, uri->clone()));
    }
    korvo::P<korvo::IOutStream> openOutStream(korvo::IURI* uri, uint32_t shareFlags, korvo::EOpenMode mode) override
    {
        korvo::P<korvo::IOutStream> stream = tryOpenOutStream(uri, shareFlags, mode);
        if (!stream)
            notServed(uri);
        return stream;
    }

    korvo::P<korvo::IInStream> tryOpenInStream(korvo::IURI*, uint32_t) override { return nullptr; }
    korvo::P<korvo::IInStream> openInStream(korvo::IURI* uri, uint32_t) override { notServed(uri); }
    korvo::P<korvo::IResetableInStream> tryOpenResetableInStream(korvo::IURI*, uint32_t) override { return nullptr; }
    korvo::P<korvo::IResetableInStream> openResetableInStream(korvo::IURI* uri, uint32_t) override
    {
        notServed(uri);
    }
    korvo::P<korvo::ISeekableInStream> tryOpenSeekableInStream(korvo::IURI*, uint32_t) override { return nullptr; }
    korvo::P<korvo::ISeekableInStream> openSeekableInStream(korvo::IURI* uri, uint32_t) override { notServed(uri); }
    korvo::P<korvo::IResetableOutStream> tryOpenResetableOutStream(korvo::IURI*, uint32_t, korvo::EOpenMode) override
    {
        return nullptr;
    }
    korvo::P<korvo::IResetableOutStream> openResetableOutStream(korvo::IURI* uri, uint32_t,
                                                                korvo::EOpenMode) override
    {
        notServed(uri);
    }
    korvo::P<korvo::ISeekableOutStream> tryOpenSeekableOutStream(korvo::IURI*, uint32_t, korvo::EOpenMode) override
    {
        return nullptr;
    }
    korvo::P<korvo::ISeekableOutStream> openSeekableOutStream(korvo::IURI* uri, uint32_t, korvo::EOpenMode) override
    {
        notServed(uri);
    }
    korvo::P<korvo::IIOStream> tryOpenIOStream(korvo::IURI*, uint32_t, korvo::EOpenMode) override { return nullptr; }
    korvo::P<korvo::IIOStream> openIOStream(korvo::IURI* uri, uint32_t, korvo::EOpenMode) override
    {
        notServed(uri);
    }
    korvo::P<korvo::IResetableIOStream> tryOpenResetableIOStream(korvo::IURI*, uint32_t, korvo::EOpenMode) override
    {
        return nullptr;
    }
    korvo::P<korvo::IResetableIOStream> openResetableIOStream(korvo::IURI* uri, uint32_t, korvo::EOpenMode) override
    {
        notServed(uri);
    }
    korvo::P<korvo::ISeekableIOStream> tryOpenSeekableIOStream(korvo::IURI*, uint32_t, korvo::EOpenMode) override
    {
        return nullptr;
    }
    korvo::P<korvo::ISeekableIOStream> openSeekableIOStream(korvo::IURI* uri, uint32_t, korvo::EOpenMode) override
    {
        notServed(uri);
    }

private:
    [[noreturn]] static void notServed(korvo::IURI* uri)
    {
        if (uri)
            throw korvo::CFileNotFoundError(*uri);
        throw korvo::CFileNotFoundError();
    }
};

}
