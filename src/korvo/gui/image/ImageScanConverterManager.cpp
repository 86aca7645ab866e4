/*
 * Finds a converter that turns an image scan into another pixel format by asking the registered
 * factories. createConverter answers null when none of them can do it, mustCreateConverter throws
 * with both formats in the text. Images reach the manager through getImageScanConverterManager,
 * which throws while the shared pointer is null.
 */
#include "korvo/gui/image/ImageScanConverterManager.h"

#include "ConversionErrors.h"
#include "LoaderChain.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/image/ImageConversionError.h"

namespace korvo::gui {

P<IImageScanConverterManager> imageScanConverterManager;

CImageScanConverterManager::CImageScanConverterManager() : m_factories(newArrayObject())
{
}

P<IImageScan> CImageScanConverterManager::createConverter(P<IImageScan> source, const IPixelFormat* format)
{
    // The lambda passes source as a copy of the pointer and does not move it, since a factory that
    // declines must leave it for the next one.
    return askLoaders<IImageScanConverterFactory, IImageScan>(
        *m_factories, [&](IImageScanConverterFactory& factory) { return factory.createConverter(source, format); });
}

P<IImageScan> CImageScanConverterManager::mustCreateConverter(P<IImageScan> source, const IPixelFormat* format)
{
    // Here too the pointer is copied, because the error below still needs the source to name its
    // format.
    if (P<IImageScan> converter = createConverter(source, format))
        return converter;
    throw CImageConversionError(conversionDetails(
        "korvo.gui.CImageScanConverterManager.CreateConverterFailed",
        "No suitable converter could be created from '%SOURCE%' to '%DEST%'.", source.get(), format));
}

// Factories are asked from the newest to the oldest, so a later one can override a converter that
// exists already.
void CImageScanConverterManager::addFactory(P<IImageScanConverterFactory> factory)
{
    m_factories->add(P<IBase>(std::move(factory)));
}

bool CImageScanConverterManager::removeFactory(const IImageScanConverterFactory* factory)
{
    return m_factories->remove(factory);
}

P<IImageScanConverterManager> getImageScanConverterManager()
{
    P<IImageScanConverterManager> manager = imageScanConverterManager;
    if (!manager)
        throw CError(localize(String::fromLatin1Literal("korvo.gui.imageScanConverterManagerMissing"),
                              String::fromLatin1Literal("Image scan converters are not available.")));
    return manager;
}

}
