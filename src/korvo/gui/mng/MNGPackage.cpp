/*
 * On start, registers one loader object with both the image and the animation manager. The
 * korvo::gui package is started before the two managers are asked for; without a package manager
 * the start throws and nothing is registered.
 */
#include "korvo/gui/mng/MNGPackage.h"

#include "korvo/Errors.h"
#include "korvo/PackageManager.h"
#include "korvo/gui/image/AnimationManager.h"
#include "korvo/gui/image/ImageManager.h"
#include "korvo/gui/mng/MNGLoader.h"

namespace korvo::gui::format::mng {

CPackage::CPackage() : CPackageBase(String::fromLatin1Literal("korvo::gui::format::mng"))
{
}

void CPackage::onStart()
{
    const P<IPackageManager> packages = IPackageManager::global;
    if (!packages)
        throw CError(String::fromLatin1Literal("The package manager is not available."));
    packages->startPackage(String::fromLatin1Literal("korvo::gui"));
    const P<IImageManager> images = getImageManager();
    const P<IAnimationManager> animations = getAnimationManager();
    const P<CMNGLoader> loader = adopt(new CMNGLoader);
    images->addLoader(loader);
    animations->addLoader(loader);
}

}
