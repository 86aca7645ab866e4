/*
 * Checks how a chunk file is opened and walked: next steps from chunk to chunk, and openStream or
 * openIterator then gives access to the current one. Reads and nested walks must stay within the
 * chunk they were opened on, even where the file holds more bytes. Most tests build their bytes in
 * memory, several of them deliberately corrupt, and the last reads a file from disk through a
 * Windows handle.
 */
#include "ChunkTestSupport.h"
#include "chunkfile/ChunkFile.h"

#include <gtest/gtest.h>

using namespace chunktest;
using chf::CChunkFile;
using chf::CStreamError;

namespace {

// The base stream's own handle is dropped on return, so the returned file has to keep the base
// alive itself. If open throws, the handle still releases the base.
Owned<CChunkFile> openInMemory(const std::string& bytes)
{
    auto base = own(new CMemoryStream(bytes));
    return own(CChunkFile::open(base.get()));
}

// Tells the two ways a walk can end apart: false when next reports the end, true when it throws a
// stream error. Other exceptions pass through to the test.
bool walkFails(chf::CChunkIterator& iterator)
{
    try {
        while (iterator.next()) {
        }
    } catch (const CStreamError&) {
        return true;
    }
    return false;
}

}

TEST(ChunkIterator, emptyPayloadHasNoChunks)
{
    auto file = openInMemory(chunkFile("URESFILE", ""));
    EXPECT_STREQ(file->getMagic(), "URESFILE");
    EXPECT_FALSE(file->next());
    // Asked twice because the end has to be lasting, not a one-time answer.
    EXPECT_FALSE(file->next());
}

TEST(ChunkIterator, walksChunksInFileOrder)
{
    auto file = openInMemory(chunkFile("URESFILE", chunk("lang", "") + chunk("data", "12345")));
    ASSERT_TRUE(file->next());
    EXPECT_EQ(file->getTag(), tagValue("lang"));
    ASSERT_TRUE(file->next());
    EXPECT_EQ(file->getTag(), 1635017060u) << "\"data\" read as a little-endian integer";
    auto payload = own(file->openStream());
    EXPECT_EQ(payload->getSize(), 5u);
    char text[5];
    payload->read(text, 5);
    EXPECT_EQ(std::string(text, 5), "12345");
    EXPECT_FALSE(file->next());
    EXPECT_FALSE(file->next());

    file->rewind();
    ASSERT_TRUE(file->next());
    EXPECT_EQ(file->getTag(), tagValue("lang"));
}

TEST(ChunkIterator, fewerThanTwelveBytesEndTheSequence)
{
    // A chunk header takes 12 bytes, so 11 leftover bytes cannot hold one; they count as the end,
    // not as an error.
    auto file = openInMemory(chunkFile("URESFILE", chunk("STMP", "") + std::string(11, 'x')));
    ASSERT_TRUE(file->next());
    EXPECT_EQ(file->getTag(), 1347245139u);
    EXPECT_FALSE(file->next());
}

TEST(ChunkIterator, nestedIteratorStopsAtTheEndOfItsChunk)
{
    const std::string nested = chunk("data", "ab") + chunk("cmnt", "");
    auto file = openInMemory(chunkFile("URESFILE", chunk("STMP", nested) + chunk("apid", "zz")));
    ASSERT_TRUE(file->next());
    auto inner = own(file->openIterator());
    ASSERT_TRUE(inner->next());
    EXPECT_EQ(inner->getTag(), tagValue("data"));
    ASSERT_TRUE(inner->next());
    EXPECT_EQ(inner->getTag(), tagValue("cmnt"));
    EXPECT_FALSE(inner->next()) << "the apid chunk lies outside the STMP payload";

    // Walking the nested iterator must not have moved the outer one, which still steps from STMP
    // to apid.
    ASSERT_TRUE(file->next());
    EXPECT_EQ(file->getTag(), tagValue("apid"));
}

TEST(ChunkIterator, refusesReadsPastTheChunk)
{
    // The second chunk supplies bytes behind the first, so a refused read is due to the chunk's
    // limit and not to the end of the file.
    auto file = openInMemory(chunkFile("URESFILE", chunk("data", "12345") + chunk("more", "secret")));
    ASSERT_TRUE(file->next());
    auto payload = own(file->openStream());
    char buffer[16];
    EXPECT_THROW(payload->read(buffer, 6), CStreamError);
    EXPECT_EQ(payload->getPosition(), 0u);
    // Seeking past the end is allowed; only the read there fails. At position 5, exactly the end,
    // reading zero bytes still succeeds.
    payload->seek(7);
    EXPECT_THROW(payload->read(buffer, 1), CStreamError);
    payload->seek(5);
    EXPECT_NO_THROW(payload->read(buffer, 0));
}

TEST(ChunkIterator, openingWithoutACurrentChunkIsRefused)
{
    auto file = openInMemory(chunkFile("URESFILE", chunk("data", "")));
    // There is no current chunk before the first next, nor after next has returned false.
    EXPECT_THROW(file->openStream(), CStreamError);
    ASSERT_TRUE(file->next());
    EXPECT_FALSE(file->next());
    EXPECT_THROW(file->openIterator(), CStreamError);
}

TEST(ChunkIterator, corruptSizesEndTheSequenceWithAnError)
{
    // Claims six payload bytes where five follow.
    const std::string header = "data" + littleEndian64(6);
    const std::string corruptChunks[] = {
        chunk("lang", "") + header + "12345", // one byte past the file
        "data" + littleEndian64(~uint64_t{0} - 4) + "x", // wraps the offset arithmetic
    };
    for (const std::string& payload : corruptChunks) {
        auto file = openInMemory(chunkFile("URESFILE", payload));
        EXPECT_TRUE(walkFails(*file));
        EXPECT_FALSE(file->next()) << "the sequence stays ended";
        EXPECT_THROW(file->openStream(), CStreamError);
    }
}

TEST(ChunkIterator, nestedChunkCannotReachPastItsParent)
{
    // The missing sixth byte exists in the file, as the first letter of "tail", so only a check
    // against the parent's end can catch this.
    const std::string nested = "data" + littleEndian64(6) + "12345";
    auto file = openInMemory(chunkFile("URESFILE", chunk("STMP", nested) + chunk("tail", "123")));
    ASSERT_TRUE(file->next());
    auto inner = own(file->openIterator());
    EXPECT_TRUE(walkFails(*inner));
    ASSERT_TRUE(file->next()) << "the enclosing sequence goes on";
    EXPECT_EQ(file->getTag(), tagValue("tail"));
}

TEST(ChunkFile, refusesShortOrOverlongFiles)
{
    // Fifteen bytes, one short of the 16-byte file header.
    EXPECT_THROW(openInMemory("URESFILE1234567"), CStreamError);
    // The header promises 13 bytes but the empty chunk has only 12.
    EXPECT_THROW(openInMemory("URESFILE" + littleEndian64(13) + chunk("data", "")), CStreamError);
    EXPECT_THROW(openInMemory("URESFILE" + littleEndian64(~uint64_t{0})), CStreamError);
}

TEST(ChunkFile, magicIsKeptAsText)
{
    // The explicit length keeps the zero byte and what follows it in the string; the magic then
    // reads as text up to that zero.
    auto file = openInMemory(chunkFile(std::string("AB\0CDEFG", 8), ""));
    EXPECT_STREQ(file->getMagic(), "AB");
}

TEST(ChunkFile, readsALanguagePackFromDisk)
{
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("Lumivex-de.quilLang");
    writeText(path, chunkFile("URESFILE", chunk("lang", "de") + chunk("STMP", chunk("data", "texts"))));

    HANDLE handle = chf::openFileHandle(testsupport::utf16(path).c_str());
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    auto base = own(new chf::CWinFileStream(handle));
    auto file = own(CChunkFile::open(base.get()));
    // Drops the test's reference early: everything below works only if the chunk file holds its
    // own.
    base.reset();
    EXPECT_STREQ(file->getMagic(), "URESFILE");
    ASSERT_TRUE(file->next());
    // The first step lands on lang, the second on STMP, which holds the nested table.
    ASSERT_TRUE(file->next());
    auto table = own(file->openIterator());
    ASSERT_TRUE(table->next());
    auto data = own(table->openStream());
    char text[5];
    data->read(text, 5);
    EXPECT_EQ(std::string(text, 5), "texts");

    const std::string missing = folder.file("Lumivex-fr.quilLang");
    EXPECT_EQ(chf::openFileHandle(testsupport::utf16(missing).c_str()), INVALID_HANDLE_VALUE);
    // Read before any further Windows call, since another one may replace the last error.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}
