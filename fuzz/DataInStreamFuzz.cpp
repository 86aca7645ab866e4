// The data input stream over a memory stream holding the input: each step
// reads an operation byte from the stream itself and then a value of the kind
// it names (or marks, resets, skips, seeks), until the stream throws. Every
// value must be the little-endian bytes at its place and move the position
// by its width. The end of the stream (CEndOfStreamError), a negative string
// length (CStreamError) and a seek before the start (CInvalidArgError) end a
// run as expected; any other error is a finding.
#include "FuzzCheck.h"
#include "korvo/DataInStream.h"
#include "korvo/Errors.h"
#include "support/MemoryStreams.h"

#include <cstring>
#include <vector>

using namespace korvo;

namespace {

// Seeks and resets can move the stream back onto bytes already run, so the input's length does not
// bound the number of steps; this does.
constexpr int maxSteps = 256;

// Runs operations on the stream while keeping the raw input beside it, so each result can be
// compared with the bytes it came from. Both must hold the same bytes.
class CStepper {
public:
    CStepper(const uint8_t* data, size_t size, const P<CDataInStream>& stream)
        : m_data(data)
        , m_size(static_cast<int64_t>(size))
        , m_stream(stream)
    {
    }

    // One operation; the stream throws once it is used up.
    void step()
    {
        const uint8_t operation = m_stream->readUInt8();
        // Taken after the operation byte, so it is where the operation's own data begins.
        const int64_t start = m_stream->getPosition();
        // Residues 0 to 18 have their own case and 19 goes to the default: byte 37 gives 17, a
        // relative seek.
        switch (operation % 20) {
        case 0:
            checkValue(start, 1, m_stream->readUInt8());
            break;
        case 1:
            checkValue(start, 2, m_stream->readUInt16());
            break;
        case 2:
            checkValue(start, 4, m_stream->readUInt32());
            break;
        case 3:
            checkValue(start, 8, m_stream->readUInt64());
            break;
        case 4:
            // The cast to the unsigned type of the same width stops sign extension: -1 must
            // compare as 0xFF, not as 64 set bits.
            checkValue(start, 1, static_cast<uint8_t>(m_stream->readInt8()));
            break;
        case 5:
            checkValue(start, 2, static_cast<uint16_t>(m_stream->readInt16()));
            break;
        case 6:
            checkValue(start, 4, static_cast<uint32_t>(m_stream->readInt32()));
            break;
        case 7:
            checkValue(start, 8, static_cast<uint64_t>(m_stream->readInt64()));
            break;
        case 8: {
            const double value = m_stream->readDouble();
            // Compared as bits, since a NaN is unequal to itself and -0.0 equals 0.0.
            uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            checkValue(start, 8, bits);
            break;
        }
        case 9: {
            const float value = m_stream->readFloat();
            uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            checkValue(start, 4, bits);
            break;
        }
        case 10:
            FUZZ_CHECK(m_stream->readBool() == (littleEndian(start, 1) != 0));
            FUZZ_CHECK(m_stream->getPosition() == start + 1);
            break;
        case 11:
            checkValue(start, 4, m_stream->readUInt());
            break;
        case 12:
            checkValue(start, 4, static_cast<uint32_t>(m_stream->readInt()));
            break;
        case 13: {
            const String text = m_stream->readString();
            // The prefix is a signed 32-bit byte count: with 5 the string ends at start + 9. The
            // text may have fewer characters than bytes, so its length is only bounded.
            const auto count = static_cast<int32_t>(littleEndian(start, 4));
            FUZZ_CHECK(count >= 0 && text.length() <= count);
            FUZZ_CHECK(m_stream->getPosition() == start + 4 + count);
            break;
        }
        case 14:
            // Markers and their positions are pushed and popped together, so the last entries of
            // both vectors belong to the same mark.
            m_markers.push_back(m_stream->mark());
            m_markedPositions.push_back(start);
            FUZZ_CHECK(m_stream->getPosition() == start);
            break;
        case 15:
            if (!m_markers.empty()) {
                m_stream->reset(m_markers.back().get());
                FUZZ_CHECK(m_stream->getPosition() == m_markedPositions.back());
                m_markers.pop_back();
                m_markedPositions.pop_back();
            }
            break;
        case 16: {
            const int32_t count = m_stream->readUInt8();
            const int32_t skipped = m_stream->skip(count);
            // The count byte itself sits at start, hence the - 1. With size 10, start 4 and count
            // 200, 5 bytes are skipped: running into the end shortens the skip instead of
            // throwing.
            FUZZ_CHECK(skipped == std::min<int64_t>(count, std::max<int64_t>(m_size - start - 1, 0)));
            break;
        }
        case 17:
            // The offset byte is read before the seek, so the move counts from start + 1. An
            // offset of -2 lands on this operation's own byte and repeats it until the step limit.
            m_stream->seekRelative(m_stream->readInt8());
            break;
        case 18: {
            // Large enough for the highest count a byte can give, 255.
            uint8_t buffer[256];
            const int32_t count = m_stream->readUInt8();
            const int32_t read = m_stream->read(buffer, count);
            FUZZ_CHECK(read == std::min<int64_t>(count, std::max<int64_t>(m_size - start - 1, 0)));
            FUZZ_CHECK(read == 0 || std::memcmp(buffer, m_data + start + 1, static_cast<size_t>(read)) == 0);
            break;
        }
        default:
            FUZZ_CHECK(m_stream->isAtEnd() == (start >= m_size));
            FUZZ_CHECK(m_stream->getSize() == m_size);
            break;
        }
    }

private:
    // Builds the value from the highest byte down: bytes 34 12 give 0x12, then 0x1234. There is no
    // bounds check, so at + width must stay within the input.
    uint64_t littleEndian(int64_t at, int width) const
    {
        uint64_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = value << 8 | m_data[at + i];
        return value;
    }

    // The caller's read is an argument and so is done before this body runs: a read that throws at
    // the end never reaches the raw bytes, and the position checked is the one after the read.
    void checkValue(int64_t start, int width, uint64_t value) const
    {
        FUZZ_CHECK(value == littleEndian(start, width));
        FUZZ_CHECK(m_stream->getPosition() == start + width);
    }

    // Not owned; the input must outlive the stepper.
    const uint8_t* m_data;
    int64_t m_size;
    P<CDataInStream> m_stream;
    std::vector<P<IStreamMarker>> m_markers;
    std::vector<int64_t> m_markedPositions;
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const P<testsupport::CMemoryStreamFactory> factory = adopt(new testsupport::CMemoryStreamFactory);
    // The stream gets its own copy of the input, under the name that the URI below refers to.
    factory->setFile("input", std::vector<uint8_t>(data, data + size));
    const P<IURI> uri = createURI(String("memory:input"));
    const P<CDataInStream> stream = adopt(new CDataInStream(factory->openSeekableInStream(uri.get(), shareRead)));
    CStepper stepper(data, size, stream);
    // An empty input throws in the first step. Exceptions of types not caught here leave the
    // function and so count as crashes.
    try {
        for (int i = 0; i < maxSteps; ++i)
            stepper.step();
    } catch (const CStreamError&) {
    } catch (const CInvalidArgError&) {
    }
    return 0;
}
