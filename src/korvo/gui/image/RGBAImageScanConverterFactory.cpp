/*
 * Creates RGBA scan converters after checking that both formats are RGBA and within the
 * converter's channel limits. createConverter answers an unsuitable pair with null, while
 * mustCreateConverter turns that null into an exception naming the conversion.
 */
#include "korvo/gui/image/RGBAImageScanConverterFactory.h"

#include "ConversionErrors.h"

#include "korvo/gui/image/ImageConversionError.h"
#include "korvo/gui/image/RGBAImageScanConverter.h"

namespace korvo::gui {

P<IImageScan> CRGBAImageScanConverterFactory::createConverter(P<IImageScan> source, const IPixelFormat* format)
{
    const IRGBAPixelFormat* destination = asRGBAPixelFormat(format);
    if (!destination || !source)
        return nullptr;
    const P<IPixelFormat> sourceFormat = source->getPixelFormat();
    const IRGBAPixelFormat* rgbaSource = asRGBAPixelFormat(sourceFormat.get());
    if (!rgbaSource || !CRGBAImageScanConverter::canConvert(*rgbaSource, *destination))
        return nullptr;
    // The format checks come first because the move gives the source away; the converter makes its
    // own copy of the destination format.
    return adopt<IImageScan>(new CRGBAImageScanConverter(std::move(source), *destination));
}

P<IImageScan> CRGBAImageScanConverterFactory::mustCreateConverter(P<IImageScan> source, const IPixelFormat* format)
{
    // The source is passed on without std::move because the error message below still needs it.
    if (P<IImageScan> converter = createConverter(source, format))
        return converter;
    throw CImageConversionError(conversionDetails("korvo.gui.CRGBAImageScanConverter.CannotConvert",
                                                  "Cannot convert from '%SOURCE%' to '%DEST%'.", source.get(),
                                                  format));
}

}
