/*
 * Prepares the program's global state once: it registers a release at exit for the global service
 * pointers and builds the window system, character and opacity tables, pairing each table with its
 * own release. The pointers may still be null here, because what is registered is the address of
 * the pointer and not the object in it. Registration follows the order of the calls, so moving a
 * line also moves its release in that order.
 */
#include "korvo/StaticSetUp.h"

#include "korvo/CharTables.h"
#include "korvo/ErrorTextSlot.h"
#include "korvo/ExitReleases.h"
#include "korvo/FileSystem.h"
#include "korvo/GlobalLock.h"
#include "korvo/KeyboardManager.h"
#include "korvo/Log.h"
#include "korvo/Mutex.h"
#include "korvo/PackageManager.h"
#include "korvo/ProcessManager.h"
#include "korvo/StreamManager.h"
#include "korvo/StringLocalizer.h"
#include "korvo/System.h"
#include "korvo/Timer.h"
#include "korvo/ValueStoreManager.h"
#include "korvo/gui/draw/FontFactory.h"
#include "korvo/gui/draw/IconFactory.h"
#include "korvo/gui/image/AnimationManager.h"
#include "korvo/gui/image/ImageManager.h"
#include "korvo/gui/image/ImageScanConverterManager.h"
#include "korvo/gui/image/OpacityFactorTable.h"
#include "korvo/gui/window/FileDialog.h"
#include "korvo/gui/window/FolderDialog.h"
#include "korvo/gui/window/MessageBox.h"
#include "korvo/gui/window/WindowSystemTable.h"

namespace korvo {

namespace {

// A service pointer's release: drops the object if the packages' stop has
// not cleared the pointer already.
template <class T>
void registerPointerRelease(P<T>& pointer)
{
    // The lambda captures nothing and gets the pointer's address as its context, so the pointer
    // variable itself must live until the release runs.
    registerReleaseAtExit([](void* context) { static_cast<P<T>*>(context)->reset(); }, &pointer);
}

}

void setUpStatics()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a nested call returns at once; a step that throws is not
    // repeated by a later call.
    done = true;

    // Called for its effect alone, as is getGlobalLock below; the results are not used.
    errorTextSlot();

    registerPointerRelease(IStringLocalizer::global);
    registerPointerRelease(ISystem::global);
    registerPointerRelease(IFileSystemManager::global);
    registerPointerRelease(IValueStoreManager::global);

    getGlobalLock();

    registerPointerRelease(IStreamManager::global);
    registerPointerRelease(ILogManager::global);
    registerPointerRelease(IProcessManager::global);
    registerPointerRelease(ITimerManager::global);
    registerPointerRelease(IPackageManager::global);
    registerPointerRelease(IKeyboardManager::global);
    registerPointerRelease(IMutexFactory::global);
    registerPointerRelease(gui::messageBoxFactory);
    registerPointerRelease(gui::folderDialogFactory);
    registerPointerRelease(gui::fileDialogFactory);
    registerPointerRelease(gui::iconFactory);
    registerPointerRelease(gui::fontFactory);
    registerPointerRelease(gui::imageScanConverterManager);
    registerPointerRelease(gui::imageManager);
    registerPointerRelease(gui::animationManager);

    registerPointerRelease(gui::defaultWindowSystem);
    gui::initWindowSystems();
    // Registered after the table is built, so an initialisation that throws leaves no release
    // behind. The two tables below follow the same order.
    registerReleaseAtExit([](void*) { gui::releaseWindowSystems(); }, nullptr);

    initCharTables();
    registerReleaseAtExit([](void*) { releaseCharTables(); }, nullptr);

    gui::initOpacityFactorTable();
    registerReleaseAtExit([](void*) { gui::releaseOpacityFactorTable(); }, nullptr);
}

}
