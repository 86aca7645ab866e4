// The packages the program's window tests run on: the platform, the GUI
// toolkit and the native window system, started in that order. The test
// stops them again (stopAllPackages).
#pragma once

#include "korvo/PackageManager.h"
#include "korvo/gui/GUIPackage.h"
#include "korvo/gui/native/NativePackage.h"
#include "korvo/windows/PlatformPackage.h"

namespace windowtest {

inline void startNativeWindowPackages()
{
    korvo::initialize();
    const korvo::P<korvo::IPackageManager> manager = korvo::IPackageManager::global;
    manager->addPackage(korvo::adopt<korvo::IPackage>(new korvo::win32::CPackage));
    manager->addPackage(korvo::adopt<korvo::IPackage>(new korvo::gui::CPackage));
    manager->addPackage(korvo::adopt<korvo::IPackage>(new korvo::gui::win32::CPackage));
    manager->startAllPackages();
}

}
