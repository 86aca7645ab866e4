// The platform package "korvo::win32": provides the globals the core package
// requires by name, each made on request and published in its static pointer:
//
//     "korvo::IMutexFactory::global"   a CMutexFactory
//     "korvo::ISystem::global"         a CSystem, as ISystem
//     "korvo::ITimerManager::global"   a CTimerManager, as ITimerManager
//
// Giving a name back releases the pointer and sets it to null. Names are
// compared exactly; any other name is not provided.
#pragma once

#include "korvo/PackageBase.h"
#include "korvo/String.h"

namespace korvo::win32 {

class CPackage : public CPackageBase {
public:
    CPackage();
    ~CPackage() override;

protected:
    void onStart() override;
    void onStop() override;
    bool onRequireGlobal(const String& name) override;
    bool onReleaseGlobal(const String& name) override;
};

}
