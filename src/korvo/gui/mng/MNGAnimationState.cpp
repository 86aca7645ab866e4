/*
 * Plays an animation by drawing the current canvas of a decoding context; the animation is kept
 * alive along with it.
 */
#include "korvo/gui/mng/MNGAnimationState.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/RGBAImage.h"

namespace korvo::gui::format::mng {

// The context is asked from m_animation, as the parameter is already moved from; m_animation must
// therefore be declared before m_context.
CMNGAnimationState::CMNGAnimationState(P<CMNGAnimation> animation)
    : m_animation(std::move(animation))
    , m_context(m_animation->getContext())
{
}

void CMNGAnimationState::rewind()
{
    m_context = m_animation->getContext();
}

void CMNGAnimationState::draw(IDraw* draw, CPoint topLeft, const CRect* source)
{
    if (!draw)
        throw CInvalidArgError(String::fromLatin1Literal("null draw"),
                               String::fromLatin1Literal("CMNGAnimationState::draw"));
    // A file that has drawn no row yet has no canvas: nothing to show.
    if (const P<IRGBAImage> canvas = m_context->getCanvas())
        draw->drawImage(topLeft, canvas.get(), source);
}

}
