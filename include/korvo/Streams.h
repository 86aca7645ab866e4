// Byte streams and the factories that open them for URIs.
//
// Each capability (plain, resettable, seekable) comes in an In, an Out and
// an IO kind; the kinds are separate interfaces and a seekable kind does not
// derive from ISeekableStream, so a concrete stream lists every interface it
// offers. All bases are virtual: a stream has one IStreamBase and one IBase.
//
// Positions, sizes and seek distances are 64-bit; the byte count of one
// read, write or skip is 32-bit. Buffers belong to the caller. Operations on
// a closed stream, except isClosed and getURI, throw CStreamClosedError;
// readFully that meets the end throws CEndOfStreamError. Which thread may
// call a stream is up to each implementation.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"

#include <cstdint>

namespace korvo {

class IURI;

// Share flags of an open: what others may do with the resource meanwhile.
enum EShareFlags : uint32_t {
    shareNone = 0,
    shareRead = 1,
    shareWrite = 2,
};

// How output and read-write kinds treat the resource.
enum class EOpenMode : int32_t {
    openExisting = 1, // the resource must exist
    createOrEmpty = 2, // created, or an existing one emptied
    openOrCreate = 3, // an existing one kept, a missing one created
};

// A position remembered by mark. Dropping the last reference discards it.
class IStreamMarker : public virtual IBase {
public:
    // The stream may drop data it kept for this marker.
    virtual void discard() = 0;
};

class IStreamBase : public virtual IBase {
public:
    virtual int64_t getPosition() = 0;
    virtual int64_t getSize() = 0;
    virtual bool isClosed() = 0;
    // Releases the resource; a second close does nothing.
    virtual void close() = 0;
    // The URI the stream was opened for; still answers after close.
    virtual P<IURI> getURI() = 0;
};

class IInStream : public virtual IStreamBase {
public:
    // Exactly count bytes, or CEndOfStreamError when fewer are left.
    virtual void readFully(uint8_t* buffer, int32_t count) = 0;
    // Up to count bytes; fewer only at the end, 0 there.
    virtual int32_t read(uint8_t* buffer, int32_t count) = 0;
    // Up to count bytes that can be had without waiting.
    virtual int32_t readAvailable(uint8_t* buffer, int32_t count) = 0;
    virtual void skipFully(int32_t count) = 0;
    // Moves up to count bytes forward, never past the end; returns how far.
    virtual int32_t skip(int32_t count) = 0;
    virtual int32_t skipAvailable(int32_t count) = 0;
    // No further byte can be read.
    virtual bool isAtEnd() = 0;
};

class IOutStream : public virtual IStreamBase {
public:
    // All count bytes, or throws.
    virtual void write(const uint8_t* buffer, int32_t count) = 0;
    // Returns how many bytes were written.
    virtual int32_t writeSome(const uint8_t* buffer, int32_t count) = 0;
    // Hands buffered data to the medium.
    virtual void flush() = 0;
};

// Reads and writes; not an IOutStream, but has the same three operations.
class IIOStream : public virtual IInStream {
public:
    virtual void write(const uint8_t* buffer, int32_t count) = 0;
    virtual int32_t writeSome(const uint8_t* buffer, int32_t count) = 0;
    virtual void flush() = 0;
};

// mark gives a marker of the current position; reset returns to it and
// throws CCastError for a marker that another kind of stream made.
class IResetableStream : public virtual IStreamBase {
public:
    virtual P<IStreamMarker> mark() = 0;
    virtual void reset(IStreamMarker* marker) = 0;
};

class IResetableInStream : public virtual IInStream {
public:
    virtual P<IStreamMarker> mark() = 0;
    virtual void reset(IStreamMarker* marker) = 0;
};

class IResetableOutStream : public virtual IOutStream {
public:
    virtual P<IStreamMarker> mark() = 0;
    virtual void reset(IStreamMarker* marker) = 0;
};

class IResetableIOStream : public virtual IIOStream {
public:
    virtual P<IStreamMarker> mark() = 0;
    virtual void reset(IStreamMarker* marker) = 0;
};

// seek counts from the start, seekFromEnd from the size (0 is the end,
// negative distances lie before it), seekRelative from the position.
class ISeekableStream : public virtual IResetableStream {
public:
    virtual void seek(int64_t position) = 0;
    virtual void seekFromEnd(int64_t distance) = 0;
    virtual void seekRelative(int64_t distance) = 0;
};

class ISeekableInStream : public virtual IResetableInStream {
public:
    virtual void seek(int64_t position) = 0;
    virtual void seekFromEnd(int64_t distance) = 0;
    virtual void seekRelative(int64_t distance) = 0;
};

class ISeekableOutStream : public virtual IResetableOutStream {
public:
    virtual void seek(int64_t position) = 0;
    virtual void seekFromEnd(int64_t distance) = 0;
    virtual void seekRelative(int64_t distance) = 0;
};

class ISeekableIOStream : public virtual IResetableIOStream {
public:
    virtual void seek(int64_t position) = 0;
    virtual void seekFromEnd(int64_t distance) = 0;
    virtual void seekRelative(int64_t distance) = 0;
};

// Opens streams for the URIs it serves. Every kind comes as a pair: the try
// form yields null for a URI the factory does not serve, the must form throws
// CFileNotFoundError for the URI instead. A try form may still throw when it
// serves the URI but cannot open it.
//
// The URI is not kept by the factory; only the stream it opens may keep it.
// Share flags combine EShareFlags values.
class IStreamFactory : public virtual IBase {
public:
    virtual P<IInStream> tryOpenInStream(IURI* uri, uint32_t shareFlags) = 0;
    virtual P<IInStream> openInStream(IURI* uri, uint32_t shareFlags) = 0;
    virtual P<IResetableInStream> tryOpenResetableInStream(IURI* uri, uint32_t shareFlags) = 0;
    virtual P<IResetableInStream> openResetableInStream(IURI* uri, uint32_t shareFlags) = 0;
    virtual P<ISeekableInStream> tryOpenSeekableInStream(IURI* uri, uint32_t shareFlags) = 0;
    virtual P<ISeekableInStream> openSeekableInStream(IURI* uri, uint32_t shareFlags) = 0;
    virtual P<IOutStream> tryOpenOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) = 0;
    virtual P<IOutStream> openOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) = 0;
    virtual P<IResetableOutStream> tryOpenResetableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) = 0;
    virtual P<IResetableOutStream> openResetableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) = 0;
    virtual P<ISeekableOutStream> tryOpenSeekableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) = 0;
    virtual P<ISeekableOutStream> openSeekableOutStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) = 0;
    virtual P<IIOStream> tryOpenIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) = 0;
    virtual P<IIOStream> openIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) = 0;
    virtual P<IResetableIOStream> tryOpenResetableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) = 0;
    virtual P<IResetableIOStream> openResetableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) = 0;
    virtual P<ISeekableIOStream> tryOpenSeekableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) = 0;
    virtual P<ISeekableIOStream> openSeekableIOStream(IURI* uri, uint32_t shareFlags, EOpenMode mode) = 0;
};

}
