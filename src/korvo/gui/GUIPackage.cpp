/*
 * Sets up the image services of the GUI package and takes them down again. Starting builds the
 * scan converter, image and animation managers with their loaders, then stores them in global
 * pointers; stopping clears these in reverse order.
 */
#include "korvo/gui/GUIPackage.h"

#include "korvo/gui/image/AnimationManager.h"
#include "korvo/gui/image/ImageAnimationLoader.h"
#include "korvo/gui/image/ImageManager.h"
#include "korvo/gui/image/ImageScanConverterManager.h"
#include "korvo/gui/image/RGBAImageScanConverterFactory.h"
#include "korvo/gui/image/TGAImageLoader.h"

namespace korvo::gui {

CPackage::CPackage() : CPackageBase(String::fromLatin1Literal("korvo::gui"))
{
}

void CPackage::onStart()
{
    // Made whole before any is published, so a failed start publishes none.
    const P<IImageScanConverterManager> converters =
        adopt<IImageScanConverterManager>(new CImageScanConverterManager);
    converters->addFactory(adopt<IImageScanConverterFactory>(new CRGBAImageScanConverterFactory));
    const P<IImageManager> images = adopt<IImageManager>(new CImageManager);
    const P<IImageLoader> tgaLoader = adopt<IImageLoader>(new CTGAImageLoader);
    images->addLoader(tgaLoader);
    const P<IAnimationManager> animations = adopt<IAnimationManager>(new CAnimationManager);
    // Shares the loader object registered with the image manager.
    animations->addLoader(adopt<IAnimationLoader>(new CImageAnimationLoader(tgaLoader)));

    imageScanConverterManager = converters;
    imageManager = images;
    animationManager = animations;
}

void CPackage::onStop()
{
    // Clearing drops only the package's reference, so a manager still held elsewhere lives on.
    animationManager = nullptr;
    imageManager = nullptr;
    imageScanConverterManager = nullptr;
}

}
