// Typed reads over any input stream.
//
// CDataInStream wraps an IInStream and reads little-endian integers, IEEE 754
// numbers, booleans and length-prefixed UTF-8 strings from it; every other
// stream operation is passed to the wrapped stream. mark and reset need a
// resettable wrapped stream, the seek operations a seekable one: without the
// capability they throw CMethodNotImplementedError, and cast refuses the
// interfaces that carry them, so cast<ISeekableInStream> of a data stream
// answers whether seeking works. The data stream keeps a reference to the
// wrapped stream and has no lock of its own: it is as safe to share between
// threads as the stream it wraps.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Streams.h"
#include "korvo/String.h"

#include <cstdint>

namespace korvo {

class IDataInStream : public virtual IInStream {
public:
    virtual uint8_t readUInt8() = 0;
    virtual uint16_t readUInt16() = 0;
    virtual uint32_t readUInt32() = 0;
    virtual uint64_t readUInt64() = 0;
    virtual int8_t readInt8() = 0;
    virtual int16_t readInt16() = 0;
    virtual int32_t readInt32() = 0;
    virtual int64_t readInt64() = 0;
    virtual double readDouble() = 0;
    virtual float readFloat() = 0;
    // One byte; true when it is not 0.
    virtual bool readBool() = 0;
    virtual uint32_t readUInt() = 0;
    virtual int32_t readInt() = 0;
    // A signed 32-bit byte count, then that many bytes of UTF-8 text.
    virtual String readString() = 0;
};

class IResetableDataInStream : public virtual IDataInStream {
public:
    virtual P<IStreamMarker> mark() = 0;
    virtual void reset(IStreamMarker* marker) = 0;
};

class ISeekableDataInStream : public virtual IResetableDataInStream {
public:
    virtual void seek(int64_t position) = 0;
    virtual void seekFromEnd(int64_t distance) = 0;
    virtual void seekRelative(int64_t distance) = 0;
};

class CDataInStream : public CObject,
                      public ISeekableDataInStream,
                      public ISeekableInStream,
                      public ISeekableStream {
public:
    // Keeps the stream; its seekable and resettable views are taken here,
    // once. A null stream throws CInvalidArgError.
    explicit CDataInStream(const P<IInStream>& stream);
    ~CDataInStream() override;
    CDataInStream(const CDataInStream&) = delete;
    CDataInStream& operator=(const CDataInStream&) = delete;

    // Refuses the resettable and seekable interfaces the wrapped stream
    // lacks.
    bool queryCast(const std::type_info& type, IBase*& delegate, SSubObject*& subObjects) override;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    void readFully(uint8_t* buffer, int32_t count) override;
    int32_t read(uint8_t* buffer, int32_t count) override;
    int32_t readAvailable(uint8_t* buffer, int32_t count) override;
    void skipFully(int32_t count) override;
    int32_t skip(int32_t count) override;
    int32_t skipAvailable(int32_t count) override;
    bool isAtEnd() override;

    uint8_t readUInt8() override;
    uint16_t readUInt16() override;
    uint32_t readUInt32() override;
    uint64_t readUInt64() override;
    int8_t readInt8() override;
    int16_t readInt16() override;
    int32_t readInt32() override;
    int64_t readInt64() override;
    double readDouble() override;
    float readFloat() override;
    bool readBool() override;
    uint32_t readUInt() override;
    int32_t readInt() override;
    // A negative count throws CStreamError. The text is read in pieces, so
    // a count larger than what the stream holds ends in CEndOfStreamError
    // without reserving memory for the whole count first.
    String readString() override;

    P<IStreamMarker> mark() override;
    void reset(IStreamMarker* marker) override;
    void seek(int64_t position) override;
    void seekFromEnd(int64_t distance) override;
    void seekRelative(int64_t distance) override;

private:
    // The next `width` bytes as a little-endian unsigned number.
    uint64_t readLittleEndian(int32_t width);

    P<IInStream> m_stream;
    P<ISeekableInStream> m_seekable;
    P<IResetableInStream> m_resetable;
};

}
