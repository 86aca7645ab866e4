/*
 * Reads an animation file into memory, checks it and hands out decoding contexts over the kept
 * bytes. readAll lets libmng read only as far as the header, to learn the size, while the
 * callbacks keep each byte it takes; readRest then adds what is left in the stream. Errors thrown
 * in a callback wait in m_callbackError until libmng has returned. m_data is null until a file has
 * been read and again after a failed check, and getContext then throws.
 */
#include "korvo/gui/mng/MNGAnimation.h"

#include "MNGChunkCheck.h"
#include "MNGDecoder.h"
#include "MNGPlaybackCheck.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/PictureLimits.h"
#include "korvo/gui/mng/MNGAnimationState.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace korvo::gui::format::mng {

namespace {

constexpr int32_t readPieceSize = 64 * 1024;
constexpr int32_t maxFileSize = std::numeric_limits<int32_t>::max();

mng_bool answerTrueToMng(mng_handle)
{
    return MNG_TRUE;
}

// libmng asks for the time when the stream ends early.
mng_uint32 noTime(mng_handle)
{
    return 0;
}

}

struct SHeaderCallbacks {
    static CMNGAnimation& animation(mng_handle handle) { return ownerOf<CMNGAnimation>(handle); }

    // Reads what libmng asks for from the stream, in pieces, and keeps it.
    static mng_bool readData(mng_handle handle, mng_ptr buffer, mng_uint32 count, mng_uint32p read)
    {
        CMNGAnimation& owner = animation(handle);
        *read = 0;
        // No exception may pass through libmng, which is C code. A CException becomes a plain read
        // failure, while anything else is kept for readAll to throw again.
        try {
            auto* bytes = static_cast<uint8_t*>(buffer);
            while (*read < count) {
                const auto piece = static_cast<int32_t>(std::min<mng_uint32>(count - *read, readPieceSize));
                const int32_t got = owner.m_stream->read(bytes + *read, piece);
                if (got <= 0)
                    break;
                // The stream is not wound back, so bytes not kept here would be missing from
                // m_data.
                owner.append(bytes + *read, got);
                *read += static_cast<mng_uint32>(got);
            }
            return MNG_TRUE;
        } catch (const CException&) {
            return MNG_FALSE;
        } catch (...) {
            keepCallbackError(owner.m_callbackError);
            return MNG_FALSE;
        }
    }

    static mng_bool keepError(mng_handle handle, mng_int32, mng_int8, mng_chunkid, mng_uint32, mng_int32, mng_int32,
                              mng_pchar text)
    {
        CMNGAnimation& owner = animation(handle);
        try {
            owner.m_errorText = text ? String::fromLatin1(text) : String();
        } catch (...) {
            keepCallbackError(owner.m_callbackError);
        }
        return MNG_TRUE;
    }

    // Keeps a usable size and ends the reading.
    static mng_bool keepSize(mng_handle handle, mng_uint32 width, mng_uint32 height)
    {
        CMNGAnimation& owner = animation(handle);
        // Any other size leaves both sides at 0, which readAll takes as a failure.
        if (width >= 1 && height >= 1 && width <= maxPictureSide && height <= maxPictureSide) {
            owner.m_width = static_cast<int32_t>(width);
            owner.m_height = static_cast<int32_t>(height);
        }
        return MNG_FALSE;
    }

    static void install(mng_handle handle)
    {
        mng_setcb_openstream(handle, &answerTrueToMng);
        mng_setcb_closestream(handle, &answerTrueToMng);
        mng_setcb_readdata(handle, &readData);
        mng_setcb_errorproc(handle, &keepError);
        mng_setcb_processheader(handle, &keepSize);
        mng_setcb_gettickcount(handle, &noTime);
    }
};

CMNGAnimation::CMNGAnimation() = default;

CMNGAnimation::~CMNGAnimation() = default;

void CMNGAnimation::clear()
{
    m_data = nullptr;
    m_width = 0;
    m_height = 0;
    m_stillContext = nullptr;
    m_contextPending = true;
}

bool CMNGAnimation::readAll(IInStream* stream)
{
    clear();
    if (!stream)
        throw CInvalidArgError(String::fromLatin1Literal("null stream"),
                               String::fromLatin1Literal("CMNGAnimation::readAll"));
    CDecoderMemory memory;
    {
        const CDecoderMemoryScope scope(memory);
        mng_handle handle = createDecoder(this);
        if (!handle)
            return false;
        SHeaderCallbacks::install(handle);
        m_stream = stream;
        m_data = adopt<IMemoryBlock>(new CMemoryBlock);
        // The result is not looked at, since keepSize stops the reading on purpose; the size and
        // the kept error tell how it went.
        mng_read(handle);
        m_stream = nullptr;
        mng_cleanup(&handle);
    }
    try {
        // Thrown only now, after mng_cleanup, so that the decoder is not leaked.
        rethrowCallbackError(m_callbackError);
    } catch (...) {
        clear();
        throw;
    }
    if (m_width == 0 || m_height == 0) {
        clear();
        return false;
    }
    readRest(*stream);
    if (!picturesFitTheLimit(m_data->getData(), m_data->getSize())
        || !playbackReturns(m_data->getData(), m_data->getSize())) {
        clear();
        return false;
    }
    return true;
}

void CMNGAnimation::append(const uint8_t* bytes, int32_t count)
{
    const int32_t size = m_data->getSize();
    // Written as a subtraction because size + count could overflow 32 bits.
    if (count > maxFileSize - size)
        throw std::bad_alloc();
    const int64_t needed = int64_t{size} + count;
    // Doubling keeps the number of copies low: 65536 bytes in a full block and 4096 more need
    // 69632, so the capacity becomes 139264. The product is taken in 64 bits and cut to
    // maxFileSize.
    if (m_data->getCapacity() < needed)
        m_data->setCapacity(static_cast<int32_t>(std::min<int64_t>(2 * needed, maxFileSize)));
    std::memcpy(m_data->getData() + size, bytes, static_cast<size_t>(count));
    m_data->setSize(static_cast<int32_t>(needed));
}

void CMNGAnimation::readRest(IInStream& stream)
{
    // The size the stream tells is only a hint for the room to make.
    const int64_t told = stream.getSize() - stream.getPosition();
    const int32_t size = m_data->getSize();
    // A stream that tells too little, even a negative rest, never gets less room than the bytes
    // already kept: 100 bytes and a rest of -1 give 99, raised to 100.
    m_data->ensureCapacity(static_cast<int32_t>(std::clamp<int64_t>(size + told, size, maxFileSize)));
    for (;;) {
        const int32_t used = m_data->getSize();
        const int32_t room = m_data->getCapacity() - used;
        if (room > 0) {
            const int32_t got = stream.read(m_data->getData() + used, room);
            if (got <= 0)
                return;
            m_data->setSize(used + got);
        } else {
            // Full: whether more comes is found out before the block grows.
            uint8_t probe[4096];
            const int32_t got = stream.read(probe, sizeof probe);
            if (got <= 0)
                return;
            append(probe, got);
        }
    }
}

P<IAnimationState> CMNGAnimation::createState()
{
    return adopt<IAnimationState>(new CMNGAnimationState(P<CMNGAnimation>(this)));
}

P<CMNGAnimationContext> CMNGAnimation::getContext()
{
    if (!m_data)
        throw CInvalidObjectStateError(String::fromLatin1Literal("nothing read"), this);
    // The first context is tried out. If it cannot advance, the file is a still picture and all
    // callers share that context. If it can, it has already left its first frame and is dropped
    // for a new one below. The flag falls last, so a throw here means another try on the next
    // call.
    if (m_contextPending) {
        const P<CMNGAnimationContext> first = adopt(new CMNGAnimationContext(m_data));
        if (!first->advance())
            m_stillContext = first;
        m_contextPending = false;
    }
    if (m_stillContext)
        return m_stillContext;
    return adopt(new CMNGAnimationContext(m_data));
}

}
