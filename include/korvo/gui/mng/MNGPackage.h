// The package "korvo::gui::format::mng": starting it starts the GUI package
// "korvo::gui" through the package manager, so that the image and animation
// managers exist, and adds one CMNGLoader to both; being added last, it is
// asked first. Stopping leaves the loader registered. It provides no globals.
// Main thread only.
#pragma once

#include "korvo/PackageBase.h"

namespace korvo::gui::format::mng {

class CPackage : public CPackageBase {
public:
    CPackage();

protected:
    // CError when there is no package manager or the GUI package does not
    // provide the managers.
    void onStart() override;
};

}
