/*
 * Runs the program's life from construction to destruction. The constructor publishes the object
 * in IApp::global and runs startUp, whose steps build on each other: settings stores, folders,
 * log, command line, skin, layouts, language and links, then the main window. An uninstall run, or
 * an exit requested during the start's dialogs, returns early and leaves m_mainWindow null. The
 * destructor undoes the global hooks and may start a new process, which opens a picture that a
 * second start handed over or that this run never got to show.
 */
#include "lumivex/program/CApp.h"

#include "korvo/CURI.h"
#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "korvo/ProcessManager.h"
#include "korvo/System.h"
#include "korvo/gui/skinned/SkinManager.h"
#include "korvo/gui/skinned/SkinPackage.h"
#include "korvo/gui/window/MessageBox.h"
#include "korvo/windows/WideText.h"
#include "lumivex/mainwindow/MainWindow.h"
#include "lumivex/program/DatabaseMoveProgressWindow.h"
#include "lumivex/program/LayoutFiles.h"
#include "lumivex/program/NamedImages.h"
#include "lumivex/program/RunLog.h"
#include "lumivex/program/StartSkin.h"
#include "lumivex/shell/FeatureSwitches.h"
#include "lumivex/shell/Latin1Text.h"
#include "lumivex/shell/NarrowCommandLine.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "lumivex/shell/SingleInstance.h"
#include "lumivex/shell/dialogs/ProgressWindow.h"
#include "lumivex/shell/dialogs/SkinInfoList.h"
#include "lumivex/shell/language/CLanguageManager.h"
#include "lumivex/shell/services/FileTypeRegistration.h"
#include "lumivex/shell/services/OnlineServices.h"
#include "lumivex/shell/wx/WxHost.h"
#include "lumivex/util/CommandLineToken.h"
#include "winapi/kernel32.h"

namespace lvx {

namespace {

constexpr const char* storeKey = "Software/Quillomar/Quillomar Lumivex 3";
constexpr DWORD moduleNameLength = 5000;

// The store's address is the registry root, a slash and storeKey, so the user and machine stores
// differ only in their first path segment.
korvo::P<korvo::IURI> registryURI(const char* root)
{
    korvo::String path = latin1(root);
    path.appendLatin1("/");
    path.appendLatin1(storeKey);
    return korvo::adopt<korvo::IURI>(new korvo::CURI(latin1("registry"), path, korvo::String(), korvo::String(),
                                                     korvo::String(), korvo::String(), korvo::String()));
}

// A base must end in a slash to count as a folder: "layout/" against "skins/A/" gives
// "skins/A/layout/", but against "skins/A" the last segment would be replaced.
korvo::P<korvo::IURI> resolve(const korvo::String& reference, const korvo::IURI& base)
{
    return korvo::createRelativeURI(*korvo::makeURI(reference), base);
}

void logLine(const korvo::String& text)
{
    korvo::logInfo(latin1("lvx"), text);
}

}

// The object is published before startUp so that code called during the start can already reach it
// through IApp::global. When startUp throws, C++ does not run the destructor of the unfinished
// object, so the handler takes back the global hooks itself before passing the error on.
CApp::CApp(const korvo::String& commandLine)
{
    IApp::global = this;
    setDatabaseMoveProgressMaker(createDatabaseMoveProgressWindow);
    try {
        startUp(commandLine);
    } catch (const korvo::CException&) {
        // Set only once installLanguage has run; an earlier failure leaves it null and the global
        // localizer untouched.
        if (m_savedLocalizer)
            korvo::IStringLocalizer::global = m_savedLocalizer;
        setDatabaseMoveProgressMaker(nullptr);
        IApp::global = nullptr;
        throw;
    }
}

CApp::~CApp()
{
    setDatabaseMoveProgressMaker(nullptr);
    // The window stops taking hand-overs first, so a command line that arrives from here on is
    // left for takeWaitingCommandLine. The mutex is closed before startNewProcess, so this run no
    // longer holds it when the next one begins.
    if (m_mainWindow)
        m_mainWindow->stopTakingHandOvers();
    const std::optional<std::string> handedOn = takeWaitingCommandLine();
    closeInstanceMutex();
    if (m_savedLocalizer)
        korvo::IStringLocalizer::global = m_savedLocalizer;
    m_online.reset();
    // A second start that this run did not carry out is not lost: the next
    // run opens its picture.
    if (m_restart || handedOn)
        startNewProcess(nextRunArgument(handedOn));
    // Released only now because nextRunArgument tests m_mainWindow to learn whether this run ever
    // opened its window.
    m_mainWindow = nullptr;
    m_log.reset();
}

void CApp::startUp(const korvo::String& commandLine)
{
    m_userStore = registryURI("HKEY_CURRENT_USER");
    m_machineStore = registryURI("HKEY_LOCAL_MACHINE");
    m_edition = getMachineString(latin1("edition"), korvo::String::fromLatin1(""));
    findFolders();
    // A log that cannot be opened does not stop the start: the user is told and the run goes on
    // with m_log null. The message uses the localizer in place before installLanguage.
    try {
        m_log = std::make_unique<CRunLog>(*m_userDataFolder, getVersionText());
    } catch (...) {
        korvo::gui::showMessageBox(
            nullptr, korvo::localize(latin1("lvx.Error.Title"), latin1("Error")),
            korvo::localize(
                latin1("lvx.errorAddingLog"),
                latin1("Error opening log file. Please verify that it is not used by another application.")),
            korvo::gui::messageBoxInformation, korvo::gui::messageBoxOk);
    }
    if (isFeatureEnabled(feature::commandLine))
        readCommandLine(commandLine);
    // chooseSkin sets the layout folder that loadLayouts reads, and installLanguage must precede
    // makeLinks, which passes the current language on. makeLinks also creates m_online, used
    // further down.
    chooseSkin();
    loadLayouts();
    installLanguage();
    makeLinks();
    // An uninstall run ends here without touching the first-start settings or opening a window.
    // The constructor still completes, so the destructor does the normal shutdown.
    if (m_uninstall) {
        unRegisterFileExtensions();
        onMainWindowClosed();
        korvo::requireSystem()->requestExit();
        return;
    }
    // A missing value counts as 1: the first run reads 1 and stores 0, the next reads 0 and is no
    // first start. The flag below works the same way, and either one triggers the registration.
    m_firstStart = getUserInt(latin1("firstStart"), 1) != 0;
    setUserInt(latin1("firstStart"), 0);
    m_shellRegistration = getUserInt(latin1("updateShellExtension"), 1) != 0;
    setUserInt(latin1("updateShellExtension"), 0);
    if (m_firstStart || m_shellRegistration)
        registerFileExtensions();
    m_online->prepareNews(*m_programFolder);
    if (m_skinDialogAtStart)
        showSkinDialog(nullptr, true);
    // The skin dialog may have led to an exit request; returning here keeps the main window from
    // opening.
    if (korvo::requireSystem()->isExitRequested())
        return;
    openMainWindow();
    // The exit test comes first, so news is not started for a run that is already ending; a true
    // result from startNews quits the program.
    if (!korvo::requireSystem()->isExitRequested()
        && m_online->startNews(nativeWindowOf(getMainFrameWindow().get())))
        quit();
}

void CApp::findFolders()
{
    const korvo::P<korvo::ISystem> system = korvo::requireSystem();
    char16_t moduleName[moduleNameLength] = {};
    GetModuleFileNameW(nullptr, moduleName, moduleNameLength);
    m_programFolder = korvo::nativePathToURI(korvo::String(moduleName))->getFolderURI();
    m_userDataFolder = resolve(latin1("Quillomar Lumivex 3/"), *system->getLocalAppDataFolder());
    if (!system->folderExists(m_userDataFolder.get())) {
        try {
            system->createFolder(m_userDataFolder.get(), false);
        } catch (const korvo::CException&) {
            // The log and the settings say what is missing later.
        }
    }
    m_languageFolder = resolve(latin1("lang/"), *m_programFolder);
    m_skinsFolder = resolve(latin1("skins/"), *m_programFolder);
    // Only a null setting falls back to the system's temporary folder.
    const korvo::String tempFolder = getUserString(latin1("tempFolder"), korvo::String());
    m_tempFolder = tempFolder.isNull() ? system->getTempFolder() : korvo::createURI(tempFolder);
}

void CApp::readCommandLine(const korvo::String& commandLine)
{
    logLine(korvo::prependLatin1("commandline: ", commandLine));
    const korvo::String argument = firstCommandLineToken(commandLine);
    if (argument.isNull() || argument.isEmpty())
        return;
    // The length test makes this an exact match apart from case: "-U" is accepted, while "-user"
    // is treated as a file path.
    if (argument.length() == 2 && argument->equalsIgnoreCaseLatin1("-u", 0, 2)) {
        m_uninstall = true;
        return;
    }
    // The address is kept only if the file exists; otherwise it returns to null and
    // m_commandLineArgument stays empty, so the two always agree.
    m_commandLineURI = korvo::nativePathToURI(argument);
    if (korvo::requireSystem()->fileExists(m_commandLineURI.get()))
        m_commandLineArgument = argument;
    else
        m_commandLineURI = nullptr;
}

void CApp::chooseSkin()
{
    const korvo::P<CSkinInfoList> skins = korvo::adopt(new CSkinInfoList(*m_skinsFolder));
    // The machine-wide default is passed as a function, so it is read only if chooseStartSkin asks
    // for it.
    const SStartSkin start = chooseStartSkin(*skins, getUserString(latin1("skin"), korvo::String()), [this] {
        return getMachineString(latin1("defaultSkin"), korvo::String());
    });
    m_skinFolderName = start.folderName;
    m_skinDialogAtStart = start.askUser;
    m_skinFolder = resolve(korvo::concatLatin1(m_skinFolderName, "/"), *m_skinsFolder);
    m_layoutFolder = resolve(latin1("layout/"), *m_skinFolder);
    m_images = korvo::adopt(new CNamedImages(m_programFolder, m_skinFolder));
    const korvo::P<korvo::gui::skin::CSkinPackageInfo> info = korvo::adopt(new korvo::gui::skin::CSkinPackageInfo);
    korvo::gui::skin::loadSkinPackageInfo(*info, *m_skinFolder);
    korvo::gui::skin::ISkinManager::global->setSkinPackage(info->loadPackage().get());
}

void CApp::loadLayouts()
{
    m_builder = korvo::adopt(new korvo::gui::CGUIBuilder);
    loadLayoutFiles(*m_builder, *m_layoutFolder);
}

void CApp::installLanguage()
{
    m_languageManager = korvo::adopt<ILanguageManager>(new CLanguageManager(*this, this));
    // The previous localizer is saved before it is replaced, so that shutdown or a failed start
    // can put it back.
    m_savedLocalizer = korvo::IStringLocalizer::global;
    korvo::IStringLocalizer::global = m_languageManager->getStringLocalizer();
    useLanguageInLibraryDialogs(m_languageManager->getCurrentLanguageID().getText());
}

void CApp::openMainWindow()
{
    m_mainWindow = korvo::adopt(new CMainWindow(m_commandLineURI.get()));
    m_mainWindow->getFrame()->setVisible(true);
    // A second start during the start's dialogs comes after the first's.
    handOverWaitingCommandLine();
}

void CApp::makeLinks()
{
    const langid::CLanguageID language = m_languageManager->getCurrentLanguageID();
    m_online = std::make_unique<COnlineServices>(
        SProductData{getVersionText(), m_edition, korvo::win32::stringOfWideText(language.getText())});
    m_recommendURL = m_online->makeLinkURI(latin1("friend"));
    m_specialOfferURL = m_online->makeLinkURI(latin1("advertising"));
    m_newsletterURL = m_online->makeLinkURI(latin1("newsletter"));
    m_homepageURL = m_online->makeLinkURI(latin1("homepage"));
    m_productsURL = m_online->makeLinkURI(latin1("products"));
    m_supportURL = m_online->makeLinkURI(latin1("support"));
    m_updateURL = m_online->makeLinkURI(latin1("update"));
}

void CApp::runUpdateCheck(uint32_t flag)
{
    if (m_online->runUpdateCheck(flag, *m_programFolder, nativeWindowOf(getMainFrameWindow().get())))
        quit();
}

// A handed-over command line wins if it holds an argument. Otherwise the start's own picture is
// repeated, but only for a restart before the main window opened.
korvo::String CApp::nextRunArgument(const std::optional<std::string>& handedOn) const
{
    if (handedOn) {
        const korvo::String argument = firstCommandLineToken(commandLineText(*handedOn));
        if (!argument.isEmpty())
            return argument;
    }
    if (m_restart && !m_mainWindow)
        return m_commandLineArgument;
    return {};
}

// A null or empty argument starts the program without one. Errors are logged rather than passed
// on, because the caller is the destructor and an exception leaving it would end the process.
void CApp::startNewProcess(const korvo::String& argument)
{
    const bool hasArgument = !argument.isNull() && !argument.isEmpty();
    if (hasArgument)
        logLine(korvo::prependLatin1("next run opens: ", argument));
    try {
        korvo::startProcess(korvo::requireSystem()->getApplicationURI().get(),
                            hasArgument ? quotedProcessArgument(argument) : korvo::String(),
                            korvo::OptionalFolder(nullptr), korvo::OptionalReserved(nullptr));
    } catch (const korvo::CException& error) {
        logException(error, latin1("restart"));
    }
}

}
