// A PNG, JNG or MNG file read whole into memory, played by CMNGAnimationState
// objects.
//
// readAll first runs a libmng decoder over the stream until the file's
// header (which gives the frame size), then takes the rest of the stream as
// it comes until its end; the animation then holds the whole file from where
// the stream stood. A file without a header, with a frame side of 0 or
// above maxPictureSide, or with an image inside that is larger than that,
// magnified or not, is not read; nor is one whose playback libmng would
// never end: a walk over object ids that wraps round, or a repetition
// whose passes need not wait for a frame.
//
// Each playback has its own decoder (CMNGAnimationContext), except a picture
// whose first frame is its last: that one is decoded once and its decoder
// shared by every state. Decoders keep their own reference to the bytes, so
// reading the animation again leaves running states as they are.
//
// The frames may have transparent pixels, so isOpaque is always false. GUI
// thread only.
#pragma once

#include "korvo/MemoryBlock.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Streams.h"
#include "korvo/String.h"
#include "korvo/gui/image/Animation.h"
#include "korvo/gui/mng/MNGAnimationContext.h"

#include <cstdint>
#include <exception>

namespace korvo::gui::format::mng {

class CMNGAnimation : public CObject, public IAnimation {
public:
    CMNGAnimation();
    ~CMNGAnimation() override;
    CMNGAnimation(const CMNGAnimation&) = delete;
    CMNGAnimation& operator=(const CMNGAnimation&) = delete;

    // Clears the animation, then reads the stream from its position to its
    // end; false (and empty) when libmng finds no usable header. A read
    // error of the header pass counts as no header; one afterwards passes on.
    bool readAll(IInStream* stream);
    // Drops the file, the size and the shared decoder.
    void clear();
    // libmng's last error text of the header pass.
    String getErrorText() const { return m_errorText; }

    CSize getSize() const override { return {m_width, m_height}; }
    bool isOpaque() const override { return false; }
    // CMNGError when libmng cannot show the first frame.
    P<IAnimationState> createState() override;

    // A decoder showing the first frame: the shared one of a still picture,
    // else a new one. CMNGError when libmng fails; CInvalidObjectStateError
    // while nothing is read.
    P<CMNGAnimationContext> getContext();

private:
    friend struct SHeaderCallbacks;

    // Appends bytes just read to the file.
    void append(const uint8_t* bytes, int32_t count);
    void readRest(IInStream& stream);

    int32_t m_width = 0;
    int32_t m_height = 0;
    // The source, held only while readAll runs.
    P<IInStream> m_stream;
    P<IMemoryBlock> m_data;
    String m_errorText;
    bool m_contextPending = true;
    P<CMNGAnimationContext> m_stillContext;
    std::exception_ptr m_callbackError;
};

}
