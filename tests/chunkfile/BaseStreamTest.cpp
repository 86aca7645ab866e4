/*
 * Checks that a base stream shifts its tail correctly when bytes are inserted or erased, over
 * memory and over a file on disk, and that refused operations throw. The two shifting tests share
 * one helper and one table of gaps; the helper fetches the bytes through a callback, so the same
 * checks serve a buffer and a file. The remaining tests cover extending, erasing too much, and a
 * file handle that fails to read, write or resize.
 */
#include "ChunkTestSupport.h"

#include <gtest/gtest.h>

using namespace chunktest;

namespace {

// Runs insert then erase on `stream` (holding `original`) and checks the bytes
// after each step through `contents`.
template <class Stream, class Contents>
void insertThenErase(Stream& stream, const std::string& original, uint64_t position, uint64_t count,
                     Contents contents)
{
    stream.seek(position);
    stream.insert(count);
    ASSERT_EQ(stream.getSize(), original.size() + count);
    const std::string grown = contents();
    EXPECT_EQ(grown.compare(0, position, original, 0, position), 0) << "bytes before the gap stay";
    // For the gap at the very end both sides are empty: position plus count is 5100, exactly the
    // grown size, which compare accepts as a start.
    EXPECT_EQ(grown.compare(position + count, std::string::npos, original, position), 0)
        << "bytes after the gap move by the count";

    // Seeks again so that the erase does not depend on where insert left the position.
    stream.seek(position);
    stream.erase(count);
    EXPECT_EQ(contents(), original);
}

// A gap of count bytes opened at position in length bytes of content; {1000, 10, 5} moves bytes
// 10..999 to 15..1004.
struct GapCase {
    size_t length;
    uint64_t position;
    uint64_t count;
};

// Gaps that fit in one block, span several, reach past the old end, and sit
// at the very end.
const GapCase gapCases[] = {
    {1000, 10, 5}, {200000, 1000, 70000}, {200000, 150000, 3}, {70000, 0, 131072}, {5000, 5000, 100},
};

}

TEST(BaseStream, insertAndEraseMoveTheTailInMemory)
{
    for (const GapCase& c : gapCases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.position << " " << c.count);
        const std::string original = pattern(c.length);
        auto stream = own(new CMemoryStream(original));
        insertThenErase(*stream, original, c.position, c.count, [&] { return stream->bytes(); });
    }
}

TEST(BaseStream, insertAndEraseMoveTheTailInAFile)
{
    testsupport::TemporaryFolder folder;
    for (const GapCase& c : gapCases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.position << " " << c.count);
        const std::string path = folder.file("stream.bin");
        const std::string original = pattern(c.length, 3);
        writeText(path, original);
        auto stream = own(openForChange(path));
        // Reads by path, so each step must have reached the file and not just the stream.
        insertThenErase(*stream, original, c.position, c.count, [&] { return readText(path); });
    }
}

TEST(BaseStream, extendToAppendsAndKeepsThePosition)
{
    auto stream = own(new CMemoryStream("abc"));
    stream->seek(1);
    stream->extendTo(100000);
    EXPECT_EQ(stream->getSize(), 100000u);
    EXPECT_EQ(stream->getPosition(), 1u);
    EXPECT_EQ(stream->bytes().substr(0, 3), "abc");
}

TEST(BaseStream, erasePastTheEndIsRefused)
{
    auto stream = own(new CMemoryStream("abcdef"));
    stream->seek(4);
    // Only two bytes follow position 4, so erasing three must fail as a whole instead of cutting
    // off those two.
    EXPECT_THROW(stream->erase(3), chf::CStreamError);
    EXPECT_EQ(stream->bytes(), "abcdef");
}

TEST(WinFileStream, failedOperationsThrow)
{
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("short.bin");
    writeText(path, "0123");
    HANDLE handle = chf::openFileHandle(testsupport::utf16(path).c_str());
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    auto stream = own(new chf::CWinFileStream(handle));
    char buffer[8];
    EXPECT_THROW(stream->read(buffer, 5), chf::CStreamError) << "a short read fails";
    // Gives the last position check a known start, wherever the failed read left the stream.
    stream->seek(0);
    EXPECT_THROW(stream->write("x", 1), chf::CStreamError) << "the handle was opened for reading";
    EXPECT_THROW(stream->setSize(2), chf::CStreamError);
    EXPECT_EQ(stream->getSize(), 4u);
    EXPECT_EQ(stream->getPosition(), 0u) << "a failed resize seeks back";
}
