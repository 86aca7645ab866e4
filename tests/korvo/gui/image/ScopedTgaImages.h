// An image manager that reads TGA files, with the RGBA converters, as the
// GUI package publishes them, for the life of the object; the previous ones
// come back after it.
#pragma once

#include "korvo/gui/image/ImageManager.h"
#include "korvo/gui/image/ImageScanConverterManager.h"
#include "korvo/gui/image/RGBAImageScanConverterFactory.h"
#include "korvo/gui/image/TGAImageLoader.h"

namespace imagetest {

class ScopedTgaImages {
public:
    ScopedTgaImages()
        : m_previousConverters(korvo::gui::imageScanConverterManager)
        , m_previousImages(korvo::gui::imageManager)
    {
        const korvo::P<korvo::gui::CImageScanConverterManager> converters =
            korvo::adopt(new korvo::gui::CImageScanConverterManager);
        converters->addFactory(korvo::adopt(new korvo::gui::CRGBAImageScanConverterFactory));
        korvo::gui::imageScanConverterManager = converters;
        const korvo::P<korvo::gui::CImageManager> manager = korvo::adopt(new korvo::gui::CImageManager);
        manager->addLoader(korvo::adopt(new korvo::gui::CTGAImageLoader));
        korvo::gui::imageManager = manager;
    }
    ~ScopedTgaImages()
    {
        korvo::gui::imageManager = m_previousImages;
        korvo::gui::imageScanConverterManager = m_previousConverters;
    }
    ScopedTgaImages(const ScopedTgaImages&) = delete;
    ScopedTgaImages& operator=(const ScopedTgaImages&) = delete;

private:
    korvo::P<korvo::gui::IImageScanConverterManager> m_previousConverters;
    korvo::P<korvo::gui::IImageManager> m_previousImages;
};

}
