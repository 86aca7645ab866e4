/*
 * Checks that changing the length of an open chunk keeps the sizes of all chunks around it right.
 * Each test opens a chunk file, steps to a chunk with next, opens a stream or a nested iterator on
 * it, and writes, inserts or erases there. Open streams and iterators must agree on the new sizes
 * at once, while the stored bytes are compared after the inner scope has released them. The last
 * test checks that refused changes leave the bytes as they were.
 */
#include "ChunkTestSupport.h"
#include "chunkfile/ChunkFile.h"

#include <gtest/gtest.h>

using namespace chunktest;
using chf::CChunkFile;

namespace {

// payload: STMP { data "abc", cmnt "xyz" }, apid "zz"
const std::string nestedPayload = chunk("data", "abc") + chunk("cmnt", "xyz");
// The nested payload is 15 + 15 = 30 bytes, so this one is 42 + 14 = 56.
const std::string filePayload = chunk("STMP", nestedPayload) + chunk("apid", "zz");

// Offsets of the size fields in the file.
constexpr size_t fileLengthField = 8;
// A 16-byte file header comes first, then the four-byte tag, which puts this size at offset 20.
constexpr size_t stmpSizeField = 16 + 4;
// Skips the file header, the 12-byte STMP header and data's own tag, giving offset 32.
constexpr size_t dataSizeField = 16 + 12 + 4;

// Reads the iterator's current chunk whole through a fresh stream, so the size used is the one the
// iterator reports now, not the one it had earlier.
std::string readChunkPayload(chf::CChunkIterator& iterator)
{
    auto stream = own(iterator.openStream());
    std::string bytes(stream->getSize(), '\0');
    stream->read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

}

TEST(ChunkGrowth, writingPastTheEndGrowsEveryEnclosingChunkOnDisk)
{
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("pack.bin");
    writeText(path, chunkFile("URESFILE", filePayload));
    {
        // Declared in an inner scope so that every stream is released, innermost first, before the
        // file is compared with the expected bytes.
        auto base = own(openForChange(path));
        auto file = own(CChunkFile::open(base.get()));
        ASSERT_TRUE(file->next());
        auto table = own(file->openIterator());
        ASSERT_TRUE(table->next());
        auto data = own(table->openStream());
        // Position 3 is the end of "abc", so all ten bytes written lie past the chunk and its size
        // becomes 13.
        data->seek(3);
        data->write("0123456789", 10);
        EXPECT_EQ(data->getSize(), 13u);

        // The open windows follow the growth before anything is stored.
        table->rewind();
        ASSERT_TRUE(table->next());
        EXPECT_EQ(readChunkPayload(*table), "abc0123456789") << "an open child's size wins over the stored one";
        ASSERT_TRUE(table->next());
        EXPECT_EQ(readChunkPayload(*table), "xyz");
        EXPECT_FALSE(table->next());
        ASSERT_TRUE(file->next());
        EXPECT_EQ(readChunkPayload(*file), "zz");
    }
    const std::string expected = chunkFile(
        "URESFILE", chunk("STMP", chunk("data", "abc0123456789") + chunk("cmnt", "xyz")) + chunk("apid", "zz"));
    const std::string bytes = readText(path);
    // Each enclosing size grows by the same ten bytes: the file's from 56 to 66, STMP's from 30 to
    // 40.
    EXPECT_EQ(readLittleEndian64(bytes, fileLengthField), filePayload.size() + 10);
    EXPECT_EQ(readLittleEndian64(bytes, stmpSizeField), nestedPayload.size() + 10);
    EXPECT_EQ(readLittleEndian64(bytes, dataSizeField), 13u);
    EXPECT_EQ(bytes, expected);
}

TEST(ChunkGrowth, growthOfAnEarlierChunkMovesTheIteratorsCurrentChunk)
{
    auto base = own(new CMemoryStream(chunkFile("URESFILE", filePayload)));
    auto file = own(CChunkFile::open(base.get()));
    ASSERT_TRUE(file->next());
    auto table = own(file->openIterator());
    ASSERT_TRUE(table->next());
    auto data = own(table->openStream());
    // The iterator now stands on cmnt while the stream on data stays open, so a change in data
    // happens before the iterator's current chunk.
    ASSERT_TRUE(table->next());
    ASSERT_EQ(table->getTag(), tagValue("cmnt"));

    data->seek(3);
    data->write("12345", 5);
    // The five new bytes push cmnt's header from offset 15 to 20 in the table; an iterator keeping
    // the old offset would read the wrong bytes here.
    EXPECT_EQ(readChunkPayload(*table), "xyz");
    EXPECT_FALSE(table->next());
}

// Regression: insert and erase through a plain chunk stream used to leave the
// enclosing sizes stale, which corrupts the file once the streams are gone.
TEST(ChunkGrowth, insertAndEraseInsideAChunkKeepEnclosingSizes)
{
    struct Case {
        const char* what;
        uint64_t position;
        // The sign picks the operation: a positive change inserts that many bytes, a negative one
        // erases them.
        int64_t change;
        std::string newData;
    };
    const Case cases[] = {
        {"insert", 1, 4, "aWXYZbc"},
        {"erase", 0, -2, "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto base = own(new CMemoryStream(chunkFile("URESFILE", filePayload)));
        {
            auto file = own(CChunkFile::open(base.get()));
            ASSERT_TRUE(file->next());
            auto table = own(file->openIterator());
            ASSERT_TRUE(table->next());
            auto data = own(table->openStream());
            data->seek(c.position);
            if (c.change > 0) {
                // No seek follows, so insert has to leave the position at the start of the gap for
                // "WXYZ" to fill it.
                data->insert(static_cast<uint64_t>(c.change));
                data->write("WXYZ", 4);
            } else {
                data->erase(static_cast<uint64_t>(-c.change));
            }
            EXPECT_EQ(data->getSize(), c.newData.size());
        }
        const std::string expected = chunkFile(
            "URESFILE", chunk("STMP", chunk("data", c.newData) + chunk("cmnt", "xyz")) + chunk("apid", "zz"));
        EXPECT_EQ(base->bytes(), expected);
    }
}

TEST(ChunkGrowth, erasingTheCurrentChunkClearsIt)
{
    auto base = own(new CMemoryStream(chunkFile("URESFILE", filePayload)));
    {
        auto file = own(CChunkFile::open(base.get()));
        ASSERT_TRUE(file->next());
        auto table = own(file->openIterator());
        ASSERT_TRUE(table->next());
        table->seek(0);
        // Header and payload together, so the whole data chunk disappears and cmnt moves to offset
        // 0.
        table->erase(12 + 3);
        EXPECT_EQ(table->getTag(), 0u);
        // The iterator must go on at the place of the erased chunk; stepping over its old length
        // would skip cmnt.
        ASSERT_TRUE(table->next());
        EXPECT_EQ(table->getTag(), tagValue("cmnt"));
        EXPECT_FALSE(table->next());
    }
    EXPECT_EQ(base->bytes(), chunkFile("URESFILE", chunk("STMP", chunk("cmnt", "xyz")) + chunk("apid", "zz")));
}

TEST(ChunkGrowth, accessOutsideTheChunkIsRefused)
{
    auto base = own(new CMemoryStream(chunkFile("URESFILE", filePayload)));
    auto file = own(CChunkFile::open(base.get()));
    ASSERT_TRUE(file->next());
    auto stmp = own(file->openStream());
    // One byte is left in the chunk, so erasing two would take the first byte of the apid chunk
    // behind it.
    stmp->seek(stmp->getSize() - 1);
    EXPECT_THROW(stmp->erase(2), chf::CStreamError);
    // An insert exactly at the end would append; one byte further it would leave a hole, so it is
    // refused.
    stmp->seek(stmp->getSize() + 1);
    EXPECT_THROW(stmp->insert(1), chf::CStreamError);
    EXPECT_EQ(base->bytes(), chunkFile("URESFILE", filePayload)) << "a refused change leaves the bytes alone";
}
