// An input stream over bytes in memory for the tests of loaders: it may
// carry a URI or none, tell its size or not (-1), stand at a start position
// other than 0, and refuse the resettable interface the way a pipe would. It
// counts the marks taken and the bytes read.
#pragma once

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/Object.h"
#include "korvo/Streams.h"
#include "korvo/URI.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <utility>
#include <vector>

namespace testsupport {

// Serves reads and skips from an owned byte vector through one cursor, m_offset. The read and skip
// calls clamp to the bytes left and return a short count at the end; their Fully forms turn that
// short count into CEndOfStreamError. Marking stores the cursor in a marker and resetting puts it
// back, while reported positions and sizes are shifted by the start position.
class CByteInStream : public korvo::CObject, public korvo::IResetableInStream {
public:
    enum class EReset { offered, refused };
    enum class ESize { told, unknown };

    class CMarker : public korvo::CObject, public korvo::IStreamMarker {
    public:
        explicit CMarker(size_t offset) : m_offset(offset) {}
        void discard() override {}
        size_t offset() const { return m_offset; }

    private:
        size_t m_offset;
    };

    CByteInStream(std::vector<uint8_t> bytes, korvo::P<korvo::IURI> uri, EReset reset = EReset::offered,
                  ESize size = ESize::told, int64_t startPosition = 0)
        : m_bytes(std::move(bytes))
        , m_uri(std::move(uri))
        , m_reset(reset)
        , m_size(size)
        , m_startPosition(startPosition)
    {
    }

    int marks = 0;

    size_t offset() const { return m_offset; }

    bool queryCast(const std::type_info& type, korvo::IBase*& delegate, korvo::SSubObject*& subObjects) override
    {
        // Refusal works through this query alone; the class still derives from the interface, so a
        // plain C++ conversion to it succeeds either way.
        if (m_reset == EReset::refused && type == typeid(korvo::IResetableInStream))
            return false;
        return CObject::queryCast(type, delegate, subObjects);
    }

    int64_t getPosition() override { return m_startPosition + static_cast<int64_t>(m_offset); }
    int64_t getSize() override
    {
        // The size is the end position, not the byte count: 10 bytes from position 100 give 110,
        // so size minus position is what is left.
        return m_size == ESize::told ? m_startPosition + static_cast<int64_t>(m_bytes.size()) : -1;
    }
    bool isClosed() override { return false; }
    void close() override {}
    korvo::P<korvo::IURI> getURI() override { return m_uri; }

    void readFully(uint8_t* buffer, int32_t count) override
    {
        if (read(buffer, count) < count)
            throw korvo::CEndOfStreamError(m_uri.get());
    }
    int32_t read(uint8_t* buffer, int32_t count) override
    {
        // A negative count becomes 0 before the cast, which would otherwise make it huge. With 10
        // bytes and the cursor at 8, a count of 5 gives 2.
        const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), m_bytes.size() - m_offset);
        // An empty vector may have a null data(), which memcpy must not get even for 0 bytes.
        if (n > 0)
            std::memcpy(buffer, m_bytes.data() + m_offset, n);
        m_offset += n;
        return static_cast<int32_t>(n);
    }
    int32_t readAvailable(uint8_t* buffer, int32_t count) override { return read(buffer, count); }
    void skipFully(int32_t count) override
    {
        if (skip(count) < count)
            throw korvo::CEndOfStreamError(m_uri.get());
    }
    int32_t skip(int32_t count) override
    {
        const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), m_bytes.size() - m_offset);
        m_offset += n;
        return static_cast<int32_t>(n);
    }
    int32_t skipAvailable(int32_t count) override { return skip(count); }
    bool isAtEnd() override { return m_offset >= m_bytes.size(); }

    korvo::P<korvo::IStreamMarker> mark() override
    {
        ++marks;
        return korvo::adopt<korvo::IStreamMarker>(new CMarker(m_offset));
    }
    // The marker has to come from this stream: its offset is taken as it is, and one past the
    // bytes would make the subtraction in read and skip wrap around.
    void reset(korvo::IStreamMarker* marker) override { m_offset = korvo::mustCast<CMarker>(marker)->offset(); }

private:
    std::vector<uint8_t> m_bytes;
    korvo::P<korvo::IURI> m_uri;
    EReset m_reset;
    ESize m_size;
    int64_t m_startPosition;
    size_t m_offset = 0;
};

}
