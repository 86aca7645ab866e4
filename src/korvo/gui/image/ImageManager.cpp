/*
 * Loads images by asking the registered IImageLoader objects, from a stream or from a URI. A null
 * from the load methods means that no loader accepted the data, while the mustLoad methods throw
 * instead. The free functions at the end reach the same methods through the shared imageManager
 * pointer and fail with an error of their own while it is null.
 */
#include "korvo/gui/image/ImageManager.h"

#include "LoaderChain.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/image/RequiredArgument.h"

namespace korvo::gui {

P<IImageManager> imageManager;

CImageManager::CImageManager() : m_loaders(newArrayObject())
{
}

// Each try gets its stream as source from the search, which may differ from the caller's stream
// when several loaders have to read from the same place.
P<IImage> CImageManager::loadImage(IInStream* stream, const IValueList* options, bool flag)
{
    requireArgument(stream, "stream", "CImageManager::loadImage");
    return askLoadersOnStream<IImageLoader, IImage>(
        *m_loaders, stream,
        [&](IImageLoader& loader, IInStream* source) { return loader.loadImage(source, options, flag); });
}

P<IImage> CImageManager::loadImage(IURI* uri, const IValueList* options, bool flag)
{
    requireArgument(uri, "URI", "CImageManager::loadImage");
    return askLoaders<IImageLoader, IImage>(
        *m_loaders, [&](IImageLoader& loader) { return loader.loadImage(uri, options, flag); });
}

P<IImage> CImageManager::mustLoadImage(IInStream* stream, const IValueList* options, bool flag)
{
    if (P<IImage> image = loadImage(stream, options, flag))
        return image;
    // The error carries the stream's URI, so the message can tell which file was not understood.
    // The temporary pointer lives until the error has been built.
    throw CFileFormatNotSupportedError(stream->getURI().get());
}

P<IImage> CImageManager::mustLoadImage(IURI* uri, const IValueList* options, bool flag)
{
    if (P<IImage> image = loadImage(uri, options, flag))
        return image;
    throw CFileFormatNotSupportedError(uri);
}

void CImageManager::addLoader(P<IImageLoader> loader)
{
    requireArgument(loader.get(), "loader", "CImageManager::addLoader");
    // The array stores IBase pointers; the search casts them back to IImageLoader when it copies
    // the list.
    m_loaders->add(P<IBase>(std::move(loader)));
}

bool CImageManager::removeLoader(const IImageLoader* loader)
{
    return m_loaders->remove(loader);
}

P<IImageManager> getImageManager()
{
    P<IImageManager> manager = imageManager;
    if (!manager)
        throw CError(localize(String::fromLatin1Literal("korvo.gui.imageManagerMissing"),
                              String::fromLatin1Literal("Images cannot be loaded before the GUI package starts.")));
    return manager;
}

// Null here means an unknown format; a manager that is not there yet is still reported by a
// CError.
P<IImage> loadImage(IURI* uri, const IValueList* options, bool flag)
{
    return getImageManager()->loadImage(uri, options, flag);
}

P<IImage> mustLoadImage(IURI* uri, const IValueList* options, bool flag)
{
    return getImageManager()->mustLoadImage(uri, options, flag);
}

}
