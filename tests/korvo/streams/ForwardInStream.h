// An input stream over bytes in memory that only goes forward, the way a pipe
// or a network stream does: not seekable, and resettable only when asked for.
// It may start at any position, remembers the largest byte count asked of a
// single call, and may hand out fewer bytes per call than asked.
#pragma once

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/Object.h"
#include "korvo/Streams.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <utility>
#include <vector>

namespace korvotest {

// Has mark and reset in its type in every case. The EReset given at construction decides only
// whether cast admits to them, so both work when called directly on the class.
class CForwardInStream : public korvo::CObject, public korvo::IResetableInStream {
public:
    enum class EReset { refused, offered };

    // Holds an offset into the bytes, without the start position. Discarding does nothing, so a
    // marker can still be used afterwards.
    class CMarker : public korvo::CObject, public korvo::IStreamMarker {
    public:
        explicit CMarker(size_t offset) : m_offset(offset) {}
        void discard() override {}
        size_t offset() const { return m_offset; }

    private:
        size_t m_offset;
    };

    // The start position shifts only what getPosition and getSize report. With a start of 100 and
    // three bytes they give 100 and 103 at first, while reading still begins at the first byte.
    explicit CForwardInStream(std::vector<uint8_t> bytes, EReset reset = EReset::refused, int64_t startPosition = 0)
        : m_bytes(std::move(bytes))
        , m_reset(reset)
        , m_startPosition(startPosition)
    {
    }

    // Caps what one readAvailable or skipAvailable gives.
    void setAvailablePerCall(int32_t count) { m_availablePerCall = count; }
    // Covers skips as well as reads, and counts what was asked for even when fewer bytes were
    // given.
    int32_t largestRequest() const { return m_largestRequest; }

    // Returning false hides the interface although the class implements it. Queries for other
    // types go on to CObject.
    bool queryCast(const std::type_info& type, korvo::IBase*& delegate, korvo::SSubObject*& subObjects) override
    {
        if (m_reset == EReset::refused && type == typeid(korvo::IResetableInStream))
            return false;
        return CObject::queryCast(type, delegate, subObjects);
    }

    int64_t getPosition() override
    {
        checkOpen();
        return m_startPosition + static_cast<int64_t>(m_offset);
    }
    int64_t getSize() override
    {
        checkOpen();
        return m_startPosition + static_cast<int64_t>(m_bytes.size());
    }
    bool isClosed() override { return m_closed; }
    void close() override { m_closed = true; }
    korvo::P<korvo::IURI> getURI() override { return nullptr; }

    void readFully(uint8_t* buffer, int32_t count) override
    {
        // When too few bytes are left, they have already been copied and consumed by the time the
        // error is thrown.
        if (read(buffer, count) < count)
            throw korvo::CEndOfStreamError();
    }
    int32_t read(uint8_t* buffer, int32_t count) override { return take(buffer, count, count); }
    int32_t readAvailable(uint8_t* buffer, int32_t count) override
    {
        return take(buffer, count, std::min(count, m_availablePerCall));
    }
    void skipFully(int32_t count) override
    {
        if (skip(count) < count)
            throw korvo::CEndOfStreamError();
    }
    // A null buffer makes take move on without copying, so skipping and reading share their checks
    // and limits.
    int32_t skip(int32_t count) override { return take(nullptr, count, count); }
    int32_t skipAvailable(int32_t count) override
    {
        return take(nullptr, count, std::min(count, m_availablePerCall));
    }
    bool isAtEnd() override
    {
        checkOpen();
        return m_offset >= m_bytes.size();
    }

    korvo::P<korvo::IStreamMarker> mark() override
    {
        checkOpen();
        return korvo::adopt<korvo::IStreamMarker>(new CMarker(m_offset));
    }
    void reset(korvo::IStreamMarker* marker) override
    {
        checkOpen();
        m_offset = korvo::mustCast<CMarker>(marker)->offset();
    }

private:
    void checkOpen() const
    {
        if (m_closed)
            throw korvo::CStreamClosedError();
    }
    // The one place where bytes are consumed. requested is what the caller asked for, limit what
    // this call may give at most. With five bytes, offset 3 and both at 4, two bytes are given. At
    // the end the result is 0, not an error.
    int32_t take(uint8_t* buffer, int32_t requested, int32_t limit)
    {
        checkOpen();
        // Must come before the conversion to size_t below, which would turn a negative count into
        // a huge one.
        if (requested < 0)
            throw korvo::CInvalidArgError(korvo::String("negative byte count"), korvo::String("read"));
        m_largestRequest = std::max(m_largestRequest, requested);
        const size_t n = std::min(static_cast<size_t>(limit), m_bytes.size() - m_offset);
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (buffer && n > 0)
            std::memcpy(buffer, m_bytes.data() + m_offset, n);
        m_offset += n;
        return static_cast<int32_t>(n);
    }

    std::vector<uint8_t> m_bytes;
    EReset m_reset;
    int64_t m_startPosition;
    size_t m_offset = 0;
    bool m_closed = false;
    // By default there is no cap, so the available forms give as much as read and skip do.
    int32_t m_availablePerCall = INT32_MAX;
    int32_t m_largestRequest = 0;
};

}
