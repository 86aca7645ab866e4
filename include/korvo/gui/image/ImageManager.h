// The image manager: the registry of image loaders, and the process-wide one
// through which the GUI loads its pictures (skin bitmaps, layout icons,
// named images). The GUI package makes the global manager with the TGA loader
// when it starts and releases it when it stops; other packages add their
// loaders (the MNG package adds one for PNG and JNG files, asked first). The
// static set-up releases a manager left over at exit.
//
// The search over the loaders is described in LoaderChain.h. No lock:
// loaders are added and removed while packages start and stop, and pictures
// are loaded, on the GUI thread.
#pragma once

#include "korvo/Array.h"
#include "korvo/Object.h"
#include "korvo/gui/image/ImageLoader.h"

namespace korvo::gui {

class CImageManager : public CObject, public IImageManager {
public:
    CImageManager();

    P<IImage> loadImage(IInStream* stream, const IValueList* options, bool flag) override;
    P<IImage> loadImage(IURI* uri, const IValueList* options, bool flag) override;
    // CFileFormatNotSupportedError with the stream's URI when no loader reads it.
    P<IImage> mustLoadImage(IInStream* stream, const IValueList* options, bool flag) override;
    // CFileFormatNotSupportedError with the URI when no loader reads it.
    P<IImage> mustLoadImage(IURI* uri, const IValueList* options, bool flag) override;
    void addLoader(P<IImageLoader> loader) override;
    bool removeLoader(const IImageLoader* loader) override;

private:
    P<CArray> m_loaders;
};

// Null while the GUI package is not started.
extern P<IImageManager> imageManager;

// imageManager; CError while there is none.
P<IImageManager> getImageManager();

// The picture at the URI through the global manager; null when no loader
// reads it.
P<IImage> loadImage(IURI* uri, const IValueList* options, bool flag);
// As loadImage, but CFileFormatNotSupportedError instead of null.
P<IImage> mustLoadImage(IURI* uri, const IValueList* options, bool flag);

}
