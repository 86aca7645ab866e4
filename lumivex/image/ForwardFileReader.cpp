#include "lumivex/image/ForwardFileReader.h"

#include <algorithm>
#include <cstring>

namespace lvx {

namespace {

// Large enough that a read costs little next to decoding what it brings,
// small next to any picture.
constexpr size_t forwardChunkBytes = size_t{1} << 20;

}

CForwardFileReader::CForwardFileReader(CFileReader& file, uint64_t offset)
    : m_file(file)
    , m_start(offset)
    , m_bufferEnd(offset)
{
}

const uint8_t* CForwardFileReader::nextAfterRefill(size_t count)
{
    const auto kept = static_cast<size_t>(m_end - m_at);
    const uint64_t fileLeft = m_bufferEnd <= m_file.size() ? m_file.size() - m_bufferEnd : 0;
    if (m_failed || count - kept > fileLeft) {
        fail();
        return nullptr;
    }
    const size_t wanted = std::max(count, forwardChunkBytes);
    const auto added = static_cast<size_t>(std::min<uint64_t>(wanted - kept, fileLeft));
    FileBytes buffer;
    FileBytes& target = m_buffer.size() >= kept + added ? m_buffer : buffer;
    if (&target == &buffer)
        buffer.resize(kept + added);
    // The bytes not yet handed out move to the front.
    if (kept > 0)
        std::memmove(target.data(), m_at, kept);
    if (!m_file.read(m_bufferEnd, added, target.data() + kept)) {
        fail();
        return nullptr;
    }
    if (&target == &buffer)
        m_buffer.swap(buffer);
    m_bufferEnd += added;
    m_at = m_buffer.data();
    m_end = m_at + kept + added;
    return next(count);
}

bool CForwardFileReader::skip(uint64_t count)
{
    const auto buffered = static_cast<uint64_t>(m_end - m_at);
    if (count <= buffered) {
        m_at += count;
        return true;
    }
    const uint64_t beyond = count - buffered;
    if (m_failed || m_bufferEnd > m_file.size() || beyond > m_file.size() - m_bufferEnd) {
        fail();
        return false;
    }
    m_bufferEnd += beyond;
    m_at = m_end;
    return true;
}

void CForwardFileReader::fail()
{
    m_failed = true;
    // Nothing buffered is handed out any more.
    m_bufferEnd -= static_cast<uint64_t>(m_end - m_at);
    m_at = m_end;
}

uint64_t CForwardFileReader::consumed() const
{
    return m_bufferEnd - static_cast<uint64_t>(m_end - m_at) - m_start;
}

}
