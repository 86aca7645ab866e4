// The packages a benchmark of native windows runs on: the platform, the GUI
// toolkit and the native window system, started for the benchmark's life.
#pragma once

#include "korvo/PackageManager.h"
#include "korvo/gui/GUIPackage.h"
#include "korvo/gui/native/NativePackage.h"
#include "korvo/windows/PlatformPackage.h"

namespace benchsupport {

class CNativeWindowPackages {
public:
    CNativeWindowPackages()
    {
        korvo::initialize();
        const korvo::P<korvo::IPackageManager> manager = korvo::IPackageManager::global;
        manager->addPackage(korvo::adopt<korvo::IPackage>(new korvo::win32::CPackage));
        manager->addPackage(korvo::adopt<korvo::IPackage>(new korvo::gui::CPackage));
        manager->addPackage(korvo::adopt<korvo::IPackage>(new korvo::gui::win32::CPackage));
        manager->startAllPackages();
    }
    ~CNativeWindowPackages()
    {
        korvo::IPackageManager::global->stopAllPackages();
        korvo::IPackageManager::global = nullptr;
    }
    CNativeWindowPackages(const CNativeWindowPackages&) = delete;
    CNativeWindowPackages& operator=(const CNativeWindowPackages&) = delete;
};

}
