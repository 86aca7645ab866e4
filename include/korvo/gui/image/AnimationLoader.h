// Animation loaders and the registry of them, the twins of the image loaders
// (ImageLoader.h): loadAnimation answers null for a file that is not the
// loader's, mustLoadAnimation throws CFileFormatNotSupportedError instead, and
// a null stream or URI is CInvalidArgError. The options (may be null) tune a
// loader; the flag is handed on unchanged.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/Streams.h"
#include "korvo/URI.h"
#include "korvo/ValueList.h"
#include "korvo/gui/image/Animation.h"

namespace korvo::gui {

class IAnimationLoader : public virtual IBase {
public:
    // Reads from the stream's position; the stream stays open.
    virtual P<IAnimation> loadAnimation(IInStream* stream, const IValueList* options, bool flag) = 0;
    virtual P<IAnimation> loadAnimation(IURI* uri, const IValueList* options, bool flag) = 0;
    virtual P<IAnimation> mustLoadAnimation(IInStream* stream, const IValueList* options, bool flag) = 0;
    virtual P<IAnimation> mustLoadAnimation(IURI* uri, const IValueList* options, bool flag) = 0;
};

// A loader that asks its loaders from the last added to the first; the first
// animation one of them reads is the answer.
class IAnimationManager : public virtual IAnimationLoader {
public:
    virtual void addLoader(P<IAnimationLoader> loader) = 0;
    // False when the loader was not added.
    virtual bool removeLoader(const IAnimationLoader* loader) = 0;
};

}
