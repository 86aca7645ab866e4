/*
 * Presents a still image as an animation of one frame. createState hands out a separate state for
 * each call, so several users can step through the same animation independently; a state holds
 * references to both the animation and the image.
 */
#include "korvo/gui/image/ImageAnimation.h"

#include "korvo/gui/image/RequiredArgument.h"

namespace korvo::gui {

CImageAnimation::CState::CState(P<IAnimation> animation, P<IImage> image)
    : m_animation(std::move(animation))
    , m_image(std::move(image))
{
}

// The first call answers true for the single frame, later calls answer false.
bool CImageAnimation::CState::advance()
{
    if (m_shown)
        return false;
    m_shown = true;
    return true;
}

void CImageAnimation::CState::draw(IDraw* draw, CPoint topLeft, const CRect* source)
{
    requireArgument(draw, "draw", "CImageAnimation::CState::draw").drawImage(topLeft, m_image.get(), source);
}

CImageAnimation::CImageAnimation(P<IImage> image) : m_image(std::move(image))
{
    // The check looks at the member because the parameter has been moved from by now.
    requireArgument(m_image.get(), "image", "CImageAnimation::CImageAnimation");
}

P<IAnimationState> CImageAnimation::createState()
{
    return adopt<IAnimationState>(new CState(P<IAnimation>(this), m_image));
}

}
