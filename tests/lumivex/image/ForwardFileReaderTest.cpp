/*
 * Checks a reader that hands out a file's bytes front to back, by reads and skips of given sizes.
 * One file of computed bytes serves all the cases, and each case runs its steps on a new reader.
 * The test keeps its own place in the file, moves it only after steps meant to succeed, and
 * recomputes the wanted bytes from it.
 */
#include "lumivex/image/ForwardFileReader.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Bytes that differ from their neighbours and do not repeat in a chunk.
uint8_t forwardPatternAt(uint64_t offset)
{
    // Multiplying by 7 alone would repeat every 256 bytes; the quotient breaks that: offset 0
    // gives 0, offset 256 gives 1792 + 1, which is 1 as a byte.
    return static_cast<uint8_t>(offset * 7 + offset / 251);
}

std::string forwardPatternFile(const testsupport::TemporaryFolder& folder, uint64_t size)
{
    std::string bytes(size, '\0');
    for (uint64_t offset = 0; offset < size; ++offset)
        bytes[offset] = static_cast<char>(forwardPatternAt(offset));
    const std::string path = folder.file("pattern.bin");
    // The temporary stream is closed at the end of this statement, so the bytes are written out
    // before a reader opens the path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

struct SForwardStep {
    bool skip;
    uint64_t count;
};

// Each step's bytes are the file's at the reader's place, across the
// chunks the reader fills; a step past the end fails, and so does every
// read after it.
TEST(ForwardFileReader, handsOutTheFilesBytesInOrderAcrossChunksAndNotPastItsEnd)
{
    constexpr uint64_t mebibyte = uint64_t{1} << 20;
    const testsupport::TemporaryFolder folder;
    const std::string path = forwardPatternFile(folder, 3 * mebibyte + 123);
    const struct {
        const char* name;
        uint64_t offset;
        std::vector<SForwardStep> steps;
        // The steps that succeed; the others fail.
        size_t succeeding;
    } cases[] = {
        {"rows that straddle each chunk's end",
         54,
         {{false, 64000},
          {true, 3},
          {false, 1048000},
          {false, 70000},
          {false, 1048576},
          {false, 900000},
          {false, 17}},
         7},
        {"a read larger than a chunk", 0, {{false, 2 * mebibyte + 5}, {false, 1}}, 2},
        {"skips within and past the buffered bytes",
         10,
         {{false, 100}, {true, 1000}, {true, 2 * mebibyte}, {false, 500}},
         4},
        {"the last byte exactly", 0, {{true, 3 * mebibyte + 122}, {false, 1}}, 2},
        {"a read one byte past the end", 0, {{true, 3 * mebibyte}, {false, 124}, {false, 1}}, 1},
        {"a skip past the end", 0, {{false, 100}, {true, 3 * mebibyte + 24}, {false, 1}}, 1},
        {"an offset past the end", 3 * mebibyte + 124, {{false, 1}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lvx::CFileReader file(path);
        ASSERT_TRUE(file.isOpen());
        lvx::CForwardFileReader reader(file, c.offset);
        uint64_t place = c.offset;
        for (size_t index = 0; index < c.steps.size(); ++index) {
            SCOPED_TRACE("step " + std::to_string(index));
            const SForwardStep& step = c.steps[index];
            // Successes come first in a case, since a failure is final: after skipping 3 MiB, 123
            // bytes are left, so reading 124 fails, and so does the read of 1 that would have
            // fitted before.
            const bool expected = index < c.succeeding;
            if (step.skip) {
                EXPECT_EQ(reader.skip(step.count), expected);
            } else {
                const uint8_t* bytes = reader.next(static_cast<size_t>(step.count));
                ASSERT_EQ(bytes != nullptr, expected);
                for (uint64_t at = 0; bytes && at < step.count; ++at) {
                    if (bytes[at] != forwardPatternAt(place + at)) {
                        ADD_FAILURE() << "byte " << place + at;
                        // One report a step is enough; a shifted buffer would otherwise report
                        // nearly every byte.
                        break;
                    }
                }
            }
            if (expected) {
                place += step.count;
                // Skipped bytes count as consumed, but the starting offset does not.
                EXPECT_EQ(reader.consumed(), place - c.offset);
            }
        }
    }
}

}
