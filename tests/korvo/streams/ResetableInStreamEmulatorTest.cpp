// The resettable-stream emulator: recording into a temporary file from the
// first mark, serving recorded bytes after reset, and dropping the file once
// no marker and no reader needs it.
#include "ForwardInStream.h"
#include "support/FileText.h"
#include "support/MemoryStreams.h"
#include "support/PosixFileStreams.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/ResetableInStreamEmulator.h"
#include "korvo/URI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace korvo;
using korvotest::CForwardInStream;
using testsupport::CMemoryStreamFactory;

namespace {

// A read-write stream over a POSIX file with mark and reset, standing in for
// the disk streams.
class CPosixIOStream : public CObject, public IResetableIOStream {
public:
    // Holds just the stream position at the time of mark(); reset() copies it back, so discard()
    // has nothing to release.
    class CMarker : public CObject, public IStreamMarker {
    public:
        explicit CMarker(int64_t position) : m_position(position) {}
        void discard() override {}
        int64_t position() const { return m_position; }

    private:
        int64_t m_position;
    };

    // Takes ownership of the descriptor: close() or the destructor closes it, so the caller must
    // not close it too.
    CPosixIOStream(int fileDescriptor, P<IURI> uri) : m_fileDescriptor(fileDescriptor), m_uri(std::move(uri)) {}
    ~CPosixIOStream() override { close(); }
    CPosixIOStream(const CPosixIOStream&) = delete;
    CPosixIOStream& operator=(const CPosixIOStream&) = delete;

    int64_t getPosition() override
    {
        checkOpen();
        return m_position;
    }
    int64_t getSize() override
    {
        checkOpen();
        // lseek moves the kernel's file offset, which does no harm here because reads and writes
        // go through pread and pwrite at m_position.
        return ::lseek(m_fileDescriptor, 0, SEEK_END);
    }
    bool isClosed() override { return m_fileDescriptor < 0; }
    void close() override
    {
        if (m_fileDescriptor >= 0)
            ::close(m_fileDescriptor);
        // Marking the descriptor as gone makes a second close() and the destructor do nothing, so
        // a number the system has since reused is not closed by mistake. checkOpen() and
        // isClosed() test this same value.
        m_fileDescriptor = -1;
    }
    P<IURI> getURI() override { return m_uri; }

    void readFully(uint8_t* buffer, int32_t count) override
    {
        // read() has already moved m_position past the bytes it did get when this throws, so a
        // failed readFully leaves the position at the end of the data.
        if (read(buffer, count) < count)
            throw CEndOfStreamError(m_uri.get());
    }
    int32_t read(uint8_t* buffer, int32_t count) override
    {
        checkOpen();
        int32_t done = 0;
        // pread may return fewer bytes than asked, so the loop goes on until the count is met. A
        // result of zero or below ends it, and the caller gets the short count.
        while (done < count) {
            const ssize_t got =
                ::pread(m_fileDescriptor, buffer + done, static_cast<size_t>(count - done), m_position + done);
            if (got <= 0)
                break;
            done += static_cast<int32_t>(got);
        }
        m_position += done;
        return done;
    }
    int32_t readAvailable(uint8_t* buffer, int32_t count) override { return read(buffer, count); }
    void skipFully(int32_t count) override
    {
        checkOpen();
        m_position += count;
    }
    int32_t skip(int32_t count) override
    {
        skipFully(count);
        return count;
    }
    int32_t skipAvailable(int32_t count) override { return skip(count); }
    bool isAtEnd() override { return getPosition() >= getSize(); }

    void write(const uint8_t* buffer, int32_t count) override
    {
        checkOpen();
        int32_t done = 0;
        while (done < count) {
            const ssize_t written =
                ::pwrite(m_fileDescriptor, buffer + done, static_cast<size_t>(count - done), m_position + done);
            if (written <= 0)
                throw CStreamError(String("Writing failed: %URI%"), m_uri.get());
            done += static_cast<int32_t>(written);
        }
        // The position moves once the whole count is written. If a pwrite fails part way, the
        // exception leaves m_position at the start of the request.
        m_position += done;
    }
    int32_t writeSome(const uint8_t* buffer, int32_t count) override
    {
        write(buffer, count);
        return count;
    }
    void flush() override { checkOpen(); }

    P<IStreamMarker> mark() override { return adopt<IStreamMarker>(new CMarker(getPosition())); }
    void reset(IStreamMarker* marker) override
    {
        checkOpen();
        m_position = mustCast<CMarker>(marker)->position();
    }

private:
    void checkOpen() const
    {
        if (m_fileDescriptor < 0)
            throw CStreamClosedError();
    }

    int m_fileDescriptor;
    P<IURI> m_uri;
    // The stream's own position, independent of the kernel's offset. Since mark and reset work on
    // this number alone, rewinding needs no system call.
    int64_t m_position = 0;
};

// Opens resettable read-write streams on file URIs; remembers how it was
// asked, and can be told to refuse.
class CTempFileFactory : public testsupport::CPosixFileStreamFactory {
public:
    bool refuse = false;
    int opens = 0;
    uint32_t lastShareFlags = 0;
    EOpenMode lastMode = EOpenMode::openExisting;

    P<IResetableIOStream> tryOpenResetableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) override
    {
        // Counted before the refusal check, so refused attempts are included in opens.
        ++opens;
        lastShareFlags = shareFlags;
        lastMode = mode;
        if (refuse)
            throw CFileError(String("The file '%URI%' cannot be opened."), uri);
        const std::string path = testsupport::utf8(uri->getPath());
        // O_CREAT without O_EXCL or O_TRUNC opens the file that createTempFile has already made
        // and keeps its content. The mode argument is recorded for the tests but does not change
        // the flags.
        const int fileDescriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_CREAT, 0600);
        if (fileDescriptor < 0)
            throw CFileNotFoundError(*uri);
        return adopt<IResetableIOStream>(new CPosixIOStream(fileDescriptor, uri->clone()));
    }
    P<IResetableIOStream> openResetableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) override
    {
        return tryOpenResetableIOStream(uri, shareFlags, mode);
    }
};

// Makes temporary files in a folder of the test's own.
class CTempFileSystem : public testsupport::CTestSystem {
public:
    explicit CTempFileSystem(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    P<IURI> createTempFile(const String& prefix, const String& suffix) override
    {
        // The emulator is expected to ask for a temporary file with neither prefix nor suffix;
        // anything else fails the running test here.
        EXPECT_TRUE(prefix.isEmpty());
        EXPECT_TRUE(suffix.isEmpty());
        std::string pattern = (m_folder / "tmpXXXXXX").string();
        // mkstemp replaces the six X characters in place, hence the mutable string, and creates
        // the file. The descriptor is closed again because the caller gets a URI and opens the
        // file through the stream factory.
        const int fileDescriptor = ::mkstemp(pattern.data());
        if (fileDescriptor < 0)
            throw CError(String("mkstemp failed"));
        ::close(fileDescriptor);
        return nativePathToURI(String::fromLatin1(pattern.c_str()));
    }
    // remove() returns false when the file does not exist, so deleting twice shows up in the
    // result rather than as an exception.
    bool deleteFile(const IURI* uri) override { return std::filesystem::remove(testsupport::utf8(uri->getPath())); }

private:
    std::filesystem::path m_folder;
};

// A stream of one repeated byte that never ends: cheap to read gigabytes from.
class CEndlessInStream : public CObject, public IInStream {
public:
    // Shared with CLengthOnlyIOStream, so bytes reread from that recording equal the ones this
    // stream delivered.
    static constexpr uint8_t fill = 0x5A;

    int64_t getPosition() override { return m_position; }
    int64_t getSize() override { return INT64_MAX; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void readFully(uint8_t* buffer, int32_t count) override { read(buffer, count); }
    int32_t read(uint8_t* buffer, int32_t count) override
    {
        std::memset(buffer, fill, static_cast<size_t>(count));
        m_position += count;
        return count;
    }
    int32_t readAvailable(uint8_t* buffer, int32_t count) override { return read(buffer, count); }
    // Moves the position without producing bytes, so a skip costs the same whatever its length.
    void skipFully(int32_t count) override { m_position += count; }
    int32_t skip(int32_t count) override
    {
        m_position += count;
        return count;
    }
    int32_t skipAvailable(int32_t count) override { return skip(count); }
    bool isAtEnd() override { return false; }

private:
    int64_t m_position = 0;
};

// A recording medium that keeps only its length: every byte reads back as the
// endless stream's byte. Reading past the length is an error.
class CLengthOnlyIOStream : public CObject, public IResetableIOStream {
public:
    class CMarker : public CObject, public IStreamMarker {
    public:
        explicit CMarker(int64_t position) : m_position(position) {}
        void discard() override {}
        int64_t position() const { return m_position; }

    private:
        int64_t m_position;
    };

    int64_t getPosition() override { return m_position; }
    int64_t getSize() override { return m_size; }
    bool isClosed() override { return m_closed; }
    void close() override { m_closed = true; }
    P<IURI> getURI() override { return nullptr; }
    void readFully(uint8_t* buffer, int32_t count) override
    {
        // The sum is formed in 64 bits because m_position is int64_t, so a position beyond
        // INT32_MAX does not wrap. The check comes before any move: a refused read leaves the
        // position where it was.
        if (count < 0 || m_position + count > m_size)
            throw CEndOfStreamError();
        read(buffer, count);
    }
    int32_t read(uint8_t* buffer, int32_t count) override
    {
        // The remainder is clamped in 64 bits before it is narrowed, since it can exceed
        // INT32_MAX. With a size of 2147483847 and a position of 2147483657, a request for 300
        // gives 190. std::clamp needs count to be zero or more.
        const auto n = static_cast<int32_t>(std::clamp<int64_t>(m_size - m_position, 0, count));
        std::memset(buffer, CEndlessInStream::fill, static_cast<size_t>(n));
        m_position += n;
        return n;
    }
    int32_t readAvailable(uint8_t* buffer, int32_t count) override { return read(buffer, count); }
    void skipFully(int32_t count) override
    {
        // Unlike CPosixIOStream, this stream refuses to skip beyond what was written, so an
        // emulator that skips too far in its recording fails at once.
        if (count < 0 || m_position + count > m_size)
            throw CEndOfStreamError();
        m_position += count;
    }
    int32_t skip(int32_t count) override
    {
        skipFully(count);
        return count;
    }
    int32_t skipAvailable(int32_t count) override { return skip(count); }
    bool isAtEnd() override { return m_position >= m_size; }
    void write(const uint8_t*, int32_t count) override
    {
        m_position += count;
        // Taking the larger value keeps the length when a write lands before the end: writing 10
        // bytes at position 0 of a 50-byte recording leaves it at 50.
        m_size = std::max(m_size, m_position);
    }
    int32_t writeSome(const uint8_t* buffer, int32_t count) override
    {
        write(buffer, count);
        return count;
    }
    void flush() override {}
    P<IStreamMarker> mark() override { return adopt<IStreamMarker>(new CMarker(m_position)); }
    void reset(IStreamMarker* marker) override { m_position = mustCast<CMarker>(marker)->position(); }

private:
    int64_t m_position = 0;
    int64_t m_size = 0;
    bool m_closed = false;
};

// Ignores the URI and hands out an empty length-only stream, so gigabytes can be recorded without
// using disk space or memory for them.
class CLengthOnlyFactory : public testsupport::CPosixFileStreamFactory {
public:
    P<IResetableIOStream> tryOpenResetableIOStream(IURI*, uint32_t, EOpenMode) override
    {
        return adopt<IResetableIOStream>(new CLengthOnlyIOStream);
    }
    P<IResetableIOStream> openResetableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) override
    {
        return tryOpenResetableIOStream(uri, shareFlags, mode);
    }
};

uint8_t patternAt(size_t index)
{
    // The values run from 0 to 250. As 7 and 251 share no factor, any 251 consecutive indexes give
    // distinct bytes, so a read that is off by fewer than 251 positions shows up in a comparison.
    // Index 40 gives 280 % 251 = 29.
    return static_cast<uint8_t>(index * 7 % 251);
}

// `from` is an offset in the source, so expected data can be named by where it lies there:
// pattern(100, 20) is what a reader gets after the first 100 bytes.
std::vector<uint8_t> pattern(size_t from, size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = patternAt(from + i);
    return bytes;
}

std::vector<uint8_t> readBytes(IInStream& stream, int32_t count)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    // Cut down to the count that read() returned, so comparing with pattern() checks the length as
    // well as the bytes. A request for 40 with 30 left yields a vector of 30.
    bytes.resize(static_cast<size_t>(stream.read(bytes.data(), count)));
    return bytes;
}

// Each test reads through an emulator and compares three things: the bytes delivered, how far
// m_source was consumed, and which files lie in the temporary folder. Rereads that leave
// m_source's position alone must have come from the recording.
class ResetableInStreamEmulator : public testing::Test {
protected:
    // The emulator over a source of `size` pattern bytes.
    P<CResetableInStreamEmulator> emulatorOver(size_t size)
    {
        m_sources->setFile("source", pattern(0, size));
        // The test keeps a reference to the very stream the emulator wraps, so
        // m_source->getPosition() tells how many bytes were really taken from it. A further call
        // replaces both the file and m_source, which lets tests call this in a loop.
        m_source = m_sources->openInStream(m_sources->uriOf("source").get(), shareRead);
        return adopt(new CResetableInStreamEmulator(m_source, m_tempFiles));
    }

    std::vector<std::filesystem::path> tempFiles() const
    {
        return {std::filesystem::directory_iterator(m_folder.path()), std::filesystem::directory_iterator()};
    }
    std::vector<uint8_t> tempFileBytes() const
    {
        const std::vector<std::filesystem::path> files = tempFiles();
        // With no file, or with several, the result is empty, so a comparison with a non-empty
        // pattern fails instead of picking some file.
        if (files.size() != 1)
            return {};
        const std::string bytes = testsupport::readText(files[0].string());
        return {bytes.begin(), bytes.end()};
    }

    // Declaration order matters: m_system is built from m_folder's path, so the folder must come
    // first. Members are destroyed in reverse, so the system is gone before its folder. Emulators
    // local to a test body end before all of these.
    testsupport::ScopedMutexFactory m_mutexes;
    testsupport::TemporaryFolder m_folder;
    testsupport::ScopedGlobalSystem m_system{adopt<ISystem>(new CTempFileSystem(m_folder.path()))};
    const P<CTempFileFactory> m_tempFiles = adopt(new CTempFileFactory);
    const P<CMemoryStreamFactory> m_sources = adopt(new CMemoryStreamFactory);
    P<IInStream> m_source;
};

TEST_F(ResetableInStreamEmulator, rereadAfterResetComesFromTheTemporaryFile)
{
    const P<CResetableInStreamEmulator> stream = emulatorOver(50);
    const P<IStreamMarker> marker = stream->mark();
    // Checked before anything is read, which pins down that mark() itself opens the temporary
    // file.
    EXPECT_EQ(m_tempFiles->lastShareFlags, uint32_t{shareWrite});
    EXPECT_EQ(m_tempFiles->lastMode, EOpenMode::openOrCreate);

    EXPECT_EQ(readBytes(*stream, 10), pattern(0, 10));
    EXPECT_EQ(stream->getPosition(), 10);
    stream->reset(marker.get());
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_EQ(readBytes(*stream, 10), pattern(0, 10));
    EXPECT_EQ(stream->getPosition(), 10);
    // Twenty bytes were delivered but the source stands at 10, so the second ten came from the
    // recording.
    EXPECT_EQ(m_source->getPosition(), 10);
    EXPECT_EQ(tempFileBytes(), pattern(0, 10));
}

TEST_F(ResetableInStreamEmulator, markAfterReadingRecordsFromThere)
{
    const P<CResetableInStreamEmulator> stream = emulatorOver(300);
    EXPECT_EQ(readBytes(*stream, 100), pattern(0, 100));
    const P<IStreamMarker> marker = stream->mark();
    EXPECT_EQ(readBytes(*stream, 20), pattern(100, 20));
    stream->reset(marker.get());
    EXPECT_EQ(stream->getPosition(), 100);
    EXPECT_EQ(readBytes(*stream, 20), pattern(100, 20));
    EXPECT_EQ(m_source->getPosition(), 120);
    // The file starts with the byte at the mark, not with the start of the stream: file offset 0
    // corresponds to stream position 100, and the first 100 bytes are not stored.
    EXPECT_EQ(tempFileBytes(), pattern(100, 20));
}

// Fault: a readFully that met the end dropped the bytes it had already taken from the recording.
TEST_F(ResetableInStreamEmulator, readsPastTheRecordingContinueFromTheWrappedStreamAndAreRecorded)
{
    const P<CResetableInStreamEmulator> stream = emulatorOver(30);
    const P<IStreamMarker> start = stream->mark();
    EXPECT_EQ(readBytes(*stream, 10), pattern(0, 10));
    stream->reset(start.get());

    std::vector<uint8_t> bytes(25);
    // One request spans both places: bytes 0 to 9 come from the recording and 10 to 24 from the
    // source. The latter must be appended to the file, as the rereads below depend on them.
    stream->readFully(bytes.data(), 25);
    EXPECT_EQ(bytes, pattern(0, 25));
    EXPECT_EQ(m_source->getPosition(), 25);

    const P<IStreamMarker> middle = stream->mark();
    // Just 5 of the 30 bytes are left, so the request for 10 throws. Those 5 have been taken from
    // the source by then and must still be recorded, or the reread from `middle` would lose them.
    EXPECT_THROW(stream->readFully(bytes.data(), 10), CEndOfStreamError);
    stream->reset(middle.get());
    EXPECT_EQ(readBytes(*stream, 10), pattern(25, 5));
    stream->reset(start.get());
    // Asking for 40 gives the whole 30 bytes, which shows that the recording from `start` has no
    // gap after the failed readFully.
    EXPECT_EQ(readBytes(*stream, 40), pattern(0, 30));
    EXPECT_EQ(stream->getPosition(), 30);
}

TEST_F(ResetableInStreamEmulator, skippedBytesAreRecordedAndSkippedAgainInTheFile)
{
    struct SCase {
        const char* name;
        std::function<int32_t(IInStream&, int32_t)> skip;
    };
    // skipFully returns nothing, so its lambda returns the requested count to fit the signature
    // the others share.
    const SCase cases[] = {
        {"skipFully",
         [](IInStream& s, int32_t n) {
             s.skipFully(n);
             return n;
         }},
        {"skip", [](IInStream& s, int32_t n) { return s.skip(n); }},
        {"skipAvailable", [](IInStream& s, int32_t n) { return s.skipAvailable(n); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const P<CResetableInStreamEmulator> stream = emulatorOver(4000);
        const P<IStreamMarker> marker = stream->mark();
        EXPECT_EQ(c.skip(*stream, 3000), 3000);
        EXPECT_EQ(stream->getPosition(), 3000);
        stream->reset(marker.get());
        // The skipped bytes were not handed to the caller, but a reset can ask for them, so a skip
        // under a marker has to read and record them.
        EXPECT_EQ(readBytes(*stream, 3000), pattern(0, 3000));

        stream->reset(marker.get());
        EXPECT_EQ(c.skip(*stream, 1500), 1500);
        EXPECT_EQ(readBytes(*stream, 10), pattern(1500, 10));
        // The second skip and the read end at 1510, inside the 3000 recorded bytes, so the source
        // must not have moved.
        EXPECT_EQ(m_source->getPosition(), 3000);
    }
}

TEST_F(ResetableInStreamEmulator, skipWhileRecordingStopsAtTheEnd)
{
    struct SCase {
        const char* name;
        std::function<int32_t(IInStream&, int32_t)> skip;
    };
    const SCase cases[] = {
        {"skip", [](IInStream& s, int32_t n) { return s.skip(n); }},
        {"skipAvailable", [](IInStream& s, int32_t n) { return s.skipAvailable(n); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const P<CResetableInStreamEmulator> stream = emulatorOver(1100);
        const P<IStreamMarker> marker = stream->mark();
        // The result is what could really be skipped, 1100 of 5000, and not the requested count.
        // The reread then confirms that all 1100 were recorded.
        EXPECT_EQ(c.skip(*stream, 5000), 1100);
        EXPECT_TRUE(stream->isAtEnd());
        stream->reset(marker.get());
        EXPECT_EQ(readBytes(*stream, 2000), pattern(0, 1100));
    }
}

TEST_F(ResetableInStreamEmulator, skipAvailableWhileRecordingStopsAfterAShortPiece)
{
    const P<CForwardInStream> source = adopt(new CForwardInStream(pattern(0, 5000)));
    source->setAvailablePerCall(700);
    const P<CResetableInStreamEmulator> stream = adopt(new CResetableInStreamEmulator(source, m_tempFiles));
    const P<IStreamMarker> marker = stream->mark();
    // The source offers at most 700 bytes per call, so skipAvailable must return after that piece
    // rather than ask again to reach 3000.
    EXPECT_EQ(stream->skipAvailable(3000), 700);
    stream->reset(marker.get());
    // One byte more than was recorded: 700 come from the file and the last from the source, so a
    // recording of the wrong length would show at the seam.
    EXPECT_EQ(readBytes(*stream, 701), pattern(0, 701));
}

TEST_F(ResetableInStreamEmulator, notAtEndWhileRecordedBytesAreLeft)
{
    const P<CResetableInStreamEmulator> stream = emulatorOver(10);
    const P<IStreamMarker> marker = stream->mark();
    EXPECT_EQ(readBytes(*stream, 10), pattern(0, 10));
    EXPECT_TRUE(stream->isAtEnd());
    stream->reset(marker.get());
    EXPECT_TRUE(m_source->isAtEnd());
    // The wrapped stream's end is not enough to answer isAtEnd(): after the reset, ten recorded
    // bytes are still to be read.
    EXPECT_FALSE(stream->isAtEnd());
    EXPECT_EQ(readBytes(*stream, 10), pattern(0, 10));
    EXPECT_TRUE(stream->isAtEnd());
}

TEST_F(ResetableInStreamEmulator, discardingTheOnlyMarkerDeletesTheFile)
{
    struct SCase {
        const char* name;
        // Takes the smart pointer by reference so that a case can clear the test's own reference;
        // the marker's destruction must then have the same effect as discard().
        std::function<void(P<IStreamMarker>&)> giveUp;
    };
    const SCase cases[] = {
        {"discard", [](P<IStreamMarker>& marker) { marker->discard(); }},
        {"last reference dropped", [](P<IStreamMarker>& marker) { marker = nullptr; }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const P<CResetableInStreamEmulator> stream = emulatorOver(40);
        P<IStreamMarker> marker = stream->mark();
        EXPECT_EQ(readBytes(*stream, 10), pattern(0, 10));
        EXPECT_EQ(tempFiles().size(), 1u);
        c.giveUp(marker);
        // The reader stands at the recorded end when the marker is given up, so no recorded bytes
        // are left to serve and the file can go at once.
        EXPECT_TRUE(tempFiles().empty());
        EXPECT_EQ(readBytes(*stream, 10), pattern(10, 10));
        EXPECT_EQ(m_source->getPosition(), 20);
        // Without a marker the next ten bytes come straight from the source and no new recording
        // is started.
        EXPECT_TRUE(tempFiles().empty());
    }
}

TEST_F(ResetableInStreamEmulator, aSecondMarkerKeepsTheRecording)
{
    const P<CResetableInStreamEmulator> stream = emulatorOver(40);
    const P<IStreamMarker> first = stream->mark();
    EXPECT_EQ(readBytes(*stream, 5), pattern(0, 5));
    const P<IStreamMarker> second = stream->mark();
    EXPECT_EQ(readBytes(*stream, 5), pattern(5, 5));
    first->discard();
    // Discarding the same marker again must have no effect. If it counted twice, the two calls
    // would use up both markers and the recording would vanish while `second` still needs it.
    first->discard();
    EXPECT_EQ(tempFiles().size(), 1u);
    stream->reset(second.get());
    EXPECT_EQ(readBytes(*stream, 10), pattern(5, 10));
    // The second mark() shares the running recording instead of opening another file.
    EXPECT_EQ(m_tempFiles->opens, 1);
}

// Fault: discarding the last marker behind the recorded end lost the bytes between.
TEST_F(ResetableInStreamEmulator, discardWhileBehindServesTheRecordingUntilCaughtUp)
{
    const P<CResetableInStreamEmulator> stream = emulatorOver(100);
    const P<IStreamMarker> marker = stream->mark();
    EXPECT_EQ(readBytes(*stream, 50), pattern(0, 50));
    stream->reset(marker.get());
    EXPECT_EQ(readBytes(*stream, 10), pattern(0, 10));
    marker->discard();

    // The marker is gone, but the reader is at 10 and the recording reaches 50. The source is
    // already past those 40 bytes, so the file must stay until they are read.
    EXPECT_EQ(tempFiles().size(), 1u);
    EXPECT_FALSE(stream->isAtEnd());
    EXPECT_EQ(readBytes(*stream, 30), pattern(10, 30));
    EXPECT_EQ(tempFiles().size(), 1u);
    // Crosses the recorded end: bytes 40 to 49 come from the file, which is then dropped, and 50
    // to 59 from the source.
    EXPECT_EQ(readBytes(*stream, 20), pattern(40, 20));
    EXPECT_TRUE(tempFiles().empty());
    EXPECT_EQ(stream->getPosition(), 60);
    EXPECT_EQ(m_source->getPosition(), 60);
}

// Fault: a mark taken while catching up after an early discard recorded at the wrong place.
TEST_F(ResetableInStreamEmulator, markWhileCatchingUpKeepsRecording)
{
    const P<CResetableInStreamEmulator> stream = emulatorOver(100);
    P<IStreamMarker> first = stream->mark();
    EXPECT_EQ(readBytes(*stream, 50), pattern(0, 50));
    stream->reset(first.get());
    stream->skipFully(10);
    // Dropping the last marker at position 10 leaves 40 recorded bytes to serve. The mark taken
    // next must join this recording and append at its end, 50, not at the reader's position.
    first = nullptr;

    const P<IStreamMarker> second = stream->mark();
    EXPECT_EQ(readBytes(*stream, 60), pattern(10, 60));
    stream->reset(second.get());
    EXPECT_EQ(stream->getPosition(), 10);
    EXPECT_EQ(readBytes(*stream, 60), pattern(10, 60));
    EXPECT_EQ(m_source->getPosition(), 70);
    // The file still begins at stream position 0. The read of 60 took 40 bytes from it and
    // appended 20 new ones, which makes 70.
    EXPECT_EQ(tempFileBytes(), pattern(0, 70));
}

// Fault: a discarded marker could still reset the stream.
TEST_F(ResetableInStreamEmulator, resetToADiscardedMarkerThrows)
{
    const P<CResetableInStreamEmulator> stream = emulatorOver(40);
    const P<IStreamMarker> kept = stream->mark();
    const P<IStreamMarker> dropped = stream->mark();
    EXPECT_EQ(readBytes(*stream, 10), pattern(0, 10));
    dropped->discard();
    // `kept` still holds the recording, so the data would be there; the reset is refused because
    // this marker was given up. The position must stay at 10.
    EXPECT_THROW(stream->reset(dropped.get()), CInvalidObjectStateError);
    EXPECT_EQ(stream->getPosition(), 10);

    kept->discard();
    EXPECT_THROW(stream->reset(kept.get()), CInvalidObjectStateError);
    EXPECT_EQ(readBytes(*stream, 10), pattern(10, 10));
}

// Fault: reset after close read from a deleted recording.
TEST_F(ResetableInStreamEmulator, closeDeletesTheFileAndLaterOperationsThrow)
{
    const P<CResetableInStreamEmulator> stream = emulatorOver(40);
    const P<IStreamMarker> marker = stream->mark();
    EXPECT_EQ(readBytes(*stream, 10), pattern(0, 10));
    stream->close();
    // Closing twice must be harmless.
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    EXPECT_TRUE(m_source->isClosed());
    // The marker has not been discarded, yet close() removes the file; markers do not keep a
    // recording alive beyond it.
    EXPECT_TRUE(tempFiles().empty());

    const std::pair<const char*, std::function<void()>> calls[] = {
        {"reset", [&] { stream->reset(marker.get()); }},
        {"mark", [&] { stream->mark(); }},
        {"getPosition", [&] { stream->getPosition(); }},
        {"read", [&] { readBytes(*stream, 1); }},
        {"skip", [&] { stream->skip(1); }},
        {"isAtEnd", [&] { stream->isAtEnd(); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_THROW(call(), CStreamClosedError);
    }
    // Repeated after the calls because the failed mark() must not have left a new temporary file
    // behind.
    EXPECT_TRUE(tempFiles().empty());
}

TEST_F(ResetableInStreamEmulator, resetRefusesMarkersItDidNotMake)
{
    const P<CResetableInStreamEmulator> stream = emulatorOver(40);
    const P<IStreamMarker> own = stream->mark();

    m_sources->setFile("other", pattern(0, 10));
    const P<ISeekableInStream> memory = m_sources->openSeekableInStream(m_sources->uriOf("other").get(), shareRead);
    const P<IStreamMarker> memoryMarker = memory->mark();
    // A marker of another class is turned away by its type, hence the cast error. The next case
    // has the right type but belongs to another emulator, which takes a separate check and gives
    // CInvalidArgError.
    EXPECT_THROW(stream->reset(memoryMarker.get()), CCastError);

    const P<CResetableInStreamEmulator> other =
        adopt(new CResetableInStreamEmulator(adopt<IInStream>(new CForwardInStream(pattern(0, 10))), m_tempFiles));
    const P<IStreamMarker> otherMarker = other->mark();
    EXPECT_THROW(stream->reset(otherMarker.get()), CInvalidArgError);
    EXPECT_THROW(stream->reset(nullptr), CInvalidArgError);
}

// Fault: positions were kept in 32 bits.
TEST_F(ResetableInStreamEmulator, positionsBeyondFourGigabytes)
{
    // 5368709120, above the 32-bit limit of 4294967296. Cut to 32 bits it would read 1073741824,
    // so truncation cannot pass unnoticed.
    constexpr int64_t start = int64_t{5} << 30;
    const P<IInStream> source =
        adopt<IInStream>(new CForwardInStream(pattern(0, 20), CForwardInStream::EReset::refused, start));
    const P<CResetableInStreamEmulator> stream = adopt(new CResetableInStreamEmulator(source, m_tempFiles));
    // Positions count from where the wrapped stream stood, not from zero, although the recording
    // file itself is small.
    EXPECT_EQ(stream->getPosition(), start);
    const P<IStreamMarker> marker = stream->mark();
    EXPECT_EQ(readBytes(*stream, 10), pattern(0, 10));
    EXPECT_EQ(stream->getPosition(), start + 10);
    stream->reset(marker.get());
    EXPECT_EQ(stream->getPosition(), start);
    EXPECT_FALSE(stream->isAtEnd());
    EXPECT_EQ(readBytes(*stream, 20), pattern(0, 20));
    EXPECT_EQ(stream->getPosition(), start + 20);
}

TEST_F(ResetableInStreamEmulator, aTemporaryFileThatCannotBeOpenedIsDeleted)
{
    const P<CResetableInStreamEmulator> stream = emulatorOver(20);
    m_tempFiles->refuse = true;
    EXPECT_THROW(stream->mark(), CFileError);
    // The file already exists when opening it is refused, so mark() has to delete it before the
    // error leaves.
    EXPECT_TRUE(tempFiles().empty());
    // A failed mark() must leave the stream usable: reading goes on directly from the source, from
    // byte 0.
    EXPECT_EQ(readBytes(*stream, 10), pattern(0, 10));

    m_tempFiles->refuse = false;
    const P<IStreamMarker> marker = stream->mark();
    EXPECT_EQ(readBytes(*stream, 5), pattern(10, 5));
    stream->reset(marker.get());
    // The retried mark recorded bytes 10 to 14; the other five come from the source.
    EXPECT_EQ(readBytes(*stream, 10), pattern(10, 10));
}

// Fault: markers that outlived their emulator reached into it when discarded.
TEST_F(ResetableInStreamEmulator, markersOutlivingTheEmulatorAreHarmless)
{
    P<CResetableInStreamEmulator> stream = emulatorOver(20);
    const P<IStreamMarker> first = stream->mark();
    const P<IStreamMarker> second = stream->mark();
    EXPECT_EQ(readBytes(*stream, 5), pattern(0, 5));
    // Drops the last reference and so destroys the emulator, which must delete its file although
    // two markers are still held.
    stream = nullptr;
    EXPECT_TRUE(tempFiles().empty());
    first->discard();
    // With the emulator gone, a marker that was not discarded must answer null instead of pointing
    // into the deleted recording.
    EXPECT_EQ(cast<CResetableInStreamEmulator::IMarker>(second.get())->getTempFileMarker(), nullptr);
}

// Fault: the bytes left in a recording were counted in 32 bits.
TEST_F(ResetableInStreamEmulator, recordingsLongerThanTwoGigabytes)
{
    const P<CEndlessInStream> source = adopt(new CEndlessInStream);
    const P<CResetableInStreamEmulator> stream =
        adopt(new CResetableInStreamEmulator(source, adopt<IStreamFactory>(new CLengthOnlyFactory)));
    const P<IStreamMarker> marker = stream->mark();
    stream->skipFully(INT32_MAX);
    // One skip takes at most INT32_MAX, so a second call is needed to push the recording to
    // 2147483847 bytes.
    stream->skipFully(200);
    constexpr int64_t recorded = int64_t{INT32_MAX} + 200;
    EXPECT_EQ(stream->getPosition(), recorded);

    stream->reset(marker.get());
    std::vector<uint8_t> bytes(300);
    stream->readFully(bytes.data(), 10);
    // After the reset, more than INT32_MAX bytes are left in the recording. Held in 32 bits that
    // count would turn negative and look like an exhausted recording, and the read would wrongly
    // move the source.
    EXPECT_EQ(source->getPosition(), recorded);
    stream->skipFully(INT32_MAX);
    EXPECT_EQ(stream->getPosition(), int64_t{INT32_MAX} + 10);
    EXPECT_FALSE(stream->isAtEnd());
    // The reader stands at 2147483657, so 190 bytes come from the recording and 110 from the
    // source, which explains the 110 in the checks below.
    EXPECT_EQ(stream->read(bytes.data(), 300), 300);
    EXPECT_EQ(bytes, std::vector<uint8_t>(300, CEndlessInStream::fill));
    EXPECT_EQ(source->getPosition(), recorded + 110);
    EXPECT_EQ(stream->getPosition(), recorded + 110);
}

}
