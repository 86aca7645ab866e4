/*
 * Lets an image loader serve where an animation loader is wanted. The constructor finds out once
 * whether the image loader is an IAnimationLoader too; if so, the four methods hand the call
 * straight to it, and otherwise they load an image and wrap it as a one-frame animation.
 */
#include "korvo/gui/image/ImageAnimationLoader.h"

#include "korvo/Cast.h"
#include "korvo/gui/image/ImageAnimation.h"
#include "korvo/gui/image/RequiredArgument.h"

namespace korvo::gui {

namespace {

// Null stays null, so that a loader search sees "not my format" and goes on; wrapping it would run
// into the argument check in CImageAnimation's constructor.
P<IAnimation> animationOf(P<IImage> image)
{
    if (!image)
        return nullptr;
    return adopt<IAnimation>(new CImageAnimation(std::move(image)));
}

}

CImageAnimationLoader::CImageAnimationLoader(P<IImageLoader> imageLoader)
    : m_imageLoader(std::move(imageLoader))
    , m_animationLoader(cast<IAnimationLoader>(m_imageLoader.get()))
{
    requireArgument(m_imageLoader.get(), "image loader", "CImageAnimationLoader::CImageAnimationLoader");
}

P<IAnimation> CImageAnimationLoader::loadAnimation(IInStream* stream, const IValueList* options, bool flag)
{
    if (m_animationLoader)
        return m_animationLoader->loadAnimation(stream, options, flag);
    return animationOf(m_imageLoader->loadImage(stream, options, flag));
}

P<IAnimation> CImageAnimationLoader::loadAnimation(IURI* uri, const IValueList* options, bool flag)
{
    if (m_animationLoader)
        return m_animationLoader->loadAnimation(uri, options, flag);
    return animationOf(m_imageLoader->loadImage(uri, options, flag));
}

// The underlying mustLoad method is called rather than loadAnimation above, so its own error
// reaches the caller unchanged.
P<IAnimation> CImageAnimationLoader::mustLoadAnimation(IInStream* stream, const IValueList* options, bool flag)
{
    if (m_animationLoader)
        return m_animationLoader->mustLoadAnimation(stream, options, flag);
    return animationOf(m_imageLoader->mustLoadImage(stream, options, flag));
}

P<IAnimation> CImageAnimationLoader::mustLoadAnimation(IURI* uri, const IValueList* options, bool flag)
{
    if (m_animationLoader)
        return m_animationLoader->mustLoadAnimation(uri, options, flag);
    return animationOf(m_imageLoader->mustLoadImage(uri, options, flag));
}

}
