// The GUI toolkit's package "korvo::gui". Starting it makes the toolkit's
// three process-wide registries with their built-in members and publishes
// them in their static pointers:
//
//     imageScanConverterManager   with a CRGBAImageScanConverterFactory
//     imageManager                with a CTGAImageLoader
//     animationManager            with a CImageAnimationLoader over that
//                                 TGA loader
//
// Stopping releases them, the animation manager first, and clears the
// pointers; a registry someone still holds lives on until it is released.
// The package provides no globals by name. Main thread only.
#pragma once

#include "korvo/PackageBase.h"

namespace korvo::gui {

class CPackage : public CPackageBase {
public:
    CPackage();

protected:
    void onStart() override;
    void onStop() override;
};

}
