// The image enhancer over the enhancement library "HDX4ImageProcessor.dll"
// (lumivex/hdx4/HDX4Interfaces.h), loaded once from the program's folder.
// The library's processor, enhancer and image objects are made once; each
// picture is copied row by row into the image object, processed and read
// back into a new image. Where the image object can borrow the new image's
// rows (IImageBuffer), they are its picture and the reading back copies
// nothing; it borrows the rows of a picture optimized in place (packed,
// running downwards, in the enhancer's pixel format) alike. Pictures under
// 4 pixels a side are only converted.
//
// Failures are korvo::CError with the default title and a fixed English
// text naming the step. Used on the GUI thread only.
#pragma once

#include "lumivex/hdx4client/HDX4Objects.h"
#include "lumivex/image/ImageEnhancer.h"

#include "korvo/Object.h"

#include <memory>

namespace lvx {

class CHDX4ImageEnhancer : public korvo::CObject, public IImageEnhancer {
public:
    // An enhancer over the library; its errors reach the caller.
    static korvo::P<IImageEnhancer> create();
    // An enhancer over a library's entry point (null: the library has none).
    static korvo::P<IImageEnhancer> createWith(hdx4::GetClassObjectFunction getClassObject);
    // The library's exported DllGetClassObject, or null when it has none;
    // CError "Error loading image processor dll." when it does not load.
    static hdx4::GetClassObjectFunction loadEntryPoint(const char* library);

    ~CHDX4ImageEnhancer() override;
    CHDX4ImageEnhancer(const CHDX4ImageEnhancer&) = delete;
    CHDX4ImageEnhancer& operator=(const CHDX4ImageEnhancer&) = delete;

    void setModeFlag(bool modeFlag) override { m_modeFlag = modeFlag; }
    bool getModeFlag() override { return m_modeFlag; }
    korvo::P<korvo::gui::IImage> enhance(korvo::gui::IImage& image) override;
    bool enhanceInPlace(korvo::gui::IImage& image) override;
    korvo::P<korvo::gui::IRGBAPixelFormat> getPixelFormat() override { return m_pixelFormat; }

private:
    CHDX4ImageEnhancer();
    void init(hdx4::GetClassObjectFunction getClassObject);
    // Processes the library's picture, once written.
    void process();

    korvo::P<korvo::gui::IRGBAPixelFormat> m_pixelFormat;
    std::unique_ptr<hdx4::CLibraryObjects> m_objects;
    // The image object's buffer face; null when the library has none.
    hdx4::IImageBuffer* m_imageBuffer = nullptr;
    bool m_modeFlag = true;
};

}
