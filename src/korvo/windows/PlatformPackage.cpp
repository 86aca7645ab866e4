#include "korvo/windows/PlatformPackage.h"

#include "korvo/Mutex.h"
#include "korvo/P.h"
#include "korvo/System.h"
#include "korvo/Timer.h"
#include "korvo/windows/MutexFactory.h"
#include "korvo/windows/System.h"
#include "korvo/windows/TimerManager.h"

namespace korvo::win32 {

namespace {

bool isName(const String& name, const char* globalName)
{
    return name == String::fromLatin1Literal(globalName);
}

}

CPackage::CPackage() : CPackageBase(String::fromLatin1Literal("korvo::win32")) {}

CPackage::~CPackage() = default;

void CPackage::onStart()
{
    // The keyboard manager and the stream, file-system, process and value-store registrations come with their classes.
}

void CPackage::onStop()
{
    // The keyboard manager and the stream, file-system, process and value-store registrations come with their classes.
}

bool CPackage::onRequireGlobal(const String& name)
{
    if (isName(name, IMutexFactory::globalName)) {
        IMutexFactory::global = adopt<IMutexFactory>(new CMutexFactory);
        return true;
    }
    if (isName(name, ISystem::globalName)) {
        // The system makes its lock through the mutex factory required before it.
        ISystem::global = adopt<ISystem>(new CSystem);
        return true;
    }
    if (isName(name, ITimerManager::globalName)) {
        ITimerManager::global = adopt<ITimerManager>(new CTimerManager);
        return true;
    }
    return false;
}

bool CPackage::onReleaseGlobal(const String& name)
{
    if (isName(name, IMutexFactory::globalName)) {
        IMutexFactory::global = nullptr;
        return true;
    }
    if (isName(name, ISystem::globalName)) {
        ISystem::global = nullptr;
        return true;
    }
    if (isName(name, ITimerManager::globalName)) {
        ITimerManager::global = nullptr;
        return true;
    }
    return false;
}

}
