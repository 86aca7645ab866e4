// The playback of a CMNGAnimation: a decoder showing the current frame in
// its canvas. Made standing on the first frame; rewind takes a decoder on
// the first frame again. Drawing hands the canvas to the drawing context.
// GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/image/Animation.h"
#include "korvo/gui/mng/MNGAnimation.h"
#include "korvo/gui/mng/MNGAnimationContext.h"

namespace korvo::gui::format::mng {

class CMNGAnimationState : public CObject, public IAnimationState {
public:
    // CMNGError when libmng cannot show the first frame.
    explicit CMNGAnimationState(P<CMNGAnimation> animation);

    P<IAnimation> getAnimation() const override { return m_animation; }
    void rewind() override;
    bool advance() override { return m_context->advance(); }
    int64_t getTimeToNextFrame() const override { return m_context->getTimeToNextFrame(); }
    void draw(IDraw* draw, CPoint topLeft, const CRect* source) override;
    // The canvas itself, not a copy: it changes as the state advances.
    P<IImage> getImage() const override { return m_context->getCanvas(); }

    // The canvas, taken from the decoder; for a state that is dropped next.
    P<IRGBAImage> takeImage() { return m_context->takeImage(); }

private:
    P<CMNGAnimation> m_animation;
    P<CMNGAnimationContext> m_context;
};

}
