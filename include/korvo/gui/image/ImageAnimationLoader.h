// Loads still images as animations: an animation loader over an image loader.
// When the image loader is an animation loader too, each operation goes to its
// animation form; otherwise its image form loads the picture and an image
// comes back as a one-frame CImageAnimation. Null answers and errors of the
// loader reach the caller unchanged. The GUI package makes one over the TGA
// loader.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/image/AnimationLoader.h"
#include "korvo/gui/image/ImageLoader.h"

namespace korvo::gui {

class CImageAnimationLoader : public CObject, public IAnimationLoader {
public:
    // Keeps the loader; a null one is CInvalidArgError.
    explicit CImageAnimationLoader(P<IImageLoader> imageLoader);

    P<IAnimation> loadAnimation(IInStream* stream, const IValueList* options, bool flag) override;
    P<IAnimation> loadAnimation(IURI* uri, const IValueList* options, bool flag) override;
    P<IAnimation> mustLoadAnimation(IInStream* stream, const IValueList* options, bool flag) override;
    P<IAnimation> mustLoadAnimation(IURI* uri, const IValueList* options, bool flag) override;

private:
    P<IImageLoader> m_imageLoader;
    // The same loader as an animation loader; null when it is none.
    P<IAnimationLoader> m_animationLoader;
};

}
