/*
 * Checks that changes made through a parent respect chunks that are still open inside it. Each
 * case writes a small chunk file to disk, opens children, then inserts, writes or erases through
 * the table or the file around them. Afterwards the children are released first, then the chunk
 * file, then the base stream, and only then are the bytes on disk compared, because sizes may be
 * stored as late as the release.
 */
#include "ChunkTestSupport.h"
#include "chunkfile/ChunkFile.h"

#include <gtest/gtest.h>

using namespace chunktest;
using chf::CChunkFile;
using chf::CChunkIterator;
using chf::CChunkStream;

namespace {

// payload: STMP { data "abc", cmnt "xyz" }, apid "zz"
const std::string tablePayload = chunk("data", "abc") + chunk("cmnt", "xyz");
// STMP takes 12 + 30 bytes and apid 14, so apid's header starts at offset 42 of these 56 bytes.
const std::string openedFilePayload = chunk("STMP", tablePayload) + chunk("apid", "zz");
// Fourteen bytes: a 12-byte header and "12".
const std::string newChunk = chunk("ntry", "12");

// A chunk file on disk, opened for changes.
struct OpenFile {
    explicit OpenFile(const std::string& bytes) : path(folder.file("pack.bin"))
    {
        writeText(path, bytes);
        base = own(openForChange(path));
        file = own(CChunkFile::open(base.get()));
    }

    // The order of these members matters: path is built from folder, and destruction runs
    // backwards, so file and base are released before the folder goes away.
    testsupport::TemporaryFolder folder;
    std::string path;
    Owned<chf::CWinFileStream> base;
    Owned<CChunkFile> file;
};

}

// Regression: bytes inserted at a parent's end grew its last open child and
// its current chunk, so the child swallowed the new chunk when released.
TEST(ChunkOpenChild, chunkAppendedAtTheParentsEndFollowsTheOpenLastChild)
{
    enum class Appender { file, table };
    enum class Way { insertThenWrite, writePastTheEnd };
    // The appender is the parent that receives the new chunk, and the way is how its end is
    // extended; both ways must give the same bytes.
    struct Case {
        const char* what;
        Appender appender;
        Way way;
        std::string expected;
    };
    const std::string appendedToTable =
        chunkFile("URESFILE", chunk("STMP", tablePayload + newChunk) + chunk("apid", "zz"));
    const std::string appendedToFile = chunkFile("URESFILE", openedFilePayload + newChunk);
    const Case cases[] = {
        {"table inserts", Appender::table, Way::insertThenWrite, appendedToTable},
        {"table writes", Appender::table, Way::writePastTheEnd, appendedToTable},
        {"file inserts", Appender::file, Way::insertThenWrite, appendedToFile},
        {"file writes", Appender::file, Way::writePastTheEnd, appendedToFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFile disk(chunkFile("URESFILE", openedFilePayload));
        {
            CChunkFile& file = *disk.file;
            ASSERT_TRUE(file.next());
            auto table = own(file.openIterator());
            ASSERT_TRUE(table->next());
            // The second step makes cmnt current, the table's last chunk, whose end coincides with
            // the table's end.
            ASSERT_TRUE(table->next());
            auto cmnt = own(table->openStream());
            ASSERT_TRUE(file.next());
            auto apid = own(file.openStream());

            CChunkIterator& appender = c.appender == Appender::table ? *table : file;
            // The end is offset 30 for the table and 56 for the file. It is also the end of the
            // open last child, so the new bytes could be taken to belong to either.
            appender.seek(appender.getSize());
            if (c.way == Way::insertThenWrite)
                appender.insert(newChunk.size());
            appender.write(newChunk.data(), static_cast<uint32_t>(newChunk.size()));

            // The children keep their sizes; all 14 new bytes belong to the parent.
            EXPECT_EQ(cmnt->getSize(), 3u);
            EXPECT_EQ(apid->getSize(), 2u);
            EXPECT_TRUE(appender.next()) << "the new chunk follows the current one";
            EXPECT_EQ(appender.getTag(), tagValue("ntry"));
        }
        // The children went out of scope above, so this releases the parent after them and before
        // the base stream it writes through.
        disk.file.reset();
        disk.base.reset();
        EXPECT_EQ(readText(disk.path), c.expected);
    }
}

// Regression: an erase reaching into an open child's header moved the child by
// the whole count, so its size was later written outside its parent; an
// insert inside the header split it.
TEST(ChunkOpenChild, changeCuttingIntoAnOpenChildIsRefusedAndChangesNothing)
{
    // Offsets inside the table's payload: data's header at 0, its payload at
    // 12..17 once grown to "abcde", cmnt's header at 17.
    enum class Change { erase, insert };
    // Position and count are relative to the payload of whichever parent makes the change. Offsets
    // through the file are 12 higher than through the table, so 20 there is 8 in the table, inside
    // data's size field.
    struct Case {
        const char* what;
        bool throughFile;
        Change change;
        uint64_t position;
        uint64_t count;
    };
    // The third case covers offsets 15..19: the last two payload bytes "de" and the first three of
    // cmnt's header. The fourth takes all of STMP's header and eight bytes of data's.
    const Case cases[] = {
        {"the header alone", false, Change::erase, 0, 12},
        {"the header's end and the payload's start", false, Change::erase, 10, 4},
        {"the payload's end and the next chunk", false, Change::erase, 15, 5},
        {"from before the chunk into the header", true, Change::erase, 0, 20},
        {"an insert inside the header", false, Change::insert, 4, 3},
        {"an insert through the file inside the header", true, Change::insert, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFile disk(chunkFile("URESFILE", openedFilePayload));
        {
            CChunkFile& file = *disk.file;
            ASSERT_TRUE(file.next());
            auto table = own(file.openIterator());
            ASSERT_TRUE(table->next());
            auto data = own(table->openStream());
            data->seek(3);
            // Growing data to five bytes gives it a new size to store, so the final comparison
            // also shows that this size lands in the right field after the refusal.
            data->write("de", 2);
            const std::string before = readText(disk.path);

            // Through the file the range starts at STMP's header.
            CChunkIterator& eraser = c.throughFile ? file : *table;
            eraser.seek(c.position);
            if (c.change == Change::erase)
                EXPECT_THROW(eraser.erase(c.count), chf::CStreamError);
            else
                EXPECT_THROW(eraser.insert(c.count), chf::CStreamError);
            // Compares the file with its state just before the attempt, so a partly done change
            // would show.
            EXPECT_EQ(readText(disk.path), before);
            EXPECT_EQ(data->getSize(), 5u);
        }
        disk.file.reset();
        disk.base.reset();
        const std::string grown = chunk("STMP", chunk("data", "abcde") + chunk("cmnt", "xyz")) + chunk("apid", "zz");
        EXPECT_EQ(readText(disk.path), chunkFile("URESFILE", grown));
    }
}

// Erases that leave every open chunk whole still go through.
TEST(ChunkOpenChild, eraseBesideOrAroundOpenChildrenIsAllowed)
{
    struct Case {
        const char* what;
        uint64_t position;
        uint64_t count;
        std::string expectedTable;
    };
    // Data is three bytes long here, so it covers 0..14 and cmnt 15..29. The second case removes
    // "bc" at 13..14, and data's stored size has to drop to 1.
    const Case cases[] = {
        {"a closed chunk after the open one", 15, 15, chunk("data", "abc")},
        {"bytes inside the open chunk's payload", 13, 2, chunk("data", "a") + chunk("cmnt", "xyz")},
        {"the whole open chunk", 0, 15, chunk("cmnt", "xyz")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFile disk(chunkFile("URESFILE", openedFilePayload));
        {
            CChunkFile& file = *disk.file;
            ASSERT_TRUE(file.next());
            auto table = own(file.openIterator());
            ASSERT_TRUE(table->next());
            // Stays open across the erase. In the last case its whole chunk is gone, so releasing
            // it must not write a size over cmnt, which now starts at offset 0.
            auto data = own(table->openStream());
            table->seek(c.position);
            table->erase(c.count);
        }
        disk.file.reset();
        disk.base.reset();
        EXPECT_EQ(readText(disk.path), chunkFile("URESFILE", chunk("STMP", c.expectedTable) + chunk("apid", "zz")));
    }
}
