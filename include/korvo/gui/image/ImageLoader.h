// Image loaders and the registry of them.
//
// A loader recognises its own files and reads them into an image. Every
// operation comes twice: loadImage answers null for a file that is not the
// loader's, mustLoadImage throws CFileFormatNotSupportedError instead. A file
// that is the loader's but cannot be read (a short file, a read error) throws
// from both. A null stream or URI is CInvalidArgError.
//
// The options (may be null) tune a loader; the flag is handed on unchanged by
// every registry and read by none of the loaders here.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/Streams.h"
#include "korvo/URI.h"
#include "korvo/ValueList.h"
#include "korvo/gui/image/Image.h"

namespace korvo::gui {

class IImageLoader : public virtual IBase {
public:
    // Reads from the stream's position; the stream stays open.
    virtual P<IImage> loadImage(IInStream* stream, const IValueList* options, bool flag) = 0;
    virtual P<IImage> loadImage(IURI* uri, const IValueList* options, bool flag) = 0;
    virtual P<IImage> mustLoadImage(IInStream* stream, const IValueList* options, bool flag) = 0;
    virtual P<IImage> mustLoadImage(IURI* uri, const IValueList* options, bool flag) = 0;
};

// A loader that asks its loaders from the last added to the first; the first
// image one of them reads is the answer.
class IImageManager : public virtual IImageLoader {
public:
    virtual void addLoader(P<IImageLoader> loader) = 0;
    // False when the loader was not added.
    virtual bool removeLoader(const IImageLoader* loader) = 0;
};

}
