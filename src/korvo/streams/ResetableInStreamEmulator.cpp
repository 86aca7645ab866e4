/*
 * Adds mark and reset to an input stream that can only move forward, by recording what is read
 * after a mark in a temporary file. Reads take recorded bytes from the file first and then go on
 * in the wrapped stream, adding the new bytes to the file while it is open. m_position is the
 * caller's position and m_recordedEnd the position where the recorded bytes stop; while recording,
 * the file's own position moves along with m_position. The recording is dropped once no marker is
 * left and the recorded bytes are used up. Emulator and markers share one mutex.
 */
#include "korvo/ResetableInStreamEmulator.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/StreamManager.h"
#include "korvo/System.h"
#include "korvo/URI.h"

#include <algorithm>
#include <utility>

namespace korvo {

namespace {

constexpr int32_t copyBufferSize = 1024;

// Deleting the temporary file is tidying up: a failure must not hide the
// error that led here.
void deleteTempFile(const IURI* uri)
{
    ISystem* system = ISystem::global.get();
    if (!system || !uri)
        return;
    try {
        system->deleteFile(uri);
    } catch (const CException&) {
    }
}

}

// The marker keeps its own reference to the mutex, but only a plain pointer to the emulator, which
// is cleared when the marker is discarded.
CResetableInStreamEmulator::CMarker::CMarker(CResetableInStreamEmulator* emulator, int64_t position,
                                             const P<IStreamMarker>& tempFileMarker)
    : m_mutex(emulator->m_mutex)
    , m_emulator(emulator)
    , m_position(position)
    , m_tempFileMarker(tempFileMarker)
{
}

// An exception leaving a destructor would end the program, so a failed discard is swallowed here,
// while an explicit discard reports it.
CResetableInStreamEmulator::CMarker::~CMarker()
{
    try {
        discard();
    } catch (const CException&) {
    }
}

void CResetableInStreamEmulator::CMarker::discard()
{
    // The shared mutex outlives the emulator, so a marker discarded while
    // the emulator goes away finds it either whole or gone (m_emulator null).
    CMutexLock lock(m_mutex);
    discardLocked();
}

// The caller must hold m_mutex. Both fields are emptied before anything can throw, so a second
// discard returns at the first check.
void CResetableInStreamEmulator::CMarker::discardLocked()
{
    if (!m_tempFileMarker)
        return;
    P<IStreamMarker> tempFileMarker;
    tempFileMarker.take(m_tempFileMarker);
    CResetableInStreamEmulator* emulator = std::exchange(m_emulator, nullptr);
    try {
        tempFileMarker->discard();
    } catch (const CException&) {
        // The marker leaves the list even when the discard failed. Otherwise the emulator would
        // keep a pointer to a marker that may soon be destroyed, and its destructor's loop would
        // not end.
        if (emulator)
            emulator->removeMarker(this);
        throw;
    }
    // Released before removeMarker, because removing the last marker may close and delete the
    // temporary file this inner marker belongs to.
    tempFileMarker.reset();
    if (emulator)
        emulator->removeMarker(this);
}

int64_t CResetableInStreamEmulator::CMarker::getPosition()
{
    return m_position;
}

// reset calls this with the mutex already held, so the mutex must let the same thread lock it
// again.
P<IStreamMarker> CResetableInStreamEmulator::CMarker::getTempFileMarker()
{
    CMutexLock lock(m_mutex);
    return m_tempFileMarker;
}

CResetableInStreamEmulator::CResetableInStreamEmulator(const P<IInStream>& stream,
                                                       const P<IStreamFactory>& streamFactory)
    : m_mutex(createMutex())
    , m_stream(stream)
    , m_streamFactory(streamFactory)
{
    if (!m_stream)
        throw CInvalidArgError(String("null stream"), String("CResetableInStreamEmulator"));
    // Counting starts at the wrapped stream's current position, which need not be 0; from here on
    // the position is tracked in m_position.
    m_position = m_stream->getPosition();
    if (!m_streamFactory)
        m_streamFactory = IStreamManager::global;
}

CResetableInStreamEmulator::~CResetableInStreamEmulator()
{
    CMutexLock lock(m_mutex);
    // Each discardLocked takes its marker off the list, so the loop ends. Markers that callers
    // still hold stay usable as objects, but no longer point to this emulator.
    while (m_markers.m_nSize > 0) {
        IMarker* last = m_markers.getAt(m_markers.m_nSize - 1);
        try {
            static_cast<CMarker*>(last)->discardLocked();
        } catch (const CException&) {
        }
    }
    // Removing the last marker keeps a recording that still has unread bytes, so it is dropped
    // here explicitly.
    try {
        dropRecording();
    } catch (const CException&) {
    }
}

void CResetableInStreamEmulator::checkOpen()
{
    if (m_stream->isClosed())
        throw CStreamClosedError();
}

void CResetableInStreamEmulator::checkCount(int32_t count, const char* methodName)
{
    if (count < 0)
        throw CInvalidArgError(String("negative byte count"), String(methodName));
}

// The recorded bytes still in front of the caller: at position 120 with a recorded end of 150
// there are 30, and without a recording 0.
int64_t CResetableInStreamEmulator::recordedAhead() const
{
    return m_tempStream ? std::max<int64_t>(m_recordedEnd - m_position, 0) : 0;
}

int32_t CResetableInStreamEmulator::serveFromFile(uint8_t* buffer, int32_t count)
{
    const auto served = static_cast<int32_t>(std::min<int64_t>(count, recordedAhead()));
    if (served > 0) {
        m_tempStream->readFully(buffer, served);
        m_position += served;
    }
    return served;
}

int32_t CResetableInStreamEmulator::skipInFile(int32_t count)
{
    const auto served = static_cast<int32_t>(std::min<int64_t>(count, recordedAhead()));
    if (served > 0) {
        m_tempStream->skipFully(served);
        m_position += served;
    }
    return served;
}

// Must run only when no recorded bytes lie ahead: then the file stands at its end and the write
// appends. A count of 0 or less, as at the end of the stream, changes nothing.
void CResetableInStreamEmulator::record(const uint8_t* bytes, int32_t count)
{
    if (!m_tempStream || count <= 0)
        return;
    m_tempStream->write(bytes, count);
    m_recordedEnd += count;
}

// With a mark at 100 and a recording up to 150, a read of 80 bytes after a reset takes 50 from the
// file and up to 30 from the wrapped stream. Those 30 are recorded too, so another reset to 100
// still finds them.
int32_t CResetableInStreamEmulator::readThrough(uint8_t* buffer, int32_t count, EReadKind kind)
{
    const int32_t served = serveFromFile(buffer, count);
    // Done between the two sources: if the file has just been used up and no marker is left, the
    // bytes that follow need not be recorded.
    dropRecordingWhenUnused();
    const int32_t rest = count - served;
    if (rest == 0)
        return served;
    if (kind == EReadKind::fully) {
        takeFully(buffer + served, rest);
        return count;
    }
    const int32_t taken = kind == EReadKind::some ? m_stream->read(buffer + served, rest)
                                                  : m_stream->readAvailable(buffer + served, rest);
    record(buffer + served, taken);
    m_position += taken;
    return served + taken;
}

void CResetableInStreamEmulator::takeFully(uint8_t* buffer, int32_t count)
{
    // Piece by piece rather than the wrapped stream's readFully, so that the
    // bytes taken before the end is met are still counted and recorded.
    for (int32_t done = 0; done < count;) {
        const int32_t taken = m_stream->read(buffer + done, count - done);
        // The bytes taken so far remain in m_position and in the recording, so a caller with a
        // marker can still reset after this exception.
        if (taken <= 0) {
            const P<IURI> uri = m_stream->getURI();
            throw CEndOfStreamError(uri.get());
        }
        record(buffer + done, taken);
        m_position += taken;
        done += taken;
    }
}

int32_t CResetableInStreamEmulator::skipThrough(int32_t count, EReadKind kind)
{
    const int32_t served = skipInFile(count);
    dropRecordingWhenUnused();
    int32_t rest = count - served;
    if (rest == 0)
        return served;
    // Nothing has to be kept, so the wrapped stream may skip in its own way.
    if (!m_tempStream) {
        int32_t taken = rest;
        switch (kind) {
        case EReadKind::fully:
            m_stream->skipFully(rest);
            break;
        case EReadKind::some:
            taken = m_stream->skip(rest);
            break;
        case EReadKind::available:
            taken = m_stream->skipAvailable(rest);
            break;
        }
        m_position += taken;
        return served + taken;
    }
    // While recording, skipped bytes are read so that they can be kept.
    int32_t skipped = 0;
    // The bytes pass through m_copyBuffer in pieces: 2500 bytes go as 1024, 1024 and 452. A piece
    // that comes back short ends the loop, since the wrapped stream has no more to give for now;
    // in the fully case takeFully throws instead.
    while (rest > 0) {
        const int32_t piece = std::min(rest, copyBufferSize);
        int32_t taken = piece;
        if (kind == EReadKind::fully) {
            takeFully(m_copyBuffer, piece);
        } else {
            taken = kind == EReadKind::some ? m_stream->read(m_copyBuffer, piece)
                                            : m_stream->readAvailable(m_copyBuffer, piece);
            record(m_copyBuffer, taken);
            m_position += taken;
        }
        skipped += taken;
        rest -= taken;
        if (taken < piece)
            break;
    }
    return served + skipped;
}

int64_t CResetableInStreamEmulator::getPosition()
{
    CMutexLock lock(m_mutex);
    checkOpen();
    return m_position;
}

int64_t CResetableInStreamEmulator::getSize()
{
    CMutexLock lock(m_mutex);
    return m_stream->getSize();
}

bool CResetableInStreamEmulator::isClosed()
{
    CMutexLock lock(m_mutex);
    return m_stream->isClosed();
}

void CResetableInStreamEmulator::close()
{
    CMutexLock lock(m_mutex);
    // Markers stay listed after this, but reset refuses them at checkOpen because the wrapped
    // stream is closed.
    m_stream->close();
    dropRecording();
}

P<IURI> CResetableInStreamEmulator::getURI()
{
    CMutexLock lock(m_mutex);
    return m_stream->getURI();
}

void CResetableInStreamEmulator::readFully(uint8_t* buffer, int32_t count)
{
    CMutexLock lock(m_mutex);
    checkOpen();
    checkCount(count, "readFully");
    readThrough(buffer, count, EReadKind::fully);
}

int32_t CResetableInStreamEmulator::read(uint8_t* buffer, int32_t count)
{
    CMutexLock lock(m_mutex);
    checkOpen();
    checkCount(count, "read");
    return readThrough(buffer, count, EReadKind::some);
}

int32_t CResetableInStreamEmulator::readAvailable(uint8_t* buffer, int32_t count)
{
    CMutexLock lock(m_mutex);
    checkOpen();
    checkCount(count, "readAvailable");
    return readThrough(buffer, count, EReadKind::available);
}

void CResetableInStreamEmulator::skipFully(int32_t count)
{
    CMutexLock lock(m_mutex);
    checkOpen();
    checkCount(count, "skipFully");
    skipThrough(count, EReadKind::fully);
}

int32_t CResetableInStreamEmulator::skip(int32_t count)
{
    CMutexLock lock(m_mutex);
    checkOpen();
    checkCount(count, "skip");
    return skipThrough(count, EReadKind::some);
}

int32_t CResetableInStreamEmulator::skipAvailable(int32_t count)
{
    CMutexLock lock(m_mutex);
    checkOpen();
    checkCount(count, "skipAvailable");
    return skipThrough(count, EReadKind::available);
}

bool CResetableInStreamEmulator::isAtEnd()
{
    CMutexLock lock(m_mutex);
    checkOpen();
    // After a reset the wrapped stream may be at its end while recorded bytes are still waiting to
    // be read again.
    if (recordedAhead() > 0)
        return false;
    return m_stream->isAtEnd();
}

void CResetableInStreamEmulator::startRecording()
{
    // Tried again here because the global manager may not have been set when the constructor ran.
    if (!m_streamFactory)
        m_streamFactory = IStreamManager::global;
    if (!m_streamFactory)
        throw CInvalidObjectStateError(String("no stream factory for the temporary file"), this);
    const P<IURI> uri = requireSystem()->createTempFile(String::emptyUTF8(), String::emptyUTF8());
    P<IResetableIOStream> stream;
    try {
        stream = m_streamFactory->openResetableIOStream(uri.get(), shareWrite, EOpenMode::openOrCreate);
        if (!stream)
            throw CFileNotFoundError(*uri);
    } catch (const CException&) {
        // The file already exists at this point, so a failed open has to remove it.
        deleteTempFile(uri.get());
        throw;
    }
    // The fields are set only after the open succeeded, so a failure leaves the emulator not
    // recording. The file is empty, hence the recorded end equals the current position.
    m_tempStream = std::move(stream);
    m_tempURI = uri;
    m_recordedEnd = m_position;
}

P<IStreamMarker> CResetableInStreamEmulator::mark()
{
    CMutexLock lock(m_mutex);
    checkOpen();
    const bool started = !m_tempStream;
    if (started)
        startRecording();
    P<IStreamMarker> tempFileMarker;
    try {
        // A recording already under way is reused, even in the middle of replaying it, because the
        // file's position matches m_position.
        tempFileMarker = m_tempStream->mark();
    } catch (const CException&) {
        // Only a recording started by this call is dropped; an older one may serve other markers
        // or hold unread bytes.
        if (started)
            dropRecording();
        throw;
    }
    P<CMarker> marker = adopt(new CMarker(this, m_position, tempFileMarker));
    m_markers.add(marker.get());
    return marker;
}

void CResetableInStreamEmulator::reset(IStreamMarker* marker)
{
    CMutexLock lock(m_mutex);
    checkOpen();
    if (!marker)
        throw CInvalidArgError(String("null marker"), String("reset"));
    IMarker* ours = mustCast<IMarker>(marker);
    bool listed = false;
    for (int32_t i = 0; i < m_markers.m_nSize && !listed; ++i)
        listed = m_markers.getAt(i) == ours;
    // Checked before the list result, because a discarded marker is no longer listed either and
    // would be reported as belonging to another stream.
    const P<IStreamMarker> tempFileMarker = ours->getTempFileMarker();
    if (!tempFileMarker)
        throw CInvalidObjectStateError(String("the marker was discarded"), marker);
    if (!listed)
        throw CInvalidArgError(String("a marker of another stream"), String("reset"));
    // The file goes back first: if that throws, m_position is unchanged. The marker stays valid
    // and can be used for further resets.
    m_tempStream->reset(tempFileMarker.get());
    m_position = ours->getPosition();
}

void CResetableInStreamEmulator::dropRecordingWhenUnused()
{
    // Without markers, unread recorded bytes still keep the file, since the wrapped stream has
    // already passed them and cannot supply them again.
    if (m_tempStream && m_markers.m_nSize == 0 && m_position >= m_recordedEnd)
        dropRecording();
}

void CResetableInStreamEmulator::dropRecording()
{
    if (!m_tempStream)
        return;
    // The state is cleared before close can throw, so the emulator counts as not recording even
    // after a failure. The file is deleted on both paths, after the attempt to close it.
    P<IResetableIOStream> stream;
    stream.take(m_tempStream);
    P<IURI> uri;
    uri.take(m_tempURI);
    m_recordedEnd = 0;
    try {
        stream->close();
    } catch (const CException&) {
        deleteTempFile(uri.get());
        throw;
    }
    stream.reset();
    deleteTempFile(uri.get());
}

// Called from discardLocked with the mutex held; losing the last marker may end the recording at
// once.
void CResetableInStreamEmulator::removeMarker(IMarker* marker)
{
    m_markers.remove(marker);
    dropRecordingWhenUnused();
}

}
