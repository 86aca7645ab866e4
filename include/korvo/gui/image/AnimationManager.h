// The animation manager: the registry of animation loaders, and the
// process-wide one through which skins load their animations. It searches its
// loaders as the image manager does (LoaderChain.h). The GUI package makes
// the global manager with an image-animation loader over the TGA loader when
// it starts and releases it when it stops; the MNG package adds its loader,
// asked first. The static set-up releases a manager left over at exit.
//
// No lock: everything runs on the GUI thread.
#pragma once

#include "korvo/Array.h"
#include "korvo/Object.h"
#include "korvo/gui/image/AnimationLoader.h"

namespace korvo::gui {

class CAnimationManager : public CObject, public IAnimationManager {
public:
    CAnimationManager();

    P<IAnimation> loadAnimation(IInStream* stream, const IValueList* options, bool flag) override;
    P<IAnimation> loadAnimation(IURI* uri, const IValueList* options, bool flag) override;
    // CFileFormatNotSupportedError with the stream's URI when no loader reads it.
    P<IAnimation> mustLoadAnimation(IInStream* stream, const IValueList* options, bool flag) override;
    // CFileFormatNotSupportedError with the URI when no loader reads it.
    P<IAnimation> mustLoadAnimation(IURI* uri, const IValueList* options, bool flag) override;
    void addLoader(P<IAnimationLoader> loader) override;
    bool removeLoader(const IAnimationLoader* loader) override;

private:
    P<CArray> m_loaders;
};

// Null while the GUI package is not started.
extern P<IAnimationManager> animationManager;

// animationManager; CError while there is none.
P<IAnimationManager> getAnimationManager();

// The animation at the URI through the global manager;
// CFileFormatNotSupportedError when no loader reads it.
P<IAnimation> mustLoadAnimation(IURI* uri, const IValueList* options, bool flag);

}
