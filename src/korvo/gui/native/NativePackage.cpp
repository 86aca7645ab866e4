/*
 * Starts and stops the native GUI package by filling and clearing the global factories and the
 * default window system. Starting requests the window system global, then reads the dialog
 * factories from the default window system. The package answers requests for that global itself:
 * it creates the window system on require and drops it on release. Stopping undoes the start in
 * reverse order.
 */
#include "korvo/gui/native/NativePackage.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/PackageManager.h"
#include "korvo/gui/draw/FontFactory.h"
#include "korvo/gui/draw/IconFactory.h"
#include "korvo/gui/native/NativeWindowSystem.h"
#include "korvo/gui/native/draw/FontFactory.h"
#include "korvo/gui/native/draw/IconFactory.h"
#include "korvo/gui/window/FileDialog.h"
#include "korvo/gui/window/FolderDialog.h"
#include "korvo/gui/window/GuiKeys.h"
#include "korvo/gui/window/MessageBox.h"
#include "korvo/gui/window/WindowSystemTable.h"

namespace korvo::gui::win32 {

namespace {

// Returns a counted reference, so the manager stays alive while the caller uses it; throws instead
// of returning null.
P<IPackageManager> packageManager()
{
    P<IPackageManager> manager = IPackageManager::global;
    if (!manager)
        throw CError(String::fromLatin1Literal("No package manager."));
    return manager;
}

// The default window system's factory under the key, as T (null when it is
// none); CNoSuchObjectError when there is no factory.
template <class T>
P<T> defaultFactory(const char* key)
{
    // The local reference holds the window system for the length of the query, even if the global
    // is reset meanwhile.
    const P<IWindowSystem> windowSystem = defaultWindowSystem;
    if (!windowSystem)
        throw CError(String::fromLatin1Literal("No default window system."));
    const P<IBase> factory = windowSystem->getCoreWindowFactory(String::fromLatin1Literal(key));
    return P<T>(cast<T>(factory.get()));
}

}

CPackage::CPackage() : CPackageBase(String::fromLatin1Literal(packageName))
{
}

void CPackage::onStart()
{
    const P<IPackageManager> manager = packageManager();
    manager->startPackage(String::fromLatin1Literal("korvo::gui"));
    fontFactory = adopt<IFontFactory>(new CFontFactory);
    iconFactory = adopt<IIconFactory>(new CIconFactory);
    // Must precede the three lookups below, since defaultFactory throws while there is no default
    // window system.
    manager->requireGlobal(String::fromLatin1Literal(windowSystemGlobalName));
    messageBoxFactory = defaultFactory<IMessageBoxFactory>(messageBoxFactoryKey);
    folderDialogFactory = defaultFactory<IFolderDialogFactory>(folderDialogFactoryKey);
    fileDialogFactory = defaultFactory<IFileDialogFactory>(fileDialogFactoryKey);
}

void CPackage::onStop()
{
    // The dialog factories came from the window system, so they are let go before its global is
    // released.
    fileDialogFactory.reset();
    folderDialogFactory.reset();
    messageBoxFactory.reset();
    packageManager()->releaseGlobal(String::fromLatin1Literal(windowSystemGlobalName));
    iconFactory.reset();
    fontFactory.reset();
}

// Returns false for a name this package does not provide.
bool CPackage::onRequireGlobal(const String& name)
{
    if (!name.equals(String::fromLatin1Literal(windowSystemGlobalName)))
        return false;
    // Passing true makes the constructor set the object as the default window system; its
    // factories are registered right after.
    const P<CWindowSystem> windowSystem = adopt(new CWindowSystem(true));
    windowSystem->registerFactories();
    return true;
}

bool CPackage::onReleaseGlobal(const String& name)
{
    if (!name.equals(String::fromLatin1Literal(windowSystemGlobalName)))
        return false;
    // Both the global reference and the table entry "default" have to go, or the name would still
    // lead to the released window system.
    defaultWindowSystem.reset();
    unregisterWindowSystem(String::fromLatin1Literal("default"));
    return true;
}

}
