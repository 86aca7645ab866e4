// Makes RGBA converters (CRGBAImageScanConverter) between RGBA formats, even
// between equal ones; answers null for a format that is not RGBA and for
// channel depths the converter does not take.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/image/ImageScanConverter.h"

namespace korvo::gui {

class CRGBAImageScanConverterFactory : public CObject, public IImageScanConverterFactory {
public:
    P<IImageScan> createConverter(P<IImageScan> source, const IPixelFormat* format) override;
    // CImageConversionError "Cannot convert from '<source format>' to
    // '<format>'." instead of null.
    P<IImageScan> mustCreateConverter(P<IImageScan> source, const IPixelFormat* format) override;
};

}
