// The loader of Truevision TGA files: uncompressed and run-length coded true
// colour of 1 to 32 bits per pixel, in any row order. The image keeps the
// file's pixel layout: blue, green and red of equal width from bit 0 up, the
// alpha bits above them (32 bits with 8 alpha bits is the working format).
//
// A source is TGA when its URI's path ends with ".tga", case ignored, or for
// any source (one without a URI too) when the option
// "korvo.gui.CTGAImageLoader.ignoreExtension" is true. A TGA source whose
// header names another image type, a depth above 32 or without room for its
// alpha bits, or a picture larger than maxPictureSide a side, is not this
// loader's; so is a header whose pixels need more bytes than the rest of a
// stream of known size holds. These checks come before anything is
// allocated. A file that ends early throws CEndOfStreamError from both
// forms. The loader keeps no state; any thread may use it.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/image/ImageLoader.h"

namespace korvo::gui {

class CTGAImageLoader : public CObject, public IImageLoader {
public:
    static constexpr const char* ignoreExtensionOption = "korvo.gui.CTGAImageLoader.ignoreExtension";

    // Opens the URI with openInStream when it is TGA by name or option;
    // CFileNotFoundError when it cannot be opened.
    P<IImage> loadImage(IURI* uri, const IValueList* options, bool flag) override;
    P<IImage> loadImage(IInStream* stream, const IValueList* options, bool flag) override;
    // CFileFormatNotSupportedError with the stream's URI instead of null.
    P<IImage> mustLoadImage(IInStream* stream, const IValueList* options, bool flag) override;
    // CFileFormatNotSupportedError with the URI instead of null.
    P<IImage> mustLoadImage(IURI* uri, const IValueList* options, bool flag) override;
};

}
