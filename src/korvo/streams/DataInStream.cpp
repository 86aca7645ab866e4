/*
 * Reads typed values from a wrapped input stream: little-endian integers, floating-point numbers,
 * booleans and strings prefixed with their length. Plain stream calls go straight to the wrapped
 * stream, and the typed reads consume its bytes through readFully, so no position or buffer is
 * kept here. Marking and seeking depend on what the wrapped stream can do, which the constructor
 * finds out once; queryCast and the marking and seeking methods then go by those two views.
 */
#include "korvo/DataInStream.h"

#include "byteorder/ByteOrder.h"
#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/URI.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace korvo {

namespace {

// A string's bytes are read at most this many at a time, so a corrupt count
// costs no more memory than the stream really holds.
constexpr int32_t stringPieceSize = 64 * 1024;

// The wrapped stream's view with a capability; CMethodNotImplementedError
// when it lacks it.
template <class T>
T& capable(const P<T>& view)
{
    if (!view)
        throw CMethodNotImplementedError(String());
    return *view;
}

}

CDataInStream::CDataInStream(const P<IInStream>& stream) : m_stream(stream)
{
    // Checked before the casts below use the stream; the forwarding methods rely on it and call
    // m_stream without a check of their own.
    if (!m_stream)
        throw CInvalidArgError(String("null stream"), String("CDataInStream"));
    m_seekable = cast<ISeekableInStream>(m_stream.get());
    m_resetable = cast<IResetableInStream>(m_stream.get());
    // A seekable input stream is a resettable one, whatever its cast says.
    if (!m_resetable)
        m_resetable = m_seekable;
}

CDataInStream::~CDataInStream() = default;

bool CDataInStream::queryCast(const std::type_info& type, IBase*& delegate, SSubObject*& subObjects)
{
    // The class has the marking and seeking methods whatever it wraps, so a cast to one of these
    // interfaces is refused here when the wrapped stream lacks the ability. Otherwise a caller
    // would get an interface whose methods throw CMethodNotImplementedError.
    if (!m_seekable
        && (type == typeid(ISeekableInStream) || type == typeid(ISeekableDataInStream)
            || type == typeid(ISeekableStream)))
        return false;
    if (!m_resetable
        && (type == typeid(IResetableInStream) || type == typeid(IResetableDataInStream)
            || type == typeid(IResetableStream)))
        return false;
    return CObject::queryCast(type, delegate, subObjects);
}

int64_t CDataInStream::getPosition()
{
    return m_stream->getPosition();
}

int64_t CDataInStream::getSize()
{
    return m_stream->getSize();
}

bool CDataInStream::isClosed()
{
    return m_stream->isClosed();
}

void CDataInStream::close()
{
    m_stream->close();
}

P<IURI> CDataInStream::getURI()
{
    return m_stream->getURI();
}

void CDataInStream::readFully(uint8_t* buffer, int32_t count)
{
    m_stream->readFully(buffer, count);
}

int32_t CDataInStream::read(uint8_t* buffer, int32_t count)
{
    return m_stream->read(buffer, count);
}

int32_t CDataInStream::readAvailable(uint8_t* buffer, int32_t count)
{
    return m_stream->readAvailable(buffer, count);
}

void CDataInStream::skipFully(int32_t count)
{
    m_stream->skipFully(count);
}

int32_t CDataInStream::skip(int32_t count)
{
    return m_stream->skip(count);
}

int32_t CDataInStream::skipAvailable(int32_t count)
{
    return m_stream->skipAvailable(count);
}

bool CDataInStream::isAtEnd()
{
    return m_stream->isAtEnd();
}

// The width must be from 1 to 8, the size of the local buffer. The first byte is the lowest: the
// bytes 34 12 (hex) read with width 2 give 0x1234.
uint64_t CDataInStream::readLittleEndian(int32_t width)
{
    uint8_t bytes[8];
    m_stream->readFully(bytes, width);
    return byteorder::littleEndian(bytes, static_cast<size_t>(width));
}

uint8_t CDataInStream::readUInt8()
{
    return static_cast<uint8_t>(readLittleEndian(1));
}

uint16_t CDataInStream::readUInt16()
{
    return static_cast<uint16_t>(readLittleEndian(2));
}

uint32_t CDataInStream::readUInt32()
{
    return static_cast<uint32_t>(readLittleEndian(4));
}

uint64_t CDataInStream::readUInt64()
{
    return readLittleEndian(8);
}

int8_t CDataInStream::readInt8()
{
    // The signed reads reuse the unsigned ones and keep the bit pattern, so the byte 0xFF becomes
    // -1.
    return static_cast<int8_t>(readUInt8());
}

int16_t CDataInStream::readInt16()
{
    return static_cast<int16_t>(readUInt16());
}

int32_t CDataInStream::readInt32()
{
    return static_cast<int32_t>(readUInt32());
}

int64_t CDataInStream::readInt64()
{
    return static_cast<int64_t>(readUInt64());
}

double CDataInStream::readDouble()
{
    // Reinterprets the 64 bits as they are; a numeric conversion would turn the bit pattern into a
    // different value.
    return std::bit_cast<double>(readUInt64());
}

float CDataInStream::readFloat()
{
    return std::bit_cast<float>(readUInt32());
}

bool CDataInStream::readBool()
{
    return readUInt8() != 0;
}

uint32_t CDataInStream::readUInt()
{
    return readUInt32();
}

int32_t CDataInStream::readInt()
{
    return readInt32();
}

String CDataInStream::readString()
{
    const int32_t count = readInt();
    // Caught before the count is converted to size_t, where a negative value would become a huge
    // size.
    if (count < 0) {
        const P<IURI> uri = m_stream->getURI();
        throw CStreamError(String("The stream holds a negative string length: %URI%"), uri.get());
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(std::min(count, stringPieceSize)));
    // The buffer grows only after the previous piece has really arrived. A count of 150000 is read
    // as 65536, 65536 and 18928 bytes; if the stream ends in the second piece, the last one is
    // never allocated.
    for (int32_t done = 0; done < count;) {
        const int32_t piece = std::min(count - done, stringPieceSize);
        bytes.resize(static_cast<size_t>(done) + static_cast<size_t>(piece));
        m_stream->readFully(bytes.data() + done, piece);
        done += piece;
    }
    // With no bytes read, the vector's data pointer may be null, so the empty string is returned
    // without using it.
    if (count == 0)
        return String::emptyUTF8();
    return String::fromUTF8Count(bytes.data(), count);
}

// The marking and seeking methods go through capable, so an unsupported call ends in an exception
// and not in a null dereference.
P<IStreamMarker> CDataInStream::mark()
{
    return capable(m_resetable).mark();
}

void CDataInStream::reset(IStreamMarker* marker)
{
    capable(m_resetable).reset(marker);
}

void CDataInStream::seek(int64_t position)
{
    capable(m_seekable).seek(position);
}

void CDataInStream::seekFromEnd(int64_t distance)
{
    capable(m_seekable).seekFromEnd(distance);
}

void CDataInStream::seekRelative(int64_t distance)
{
    capable(m_seekable).seekRelative(distance);
}

}
