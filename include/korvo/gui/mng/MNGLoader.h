// The loader of PNG, JNG and MNG files for the image and the animation
// manager, over libmng. Names decide: images are ".png" and ".jng" files,
// animations those and ".mng" files, extensions compared ignoring case; a
// source without a URI is neither. An image is the first frame of the file
// (bytes red, green, blue, alpha); an animation is a CMNGAnimation.
//
// A file of the right name without a usable header gives null from the
// load forms and CFileFormatNotSupportedError (without a file) from the must
// forms; a libmng failure on the first frame is CMNGError from both. The
// options and the flag are not read. No state; GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/image/AnimationLoader.h"
#include "korvo/gui/image/ImageLoader.h"

namespace korvo::gui::format::mng {

class CMNGLoader : public CObject, public IImageLoader, public IAnimationLoader {
public:
    static bool canLoad(const IURI* uri);
    static bool canLoadAnimation(const IURI* uri);

    P<IImage> loadImage(IInStream* stream, const IValueList* options, bool flag) override;
    // Opens the URI with openInStream when its name fits.
    P<IImage> loadImage(IURI* uri, const IValueList* options, bool flag) override;
    P<IImage> mustLoadImage(IInStream* stream, const IValueList* options, bool flag) override;
    P<IImage> mustLoadImage(IURI* uri, const IValueList* options, bool flag) override;

    P<IAnimation> loadAnimation(IInStream* stream, const IValueList* options, bool flag) override;
    // Opens the URI with openInStream when its name fits.
    P<IAnimation> loadAnimation(IURI* uri, const IValueList* options, bool flag) override;
    P<IAnimation> mustLoadAnimation(IInStream* stream, const IValueList* options, bool flag) override;
    P<IAnimation> mustLoadAnimation(IURI* uri, const IValueList* options, bool flag) override;
};

}
