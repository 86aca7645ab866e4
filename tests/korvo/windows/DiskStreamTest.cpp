/*
 * Exercises the disk streams on real files, from single reads and writes up to sharing, access
 * rights and threads. Names in a temporary folder become URIs through the system service; a stream
 * is then built directly, by the factory, or by a stream manager that asks the factory. One
 * position per stream serves reading, writing, seeking and markers, and a failing call is mostly
 * checked twice: for its error and for the state it leaves behind. Expected system errors are
 * compared by their text, which is fetched from the same Win32 error code.
 */
#include "korvo/windows/DiskStream.h"

#include "korvo/CURI.h"
#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/StreamManager.h"
#include "korvo/corewin32/Win32Error.h"
#include "korvo/windows/DiskStreamFactory.h"
#include "korvo/windows/System.h"
#include "support/ErrorText.h"
#include "support/FileText.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"
#include "winapi/kernel32.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

using korvo::adopt;
using korvo::EOpenMode;
using korvo::IURI;
using korvo::P;
using korvo::String;
using korvo::win32::CDiskInStream;
using korvo::win32::CDiskIOStream;
using korvo::win32::CDiskOutStream;
using korvo::win32::CDiskStreamFactory;
using testsupport::errorText;
using testsupport::fromUtf8;
using testsupport::readText;
using testsupport::utf8;
using testsupport::writeText;

namespace {

// Copies nothing: the pointer is valid only as long as the string. A temporary, as in
// bytesOf("ab"), lasts until the end of the statement, which covers a write that is done with the
// bytes when it returns.
const uint8_t* bytesOf(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}

std::string readString(korvo::IInStream* stream, int32_t count)
{
    std::string buffer(static_cast<size_t>(count), '\0');
    // The string is cut to the number of bytes read, so a short read shows in its length: asking
    // for 10 with 2 left gives 2 characters, and at the end of the file an empty string.
    buffer.resize(static_cast<size_t>(stream->read(reinterpret_cast<uint8_t*>(buffer.data()), count)));
    return buffer;
}

// Asks the object itself through korvo::cast, not the C++ type system alone, so an object may deny
// an interface that its class inherits. As a template it gives one plain function per interface,
// which fits in a table.
template <class TInterface>
bool admits(korvo::IBase* object)
{
    return korvo::cast<TInterface>(object) != nullptr;
}

std::string systemText(DWORD code)
{
    return utf8(korvo::win32::getWin32ErrorText(code));
}

// A real system service (for its path conversion) and mutex factory, a
// temporary folder and the factory under test.
class DiskStream : public testing::Test {
protected:
    std::string path(const std::string& name) const { return m_folder.file(name); }
    P<IURI> uriOf(const std::string& nativePath) const { return m_system->nativePathToURI(fromUtf8(nativePath)); }
    P<IURI> fileURI(const std::string& name) const { return uriOf(path(name)); }

    // By default the stream shares with nobody and creates the file if needed. It can both read
    // and write; tests for narrower access build the stream themselves.
    P<CDiskIOStream> openIO(const std::string& name, uint32_t share = korvo::shareNone,
                            EOpenMode mode = EOpenMode::openOrCreate)
    {
        return adopt(
            new CDiskIOStream(fileURI(name).get(), share, mode, korvo::win32::diskRead | korvo::win32::diskWrite));
    }

    // The order of these members matters: m_globalSystem is initialised from m_system, so it must
    // come after it. Destruction runs backwards, and the streams, being locals of the tests, are
    // gone before the folder is.
    testsupport::ScopedMutexFactory m_mutexFactory;
    P<korvo::ISystem> m_system = adopt<korvo::ISystem>(new korvo::win32::CSystem);
    testsupport::ScopedGlobalSystem m_globalSystem{m_system};
    testsupport::TemporaryFolder m_folder;
    P<CDiskStreamFactory> m_factory = adopt(new CDiskStreamFactory);
};

}

TEST_F(DiskStream, readsWritesSeeksAndSizesThroughOnePosition)
{
    P<CDiskIOStream> stream = openIO("data.bin");
    EXPECT_EQ(stream->getSize(), 0);
    EXPECT_TRUE(stream->isAtEnd());
    stream->write(bytesOf("0123456789"), 10);
    EXPECT_EQ(stream->getPosition(), 10);
    EXPECT_EQ(stream->getSize(), 10);
    EXPECT_TRUE(stream->isAtEnd());

    stream->seek(2);
    EXPECT_EQ(readString(stream.get(), 3), "234");
    EXPECT_EQ(stream->getPosition(), 5);
    // Two before the end of 10 bytes is position 8, so only "89" is left for a read of 10.
    stream->seekFromEnd(-2);
    EXPECT_EQ(readString(stream.get(), 10), "89") << "a read at the end answers what was left";
    // At the end a read answers 0 bytes; it is not an error, unlike readFully.
    EXPECT_EQ(readString(stream.get(), 10), "");
    // From 10 back by 6 is 4. The two writes below then replace bytes 4 to 7 and leave "89" in
    // place.
    stream->seekRelative(-6);
    EXPECT_EQ(stream->getPosition(), 4);
    EXPECT_FALSE(stream->isAtEnd());
    stream->write(bytesOf("ab"), 2);
    EXPECT_EQ(stream->writeSome(bytesOf("cd"), 2), 2);
    stream->flush();
    stream->close();
    EXPECT_EQ(readText(path("data.bin")), "0123abcd89");
}

TEST_F(DiskStream, keepsPositionsBeyondFourGigabytes)
{
    P<CDiskIOStream> stream = openIO("sparse.bin");
    // This is 5368709123. If only the low 32 bits survived, the position would come back as
    // 1073741827.
    const int64_t far = (int64_t{5} << 30) + 3;
    stream->seek(far);
    EXPECT_EQ(stream->getPosition(), far);
    // One byte behind a gap: the size becomes the position plus 1 although nothing was written
    // before it.
    stream->write(bytesOf("x"), 1);
    EXPECT_EQ(stream->getSize(), far + 1);
    stream->seekFromEnd(-1);
    EXPECT_EQ(stream->getPosition(), far);
    // Asks for 4 bytes but only 1 is left, which also proves that the byte landed at the far
    // position.
    EXPECT_EQ(readString(stream.get(), 4), "x");
}

TEST_F(DiskStream, openModesCreateEmptyOrKeepTheFile)
{
    struct SCase {
        EOpenMode mode;
        bool fileExists;
        const char* contentsAfterOpen; // null: the open fails as not found
    };
    const SCase cases[] = {
        {EOpenMode::openExisting, true, "old contents"},
        {EOpenMode::openExisting, false, nullptr},
        {EOpenMode::createOrEmpty, true, ""},
        {EOpenMode::createOrEmpty, false, ""},
        {EOpenMode::openOrCreate, true, "old contents"},
        {EOpenMode::openOrCreate, false, ""},
    };
    for (const SCase& testCase : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(testCase.mode) << ", exists "
                                        << testCase.fileExists);
        const std::string file = path("mode.txt");
        // Each case starts from a known state, since the case before may have left its file
        // behind.
        std::filesystem::remove(file);
        if (testCase.fileExists)
            writeText(file, "old contents");
        P<IURI> uri = uriOf(file);
        if (!testCase.contentsAfterOpen) {
            EXPECT_THROW(m_factory->openOutStream(uri.get(), korvo::shareNone, testCase.mode),
                         korvo::CFileNotFoundError);
            // A refused open must not leave an empty file.
            EXPECT_FALSE(std::filesystem::exists(file));
            continue;
        }
        P<korvo::ISeekableOutStream> stream =
            m_factory->openSeekableOutStream(uri.get(), korvo::shareNone, testCase.mode);
        EXPECT_EQ(stream->getPosition(), 0);
        // Looked at before anything is written, so a change in the contents can only come from the
        // open itself.
        EXPECT_EQ(readText(file), testCase.contentsAfterOpen);
        stream->write(bytesOf("NEW"), 3);
        stream->close();
        // Writing starts at 0 and does not cut the rest: "NEW" over "old contents" gives "NEW
        // contents", while an emptied or new file holds just "NEW". The condition tests the first
        // character, which is the terminator for an empty string.
        EXPECT_EQ(readText(file), std::string("NEW") + (*testCase.contentsAfterOpen ? " contents" : ""));
    }
}

TEST_F(DiskStream, missingFilesAreNotFoundForTheirURI)
{
    P<IURI> uri = fileURI("missing.txt");
    const std::string text = errorText<korvo::CFileNotFoundError>([&] { m_factory->openInStream(uri.get(), 0); });
    // The error has to name the file it is about.
    EXPECT_NE(text.find("missing.txt"), std::string::npos) << text;
    EXPECT_THROW(m_factory->tryOpenSeekableInStream(uri.get(), 0), korvo::CFileNotFoundError)
        << "a served URI that cannot be opened throws from the try form too";
    // openOrCreate creates the file but not the folder it should lie in.
    P<IURI> inMissingFolder = fileURI("no folder/x.txt");
    EXPECT_THROW(m_factory->openIOStream(inMissingFolder.get(), 0, EOpenMode::openOrCreate),
                 korvo::CFileNotFoundError);
}

TEST_F(DiskStream, otherSchemesAreNotServed)
{
    P<IURI> uri = korvo::createURI(String("registry://HKEY_CURRENT_USER/Software/x"));
    const auto mode = EOpenMode::openOrCreate;
    // From a try form, null means that the scheme is not served at all, whereas a served URI that
    // fails to open throws. The forms without "try" have no such answer and throw in both cases.
    EXPECT_TRUE(m_factory->tryOpenInStream(uri.get(), 0).isNull());
    EXPECT_TRUE(m_factory->tryOpenResetableInStream(uri.get(), 0).isNull());
    EXPECT_TRUE(m_factory->tryOpenSeekableInStream(uri.get(), 0).isNull());
    EXPECT_TRUE(m_factory->tryOpenOutStream(uri.get(), 0, mode).isNull());
    EXPECT_TRUE(m_factory->tryOpenResetableOutStream(uri.get(), 0, mode).isNull());
    EXPECT_TRUE(m_factory->tryOpenSeekableOutStream(uri.get(), 0, mode).isNull());
    EXPECT_TRUE(m_factory->tryOpenIOStream(uri.get(), 0, mode).isNull());
    EXPECT_TRUE(m_factory->tryOpenResetableIOStream(uri.get(), 0, mode).isNull());
    EXPECT_TRUE(m_factory->tryOpenSeekableIOStream(uri.get(), 0, mode).isNull());
    EXPECT_THROW(m_factory->openInStream(uri.get(), 0), korvo::CFileNotFoundError);
    EXPECT_THROW(m_factory->openSeekableOutStream(uri.get(), 0, mode), korvo::CFileNotFoundError);
    EXPECT_THROW(m_factory->openResetableIOStream(uri.get(), 0, mode), korvo::CFileNotFoundError);
    // The stream classes themselves refuse such a URI as well.
    EXPECT_THROW(CDiskInStream(uri.get(), 0), korvo::CFileNotFoundError);
}

TEST_F(DiskStream, aFileURIWithoutAPathIsNotFound)
{
    // Only the scheme is filled in. It is enough for the factory to feel responsible, so even the
    // try forms throw here instead of answering null.
    P<IURI> uri = adopt<IURI>(new korvo::CURI("file", String(), String(), String(), String(), String(), String()));
    ASSERT_FALSE(uri->hasPath());
    EXPECT_THROW(m_factory->tryOpenInStream(uri.get(), 0), korvo::CFileNotFoundError);
    EXPECT_THROW(m_factory->openOutStream(uri.get(), 0, EOpenMode::createOrEmpty), korvo::CFileNotFoundError);
    EXPECT_THROW(m_factory->tryOpenSeekableIOStream(uri.get(), 0, EOpenMode::openOrCreate),
                 korvo::CFileNotFoundError);
}

TEST_F(DiskStream, aRelativeURIIsALocalPath)
{
    writeText(path("relative.txt"), "here");
    const auto previous = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it has to be put back before anything
    // can leave the test.
    std::filesystem::current_path(m_folder.path());
    P<IURI> uri = korvo::makeURI(String("relative.txt"));
    P<korvo::IInStream> stream;
    // EXPECT_NO_THROW catches an error and lets the test go on, so the next line restores the
    // folder in any case. An ASSERT placed before that line could return too early.
    EXPECT_NO_THROW(stream = m_factory->openInStream(uri.get(), korvo::shareRead));
    std::filesystem::current_path(previous);
    ASSERT_TRUE(stream);
    // The stream was bound to its file when it was opened, so the change of folder since then does
    // not matter.
    EXPECT_EQ(readString(stream.get(), 10), "here");
}

TEST_F(DiskStream, anOpenModeOutOfRangeIsAnInvalidArgument)
{
    P<IURI> uri = fileURI("never.txt");
    for (const int mode : {0, 4, -1}) {
        SCOPED_TRACE(mode);
        // The cast forces a value that is no open mode past the compiler, so the check must happen
        // at run time.
        EXPECT_THROW(m_factory->openOutStream(uri.get(), 0, static_cast<EOpenMode>(mode)), korvo::CInvalidArgError);
    }
    // The mode has to be refused before the file is created.
    EXPECT_FALSE(std::filesystem::exists(path("never.txt")));
}

TEST_F(DiskStream, readFullyConsumesWhatIsLeftAndThrowsAtTheEnd)
{
    writeText(path("short.bin"), "0123456789");
    P<korvo::IInStream> stream = m_factory->openInStream(fileURI("short.bin").get(), 0);
    uint8_t buffer[10] = {};
    stream->readFully(buffer, 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), "012345");
    // Only 4 of the 10 bytes are left. They are consumed and stored at the start of the buffer
    // before the error is thrown, as the next checks show.
    EXPECT_EQ(errorText<korvo::CEndOfStreamError>([&] { stream->readFully(buffer, 10); }),
              "Unexpected end of data stream.");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "6789");
    EXPECT_TRUE(stream->isAtEnd());
}

TEST_F(DiskStream, skipStopsAtTheEndAndSkipFullyDoesNot)
{
    writeText(path("skip.bin"), std::string(50, 'x'));
    P<korvo::ISeekableInStream> stream = m_factory->openSeekableInStream(fileURI("skip.bin").get(), 0);
    stream->seek(20);
    // From 20 in a file of 50 bytes only 30 can be skipped, and the answer says so.
    EXPECT_EQ(stream->skip(100), 30);
    EXPECT_TRUE(stream->isAtEnd());
    EXPECT_EQ(stream->skipAvailable(5), 0);
    // Moves on without looking at the size: 50 + 100 = 150, far behind the last byte, and no
    // error.
    stream->skipFully(100);
    EXPECT_EQ(stream->getPosition(), 150);
    // Beyond the end skip must not move back to it.
    EXPECT_EQ(stream->skip(10), 0);
    // What is left is 50 - 150 = -100. Moving by that amount would land at 50, so a negative rest
    // has to count as 0.
    EXPECT_EQ(stream->getPosition(), 150);
}

TEST_F(DiskStream, aClosedStreamRefusesItsOperations)
{
    P<CDiskIOStream> stream = openIO("closed.bin");
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    // The URI outlives the close, so a closed stream can still say which file it was.
    ASSERT_TRUE(stream->getURI());
    EXPECT_EQ(utf8(stream->getURI()->getPath()), path("closed.bin"));
    uint8_t byte = 0;
    const std::function<void()> calls[] = {
        [&] { stream->read(&byte, 1); }, [&] { stream->write(&byte, 1); }, [&] { stream->getPosition(); },
        [&] { stream->getSize(); },      [&] { stream->seek(0); },         [&] { stream->flush(); },
        [&] { stream->skip(1); },        [&] { stream->mark(); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(errorText<korvo::CStreamClosedError>(call), "The stream has been closed.");
    // Closing twice is allowed, in contrast to the other calls above.
    EXPECT_NO_THROW(stream->close());
}

TEST_F(DiskStream, markersReturnToTheirPosition)
{
    writeText(path("marked.bin"), "0123456789");
    P<korvo::ISeekableInStream> stream = m_factory->openSeekableInStream(fileURI("marked.bin").get(), 0);
    stream->seek(5);
    P<korvo::IStreamMarker> marker = stream->mark();
    EXPECT_EQ(readString(stream.get(), 3), "567");
    // For a disk stream a marker is only a position, so discarding it frees nothing and the reset
    // below still works.
    marker->discard();
    stream->reset(marker.get());
    EXPECT_EQ(stream->getPosition(), 5);

    // A marker of another disk stream is a position too.
    P<CDiskIOStream> other = openIO("other.bin");
    other->write(bytesOf("ab"), 2);
    // The other stream stands at 2 after its write, so this one moves to 2 and reads the character
    // "2", which leaves it at 3.
    stream->reset(other->mark().get());
    EXPECT_EQ(readString(stream.get(), 1), "2");

    // Implements the marker interface but holds no position that a disk stream could read.
    class CForeignMarker : public korvo::CObject, public korvo::IStreamMarker {
    public:
        void discard() override {}
    };
    P<korvo::IStreamMarker> foreign = adopt<korvo::IStreamMarker>(new CForeignMarker);
    EXPECT_THROW(stream->reset(foreign.get()), korvo::CCastError);
    EXPECT_THROW(stream->reset(nullptr), korvo::CInvalidArgError);
    // Neither of the refused resets may move the stream: 3 is where the last good read ended.
    EXPECT_EQ(stream->getPosition(), 3);
}

TEST_F(DiskStream, exclusiveOpensCannotCoexist)
{
    P<CDiskIOStream> first = openIO("shared.bin");
    // shareNone rules out a second open even from the same process.
    EXPECT_EQ(errorText<korvo::CError>([&] { openIO("shared.bin"); }), systemText(ERROR_SHARING_VIOLATION));
    first->close();
    // The stream is a temporary that is destroyed within this statement, which closes the file
    // again. Otherwise the opens below would violate its sharing.
    EXPECT_NO_THROW(openIO("shared.bin"));

    // Readers that let others read and write meet no violation.
    const uint32_t both = korvo::shareRead | korvo::shareWrite;
    P<korvo::IInStream> reader = m_factory->openInStream(fileURI("shared.bin").get(), both);
    // Sharing has to agree in both directions: each open must allow the access of those already
    // there, and they must allow its own.
    P<korvo::IOutStream> writer =
        m_factory->openOutStream(fileURI("shared.bin").get(), both, EOpenMode::openExisting);
    writer->write(bytesOf("hi"), 2);
    // The reader sees the bytes although the writer is still open and was not flushed, so a write
    // may not linger in a buffer of the stream.
    EXPECT_EQ(readString(reader.get(), 2), "hi");
    // A reader that does not share writing cannot join an open writer, and
    // keeps a later writer out.
    EXPECT_THROW(m_factory->openInStream(fileURI("shared.bin").get(), korvo::shareRead), korvo::CError);
    // `reader` may stay open, because it only reads and shareRead allows that. The writer is what
    // stands in the way of the next open.
    writer->close();
    P<korvo::IInStream> strictReader = m_factory->openInStream(fileURI("shared.bin").get(), korvo::shareRead);
    // This writer would share everything, but the strict reader that is already there does not
    // allow writing.
    EXPECT_THROW(m_factory->openOutStream(fileURI("shared.bin").get(), both, EOpenMode::openExisting),
                 korvo::CError);
}

TEST_F(DiskStream, readingAWriteOnlyStreamIsRefusedAndLeavesItUsable)
{
    P<CDiskIOStream> stream = adopt(
        new CDiskIOStream(fileURI("write-only.bin").get(), 0, EOpenMode::createOrEmpty, korvo::win32::diskWrite));
    uint8_t buffer[4] = {};
    // The stream was opened without diskRead, so the system itself refuses the read, and the error
    // carries its text.
    EXPECT_EQ(errorText<korvo::CError>([&] { stream->read(buffer, 4); }), systemText(ERROR_ACCESS_DENIED));
    stream->write(bytesOf("ok"), 2);
    stream->close();
    EXPECT_EQ(readText(path("write-only.bin")), "ok");

    P<CDiskInStream> reader = adopt(new CDiskInStream(fileURI("write-only.bin").get(), 0));
    EXPECT_EQ(readString(reader.get(), 4), "ok");
}

// Guards the one stream class behind every kind: an in-stream must not pass
// for an out- or IO-stream, nor an out-stream for an in- or IO-stream, and an
// IO stream opened with one access only admits to that access's kinds.
TEST_F(DiskStream, eachStreamAdmitsOnlyTheKindsItsAccessAllows)
{
    using namespace korvo;
    writeText(path("kinds.bin"), "kinds");
    const P<IURI> uri = fileURI("kinds.bin");
    const uint32_t share = shareRead | shareWrite;
    // A row tells how to open a stream and which access it has; the expected answers are derived
    // from these two flags.
    struct SStream {
        const char* name;
        std::function<P<IStreamBase>()> open;
        bool canRead;
        bool canWrite;
    };
    // Opens the IO class with an access of the caller's choice, which shows that the access given
    // decides, not the class. It hides the fixture's method of the same name.
    const auto openIO = [&](uint32_t access) {
        return P<IStreamBase>(adopt(new CDiskIOStream(uri.get(), share, EOpenMode::openExisting, access)));
    };
    const SStream streams[] = {
        {"in", [&] { return P<IStreamBase>(m_factory->openSeekableInStream(uri.get(), share)); }, true, false},
        {"out",
         [&] { return P<IStreamBase>(m_factory->openSeekableOutStream(uri.get(), share, EOpenMode::openExisting)); },
         false, true},
        {"IO",
         [&] { return P<IStreamBase>(m_factory->openSeekableIOStream(uri.get(), share, EOpenMode::openExisting)); },
         true, true},
        {"read-only IO", [&] { return openIO(win32::diskRead); }, true, false},
        {"write-only IO", [&] { return openIO(win32::diskWrite); }, false, true},
    };
    // A row pairs an interface with the access it requires. Rows that need neither apply to each
    // of the streams above.
    struct SKind {
        const char* name;
        bool (*admitted)(IBase*);
        bool needsRead;
        bool needsWrite;
    };
    const SKind kinds[] = {
        {"IInStream", admits<IInStream>, true, false},
        {"IResetableInStream", admits<IResetableInStream>, true, false},
        {"ISeekableInStream", admits<ISeekableInStream>, true, false},
        {"IOutStream", admits<IOutStream>, false, true},
        {"IResetableOutStream", admits<IResetableOutStream>, false, true},
        {"ISeekableOutStream", admits<ISeekableOutStream>, false, true},
        {"IIOStream", admits<IIOStream>, true, true},
        {"IResetableIOStream", admits<IResetableIOStream>, true, true},
        {"ISeekableIOStream", admits<ISeekableIOStream>, true, true},
        {"IStreamBase", admits<IStreamBase>, false, false},
        {"ISeekableStream", admits<ISeekableStream>, false, false},
    };
    for (const SStream& stream : streams) {
        const P<IStreamBase> object = stream.open();
        for (const SKind& kind : kinds) {
            // A need counts only if the kind has it. The read-only IO stream as IIOStream gives
            // true && (false || false), so it must be denied; as IStreamBase nothing is needed and
            // it must be admitted. 5 streams by 11 kinds make 55 checks.
            const bool expected = (stream.canRead || !kind.needsRead) && (stream.canWrite || !kind.needsWrite);
            EXPECT_EQ(kind.admitted(object.get()), expected) << stream.name << " stream as " << kind.name;
        }
    }
}

TEST_F(DiskStream, aFullDiskIsAnErrorNotASuccess)
{
    // On Linux this device accepts an open but fails each write as if the disk were full.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    P<korvo::IOutStream> stream =
        m_factory->openOutStream(uriOf("/dev/full").get(), korvo::shareWrite, EOpenMode::openExisting);
    const std::string data(4096, 'x');
    EXPECT_EQ(errorText<korvo::CError>([&] { stream->write(bytesOf(data), 4096); }), systemText(ERROR_DISK_FULL));
    // writeSome may write less than asked, but a full disk must be an error here too and not an
    // answer of 0.
    EXPECT_EQ(errorText<korvo::CError>([&] { stream->writeSome(bytesOf(data), 1); }), systemText(ERROR_DISK_FULL));
    // The failed writes leave the stream open, so the caller still has to close it.
    EXPECT_FALSE(stream->isClosed());
    EXPECT_NO_THROW(stream->flush());
}

TEST_F(DiskStream, negativeCountsAreInvalidArguments)
{
    P<CDiskIOStream> stream = openIO("counts.bin");
    stream->write(bytesOf("0123456789"), 10);
    // A position in the middle makes a wrong move visible in either direction.
    stream->seek(4);
    uint8_t buffer[8] = {};
    // The last two calls have a valid count but no buffer, which must be refused in the same way.
    const std::function<void()> calls[] = {
        [&] { stream->read(buffer, -1); },      [&] { stream->readAvailable(buffer, -1); },
        [&] { stream->readFully(buffer, -1); }, [&] { stream->write(buffer, -1); },
        [&] { stream->writeSome(buffer, -1); }, [&] { stream->skip(-1); },
        [&] { stream->skipAvailable(-1); },     [&] { stream->skipFully(-1); },
        [&] { stream->write(nullptr, 1); },     [&] { stream->read(nullptr, 1); },
    };
    for (const auto& call : calls)
        EXPECT_THROW(call(), korvo::CInvalidArgError);
    // The arguments must be checked before anything is moved or written; a skip by -1 would show
    // here as 3.
    EXPECT_EQ(stream->getPosition(), 4);
    EXPECT_EQ(stream->getSize(), 10);
}

TEST_F(DiskStream, aSeekBeforeTheStartIsAnErrorAndKeepsThePosition)
{
    P<CDiskIOStream> stream = openIO("seek.bin");
    stream->write(bytesOf("abc"), 3);
    EXPECT_EQ(errorText<korvo::CError>([&] { stream->seek(-1); }), systemText(ERROR_NEGATIVE_SEEK));
    // 3 - 4 = -1, so the position computed from the end is refused like the one given directly.
    EXPECT_THROW(stream->seekFromEnd(-4), korvo::CError);
    EXPECT_EQ(stream->getPosition(), 3);
}

TEST_F(DiskStream, oneStreamSharedByThreadsKeepsEachWriteWhole)
{
    P<CDiskIOStream> stream = openIO("threads.bin");
    constexpr int writesPerThread = 500;
    // Each write is a record of 8 equal letters, so a record that was torn or overlaid by the
    // other thread can be recognised.
    auto writer = [&](char letter) {
        const std::string record(8, letter);
        for (int i = 0; i < writesPerThread; ++i)
            stream->write(bytesOf(record), 8);
    };
    std::thread first(writer, 'a');
    std::thread second(writer, 'b');
    first.join();
    second.join();
    stream->close();
    const std::string contents = readText(path("threads.bin"));
    // 2 threads * 500 records * 8 bytes = 8000. If writing and advancing the position were not one
    // step, two records could land at the same place and the file would be shorter.
    ASSERT_EQ(contents.size(), size_t{2 * writesPerThread * 8});
    // The order of the records depends on the threads and is not checked; only that each block of
    // 8 holds a single letter.
    for (size_t at = 0; at < contents.size(); at += 8)
        EXPECT_EQ(contents.substr(at, 8), std::string(8, contents[at])) << "at " << at;
}

TEST_F(DiskStream, theStreamManagerOpensFilesThroughTheFactory)
{
    P<korvo::CStreamManager> manager = adopt(new korvo::CStreamManager);
    manager->addStreamFactory(m_factory);
    P<korvo::IIOStream> stream = manager->openIOStream(fileURI("managed.bin").get(), 0, EOpenMode::createOrEmpty);
    // Every kind offers the seekable forms of its interfaces.
    EXPECT_NE(korvo::cast<korvo::ISeekableIOStream>(stream.get()), nullptr);
    EXPECT_NE(korvo::cast<korvo::ISeekableOutStream>(stream.get()), nullptr);
    stream->write(bytesOf("via manager"), 11);
    stream->close();
    // Possible only after the close above, since neither of the opens shares the file.
    P<korvo::IInStream> in = manager->openInStream(fileURI("managed.bin").get(), 0);
    EXPECT_NE(korvo::cast<korvo::ISeekableStream>(in.get()), nullptr);
    // The text has 11 bytes, so asking for 20 gives a short read with the whole text.
    EXPECT_EQ(readString(in.get(), 20), "via manager");
    manager->removeStreamFactory(m_factory.get());
}
