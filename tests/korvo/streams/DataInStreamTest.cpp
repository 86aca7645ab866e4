// The data input stream: little-endian typed reads, strings, the operations
// it passes on, and the capabilities it admits to through cast.
#include "ForwardInStream.h"
#include "support/MemoryStreams.h"
#include "support/StringText.h"

#include "korvo/Cast.h"
#include "korvo/DataInStream.h"
#include "korvo/Errors.h"
#include "korvo/URI.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

using namespace korvo;
using korvotest::CForwardInStream;
using testsupport::CMemoryStreamFactory;
using testsupport::utf8;

namespace {

using Value = std::variant<uint64_t, int64_t, double, bool>;

// The wrapped stream refuses reset by default, so a stream made here can neither mark nor seek.
// Tests that need either build their own.
P<CDataInStream> dataOver(std::vector<uint8_t> bytes)
{
    return adopt(new CDataInStream(adopt<IInStream>(new CForwardInStream(std::move(bytes)))));
}

// Puts the count before the text as four bytes, low byte first: 3 becomes 03 00 00 00. The count
// is not compared with the text's length, so a test can pass one that is too large, too small or
// negative.
std::vector<uint8_t> withCount(int32_t count, const std::string& text)
{
    // Shifting the unsigned form keeps negative counts well defined: -1 becomes FF FF FF FF.
    const auto n = static_cast<uint32_t>(count);
    std::vector<uint8_t> bytes{static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                               static_cast<uint8_t>(n >> 24)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// One typed read and its result. The bytes must be exactly as many as the read takes, since one
// test puts a guard byte after them and another drops the last of them.
struct STypedRead {
    const char* name;
    std::vector<uint8_t> bytes;
    std::function<Value(IDataInStream&)> read;
    // Variants are equal only if they hold the same alternative, so the read function must widen
    // its result to the very type used here, such as uint64_t for an unsigned read.
    Value expected;
};

const std::vector<STypedRead>& typedReads()
{
    // The values tell byte orders and signs apart. The bytes 01 02 give 0x0201, which is 513,
    // where the other order would give 258. FF is 255 unsigned and -1 signed. The double
    // C004000000000000 is -1.25 times 2, so -2.5.
    static const std::vector<STypedRead> cases = {
        {"readUInt8", {0xFF}, [](IDataInStream& s) -> Value { return uint64_t{s.readUInt8()}; }, uint64_t{255}},
        {"readInt8", {0xFF}, [](IDataInStream& s) -> Value { return int64_t{s.readInt8()}; }, int64_t{-1}},
        {"readUInt16",
         {0x01, 0x02},
         [](IDataInStream& s) -> Value { return uint64_t{s.readUInt16()}; },
         uint64_t{513}},
        {"readInt16", {0xFE, 0xFF}, [](IDataInStream& s) -> Value { return int64_t{s.readInt16()}; }, int64_t{-2}},
        {"readUInt32",
         {0x78, 0x56, 0x34, 0x12},
         [](IDataInStream& s) -> Value { return uint64_t{s.readUInt32()}; },
         uint64_t{0x12345678}},
        {"readInt32",
         {0x00, 0x00, 0x00, 0x80},
         [](IDataInStream& s) -> Value { return int64_t{s.readInt32()}; },
         int64_t{std::numeric_limits<int32_t>::min()}},
        {"readUInt64",
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01},
         [](IDataInStream& s) -> Value { return uint64_t{s.readUInt64()}; },
         uint64_t{0x0102030405060708}},
        {"readInt64",
         {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         [](IDataInStream& s) -> Value { return int64_t{s.readInt64()}; },
         int64_t{-2}},
        {"readDouble",
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0},
         [](IDataInStream& s) -> Value { return s.readDouble(); },
         -2.5},
        {"readFloat",
         {0x00, 0x00, 0xC0, 0x3F},
         [](IDataInStream& s) -> Value { return double{s.readFloat()}; },
         1.5},
        {"readBool of 0", {0x00}, [](IDataInStream& s) -> Value { return s.readBool(); }, false},
        {"readBool of 2", {0x02}, [](IDataInStream& s) -> Value { return s.readBool(); }, true},
        {"readUInt",
         {0x01, 0x00, 0x00, 0x80},
         [](IDataInStream& s) -> Value { return uint64_t{s.readUInt()}; },
         uint64_t{0x80000001}},
        {"readInt",
         {0xFF, 0xFF, 0xFF, 0x7F},
         [](IDataInStream& s) -> Value { return int64_t{s.readInt()}; },
         int64_t{std::numeric_limits<int32_t>::max()}},
    };
    return cases;
}

TEST(DataInStream, typedReadsAreLittleEndianAndTakeTheirWidth)
{
    for (const STypedRead& c : typedReads()) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = c.bytes;
        // The guard byte follows the value. Reading it back afterwards shows that the typed read
        // took neither too few bytes nor too many.
        bytes.push_back(0xA5);
        const P<CDataInStream> stream = dataOver(bytes);
        EXPECT_EQ(c.read(*stream), c.expected);
        EXPECT_EQ(stream->getPosition(), static_cast<int64_t>(c.bytes.size()));
        EXPECT_EQ(stream->readUInt8(), 0xA5);
    }
}

TEST(DataInStream, typedReadsOneByteShortThrowEndOfStream)
{
    for (const STypedRead& c : typedReads()) {
        SCOPED_TRACE(c.name);
        // Each case has at least one byte, so end() - 1 is valid. For the one-byte reads the
        // stream is then empty.
        const P<CDataInStream> stream = dataOver({c.bytes.begin(), c.bytes.end() - 1});
        EXPECT_THROW(c.read(*stream), CEndOfStreamError);
    }
}

TEST(DataInStream, readStringTakesCountedUTF8Bytes)
{
    struct SCase {
        std::vector<uint8_t> bytes;
        std::string expected;
    };
    // The count is in bytes, not characters: the third case holds two characters in five bytes. In
    // the last case the count of 2 leaves the z unread, so the position ends at 6.
    const SCase cases[] = {
        {withCount(3, "abc"), "abc"},
        {withCount(0, ""), ""},
        {withCount(5, "\xC3\xA9\xE2\x82\xAC"), "\xC3\xA9\xE2\x82\xAC"},
        {withCount(2, "xyz"), "xy"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.expected);
        const P<CDataInStream> stream = dataOver(c.bytes);
        const String text = stream->readString();
        // A count of zero must give an empty string, not a null one.
        EXPECT_TRUE(text.isNotNull());
        EXPECT_EQ(utf8(text), c.expected);
        EXPECT_EQ(stream->getPosition(), 4 + static_cast<int64_t>(c.expected.size()));
    }
}

TEST(DataInStream, readStringLongerThanOnePieceArrivesWhole)
{
    // Long enough that the string has to be put together from several reads if these are limited
    // in size. The running alphabet makes pieces that are swapped or joined at the wrong place
    // show up as a mismatch.
    std::string text(200'001, '\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 26);
    const P<CDataInStream> stream = dataOver(withCount(static_cast<int32_t>(text.size()), text));
    EXPECT_EQ(utf8(stream->readString()), text);
    EXPECT_TRUE(stream->isAtEnd());
}

// Fault: a negative count from the stream reached the string factory as a length.
TEST(DataInStream, readStringWithNegativeCountIsAStreamError)
{
    for (const int32_t count : {-1, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(count);
        const P<CDataInStream> stream = dataOver(withCount(count, "abcdefgh"));
        // The end-of-stream handler comes before the general one, so that such an error fails the
        // test instead of passing as the expected stream error. An error of another type leaves
        // the test body and fails it as well.
        try {
            stream->readString();
            ADD_FAILURE() << "no error";
        } catch (const CEndOfStreamError&) {
            ADD_FAILURE() << "an end-of-stream error for a corrupt count";
        } catch (const CStreamError&) {
        }
    }
}

// Fault: a huge count from the stream was allocated and asked for in one piece.
TEST(DataInStream, readStringWithHugeCountReadsInPiecesUpToTheEnd)
{
    // The source is kept in a pointer of its own type, so that it can be asked for its largest
    // request after the read has failed. Its count claims 2147483647 bytes, but only three follow.
    const P<CForwardInStream> source =
        adopt(new CForwardInStream(withCount(std::numeric_limits<int32_t>::max(), "abc")));
    const P<CDataInStream> stream = adopt(new CDataInStream(source));
    EXPECT_THROW(stream->readString(), CEndOfStreamError);
    // No single call may ask for more than 1048576 bytes, so a corrupt count costs at most one
    // such piece before the end is noticed.
    EXPECT_LE(source->largestRequest(), 1 << 20);
}

// Runs the data stream over a seekable memory stream. The digit at each offset equals the offset,
// so a byte that was read tells where the stream stood.
class DataInStreamOverMemory : public testing::Test {
protected:
    DataInStreamOverMemory() { m_factory->setFile("data", std::string("0123456789")); }

    P<ISeekableInStream> openData()
    {
        return m_factory->openSeekableInStream(m_factory->uriOf("data").get(), shareRead);
    }

    // Members are initialised before the constructor's body runs, so the body can already store
    // the file in the factory.
    const P<CMemoryStreamFactory> m_factory = adopt(new CMemoryStreamFactory);
};

TEST_F(DataInStreamOverMemory, passesStreamOperationsToTheWrappedStream)
{
    // Kept beside the data stream to show that both have one position: what the wrapper reads also
    // moves the source.
    const P<ISeekableInStream> source = openData();
    const P<CDataInStream> stream = adopt(new CDataInStream(source));
    EXPECT_EQ(stream->getSize(), 10);
    EXPECT_EQ(utf8(stream->getURI()->getText()), "memory:data");

    stream->seek(6);
    // The characters 6 and 7 are 0x36 and 0x37. With the low byte first they read as 0x3736, and
    // the source then stands at 8.
    EXPECT_EQ(stream->readUInt16(), 0x3736u);
    EXPECT_EQ(source->getPosition(), 8);
    // Four before the end of ten bytes is 6, and five back from there is 1. Reading that one digit
    // leaves the position at 2.
    stream->seekFromEnd(-4);
    EXPECT_EQ(stream->getPosition(), 6);
    stream->seekRelative(-5);
    EXPECT_EQ(stream->readUInt8(), '1');

    // Marked at 2, with eight bytes left, so a skip of 100 reports 8 and stops at the end. After
    // the reset the next three bytes are again those from offset 2.
    const P<IStreamMarker> marker = stream->mark();
    EXPECT_EQ(stream->skip(100), 8);
    EXPECT_TRUE(stream->isAtEnd());
    stream->reset(marker.get());
    uint8_t bytes[3] = {};
    EXPECT_EQ(stream->read(bytes, 3), 3);
    EXPECT_EQ(std::string(bytes, bytes + 3), "234");

    // Closing the wrapper must close the source too, and later reads must report the closed stream
    // rather than its end.
    stream->close();
    EXPECT_TRUE(source->isClosed());
    EXPECT_TRUE(stream->isClosed());
    EXPECT_THROW(stream->readUInt8(), CStreamClosedError);
}

// The data stream's class has the seek and mark methods whatever it wraps, so its C++ type says
// nothing about what will work. cast has to answer from the wrapped stream, for the plain stream
// interfaces and the data stream ones alike.
TEST_F(DataInStreamOverMemory, castAdmitsOnlyTheWrappedStreamsCapabilities)
{
    struct SCase {
        const char* name;
        std::function<P<IInStream>()> open;
        bool resettable;
        bool seekable;
    };
    const SCase cases[] = {
        {"seekable", [this] { return P<IInStream>(openData()); }, true, true},
        {"resettable only",
         [] {
             return adopt<IInStream>(new CForwardInStream({1, 2}, CForwardInStream::EReset::offered));
         },
         true, false},
        {"forward only",
         [] {
             return adopt<IInStream>(new CForwardInStream({1, 2}));
         },
         false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const P<CDataInStream> stream = adopt(new CDataInStream(c.open()));
        // Starting from a plain IBase leaves the answer to the query at run time instead of a
        // conversion known to the compiler.
        IBase* object = static_cast<IDataInStream*>(stream.get());
        EXPECT_NE(cast<IInStream>(object), nullptr);
        EXPECT_NE(cast<IDataInStream>(object), nullptr);
        EXPECT_EQ(cast<IResetableInStream>(object) != nullptr, c.resettable);
        EXPECT_EQ(cast<IResetableDataInStream>(object) != nullptr, c.resettable);
        EXPECT_EQ(cast<IResetableStream>(object) != nullptr, c.resettable);
        EXPECT_EQ(cast<ISeekableInStream>(object) != nullptr, c.seekable);
        EXPECT_EQ(cast<ISeekableDataInStream>(object) != nullptr, c.seekable);
        EXPECT_EQ(cast<ISeekableStream>(object) != nullptr, c.seekable);
    }
}

TEST(DataInStream, missingCapabilitiesThrowMethodNotImplemented)
{
    const P<CDataInStream> stream = dataOver({1, 2, 3});
    // The conversion compiles although the wrapped stream can neither mark nor seek, so a missing
    // capability shows only when the method is called.
    ISeekableDataInStream& data = *stream;
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"mark", [&] { data.mark(); }},
        {"reset", [&] { data.reset(nullptr); }},
        {"seek", [&] { data.seek(1); }},
        {"seekFromEnd", [&] { data.seekFromEnd(-1); }},
        {"seekRelative", [&] { data.seekRelative(1); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_THROW(call(), CMethodNotImplementedError);
    }
    // The refused calls must not have moved the stream, so its first byte is still the next one.
    EXPECT_EQ(data.readUInt8(), 1);
}

TEST(DataInStream, resetReachesAResettableOnlyStream)
{
    const P<CDataInStream> stream = adopt(
        new CDataInStream(adopt<IInStream>(new CForwardInStream({1, 2, 3}, CForwardInStream::EReset::offered))));
    EXPECT_EQ(stream->readUInt8(), 1);
    const P<IStreamMarker> marker = stream->mark();
    // The marker was taken at offset 1. The bytes 02 03 read as 0x0302 and use up the stream, and
    // the reset makes 02 the next byte again.
    EXPECT_EQ(stream->readUInt16(), 0x0302u);
    stream->reset(marker.get());
    EXPECT_EQ(stream->readUInt8(), 2);
    // Being able to reset does not bring seeking with it.
    EXPECT_THROW(stream->seek(0), CMethodNotImplementedError);
}

TEST(DataInStream, nullStreamIsRefused)
{
    // The constructor itself must refuse null, so that the error comes before any read.
    EXPECT_THROW(CDataInStream(nullptr), CInvalidArgError);
}

}
