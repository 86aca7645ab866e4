/*
 * Fills a pixel buffer from raw or run-length TGA data. The run-length path decodes packets
 * through CBlockReader, which reads ahead in blocks; the decoder tells it before each read how
 * many bytes are certain to follow, and that bounds the block.
 */
#include "TGAPixelReader.h"

#include "korvo/Errors.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace korvo::gui {

namespace {

constexpr int32_t blockSize = 64 * 1024;

// The stream's bytes through a block buffer.
class CBlockReader {
public:
    explicit CBlockReader(IInStream& stream) : m_stream(stream), m_block(new uint8_t[blockSize]) {}

    // Copies count bytes to the target. At least `ahead` bytes (count or
    // more) are still to come from here; no block read goes past them.
    void read(uint8_t* target, int64_t count, int64_t ahead)
    {
        while (count > 0) {
            // Refilled only when the block is used up, so `ahead` then counts from the stream's
            // own position.
            if (m_offset == m_size)
                refill(ahead);
            const int32_t n = static_cast<int32_t>(std::min<int64_t>(count, m_size - m_offset));
            std::memcpy(target, m_block.get() + m_offset, static_cast<size_t>(n));
            m_offset += n;
            target += n;
            count -= n;
            ahead -= n;
        }
    }

private:
    void refill(int64_t ahead)
    {
        // At least 1 byte is asked for, so a result of 0 can only mean the end of the stream. A
        // short read is fine, as read() loops.
        m_size = m_stream.read(m_block.get(), static_cast<int32_t>(std::clamp<int64_t>(ahead, 1, blockSize)));
        m_offset = 0;
        if (m_size <= 0) {
            m_size = 0;
            throw CEndOfStreamError(m_stream.getURI().get());
        }
    }

    IInStream& m_stream;
    std::unique_ptr<uint8_t[]> m_block;
    int32_t m_size = 0;
    int32_t m_offset = 0;
};

void readRunLengthPixels(IInStream& stream, int64_t pixelCount, int32_t bytesPerPixel, uint8_t* pixels)
{
    const auto leastBytesFor = [bytesPerPixel](int64_t pixelsLeft) {
        return leastRunLengthBytes(pixelsLeft, bytesPerPixel);
    };
    CBlockReader reader(stream);
    for (int64_t left = pixelCount; left > 0;) {
        uint8_t packetHeader = 0;
        // With 300 pixels of 3 bytes left, at least 12 bytes are still to come, so the first block
        // is at most 12 bytes.
        reader.read(&packetHeader, 1, leastBytesFor(left));
        // The low 7 bits hold the count less 1: 0x82 repeats one pixel 3 times, 0x02 is followed
        // by 3 separate pixels.
        const int64_t count = std::min<int64_t>((packetHeader & 0x7F) + 1, left);
        const int64_t afterPacket = leastBytesFor(left - count);
        if (packetHeader & 0x80) {
            // Once the head is known, the packet's own bytes are certain and are added to the
            // least the later packets can take.
            reader.read(pixels, bytesPerPixel, bytesPerPixel + afterPacket);
            for (int64_t i = 1; i < count; ++i)
                std::memcpy(pixels + i * bytesPerPixel, pixels, static_cast<size_t>(bytesPerPixel));
        } else {
            reader.read(pixels, count * bytesPerPixel, count * bytesPerPixel + afterPacket);
        }
        pixels += count * bytesPerPixel;
        left -= count;
    }
}

}

void readTGAPixels(IInStream& stream, const STGAHeader& header, uint8_t* pixels)
{
    if (header.pixelCount() == 0)
        return;
    if (header.isRunLength())
        readRunLengthPixels(stream, header.pixelCount(), header.bytesPerPixel(), pixels);
    else
        stream.readFully(pixels, static_cast<int32_t>(header.pixelCount() * header.bytesPerPixel()));
}

}
