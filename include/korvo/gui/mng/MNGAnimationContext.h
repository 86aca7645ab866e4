// One libmng decoder playing a PNG, JNG or MNG file into a canvas.
//
// The decoder runs on a virtual clock: libmng asks for a wait through its
// timer callback, and the context moves the clock to the wanted time when it
// goes on, so frames change only when its user advances. Frames that wait
// exactly 1 ms are shown together with the following one, at most 10 of
// them in one step:
//
//     now = 1000    first frame shown, libmng waits 100 ms -> target 1100
//     advance:      now = 1100, next frame shown; a 1 ms wait goes on at once
//
// The canvas is an RGBA image of 32 bits per pixel with the bytes red, green,
// blue, alpha (libmng's RGBA8 style), cleared when it is made: when libmng
// draws the first row of an image, so that a file without image data makes
// none. The background libmng draws before (a FRAM's, or the first image's
// own) is kept aside while it is one row repeated, and put in the canvas
// when it is made (MNGEarlyBackground.h). Progressive
// refreshes are off: the whole file is there, so libmng draws each frame in
// one go. A PNG or JNG file is one image with nothing to replay, so libmng
// keeps no playback copy of it. A canvas side of 0 or above maxPictureSide fails the decoder.
//
// The context keeps its own reference to the file's bytes, which libmng reads
// in place, for as long as the decoder lives. libmng may hold a fixed
// allowance of memory and, once the canvas is known, room for two images of
// its size at 16 bits per channel; beyond that its allocations fail, so an
// embedded image or a chunk far larger than the canvas is CMNGError with
// libmng's out-of-memory code. GUI thread only.
#pragma once

#include "korvo/MemoryBlock.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/image/Image.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

struct mng_data_struct;

namespace korvo::gui::format::mng {

class CDecoderMemory;
class CEarlyBackground;

class CMNGAnimationContext : public CObject {
public:
    // Starts a decoder on the file and shows its first frame. A libmng
    // failure is CMNGError with libmng's code and text, a decoder that
    // cannot be made std::bad_alloc; the decoder is ended before the error
    // leaves.
    explicit CMNGAnimationContext(P<IMemoryBlock> data);
    // Ends the decoder.
    ~CMNGAnimationContext() override;
    CMNGAnimationContext(const CMNGAnimationContext&) = delete;
    CMNGAnimationContext& operator=(const CMNGAnimationContext&) = delete;

    // Shows the next frame; false when the last one is shown already.
    // CMNGError when libmng fails.
    bool advance();
    // True once libmng has shown the last frame.
    bool isFinished() const { return m_finished; }
    // -1 when no wait is pending.
    int64_t getTimeToNextFrame() const;
    // Null before libmng draws a row of an image, or a background unlike
    // one row repeated, and after takeImage.
    P<IRGBAImage> getCanvas() const { return m_canvas; }
    // The canvas, which the context no longer holds; for a context that is
    // not advanced again.
    P<IRGBAImage> takeImage();

private:
    friend struct SDisplayCallbacks;

    void start();
    void end() noexcept;
    // Makes the canvas with the background drawn before it; an error is
    // kept for check.
    void makeCanvas() noexcept;
    // Makes the canvas when the background row libmng drew last is unlike
    // the ones before it.
    void settleEarlyBackground() noexcept;
    // Rethrows an error a callback kept, else throws CMNGError for any
    // result but done and waiting.
    void check(int mngResult);
    bool waitsOneMillisecond() const { return m_timerTarget - m_now == 1; }

    mng_data_struct* m_handle = nullptr;
    P<IMemoryBlock> m_data;
    // What libmng holds for the decoder, and the most it may.
    std::unique_ptr<CDecoderMemory> m_memory;
    // The virtual clock and the time libmng waits for, in milliseconds.
    int64_t m_now = 1000;
    int64_t m_timerTarget = 1000;
    bool m_finished = false;
    int32_t m_canvasWidth = 0;
    int32_t m_canvasHeight = 0;
    P<IRGBAImage> m_canvas;
    // A row of the canvas's width, for libmng's rows when the canvas
    // cannot be made.
    std::vector<uint8_t> m_spareLine;
    // The background drawn before the canvas is made.
    std::unique_ptr<CEarlyBackground> m_earlyBackground;
    String m_errorText;
    std::exception_ptr m_callbackError;
};

}
