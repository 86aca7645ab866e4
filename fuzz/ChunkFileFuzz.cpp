// Chunk files from raw bytes: open one, walk its chunks recursively through
// iterators and read every payload through a stream. Each step is checked
// against the layout read straight from the bytes: where the file and each
// chunk sequence end, which chunk comes next, and that every window reads as
// the bytes at its place and refuses reads past its end.
#include "FuzzCheck.h"
#include "InputBaseStream.h"
#include "chunkfile/ChunkFile.h"
#include "chunkfile/StreamError.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using chf::CChunkFile;
using chf::CChunkIterator;
using chf::CChunkStream;

struct SReleaser {
    template <class T>
    void operator()(T* object) const
    {
        object->release();
    }
};

template <class T>
using Owned = std::unique_ptr<T, SReleaser>;

constexpr uint64_t headerSize = CChunkStream::headerSize;
constexpr uint64_t fileHeaderSize = CChunkFile::magicSize + 8;
// Chunks nested deeper are still read by their parent's walk, only not opened.
constexpr int maxDepth = 32;

template <class Operation>
void checkRefused(Operation operation)
{
    try {
        operation();
    } catch (const chf::CStreamError&) {
        return;
    }
    FUZZ_FAIL("an operation outside the file's layout was not refused");
}

class CWalker {
public:
    explicit CWalker(const uint8_t* data) : m_data(data) {}

    uint64_t littleEndian(uint64_t at, int width) const
    {
        uint64_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = value << 8 | m_data[at + static_cast<uint64_t>(i)];
        return value;
    }

    // Reads the window [start, start + size) in pieces of growing size.
    void checkReads(chf::IStream& stream, uint64_t start, uint64_t size) const
    {
        FUZZ_CHECK(stream.getSize() == size);
        stream.seek(0);
        std::vector<uint8_t> buffer;
        uint64_t done = 0;
        for (uint64_t piece = 1; done < size; piece = piece * 3 + 1) {
            const auto count = static_cast<uint32_t>(std::min(piece, size - done));
            buffer.resize(count);
            stream.read(buffer.data(), count);
            FUZZ_CHECK(std::memcmp(buffer.data(), m_data + start + done, count) == 0);
            done += count;
        }
        FUZZ_CHECK(stream.getPosition() == size);
        stream.read(buffer.data(), 0);
        uint8_t byte = 0;
        checkRefused([&] { stream.read(&byte, 1); });
        stream.seek(size + 1);
        checkRefused([&] { stream.read(&byte, 0); });
    }

    // A stream kept open after the walk, with the window it must read as.
    struct SOpenStream {
        Owned<CChunkStream> stream;
        uint64_t start;
        uint64_t size;
    };

    // Walks the chunks of the window [start, start + size) that the iterator
    // covers; the streams opened on them join `streams`, so they outlive the
    // iterators they came from.
    void walk(CChunkIterator& iterator, uint64_t start, uint64_t size, int depth,
              std::vector<SOpenStream>& streams) const
    {
        uint64_t offset = 0;
        for (;;) {
            if (size - offset < headerSize) {
                FUZZ_CHECK(!iterator.next());
                break;
            }
            const uint64_t chunkSize = littleEndian(start + offset + 4, 8);
            if (chunkSize > size - offset - headerSize) {
                checkRefused([&] { iterator.next(); });
                FUZZ_CHECK(!iterator.next());
                break;
            }
            FUZZ_CHECK(iterator.next());
            FUZZ_CHECK(iterator.getTag() == littleEndian(start + offset, 4));
            const uint64_t payloadStart = start + offset + headerSize;
            Owned<CChunkStream> stream(iterator.openStream());
            checkReads(*stream, payloadStart, chunkSize);
            if (depth < maxDepth) {
                Owned<CChunkIterator> child(iterator.openIterator());
                walk(*child, payloadStart, chunkSize, depth + 1, streams);
            }
            streams.push_back({std::move(stream), payloadStart, chunkSize});
            offset += headerSize + chunkSize;
        }
        checkRefused([&] { Owned<CChunkStream> stream(iterator.openStream()); });
        checkReads(iterator, start, size);

        // A second walk starts over at the first chunk.
        iterator.rewind();
        if (offset > 0) {
            FUZZ_CHECK(iterator.next());
            FUZZ_CHECK(iterator.getTag() == littleEndian(start, 4));
        }
    }

private:
    const uint8_t* m_data;
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Owned<fuzz::CInputBaseStream> base(new fuzz::CInputBaseStream(data, size));
    const CWalker walker(data);
    const uint64_t length = size >= fileHeaderSize ? walker.littleEndian(CChunkFile::magicSize, 8) : 0;
    if (size < fileHeaderSize || length > size - fileHeaderSize) {
        checkRefused([&] { Owned<CChunkFile> file(CChunkFile::open(base.get())); });
        return 0;
    }
    Owned<CChunkFile> file(CChunkFile::open(base.get()));
    const char* magic = file->getMagic();
    FUZZ_CHECK(std::strlen(magic) <= CChunkFile::magicSize);
    FUZZ_CHECK(std::strncmp(magic, reinterpret_cast<const char*>(data), CChunkFile::magicSize) == 0);
    std::vector<CWalker::SOpenStream> streams;
    walker.walk(*file, fileHeaderSize, length, 0, streams);
    // The streams keep their iterators, the file and the base alive.
    file.reset();
    base.reset();
    for (CWalker::SOpenStream& open : streams)
        walker.checkReads(*open.stream, open.start, open.size);
    return 0;
}
