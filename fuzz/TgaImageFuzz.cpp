// The TGA loader over a stream of the input that is named as a TGA file and
// tells its size, as the skins' files do. It must answer null, an image, or
// CEndOfStreamError; an image must keep to what the input can hold (no side
// above the limit, no more pixel bytes than 128 per input byte) and be
// readable in the working format.
#include "FuzzCheck.h"
#include "korvo/Errors.h"
#include "korvo/gui/image/PictureLimits.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAImageScanConverterFactory.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/image/TGAImageLoader.h"
#include "support/ByteInStream.h"

#include <vector>

using namespace korvo;
using namespace korvo::gui;

namespace {

void readInTheWorkingFormat(IImage& image)
{
    const P<CRGBAPixelFormat> working = newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    const P<CRGBAImageScanConverterFactory> factory = adopt(new CRGBAImageScanConverterFactory);
    const P<IImageScan> scan = image.createScan(working.get(), nullptr, factory.get());
    if (!scan)
        return;
    int32_t lines = 0;
    while (scan->nextLine()) {
        FUZZ_CHECK(scan->getLine(0) != nullptr || image.getSize().width == 0);
        ++lines;
    }
    FUZZ_CHECK(lines == image.getSize().height);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const P<testsupport::CByteInStream> stream = adopt(new testsupport::CByteInStream(
        std::vector<uint8_t>(data, data + size), createURI(String::fromLatin1Literal("file:///skin/fuzz.tga"))));
    const P<CTGAImageLoader> loader = adopt(new CTGAImageLoader);
    P<IImage> image;
    try {
        image = loader->loadImage(stream.get(), nullptr, false);
    } catch (const CEndOfStreamError&) {
        return 0;
    }
    if (!image)
        return 0;
    const CSize imageSize = image->getSize();
    FUZZ_CHECK(imageSize.width <= maxPictureSide && imageSize.height <= maxPictureSide);
    FUZZ_CHECK(static_cast<size_t>(mustCast<IRGBAImage>(image.get())->getDataSize()) <= 128 * size);
    readInTheWorkingFormat(*image);
    return 0;
}
