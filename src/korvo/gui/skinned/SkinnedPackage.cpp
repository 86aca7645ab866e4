/*
 * Starts and stops the skinned window system as a package. Starting brings up the gui package,
 * requires the window system global, then publishes the skin manager and registers a window
 * system; stopping unregisters first and gives up the globals afterwards.
 */
#include "korvo/gui/skinned/SkinnedPackage.h"

#include "korvo/Errors.h"
#include "korvo/PackageManager.h"
#include "korvo/gui/skinned/SkinManager.h"
#include "korvo/gui/skinned/SkinnedWindowSystem.h"
#include "korvo/gui/window/WindowSystemTable.h"

namespace korvo::gui::skin {

namespace {

P<IPackageManager> packageManager()
{
    P<IPackageManager> manager = IPackageManager::global;
    if (!manager)
        throw CError(String::fromLatin1Literal("No package manager."));
    return manager;
}

}

CPackage::CPackage() : CPackageBase(String::fromLatin1Literal(packageName))
{
}

void CPackage::onStart()
{
    const P<IPackageManager> manager = packageManager();
    manager->startPackage(String::fromLatin1Literal("korvo::gui"));
    m_bWindowSystemRequired = manager->requireGlobal(String::fromLatin1Literal(windowSystemGlobalName));
    try {
        ISkinManager::global = adopt<ISkinManager>(new CSkinManager);
        const P<CWindowSystem> windowSystem = adopt(new CWindowSystem);
        registerWindowSystem(windowSystem.get(), String::fromLatin1Literal(windowSystemName));
    } catch (...) {
        // Gives back what was taken so far, then lets the original error go on to the caller.
        releaseGlobals();
        throw;
    }
}

void CPackage::onStop()
{
    unregisterWindowSystem(String::fromLatin1Literal(windowSystemName));
    releaseGlobals();
}

void CPackage::releaseGlobals()
{
    ISkinManager::global = nullptr;
    if (m_bWindowSystemRequired) {
        // Cleared before the release, so a repeated call cannot release the global a second time.
        m_bWindowSystemRequired = false;
        packageManager()->releaseGlobal(String::fromLatin1Literal(windowSystemGlobalName));
    }
}

}
