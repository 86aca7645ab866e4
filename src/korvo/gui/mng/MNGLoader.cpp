/*
 * Loads images and animations, choosing by file extension before any content is read. The URI
 * overloads open a stream and pass it to the stream overloads, which check the stream's own URI
 * again. Both kinds are read as a whole animation; an image is then taken from a new playback
 * state. An unsuitable extension or an unusable header gives null, which the must variants turn
 * into an exception.
 */
#include "korvo/gui/mng/MNGLoader.h"

#include "korvo/gui/image/RequiredArgument.h"

#include "korvo/Errors.h"
#include "korvo/StreamManager.h"
#include "korvo/gui/mng/MNGAnimation.h"
#include "korvo/gui/mng/MNGAnimationState.h"

namespace korvo::gui::format::mng {

namespace {

bool hasExtension(const IURI* uri, const char* extension)
{
    // A null URI matches nothing, so a stream that cannot name its source is refused whatever it
    // contains.
    return uri && uri->hasExtension(String::fromLatin1Literal(extension));
}

// The whole stream as an animation; null when it has no usable header.
P<CMNGAnimation> readAnimation(IInStream* stream)
{
    P<CMNGAnimation> animation = adopt(new CMNGAnimation);
    if (!animation->readAll(stream))
        return nullptr;
    return animation;
}

// Only a null result becomes the format error; an exception thrown while loading passes through
// unchanged.
template <class T>
P<T> orFormatError(P<T> result)
{
    if (!result)
        throw CFileFormatNotSupportedError();
    return result;
}

}

bool CMNGLoader::canLoad(const IURI* uri)
{
    // An .mng file is refused as a still image and accepted only by canLoadAnimation.
    return hasExtension(uri, ".png") || hasExtension(uri, ".jng");
}

bool CMNGLoader::canLoadAnimation(const IURI* uri)
{
    return canLoad(uri) || hasExtension(uri, ".mng");
}

P<IImage> CMNGLoader::loadImage(IInStream* stream, const IValueList*, bool)
{
    if (!canLoad(requireArgument(stream, "source", "CMNGLoader::loadImage").getURI().get()))
        return nullptr;
    const P<CMNGAnimation> animation = readAnimation(stream);
    if (!animation)
        return nullptr;
    return adopt(new CMNGAnimationState(animation))->takeImage();
}

P<IImage> CMNGLoader::loadImage(IURI* uri, const IValueList* options, bool flag)
{
    if (!canLoad(&requireArgument(uri, "source", "CMNGLoader::loadImage")))
        return nullptr;
    // The temporary that holds the opened stream lives until the inner call has returned, so the
    // raw pointer stays valid throughout.
    return loadImage(openInStream(uri, shareRead).get(), options, flag);
}

P<IImage> CMNGLoader::mustLoadImage(IInStream* stream, const IValueList* options, bool flag)
{
    return orFormatError(loadImage(stream, options, flag));
}

P<IImage> CMNGLoader::mustLoadImage(IURI* uri, const IValueList* options, bool flag)
{
    return orFormatError(loadImage(uri, options, flag));
}

P<IAnimation> CMNGLoader::loadAnimation(IInStream* stream, const IValueList*, bool)
{
    if (!canLoadAnimation(requireArgument(stream, "source", "CMNGLoader::loadAnimation").getURI().get()))
        return nullptr;
    return readAnimation(stream);
}

P<IAnimation> CMNGLoader::loadAnimation(IURI* uri, const IValueList* options, bool flag)
{
    if (!canLoadAnimation(&requireArgument(uri, "source", "CMNGLoader::loadAnimation")))
        return nullptr;
    return loadAnimation(openInStream(uri, shareRead).get(), options, flag);
}

P<IAnimation> CMNGLoader::mustLoadAnimation(IInStream* stream, const IValueList* options, bool flag)
{
    return orFormatError(loadAnimation(stream, options, flag));
}

P<IAnimation> CMNGLoader::mustLoadAnimation(IURI* uri, const IValueList* options, bool flag)
{
    return orFormatError(loadAnimation(uri, options, flag));
}

}
