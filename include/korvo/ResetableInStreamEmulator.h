// mark and reset for an input stream that cannot go back.
//
// From the first mark on, the emulator copies every byte it takes from the
// wrapped stream into a temporary file; after a reset it serves the bytes
// again from that file until the reader has caught up, then goes on with the
// wrapped stream. The recording is dropped (the file closed and deleted) once
// no marker is left and the reader has caught up, or when the emulator is
// closed or destroyed.
//
//     wrapped:   ...|==== recorded in the file ====|.... not read yet
//                   ^ first mark      ^ position   ^ recorded end
//
// The emulator keeps references to the wrapped stream and the temporary
// stream. Markers do not keep the emulator: they share its mutex, and the
// emulator discards the markers still alive when it goes, after which they
// do nothing. Every operation holds the emulator's recursive mutex, so any
// thread may call it.
#pragma once

#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleArray.h"
#include "korvo/Streams.h"

#include <cstdint>

namespace korvo {

class CResetableInStreamEmulator : public CObject, public IResetableInStream {
public:
    // A marker of the emulator: the marked position and the temporary
    // stream's own marker taken at the same moment.
    class IMarker : public virtual IStreamMarker {
    public:
        virtual int64_t getPosition() = 0;
        // Null once the marker is discarded.
        virtual P<IStreamMarker> getTempFileMarker() = 0;
    };

    class CMarker : public CObject, public IMarker {
    public:
        CMarker(CResetableInStreamEmulator* emulator, int64_t position, const P<IStreamMarker>& tempFileMarker);
        // Discards the marker.
        ~CMarker() override;
        CMarker(const CMarker&) = delete;
        CMarker& operator=(const CMarker&) = delete;

        // Only the first discard counts.
        void discard() override;
        int64_t getPosition() override;
        P<IStreamMarker> getTempFileMarker() override;

    private:
        friend class CResetableInStreamEmulator;

        // Call under the mutex; the emulator is still there.
        void discardLocked();

        P<IMutex> m_mutex;
        CResetableInStreamEmulator* m_emulator;
        int64_t m_position;
        P<IStreamMarker> m_tempFileMarker;
    };

    // Keeps the stream. The factory opens the temporary file; without one
    // the global stream manager does. A null stream throws
    // CInvalidArgError.
    explicit CResetableInStreamEmulator(const P<IInStream>& stream,
                                        const P<IStreamFactory>& streamFactory = nullptr);
    // Discards the markers still alive, last first, and drops the recording.
    ~CResetableInStreamEmulator() override;
    CResetableInStreamEmulator(const CResetableInStreamEmulator&) = delete;
    CResetableInStreamEmulator& operator=(const CResetableInStreamEmulator&) = delete;

    int64_t getPosition() override;
    // The wrapped stream's.
    int64_t getSize() override;
    bool isClosed() override;
    // Closes the wrapped stream and drops the recording.
    void close() override;
    P<IURI> getURI() override;

    void readFully(uint8_t* buffer, int32_t count) override;
    int32_t read(uint8_t* buffer, int32_t count) override;
    int32_t readAvailable(uint8_t* buffer, int32_t count) override;
    void skipFully(int32_t count) override;
    int32_t skip(int32_t count) override;
    int32_t skipAvailable(int32_t count) override;
    // False while recorded bytes are left to serve.
    bool isAtEnd() override;

    // Starts the recording when none runs. When the temporary file cannot be
    // opened it is deleted, the error passes on and nothing is recorded.
    P<IStreamMarker> mark() override;
    // Throws CCastError for a marker the emulator did not make,
    // CInvalidArgError for another emulator's marker and
    // CInvalidObjectStateError for a discarded one.
    void reset(IStreamMarker* marker) override;

private:
    enum class EReadKind { fully, some, available };

    void checkOpen();
    static void checkCount(int32_t count, const char* methodName);
    // Bytes recorded beyond the position.
    int64_t recordedAhead() const;
    // Reads up to count recorded bytes from the file; returns how many.
    int32_t serveFromFile(uint8_t* buffer, int32_t count);
    int32_t skipInFile(int32_t count);
    // Appends bytes just taken from the wrapped stream to the recording.
    void record(const uint8_t* bytes, int32_t count);
    // Exactly count bytes from the wrapped stream, recorded as they come;
    // CEndOfStreamError when it ends first.
    void takeFully(uint8_t* buffer, int32_t count);
    int32_t readThrough(uint8_t* buffer, int32_t count, EReadKind kind);
    int32_t skipThrough(int32_t count, EReadKind kind);
    void startRecording();
    // Drops the recording once no marker needs it and nothing recorded is
    // left to serve.
    void dropRecordingWhenUnused();
    void dropRecording();
    void removeMarker(IMarker* marker);

    P<IMutex> m_mutex;
    P<IInStream> m_stream;
    int64_t m_position = 0;
    int64_t m_recordedEnd = 0;
    P<IStreamFactory> m_streamFactory;
    P<IResetableIOStream> m_tempStream;
    P<IURI> m_tempURI;
    TSimpleArray<IMarker*> m_markers{10};
    uint8_t m_copyBuffer[1024];
};

}
