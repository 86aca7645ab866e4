/*
 * Loads TGA images from a URI or a stream. A source is taken for TGA by its file extension or by
 * an option, not by its content; then decode() reads the header, checks it, and fills and orients
 * a new image. The loadImage() methods answer null for what they do not accept, and the
 * mustLoadImage() methods turn that into an error.
 */
#include "korvo/gui/image/TGAImageLoader.h"

#include "TGAPixelReader.h"

#include "korvo/Errors.h"
#include "korvo/StreamManager.h"
#include "korvo/gui/image/PictureLimits.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RequiredArgument.h"
#include "korvo/gui/image/TGAHeader.h"

namespace korvo::gui {

namespace {

bool isTGA(const IURI* uri, const IValueList* options)
{
    // The option comes first, so a stream without a URI can still be loaded.
    if (options && options->getBool(String::fromLatin1Literal(CTGAImageLoader::ignoreExtensionOption), false))
        return true;
    return uri && uri->getPath()->endsWithIgnoreCaseLatin1(".tga");
}

// Whether the pixels the header promises can be held: no side above the
// limit, and, when the stream knows its size, no more bytes than are left.
bool fits(const STGAHeader& header, IInStream& stream)
{
    if (header.width > maxPictureSide || header.height > maxPictureSide)
        return false;
    // A negative size means unknown and passes. The position must already be at the first pixel
    // byte, or the bytes left would be counted too high.
    const int64_t size = stream.getSize();
    return size < 0 || header.minimumPixelBytes() <= size - stream.getPosition();
}

P<IImage> decode(IInStream& stream)
{
    uint8_t headerBytes[STGAHeader::byteCount];
    stream.readFully(headerBytes, STGAHeader::byteCount);
    const STGAHeader header = STGAHeader::parse(headerBytes);
    if (!header.isSupported())
        return nullptr;
    stream.skipFully(header.bytesBeforePixels());
    // Tested before the image is created, so a short file that claims a huge picture does not
    // cause a large allocation.
    if (!fits(header, stream))
        return nullptr;

    P<IRGBAImage> image = newRGBAImage({header.width, header.height}, *header.pixelFormat());
    readTGAPixels(stream, header, image->getData());
    // The pixels were stored in file order; mirror and flip bring them to left-to-right and
    // top-down.
    if (header.isRightToLeft())
        image->mirror();
    if (!header.isTopDown())
        image->flipVertical();
    image->updateOpaque();
    return image;
}

}

P<IImage> CTGAImageLoader::loadImage(IURI* uri, const IValueList* options, bool flag)
{
    requireArgument(uri, "URI", "CTGAImageLoader::loadImage");
    if (!isTGA(uri, options))
        return nullptr;
    // Opened only after the name test. The stream overload repeats that test with the stream's own
    // URI.
    const P<IInStream> stream = openInStream(uri, shareRead);
    return loadImage(stream.get(), options, flag);
}

P<IImage> CTGAImageLoader::loadImage(IInStream* stream, const IValueList* options, bool)
{
    requireArgument(stream, "stream", "CTGAImageLoader::loadImage");
    if (!isTGA(stream->getURI().get(), options))
        return nullptr;
    return decode(*stream);
}

P<IImage> CTGAImageLoader::mustLoadImage(IInStream* stream, const IValueList* options, bool flag)
{
    if (P<IImage> image = loadImage(stream, options, flag))
        return image;
    // loadImage() has already rejected a null stream, so it can be used here.
    throw CFileFormatNotSupportedError(stream->getURI().get());
}

P<IImage> CTGAImageLoader::mustLoadImage(IURI* uri, const IValueList* options, bool flag)
{
    requireArgument(uri, "URI", "CTGAImageLoader::mustLoadImage");
    if (!isTGA(uri, options))
        throw CFileFormatNotSupportedError(uri);
    const P<IInStream> stream = openInStream(uri, shareRead);
    return mustLoadImage(stream.get(), options, flag);
}

}
