/*
 * Carries the process from the instance check to its exit code. runProgram takes the instance
 * mutex first and then either hands the command line over or brings up the libraries;
 * runFrameworkAndLibraries starts the framework and packages and calls runApplication for the main
 * loop. These two inner levels catch korvo::CException and turn it into EXIT_FAILURE, so the
 * shutdown steps after it still run. Teardown goes from the application object to the packages and
 * then to the libraries.
 */
#include "lumivex/program/ProgramEntry.h"

#include "korvo/Errors.h"
#include "korvo/PackageManager.h"
#include "korvo/StringLocalizer.h"
#include "korvo/System.h"
#include "korvo/gui/GUIPackage.h"
#include "korvo/gui/mng/MNGPackage.h"
#include "korvo/gui/native/NativePackage.h"
#include "korvo/gui/skinned/SkinnedPackage.h"
#include "korvo/gui/window/MessageBox.h"
#include "korvo/windows/PlatformPackage.h"
#include "korvo/windows/RegistryFunctions.h"
#include "korvo/windows/WideText.h"
#include "lumivex/image/formats/FreeImageStartup.h"
#include "lumivex/mainwindow/camera/CameraFileSystem.h"
#include "lumivex/mainwindow/camera/CameraURI.h"
#include "lumivex/program/CApp.h"
#include "lumivex/program/FailingStartPackage.h"
#include "lumivex/shell/App.h"
#include "lumivex/shell/NarrowCommandLine.h"
#include "lumivex/shell/SingleInstance.h"
#include "lumivex/shell/wx/WxHost.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lvx {

namespace {

// How long a second start waits for the running instance to take its
// command line.
constexpr DWORD handOverTimeoutMs = 5000;

void printError(const std::string& text)
{
    std::fprintf(stderr, "lumivex: %s\n", text.c_str());
}

// Only a running instance that does not answer makes this start fail; finding no listener is
// reported but still ends with EXIT_SUCCESS.
int handOverToRunningInstance(const std::string& narrowCommandLine)
{
    switch (handOverCommandLine(narrowCommandLine, handOverTimeoutMs)) {
    case EHandOverResult::delivered:
        return EXIT_SUCCESS;
    case EHandOverResult::nobodyListening:
        printError("another instance is starting or ending; the command line was not handed over.");
        return EXIT_SUCCESS;
    case EHandOverResult::notAnswered:
        break;
    }
    printError("another instance is running but does not answer; the command line was not handed over.");
    return EXIT_FAILURE;
}

// The application object and the main loop; not 0 after a fatal error.
int runApplication(const std::string& narrowCommandLine)
{
    int exitCode = EXIT_SUCCESS;
    try {
        korvo::P<CApp> app = korvo::adopt(new CApp(commandLineText(narrowCommandLine)));
        // An error of the main loop is caught while the application object still exists, so the
        // message is shown before its shutdown.
        try {
            korvo::requireSystem()->run();
        } catch (const korvo::CException& error) {
            showFatalError(error);
            exitCode = EXIT_FAILURE;
        }
        // Gives up the local reference, so that clearing IApp::global below is what ends the
        // object.
        app = nullptr;
    } catch (const korvo::CException& error) {
        showFatalError(error);
        exitCode = EXIT_FAILURE;
    }
    // The last reference: the application's shutdown runs here.
    IApp::global = nullptr;
    return exitCode;
}

// From the framework's start to its end, then the libraries' end. After a
// failure the rest of the start is skipped but the shutdown still runs: the
// packages hold windows and resources of the layer, which must be given
// back before the process's static objects end.
int runFrameworkAndLibraries(const std::string& narrowCommandLine)
{
    int exitCode = EXIT_SUCCESS;
    try {
        korvo::initialize();
        // The order matters: initialize() comes before the package manager is used, and the
        // packages must be added before startAllPackages is called.
        addProgramPackages();
        korvo::IPackageManager::global->startAllPackages();
        requireFileSystemManager()->addFileSystem(korvo::adopt<korvo::IFileSystem>(new CCameraFileSystem));
        installWxIdleBridge();
        exitCode = runApplication(narrowCommandLine);
    } catch (const korvo::CException& error) {
        printError(korvo::win32::utf8Of(error.getDescription()));
        exitCode = EXIT_FAILURE;
    }
    // A try block of its own: an error while stopping changes the exit code but does not keep the
    // library shutdown below from running.
    try {
        if (korvo::IPackageManager::global)
            korvo::IPackageManager::global->stopAllPackages();
    } catch (const korvo::CException& error) {
        printError(korvo::win32::utf8Of(error.getDescription()));
        exitCode = EXIT_FAILURE;
    }
    // The manager is released before wx and FreeImage stop, so that packages it still holds are
    // given back while both libraries are up.
    korvo::IPackageManager::global = nullptr;
    stopWxLibrary();
    deinitialiseFreeImage();
    korvo::win32::ufShutdown();
    return exitCode;
}

}

void addProgramPackages()
{
    const korvo::P<korvo::IPackageManager> manager = korvo::IPackageManager::global;
    manager->addPackage(korvo::adopt<korvo::IPackage>(new korvo::win32::CPackage));
    manager->addPackage(korvo::adopt<korvo::IPackage>(new korvo::gui::CPackage));
    manager->addPackage(korvo::adopt<korvo::IPackage>(new korvo::gui::format::mng::CPackage));
    manager->addPackage(korvo::adopt<korvo::IPackage>(new korvo::gui::win32::CPackage));
    manager->addPackage(korvo::adopt<korvo::IPackage>(new korvo::gui::skin::CPackage));
    // Null unless a failing start was requested, so a normal run adds nothing here. Being added
    // last, it follows the regular packages.
    if (const korvo::P<korvo::IPackage> failing = makeFailingStartPackageIfRequested())
        manager->addPackage(failing);
}

void showFatalError(const korvo::CException& exception)
{
    // The placeholder is filled after localization, so a translation can put %ERROR% wherever its
    // sentence needs it.
    const korvo::String text = korvo::localize(korvo::String::fromLatin1Literal("lvx.FatalError.Text"),
                                               korvo::String::fromLatin1Literal("A fatal error occurred: %ERROR%"))
                                   .replace(korvo::String::fromLatin1Literal("%ERROR%"), exception.getDescription());
    const korvo::String title = korvo::localize(korvo::String::fromLatin1Literal("lvx.FatalError.Title"),
                                                korvo::String::fromLatin1Literal("Fatal error"));
    // Written before the box is tried, so the text is out even when the box throws.
    printError(korvo::win32::utf8Of(text));
    try {
        korvo::gui::showMessageBox(nullptr, title, text, korvo::gui::messageBoxError, korvo::gui::messageBoxOk);
    } catch (const korvo::CException&) {
        // No window system to show it: the standard error stream has it.
    }
}

int runProgram(const std::string& narrowCommandLine)
{
    // Decided before the libraries start: a second start returns from here without opening the
    // display. The cases first and failed both go on to a full start.
    switch (createInstanceMutex()) {
    case EInstanceMutexResult::alreadyRunning:
        return handOverToRunningInstance(narrowCommandLine);
    case EInstanceMutexResult::failed:
        printError("cannot tell whether another instance runs; starting all the same.");
        break;
    case EInstanceMutexResult::first:
        if (!listenForCommandLines())
            printError("a second start cannot hand its command line to this instance.");
        break;
    }

    // Floating-point exceptions are masked already: that is the default here.
    if (!startWxLibrary()) {
        printError("cannot open the display. Is DISPLAY set to a running X server?");
        // Neither FreeImage nor the framework has started yet, so they need no shutdown here; the
        // mutex is still closed.
        closeInstanceMutex();
        return EXIT_FAILURE;
    }
    initialiseFreeImage();
    const int exitCode = runFrameworkAndLibraries(narrowCommandLine);
    closeInstanceMutex();
    return exitCode;
}

}
