// The skinned window system's framework package "korvo::gui::skin" (not a
// skin package; those are in SkinPackage.h).
//
// Its start starts the toolkit's package "korvo::gui", requires the global
// "korvo::gui::IWindowSystem::global" (the native window system, which is
// then the default), makes the global skin manager and enters a skinned
// window system over the default one as "skin" in the table of window
// systems. A start that fails part way undoes what it did. Its stop removes
// "skin", drops the skin manager and gives the window-system global back
// (only when its start had it); "korvo::gui" keeps running. The package
// provides no globals of its own. Main thread only.
#pragma once

#include "korvo/PackageBase.h"

namespace korvo::gui::skin {

class CPackage : public CPackageBase {
public:
    static constexpr const char* packageName = "korvo::gui::skin";
    static constexpr const char* windowSystemName = "skin";
    static constexpr const char* windowSystemGlobalName = "korvo::gui::IWindowSystem::global";

    CPackage();

protected:
    void onStart() override;
    void onStop() override;

private:
    // Drops the skin manager and gives the window-system global back.
    void releaseGlobals();

    // Whether this package holds a require of the window-system global: a
    // stop without a start must not release someone else's.
    bool m_bWindowSystemRequired = false;
};

}
