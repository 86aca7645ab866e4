#include "korvo/gui/mng/MNGAnimationContext.h"

#include "MNGChunkCheck.h"
#include "MNGDecoder.h"
#include "MNGEarlyBackground.h"

#include "korvo/gui/image/PictureLimits.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/mng/MNGError.h"

#include <cstring>
#include <memory>
#include <new>

namespace korvo::gui::format::mng {

namespace {

// Steps of 1 ms taken in one go.
constexpr int maxMillisecondSteps = 10;

P<CRGBAPixelFormat> canvasFormat()
{
    return newRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24);
}

mng_bool answerTrueToContext(mng_handle)
{
    return MNG_TRUE;
}

// The file is pushed whole; there is nothing more to read.
mng_bool readNothing(mng_handle, mng_ptr, mng_uint32, mng_uint32p read)
{
    *read = 0;
    return MNG_FALSE;
}

// The context keeps the pushed bytes; libmng hands them back here.
void keepPushedData(mng_ptr, mng_ptr, mng_size_t)
{
}

// PNG and JNG files are one image: there is no playback to replay, so libmng
// need not keep a copy of it.
bool holdsOneImage(const IMemoryBlock* data)
{
    static constexpr uint8_t png[] = {0x89, 'P', 'N', 'G'};
    static constexpr uint8_t jng[] = {0x8B, 'J', 'N', 'G'};
    return data && data->getSize() >= 4
        && (std::memcmp(data->getData(), png, 4) == 0 || std::memcmp(data->getData(), jng, 4) == 0);
}

mng_bool refreshNothing(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32)
{
    return MNG_TRUE;
}

}

struct SDisplayCallbacks {
    static CMNGAnimationContext& context(mng_handle handle) { return ownerOf<CMNGAnimationContext>(handle); }

    static mng_bool keepError(mng_handle handle, mng_int32, mng_int8, mng_chunkid, mng_uint32, mng_int32, mng_int32,
                              mng_pchar text)
    {
        CMNGAnimationContext& owner = context(handle);
        try {
            owner.m_errorText = text ? String::fromLatin1(text) : String();
        } catch (...) {
            keepCallbackError(owner.m_callbackError);
        }
        return MNG_TRUE;
    }

    // Keeps the canvas's size; the canvas is made when libmng first draws a
    // row of an image: a header alone may declare a canvas of hundreds of
    // megabytes.
    static mng_bool keepCanvasSize(mng_handle handle, mng_uint32 width, mng_uint32 height)
    {
        CMNGAnimationContext& owner = context(handle);
        if (width < 1 || height < 1 || width > maxPictureSide || height > maxPictureSide)
            return MNG_FALSE;
        owner.m_memory->allowCanvas(int64_t{width} * height);
        owner.m_canvas = nullptr;
        owner.m_canvasWidth = static_cast<int32_t>(width);
        owner.m_canvasHeight = static_cast<int32_t>(height);
        try {
            owner.m_spareLine.assign(size_t{width} * 4, 0);
            owner.m_earlyBackground->reset(owner.m_canvasWidth, owner.m_canvasHeight);
            return MNG_TRUE;
        } catch (...) {
            keepCallbackError(owner.m_callbackError);
            return MNG_FALSE;
        }
    }

    // libmng writes a row where it is told without asking whether there is
    // one: when the canvas cannot be made, the row goes to the spare line
    // and the error leaves once libmng returns. Until an image is drawn
    // (libmng counts its layers from 1), rows are background.
    static mng_ptr canvasLine(mng_handle handle, mng_uint32 line)
    {
        CMNGAnimationContext& owner = context(handle);
        if (line >= static_cast<mng_uint32>(owner.m_canvasHeight))
            return nullptr;
        owner.settleEarlyBackground();
        if (!owner.m_canvas && !owner.m_callbackError) {
            if (mng_get_currentlayer(handle) == 0)
                return owner.m_earlyBackground->rowFor(static_cast<int32_t>(line));
            owner.makeCanvas();
        }
        if (!owner.m_canvas)
            return owner.m_spareLine.data();
        return owner.m_canvas->getFirstRow() + int64_t{owner.m_canvas->getStride()} * line;
    }

    static mng_uint32 tickCount(mng_handle handle) { return static_cast<mng_uint32>(context(handle).m_now); }

    static mng_bool setTimer(mng_handle handle, mng_uint32 milliseconds)
    {
        CMNGAnimationContext& owner = context(handle);
        owner.m_timerTarget = owner.m_now + milliseconds;
        return MNG_TRUE;
    }

    static void install(mng_handle handle)
    {
        mng_setcb_openstream(handle, &answerTrueToContext);
        mng_setcb_closestream(handle, &answerTrueToContext);
        mng_setcb_readdata(handle, &readNothing);
        mng_setcb_releasedata(handle, &keepPushedData);
        mng_setcb_errorproc(handle, &keepError);
        mng_setcb_processheader(handle, &keepCanvasSize);
        mng_setcb_getcanvasline(handle, &canvasLine);
        mng_setcb_refresh(handle, &refreshNothing);
        mng_setcb_gettickcount(handle, &tickCount);
        mng_setcb_settimer(handle, &setTimer);
        mng_set_canvasstyle(handle, MNG_CANVAS_RGBA8);
        mng_set_doprogressive(handle, MNG_FALSE);
        // Pictures without gamma or sRGB taken as they are: libmng's default
        // (an image gamma of 1/2.2 on a display of 2.2) maps every value to
        // itself, row by row, while a gamma of 0 skips the rows.
        mng_set_dfltimggamma(handle, 0);
    }
};

CMNGAnimationContext::CMNGAnimationContext(P<IMemoryBlock> data)
    : m_data(std::move(data))
    , m_memory(std::make_unique<CDecoderMemory>())
    , m_earlyBackground(std::make_unique<CEarlyBackground>())
{
    try {
        start();
    } catch (...) {
        end();
        throw;
    }
}

CMNGAnimationContext::~CMNGAnimationContext()
{
    end();
}

void CMNGAnimationContext::start()
{
    const CDecoderMemoryScope scope(*m_memory);
    m_handle = createDecoder(this);
    if (!m_handle)
        throw std::bad_alloc();
    SDisplayCallbacks::install(m_handle);
    if (holdsOneImage(m_data.get()))
        mng_set_cacheplayback(m_handle, MNG_FALSE);
    const int32_t size = m_data ? m_data->getSize() : 0;
    // Checksums proven right need no second look; any other file gets
    // libmng's own handling of a wrong one.
    if (size > 0 && checksumsHold(m_data->getData(), size))
        mng_set_crcmode(m_handle, MNG_CRC_INPUT_PRESENT | MNG_CRC_OUTPUT_GENERATE);
    check(mng_read_pushdata(m_handle, size > 0 ? m_data->getData() : nullptr, static_cast<mng_size_t>(size),
                            MNG_TRUE));
    int result = mng_readdisplay(m_handle);
    for (int step = 0; result == resultWaiting && waitsOneMillisecond() && step < maxMillisecondSteps; ++step) {
        m_now = m_timerTarget;
        result = mng_display_resume(m_handle);
    }
    settleEarlyBackground();
    check(result);
    m_finished = result == resultDone;
}

bool CMNGAnimationContext::advance()
{
    if (m_finished)
        return false;
    const CDecoderMemoryScope scope(*m_memory);
    for (int step = 0; step < maxMillisecondSteps; ++step) {
        m_now = m_timerTarget;
        const int result = mng_display_resume(m_handle);
        settleEarlyBackground();
        check(result);
        if (result == resultDone) {
            m_finished = true;
            break;
        }
        if (!waitsOneMillisecond())
            break;
    }
    return true;
}

int64_t CMNGAnimationContext::getTimeToNextFrame() const
{
    return m_timerTarget == m_now ? -1 : m_timerTarget - m_now;
}

P<IRGBAImage> CMNGAnimationContext::takeImage()
{
    return std::move(m_canvas);
}

void CMNGAnimationContext::end() noexcept
{
    if (!m_handle)
        return;
    const CDecoderMemoryScope scope(*m_memory);
    mng_display_reset(m_handle);
    mng_cleanup(&m_handle);
    m_handle = nullptr;
}

void CMNGAnimationContext::makeCanvas() noexcept
{
    try {
        P<IRGBAImage> canvas = newRGBAImage({m_canvasWidth, m_canvasHeight}, *canvasFormat());
        std::memset(canvas->getData(), 0, static_cast<size_t>(canvas->getDataSize()));
        m_earlyBackground->drawInto(*canvas);
        m_canvas = std::move(canvas);
    } catch (...) {
        keepCallbackError(m_callbackError);
    }
}

void CMNGAnimationContext::settleEarlyBackground() noexcept
{
    if (!m_canvas && !m_callbackError && !m_earlyBackground->settle())
        makeCanvas();
}

void CMNGAnimationContext::check(int mngResult)
{
    rethrowCallbackError(m_callbackError);
    if (mngResult != resultDone && mngResult != resultWaiting)
        throw CMNGError(mngResult, m_errorText);
}

}
