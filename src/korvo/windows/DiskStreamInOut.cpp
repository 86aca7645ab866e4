// The in and out streams pass every operation to the IO stream they hold.
#include "korvo/windows/DiskStream.h"

namespace korvo::win32 {

// Takes no open mode: reading needs an existing file, so a missing one throws instead of being
// created. The handle gets read access only.
CDiskInStream::CDiskInStream(const IURI* uri, uint32_t shareFlags)
    : m_stream(uri, shareFlags, EOpenMode::openExisting, diskRead)
{
}

int64_t CDiskInStream::getPosition()
{
    return m_stream.getPosition();
}

int64_t CDiskInStream::getSize()
{
    return m_stream.getSize();
}

// Reads the state without waiting for a running operation.
bool CDiskInStream::isClosed()
{
    return m_stream.isClosed();
}

void CDiskInStream::close()
{
    m_stream.close();
}

P<IURI> CDiskInStream::getURI()
{
    return m_stream.getURI();
}

int32_t CDiskInStream::read(uint8_t* buffer, int32_t count)
{
    return m_stream.read(buffer, count);
}

int32_t CDiskInStream::readAvailable(uint8_t* buffer, int32_t count)
{
    return m_stream.readAvailable(buffer, count);
}

// Throws at the end of the file if fewer than count bytes were left; those bytes have been
// consumed by then.
void CDiskInStream::readFully(uint8_t* buffer, int32_t count)
{
    m_stream.readFully(buffer, count);
}

void CDiskInStream::skipFully(int32_t count)
{
    m_stream.skipFully(count);
}

// Returns how far it really moved, which is less than count near the end of the file.
int32_t CDiskInStream::skip(int32_t count)
{
    return m_stream.skip(count);
}

int32_t CDiskInStream::skipAvailable(int32_t count)
{
    return m_stream.skipAvailable(count);
}

bool CDiskInStream::isAtEnd()
{
    return m_stream.isAtEnd();
}

P<IStreamMarker> CDiskInStream::mark()
{
    return m_stream.mark();
}

// Moves back to the position held by the marker; a null marker throws.
void CDiskInStream::reset(IStreamMarker* marker)
{
    m_stream.reset(marker);
}

void CDiskInStream::seek(int64_t position)
{
    m_stream.seek(position);
}

void CDiskInStream::seekFromEnd(int64_t distance)
{
    m_stream.seekFromEnd(distance);
}

void CDiskInStream::seekRelative(int64_t distance)
{
    m_stream.seekRelative(distance);
}

// The mode matters here: createOrEmpty wipes an existing file as soon as the stream is
// constructed, before the first write. The handle gets write access only.
CDiskOutStream::CDiskOutStream(const IURI* uri, uint32_t shareFlags, EOpenMode mode)
    : m_stream(uri, shareFlags, mode, diskWrite)
{
}

int64_t CDiskOutStream::getPosition()
{
    return m_stream.getPosition();
}

int64_t CDiskOutStream::getSize()
{
    return m_stream.getSize();
}

bool CDiskOutStream::isClosed()
{
    return m_stream.isClosed();
}

// May be called repeatedly; later operations on the handle throw CStreamClosedError.
void CDiskOutStream::close()
{
    m_stream.close();
}

P<IURI> CDiskOutStream::getURI()
{
    return m_stream.getURI();
}

// Returns only when the whole buffer was taken, and otherwise throws.
void CDiskOutStream::write(const uint8_t* buffer, int32_t count)
{
    m_stream.write(buffer, count);
}

int32_t CDiskOutStream::writeSome(const uint8_t* buffer, int32_t count)
{
    return m_stream.writeSome(buffer, count);
}

// Asks Windows to push its buffered data for the file to the device, which can be slow.
void CDiskOutStream::flush()
{
    m_stream.flush();
}

P<IStreamMarker> CDiskOutStream::mark()
{
    return m_stream.mark();
}

void CDiskOutStream::reset(IStreamMarker* marker)
{
    m_stream.reset(marker);
}

void CDiskOutStream::seek(int64_t position)
{
    m_stream.seek(position);
}

// The distance counts from the end, so 0 positions the stream for appending.
void CDiskOutStream::seekFromEnd(int64_t distance)
{
    m_stream.seekFromEnd(distance);
}

void CDiskOutStream::seekRelative(int64_t distance)
{
    m_stream.seekRelative(distance);
}

}
