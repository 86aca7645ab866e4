// The picture tools started as the program starts them, in a private home:
// the platform package, FreeImage, the RGBA scan converters, the working
// pixel format and a JPEG quality of 90 %; stopped again when it goes.
#pragma once

#include "lumivex/image/WorkingImage.h"
#include "lumivex/image/formats/FreeImageStartup.h"
#include "lumivex/tools/ToolManager.h"

#include "korvo/PackageManager.h"
#include "korvo/gui/image/ImageScanConverterManager.h"
#include "korvo/gui/image/RGBAImageScanConverterFactory.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/windows/PlatformPackage.h"

#include "support/PrivateHome.h"

namespace benchsupport {

class CPictureProcessingSetUp {
public:
    explicit CPictureProcessingSetUp(testsupport::PrivateHome& home)
    {
        using namespace korvo;
        using namespace korvo::gui;
        home.environment.set("KORVO_REGISTRY_DIR", home.home + "/registry");
        IPackageManager::global->addPackage(adopt<IPackage>(new win32::CPackage));
        IPackageManager::global->startAllPackages();
        lvx::initialiseFreeImage();
        imageScanConverterManager = adopt<IImageScanConverterManager>(new CImageScanConverterManager);
        imageScanConverterManager->addFactory(adopt<IImageScanConverterFactory>(new CRGBAImageScanConverterFactory));
        lvx::CWorkingImage::getInstance()->setPixelFormat(newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24).get());
        lvx::CToolManager::getInstance()->imageTools->setJpegQuality(0.9);
    }
    ~CPictureProcessingSetUp()
    {
        lvx::CWorkingImage::getInstance()->setPixelFormat(nullptr);
        korvo::IPackageManager::global->stopAllPackages();
        korvo::gui::imageScanConverterManager = nullptr;
    }
    CPictureProcessingSetUp(const CPictureProcessingSetUp&) = delete;
    CPictureProcessingSetUp& operator=(const CPictureProcessingSetUp&) = delete;
};

}
