// The in-memory streams that other tests use in place of files, and through
// them the stream semantics every implementation shares.
#include "support/MemoryStreams.h"
#include "support/StringText.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/Streams.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace korvo;
using testsupport::CMemoryStreamFactory;
using testsupport::utf8;

namespace {

// Each test gets a new fixture and so a new factory, which keeps writes in one test from reaching
// another. The entry's digits equal their offsets, so text that was read shows the position it
// came from.
class MemoryStream : public testing::Test {
protected:
    MemoryStream() { m_factory->setFile("digits", std::string("0123456789")); }

    P<ISeekableIOStream> openDigits()
    {
        // shareNone claims the entry for this stream alone. A test can open the digits again only
        // after the earlier stream has been closed or dropped.
        return m_factory->openSeekableIOStream(m_factory->uriOf("digits").get(), shareNone, EOpenMode::openExisting);
    }

    // Cuts the text to the number of bytes really read, so a short read gives a shorter string and
    // a read at the end an empty one.
    static std::string readText(IInStream& stream, int32_t count)
    {
        std::string text(static_cast<size_t>(count), '\0');
        const int32_t got = stream.read(reinterpret_cast<uint8_t*>(text.data()), count);
        text.resize(static_cast<size_t>(got));
        return text;
    }

    // IIOStream is no IOutStream, but has the same write.
    template <class Stream>
    static void writeText(Stream& stream, const std::string& text)
    {
        stream.write(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
    }

    const P<CMemoryStreamFactory> m_factory = adopt(new CMemoryStreamFactory);
};

TEST_F(MemoryStream, readGivesUpToTheCountAndZeroAtTheEnd)
{
    const P<ISeekableIOStream> stream = openDigits();
    EXPECT_EQ(stream->getSize(), 10);
    EXPECT_EQ(readText(*stream, 4), "0123");
    EXPECT_EQ(stream->getPosition(), 4);
    EXPECT_FALSE(stream->isAtEnd());
    // Only six bytes are left of the hundred asked for. A short read is no error, and a further
    // read at the end gives nothing and leaves the position at 10.
    EXPECT_EQ(readText(*stream, 100), "456789");
    EXPECT_TRUE(stream->isAtEnd());
    EXPECT_EQ(readText(*stream, 5), "");
    EXPECT_EQ(stream->getPosition(), 10);
}

TEST_F(MemoryStream, readFullyConsumesWhatIsLeftBeforeItThrows)
{
    const P<ISeekableIOStream> stream = openDigits();
    uint8_t buffer[10] = {};
    stream->seek(6);
    // From offset 6 only four of the ten bytes exist. They arrive in the buffer and the stream is
    // left at its end: the failed call is not rolled back.
    EXPECT_THROW(stream->readFully(buffer, 10), CEndOfStreamError);
    EXPECT_EQ(std::string(buffer, buffer + 4), "6789");
    EXPECT_TRUE(stream->isAtEnd());

    // After the error the stream is still usable once it has been moved back.
    stream->seek(2);
    stream->readFully(buffer, 3);
    EXPECT_EQ(std::string(buffer, buffer + 3), "234");
    EXPECT_EQ(stream->getPosition(), 5);
}

// skip reports how far it got, 3 from offset 7 of ten. skipFully returns nothing and here goes on
// to 107 without an error, unlike readFully, which throws when bytes are missing. Past the end the
// stream counts as at its end and reads give nothing.
TEST_F(MemoryStream, skipStopsAtTheEndButSkipFullyMayPassIt)
{
    const P<ISeekableIOStream> stream = openDigits();
    stream->seek(7);
    EXPECT_EQ(stream->skip(100), 3);
    EXPECT_EQ(stream->getPosition(), 10);
    EXPECT_EQ(stream->skipAvailable(5), 0);

    stream->seek(7);
    stream->skipFully(100);
    EXPECT_EQ(stream->getPosition(), 107);
    EXPECT_TRUE(stream->isAtEnd());
    EXPECT_EQ(readText(*stream, 5), "");
}

TEST_F(MemoryStream, seeksCountFromTheirOrigin)
{
    struct Case {
        const char* what;
        std::function<void(ISeekableIOStream&)> move;
        int64_t position; // -1: refused, the position stays at 4
    };
    // All moves start at 4 in a stream of ten bytes. Eleven before the end and five back both come
    // to -1 and are refused, while four back comes to exactly 0 and is allowed. Going past the
    // end, as with 12, is allowed too.
    const Case cases[] = {
        {"seek", [](ISeekableIOStream& s) { s.seek(7); }, 7},
        {"seek past the end", [](ISeekableIOStream& s) { s.seek(12); }, 12},
        {"seek before the start", [](ISeekableIOStream& s) { s.seek(-1); }, -1},
        {"end", [](ISeekableIOStream& s) { s.seekFromEnd(0); }, 10},
        {"before the end", [](ISeekableIOStream& s) { s.seekFromEnd(-3); }, 7},
        {"before the start from the end", [](ISeekableIOStream& s) { s.seekFromEnd(-11); }, -1},
        {"forward", [](ISeekableIOStream& s) { s.seekRelative(2); }, 6},
        {"back", [](ISeekableIOStream& s) { s.seekRelative(-4); }, 0},
        {"back before the start", [](ISeekableIOStream& s) { s.seekRelative(-5); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened anew for each case. The pointer goes at the end of the loop's body, which frees
        // the exclusive claim for the next round.
        const P<ISeekableIOStream> stream = openDigits();
        stream->seek(4);
        if (c.position < 0) {
            // A refused move must leave the position alone, not set it to the start or to a
            // negative value.
            EXPECT_THROW(c.move(*stream), CInvalidArgError);
            EXPECT_EQ(stream->getPosition(), 4);
        } else {
            c.move(*stream);
            EXPECT_EQ(stream->getPosition(), c.position);
        }
    }
}

TEST_F(MemoryStream, resetReturnsToTheMarkedPosition)
{
    const P<ISeekableIOStream> stream = openDigits();
    stream->seek(5);
    const P<IStreamMarker> marker = stream->mark();
    EXPECT_EQ(readText(*stream, 3), "567");
    stream->reset(marker.get());
    EXPECT_EQ(stream->getPosition(), 5);

    // Neither discarding the marker nor an earlier reset uses it up: it still leads back to 5 from
    // elsewhere.
    marker->discard();
    stream->seek(9);
    stream->reset(marker.get());
    EXPECT_EQ(readText(*stream, 2), "56");
}

TEST_F(MemoryStream, resetRefusesAMarkerOfAnotherKind)
{
    // Implements the marker interface, so it passes the compiler, but it holds no position the
    // stream could return to.
    class CForeignMarker : public CObject, public IStreamMarker {
    public:
        void discard() override {}
    };
    const P<ISeekableIOStream> stream = openDigits();
    stream->seek(3);
    const P<IStreamMarker> foreign = adopt<IStreamMarker>(new CForeignMarker);
    EXPECT_THROW(stream->reset(foreign.get()), CCastError);
    // The marker has to be checked before the position is touched, so the stream still stands at
    // 3.
    EXPECT_EQ(stream->getPosition(), 3);
}

TEST_F(MemoryStream, writesOverwriteExtendAndFillGapsWithZeros)
{
    const P<ISeekableIOStream> stream = openDigits();
    // Four bytes written from offset 8 replace the last two digits and add two more, which makes
    // the size 12.
    stream->seek(8);
    writeText(*stream, "abcd");
    EXPECT_EQ(stream->getPosition(), 12);
    EXPECT_EQ(stream->getSize(), 12);
    EXPECT_EQ(m_factory->getText("digits"), "01234567abcd");

    // Two past the end of twelve bytes is 14. Seeking there alone adds nothing; writing one byte
    // makes the size 15 and fills offsets 12 and 13 with zeros.
    stream->seekFromEnd(2);
    const uint8_t byte = 'z';
    EXPECT_EQ(stream->writeSome(&byte, 1), 1);
    stream->flush();
    // The length is given because a string built from the literal alone would stop at the first
    // zero byte.
    EXPECT_EQ(m_factory->getText("digits"), std::string("01234567abcd\0\0z", 15));
}

TEST_F(MemoryStream, theInOutAndIOInterfacesShareOnePosition)
{
    const P<ISeekableIOStream> stream = openDigits();
    // Both are plain pointers to the same object, which the stream pointer keeps alive.
    IOutStream* out = cast<IOutStream>(stream.get());
    ISeekableInStream* in = cast<ISeekableInStream>(stream.get());
    ASSERT_NE(out, nullptr);
    ASSERT_NE(in, nullptr);
    // Writing two bytes through one interface moves the other as well, so the read goes on at
    // offset 2. After the seek to 0, a third view sees the written bytes followed by the digits.
    writeText(*out, "ab");
    EXPECT_EQ(readText(*in, 2), "23");
    in->seek(0);
    EXPECT_EQ(readText(*stream, 4), "ab23");
}

TEST_F(MemoryStream, closedStreamsRefuseEveryOperationButIsClosedAndGetURI)
{
    // reset is not in the list because it needs a marker from when the stream was open. It is
    // checked on its own after the loop.
    const std::function<void(ISeekableIOStream&)> operations[] = {
        [](ISeekableIOStream& s) { s.getPosition(); },
        [](ISeekableIOStream& s) { s.getSize(); },
        [](ISeekableIOStream& s) {
            uint8_t b;
            s.read(&b, 1);
        },
        [](ISeekableIOStream& s) {
            uint8_t b;
            s.readFully(&b, 1);
        },
        [](ISeekableIOStream& s) {
            uint8_t b;
            s.readAvailable(&b, 1);
        },
        [](ISeekableIOStream& s) { s.skip(1); },
        [](ISeekableIOStream& s) { s.skipFully(1); },
        [](ISeekableIOStream& s) { s.skipAvailable(1); },
        [](ISeekableIOStream& s) { s.isAtEnd(); },
        [](ISeekableIOStream& s) {
            const uint8_t b = 0;
            s.write(&b, 1);
        },
        [](ISeekableIOStream& s) {
            const uint8_t b = 0;
            s.writeSome(&b, 1);
        },
        [](ISeekableIOStream& s) { s.flush(); },
        [](ISeekableIOStream& s) { s.mark(); },
        [](ISeekableIOStream& s) { s.seek(0); },
        [](ISeekableIOStream& s) { s.seekFromEnd(0); },
        [](ISeekableIOStream& s) { s.seekRelative(0); },
    };
    const P<ISeekableIOStream> stream = openDigits();
    // Taken before closing, since mark itself is refused on a closed stream.
    const P<IStreamMarker> marker = stream->mark();
    stream->close();
    // Closing a second time must do nothing, not throw.
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    ASSERT_TRUE(stream->getURI());
    EXPECT_EQ(utf8(stream->getURI()->toString()), "memory:digits");
    for (size_t i = 0; i < std::size(operations); ++i) {
        SCOPED_TRACE(i);
        // Caught by hand rather than with EXPECT_THROW so that the description can be compared
        // too. The trace gives the index of the operation that failed.
        try {
            operations[i](*stream);
            ADD_FAILURE() << "no error";
        } catch (const CStreamClosedError& error) {
            EXPECT_EQ(utf8(error.getDescription()), "The stream has been closed.");
        }
    }
    EXPECT_THROW(stream->reset(marker.get()), CStreamClosedError);
    // The refused writes of a zero byte must not have reached the entry.
    EXPECT_EQ(m_factory->getText("digits"), "0123456789");
}

TEST_F(MemoryStream, openModesTreatExistingAndMissingEntries)
{
    struct Case {
        EOpenMode mode;
        bool exists;
        const char* contents; // null: CFileNotFoundError
    };
    // Only openExisting needs the entry to be there. createOrEmpty drops the old contents, while
    // openOrCreate keeps them and makes an empty entry only where none exists.
    const Case cases[] = {
        {EOpenMode::openExisting, true, "old"}, {EOpenMode::openExisting, false, nullptr},
        {EOpenMode::createOrEmpty, true, ""},   {EOpenMode::createOrEmpty, false, ""},
        {EOpenMode::openOrCreate, true, "old"}, {EOpenMode::openOrCreate, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode)
                                        << (c.exists ? ", existing" : ", missing"));
        // A factory for each case, so that an entry made by one case is not found by the next,
        // which may need it missing.
        const P<CMemoryStreamFactory> factory = adopt(new CMemoryStreamFactory);
        if (c.exists)
            factory->setFile("f", std::string("old"));
        const P<IURI> uri = factory->uriOf("f");
        if (!c.contents) {
            EXPECT_THROW(factory->tryOpenOutStream(uri.get(), shareNone, c.mode), CFileNotFoundError);
            // The failed open must not leave an empty entry behind.
            EXPECT_FALSE(factory->getFile("f"));
            continue;
        }
        const P<IOutStream> stream = factory->tryOpenOutStream(uri.get(), shareNone, c.mode);
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->getPosition(), 0);
        // Checked while the stream is open and before anything is written, so emptying or creating
        // the entry has to happen on opening.
        EXPECT_EQ(factory->getText("f"), c.contents);
    }
}

TEST_F(MemoryStream, factoryRefusesOtherSchemesMissingEntriesAndBadModes)
{
    const P<IURI> other = createURI(String("file:///digits"));
    // For a URI the factory does not serve, the try forms return null, even with a mode that could
    // create an entry. The plain form turns the same case into a not-found error that names the
    // URI.
    EXPECT_FALSE(m_factory->tryOpenInStream(other.get(), shareNone));
    EXPECT_FALSE(m_factory->tryOpenSeekableIOStream(other.get(), shareNone, EOpenMode::openOrCreate));
    try {
        m_factory->openInStream(other.get(), shareNone);
        ADD_FAILURE() << "no error";
    } catch (const CFileNotFoundError& error) {
        EXPECT_EQ(utf8(error.getDescription()), "The file 'file:///digits' was not found.");
    }

    // A served URI that cannot be opened throws from the try form too.
    const P<IURI> missing = m_factory->uriOf("missing");
    EXPECT_THROW(m_factory->tryOpenResetableInStream(missing.get(), shareNone), CFileNotFoundError);
    EXPECT_THROW(m_factory->tryOpenIOStream(m_factory->uriOf("digits").get(), shareNone, static_cast<EOpenMode>(4)),
                 CInvalidArgError);
    // The refused open with a bad mode must not have emptied or changed the entry.
    EXPECT_EQ(m_factory->getText("digits"), "0123456789");
}

TEST_F(MemoryStream, accessDecidesWhichInterfacesAStreamAdmitsTo)
{
    const P<IURI> uri = m_factory->uriOf("digits");
    // The three streams are open on one entry at the same time, so each has to share both reading
    // and writing or the later ones would be refused.
    const P<IInStream> in = m_factory->openInStream(uri.get(), shareRead | shareWrite);
    const P<IOutStream> out = m_factory->openOutStream(uri.get(), shareRead | shareWrite, EOpenMode::openExisting);
    const P<IIOStream> io = m_factory->openIOStream(uri.get(), shareRead | shareWrite, EOpenMode::openExisting);

    // The interface returned by the open call is narrower than what the stream can do: each is
    // seekable. What cast must not reveal is the access that was not asked for, so the reader
    // admits to no writing and the writer to no reading.
    EXPECT_NE(cast<ISeekableInStream>(in.get()), nullptr);
    EXPECT_NE(cast<ISeekableStream>(in.get()), nullptr);
    EXPECT_EQ(cast<IOutStream>(in.get()), nullptr);
    EXPECT_EQ(cast<IIOStream>(in.get()), nullptr);

    EXPECT_NE(cast<ISeekableOutStream>(out.get()), nullptr);
    EXPECT_EQ(cast<IInStream>(out.get()), nullptr);
    EXPECT_EQ(cast<ISeekableIOStream>(out.get()), nullptr);

    EXPECT_NE(cast<ISeekableIOStream>(io.get()), nullptr);
    EXPECT_NE(cast<ISeekableInStream>(io.get()), nullptr);
    EXPECT_NE(cast<ISeekableOutStream>(io.get()), nullptr);
}

TEST_F(MemoryStream, shareFlagsDecideWhetherASecondOpenMayJoin)
{
    enum EKind { reader, writer, both };
    struct Case {
        EKind firstKind;
        uint32_t firstShare;
        EKind secondKind;
        uint32_t secondShare;
        bool joins;
    };
    // The second open joins only if each side's share flags allow the other's access. A writer
    // sharing reads and a reader sharing only reads clash, because the reader does not allow the
    // writer. With a reader that also shares writes, the same pair joins.
    const Case cases[] = {
        {reader, shareNone, reader, shareRead | shareWrite, false},
        {reader, shareRead, reader, shareRead, true},
        {reader, shareRead, writer, shareRead | shareWrite, false},
        {reader, shareRead | shareWrite, writer, shareRead, true},
        {writer, shareRead, reader, shareRead, false},
        {writer, shareRead, reader, shareRead | shareWrite, true},
        {both, shareRead | shareWrite, both, shareRead | shareWrite, true},
        {both, shareRead, reader, shareRead | shareWrite, true},
        {both, shareRead, both, shareRead | shareWrite, false},
    };
    // The three kinds of stream come back as their common base, which is enough for holding and
    // closing them. The case both leaves the switch for the return below it.
    const auto open = [this](EKind kind, uint32_t share) -> P<IStreamBase> {
        const P<IURI> uri = m_factory->uriOf("digits");
        switch (kind) {
        case reader:
            return m_factory->openInStream(uri.get(), share);
        case writer:
            return m_factory->openOutStream(uri.get(), share, EOpenMode::openExisting);
        case both:
            break;
        }
        return m_factory->openIOStream(uri.get(), share, EOpenMode::openExisting);
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // Has to stay alive while the second open is tried, since dropping a stream ends its
        // claim. It goes at the end of the round, so the next case starts with a free entry.
        const P<IStreamBase> first = open(c.firstKind, c.firstShare);
        if (c.joins) {
            EXPECT_TRUE(open(c.secondKind, c.secondShare));
        } else {
            // The same request is made again after closing, which shows that the refusal came from
            // the first stream's claim and not from the request itself.
            EXPECT_THROW(open(c.secondKind, c.secondShare), CError);
            // Once the first stream is closed, the second may open.
            first->close();
            EXPECT_TRUE(open(c.secondKind, c.secondShare));
        }
    }
}

TEST_F(MemoryStream, droppingAnOpenStreamEndsItsClaim)
{
    const P<IURI> uri = m_factory->uriOf("digits");
    // Not const, so that it can be set to null below. That drops the only reference without a call
    // to close.
    P<IOutStream> first = m_factory->openOutStream(uri.get(), shareNone, EOpenMode::openOrCreate);
    EXPECT_THROW(m_factory->openInStream(uri.get(), shareRead | shareWrite), CError);
    first = nullptr;
    // Opening with shareNone succeeds only if no other claim is left, which makes it the strictest
    // check that the first one is gone.
    EXPECT_TRUE(m_factory->openInStream(uri.get(), shareNone));
}

TEST_F(MemoryStream, aStreamKeepsACopyOfItsURI)
{
    const P<IURI> uri = m_factory->uriOf("digits");
    const P<IInStream> stream = m_factory->openInStream(uri.get(), shareNone);
    const P<IURI> kept = stream->getURI();
    ASSERT_TRUE(kept);
    // A different object with the same text: the stream does not hand back the caller's own URI.
    EXPECT_NE(kept.get(), uri.get());
    EXPECT_EQ(utf8(kept->toString()), "memory:digits");
}

}
