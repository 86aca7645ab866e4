// Helpers of the chunk-file tests: owning handles, chunk builders, an
// in-memory base stream and files on disk.
#pragma once

#include "chunkfile/BaseStream.h"
#include "chunkfile/StreamError.h"
#include "chunkfile/WinFileStream.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"
#include "winapi/kernel32.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace chunktest {

// Gives the reference back through release instead of deleting the object. A unique_ptr calls its
// deleter only for non-null pointers, so no check is needed.
struct Releaser {
    template <class T>
    void operator()(T* object) const
    {
        object->release();
    }
};

template <class T>
using Owned = std::unique_ptr<T, Releaser>;

// Takes over the reference the caller already has and adds none, so the raw pointer must not be
// released a second time.
template <class T>
Owned<T> own(T* object)
{
    return Owned<T>(object);
}

// Lowest byte first: 258 becomes 02 01 followed by six zero bytes.
inline std::string littleEndian64(uint64_t value)
{
    std::string bytes(8, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// Starts with the highest byte and shifts it up. Without the unsigned cast, a byte such as 0xFF
// could turn negative and set all the higher bits. A range outside the string throws from at.
inline uint64_t readLittleEndian64(const std::string& bytes, size_t offset)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(offset + i));
    return value;
}

// The tag must have four characters, which is not checked. chunk("data", "abc") gives 4 + 8 + 3 =
// 15 bytes, with 3 as the stored size.
inline std::string chunk(const std::string& tag, const std::string& payload)
{
    return tag + littleEndian64(payload.size()) + payload;
}

// The same layout with an eight-character magic; the stored size leaves out the 16 header bytes.
inline std::string chunkFile(const std::string& magic, const std::string& payload)
{
    return magic + littleEndian64(payload.size()) + payload;
}

// Copies the bytes in the machine's own order, which matches the little-endian tags on a
// little-endian machine.
inline uint32_t tagValue(const char* tag)
{
    uint32_t value = 0;
    std::memcpy(&value, tag, 4);
    return value;
}

// A base stream over bytes in memory; growth goes through the base class.
class CMemoryStream : public chf::CBaseStream {
public:
    explicit CMemoryStream(std::string bytes = {}) : m_bytes(bytes.begin(), bytes.end()) {}

    uint64_t getPosition() override { return m_position; }
    uint64_t getSize() override { return m_bytes.size(); }
    // Accepts positions past the end; a later read there throws, while a write fills the space
    // between with zeros.
    void seek(uint64_t position) override { m_position = position; }
    void write(const void* buffer, uint32_t count) override
    {
        if (m_position + count > m_bytes.size())
            m_bytes.resize(m_position + count);
        std::memcpy(m_bytes.data() + m_position, buffer, count);
        m_position += count;
    }
    void read(void* buffer, uint32_t count) override
    {
        // The position is tested first so that the subtraction cannot wrap. With six bytes,
        // position 4 and count 3, only two are left and the read throws without moving.
        if (m_position > m_bytes.size() || count > m_bytes.size() - m_position)
            throw chf::CStreamError("memory stream: read past the end");
        std::memcpy(buffer, m_bytes.data() + m_position, count);
        m_position += count;
    }
    // Leaves the position alone, even if it now lies past the end.
    void setSize(uint64_t size) override { m_bytes.resize(size); }

    std::string bytes() const { return {m_bytes.begin(), m_bytes.end()}; }

private:
    std::vector<uint8_t> m_bytes;
    uint64_t m_position = 0;
};

using testsupport::readText;
using testsupport::writeText;

// A file stream that may write, as a chunk file opened for changes needs.
inline chf::CWinFileStream* openForChange(const std::string& path)
{
    // OPEN_EXISTING makes a missing file an error instead of creating an empty one.
    HANDLE file = CreateFileW(testsupport::utf16(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + path);
    // The caller receives the new object's reference and passes it to own.
    return new chf::CWinFileStream(file);
}

inline std::string pattern(size_t length, unsigned seed = 1)
{
    std::string bytes(length, '\0');
    // i * 131 alone repeats every 256 bytes. The shifted term adds one per 512, so with seed 1
    // byte 0 is 7 but byte 512 is 8, and data misplaced by one such block is noticed.
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
    return bytes;
}

}
