// The native window system's package "korvo::gui::win32". It provides the
// global "korvo::gui::IWindowSystem::global": the first require makes the
// native window system (which becomes the default window system, "default")
// and registers its factories; the last release clears the default.
//
// Its start starts the toolkit's package "korvo::gui", sets fontFactory and
// iconFactory, requires the window system and takes the message-box,
// folder-dialog and file-dialog factories from it into their globals; its
// stop clears those three, releases the window system and clears the font
// and icon factories. Main thread only.
#pragma once

#include "korvo/PackageBase.h"

namespace korvo::gui::win32 {

class CPackage : public CPackageBase {
public:
    static constexpr const char* packageName = "korvo::gui::win32";
    static constexpr const char* windowSystemGlobalName = "korvo::gui::IWindowSystem::global";

    CPackage();

protected:
    void onStart() override;
    void onStop() override;
    bool onRequireGlobal(const String& name) override;
    bool onReleaseGlobal(const String& name) override;
};

}
