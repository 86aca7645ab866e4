// Scan converters: a scan stacked on another that delivers the other's lines
// in a wanted pixel format. Factories make them; the converter manager is the
// registry of factories that images and scaling scans ask by default.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/gui/image/ImageScan.h"
#include "korvo/gui/image/PixelFormat.h"

namespace korvo::gui {

class IImageScanConverterFactory : public virtual IBase {
public:
    // A scan over the source that delivers its lines in the format; null
    // when this factory cannot convert between the two formats.
    virtual P<IImageScan> createConverter(P<IImageScan> source, const IPixelFormat* format) = 0;
    // As createConverter, but CImageConversionError instead of null.
    virtual P<IImageScan> mustCreateConverter(P<IImageScan> source, const IPixelFormat* format) = 0;
};

// Asks its factories from the last added to the first; the first converter
// made is the answer.
class IImageScanConverterManager : public virtual IImageScanConverterFactory {
public:
    virtual void addFactory(P<IImageScanConverterFactory> factory) = 0;
    // False when the factory was not added.
    virtual bool removeFactory(const IImageScanConverterFactory* factory) = 0;
};

}
