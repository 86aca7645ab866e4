// The application object's services to the rest of the program.
#include "lumivex/program/CApp.h"

#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "korvo/System.h"
#include "korvo/ValueStore.h"
#include "korvo/ValueStoreManager.h"
#include "korvo/gui/window/MessageBox.h"
#include "korvo/windows/ResourceAddress.h"
#include "korvo/windows/WideText.h"
#include "lumivex/mainwindow/MainWindow.h"
#include "lumivex/program/NamedImages.h"
#include "lumivex/program/RunLog.h"
#include "lumivex/shell/AppName.h"
#include "lumivex/shell/FeatureSwitches.h"
#include "lumivex/shell/Latin1Text.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "lumivex/shell/dialogs/AboutDialog.h"
#include "lumivex/shell/dialogs/SkinDialog.h"
#include "lumivex/shell/dialogs/SkinInfoList.h"
#include "lumivex/shell/language/LanguageDialogChooser.h"
#include "lumivex/shell/language/LanguageManager.h"
#include "lumivex/shell/services/OnlineServices.h"
#include "lumivex/shell/services/ProblemReport.h"
#include "winapi/htmlhelp.h"
#include "winapi/kernel32.h"
#include "winapi/shell32.h"

namespace lvx {

namespace {

constexpr int32_t readMode = 1;
constexpr int32_t writeMode = 2;
// ShellExecuteW returns a number dressed as a handle: values above 32 mean success, the rest are
// error codes.
constexpr uintptr_t shellSuccess = 32;

// "." and "/" become "_"; ".htm" goes before the first "#", else at the end.
std::u16string helpPageOf(std::u16string topic)
{
    // The replacement runs over the whole topic, anchor included, and before ".htm" is inserted,
    // so that the new dot survives. For example, "tools/crop.basic#start" becomes
    // "tools_crop_basic.htm#start".
    for (char16_t& unit : topic)
        if (unit == u'.' || unit == u'/')
            unit = u'_';
    const size_t anchor = topic.find(u'#');
    topic.insert(anchor == std::u16string::npos ? topic.size() : anchor, u".htm");
    return topic;
}

}

korvo::P<korvo::IURI> CApp::getAppIconURI()
{
    return korvo::win32::getApplicationIconURI();
}

bool CApp::isFirstStart()
{
    return m_firstStart;
}

korvo::P<korvo::gui::IWindow> CApp::getMainWindow()
{
    return getMainFrameWindow();
}

korvo::P<korvo::gui::IWindow> CApp::getMainFrameWindow()
{
    // Null while there is no main window; callers here use that as "no owner".
    return m_mainWindow ? korvo::P<korvo::gui::IWindow>(m_mainWindow->getFrame()) : nullptr;
}

korvo::P<korvo::gui::IGUIBuilder> CApp::getGUIBuilder()
{
    return m_builder;
}

korvo::P<korvo::gui::IImage> CApp::getImage(const korvo::String& id)
{
    // Without an image set the answer is the null that findImage gives, rather than a call through
    // a null pointer.
    if (!m_images)
        return korvo::P<korvo::gui::IImage>(findImage(id));
    return m_images->getImage(id);
}

korvo::P<korvo::gui::IImage> CApp::findImage(const korvo::String& id)
{
    return m_images ? m_images->findImage(id) : nullptr;
}

korvo::P<korvo::IValueStore> CApp::getUserValueStore(int32_t mode)
{
    // The store is opened anew for each request in the mode asked for. The string and integer
    // helpers below hold it only for their one statement, since the temporary reference is dropped
    // at its end.
    return korvo::openValueStore(m_userStore.get(), mode);
}

korvo::P<korvo::IValueStore> CApp::getMachineValueStore(int32_t mode)
{
    return korvo::openValueStore(m_machineStore.get(), mode);
}

void CApp::setUserString(const korvo::String& name, const korvo::String& text)
{
    getUserValueStore(writeMode)->setString(name, text);
}

void CApp::setUserInt(const korvo::String& name, int32_t value)
{
    getUserValueStore(writeMode)->setInt(name, value);
}

korvo::String CApp::getUserString(const korvo::String& name, const korvo::String& defaultText)
{
    return getUserValueStore(readMode)->getString(name, defaultText);
}

int32_t CApp::getUserInt(const korvo::String& name, int32_t defaultValue)
{
    return getUserValueStore(readMode)->getInt(name, defaultValue);
}

korvo::String CApp::getMachineString(const korvo::String& name, const korvo::String& defaultText)
{
    return getMachineValueStore(readMode)->getString(name, defaultText);
}

int32_t CApp::getMachineInt(const korvo::String& name, int32_t defaultValue)
{
    return getMachineValueStore(readMode)->getInt(name, defaultValue);
}

void CApp::removeMachineValue(const korvo::String& name)
{
    getMachineValueStore(writeMode)->removeValue(name);
}

void CApp::openWebLink(const korvo::String& linkKey)
{
    // The result is dropped because openURL itself tells the user when the browser could not be
    // started.
    openURL(m_online->makeLinkURI(linkKey).get());
}

// Hands a web address to the shell. Null or another scheme gives false without any message, while
// a failed launch is logged and shown before false is returned.
bool CApp::openURL(korvo::IURI* uri)
{
    // Only web addresses: any other text could name a program or a file.
    if (!uri || !(uri->hasScheme(latin1("http")) || uri->hasScheme(latin1("https"))))
        return false;
    const std::u16string address = korvo::win32::wideTextOf(uri->getText());
    const HINSTANCE result = ShellExecuteW(nativeWindowOf(getMainFrameWindow().get()), u"open", address.c_str(),
                                           nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<uintptr_t>(result) > shellSuccess)
        return true;
    // The address is put in after localizing, so a translation may place %ADDRESS% wherever its
    // sentence needs it.
    reportError(
        korvo::CError(korvo::localize(latin1("lvx.CApp.WebPageOpenFailed"),
                                      latin1("The web page %ADDRESS% could not be opened in the web browser."))
                          .replace(latin1("%ADDRESS%"), uri->getText())),
        latin1("open web page"), nullptr);
    return false;
}

bool CApp::canCloseMainWindow()
{
    return true;
}

// Empty, but quit calls it after the hand-overs stop and before the exit request, so work added
// here would run at that point.
void CApp::onMainWindowClosed()
{
}

// Asks for the exit and then returns to the caller; restart relies on this to set its flag
// afterwards. It does not ask about unsaved changes, so a caller that needs the question must put
// it first, as restart does.
void CApp::quit()
{
    if (m_mainWindow)
        m_mainWindow->stopTakingHandOvers();
    onMainWindowClosed();
    korvo::requireSystem()->requestExit();
}

void CApp::showHelp(const korvo::String& topic)
{
    const korvo::P<korvo::IURI> help = m_languageManager->findLocalizedFile(
        *m_languageFolder, latin1("Lumivex-"), latin1("-help"), ELocalizedEntry::folder);
    if (help) {
        std::u16string file = korvo::win32::wideTextOf(korvo::uriToNativePath(help.get(), false));
        if (!topic.isNull()) {
            // HTML Help separates the help file from the page inside it with "::/". A null topic
            // leaves the path bare and names no page.
            file += u"::/";
            file += helpPageOf(korvo::win32::wideTextOf(topic));
        }
        // Without a caller the help answers null also when the page went to the browser.
        if (HtmlHelpW(nullptr, file.c_str(), HH_DISPLAY_TOPIC, 0) || GetLastError() == ERROR_SUCCESS)
            return;
    }
    // Reached both when no localized help was found and when opening it failed. The null parent
    // makes showError use the main window.
    reportError(korvo::CError(korvo::localize(latin1("lvx.CApp.HelpOpenFailed"),
                                              latin1("The help could not be opened in the web browser."))),
                latin1("show help"), nullptr);
}

korvo::P<korvo::IURI> CApp::getProgramFolder()
{
    return m_programFolder;
}

korvo::P<korvo::IURI> CApp::getUserDataFolder()
{
    return m_userDataFolder;
}

korvo::P<korvo::IURI> CApp::getLanguageFolder()
{
    return m_languageFolder;
}

korvo::P<korvo::IURI> CApp::getTempFolder()
{
    const korvo::P<korvo::ISystem> system = korvo::requireSystem();
    // Checked at each call, because the program's own temporary folder may have been removed
    // meanwhile; the system's folder then takes its place.
    return system->folderExists(m_tempFolder.get()) ? m_tempFolder : system->getTempFolder();
}

korvo::String CApp::getVersionString()
{
    return latin1("3.03");
}

korvo::String CApp::getVersionText()
{
    return latin1("3.03");
}

void CApp::showAboutDialog(korvo::gui::IWindow* parent)
{
    const korvo::P<CAboutDialog> dialog = korvo::adopt(new CAboutDialog(parent));
    // runModal returns once the dialog is closed, and the local reference keeps the dialog alive
    // until then.
    dialog->getFrame()->runModal();
}

// Lets the user pick a skin, stores the choice and restarts the program if the skin differs from
// the one in use. At the start the restart comes without a question; later it is offered, and only
// after a confirmed choice.
void CApp::showSkinDialog(korvo::gui::IWindow* parent, bool atStart)
{
    const korvo::P<CSkinInfoList> skins = korvo::adopt(new CSkinInfoList(*m_skinsFolder));
    // The user's choice, else the skin in use: the first start has no choice yet.
    const korvo::String preselected =
        skins->firstListedOf({getUserString(latin1("skin"), korvo::String()), m_skinFolderName});
    const korvo::P<CSkinDialog> dialog = korvo::adopt(new CSkinDialog(*skins, preselected, parent));
    const bool confirmed = dialog->showModal();
    korvo::String chosen = preselected;
    if (confirmed) {
        chosen = dialog->getSelectedFolderName();
        setUserString(latin1("skin"), chosen);
    } else if (atStart) {
        // Cancelling at the start stores the skin in use as the choice. Later on, cancelling
        // stores nothing.
        chosen = m_skinFolderName;
        setUserString(latin1("skin"), chosen);
    }
    // Both are folder names as listed: a name differing only in case is
    // another skin.
    if (!chosen.isNull() && chosen.equals(m_skinFolderName))
        return;
    // The stored skin can differ from the running one if an earlier restart was declined. With
    // "dark" stored and "light" running, cancelling later on gets past the comparison above but
    // enters neither branch, while confirming "dark" again repeats the question.
    if (atStart) {
        restart();
    } else if (confirmed) {
        const int32_t answer = korvo::gui::showMessageBox(
            parent, korvo::localize(latin1("lvx.settingsNeedRestart.title"), latin1("Program restart required")),
            korvo::localize(latin1("lvx.settingsNeedRestart.text"),
                            latin1("The changes you have made will become active the next time the program is "
                                   "restarted.\n\nWould you like to restart the program now?")),
            korvo::gui::messageBoxQuestion, korvo::gui::messageBoxYesNo);
        if (answer == korvo::gui::messageBoxAnswerYes)
            restart();
    }
}

// False means that the user kept the program running at the question about unsaved changes;
// nothing has been stopped by then. Settings stored before the call stay stored and count at the
// next start.
bool CApp::restart()
{
    // Must come before quit, which stops the hand-overs and requests the exit. Without a main
    // window there is nothing to ask about.
    if (m_mainWindow && !m_mainWindow->askSaveChanges())
        return false;
    korvo::logInfo(latin1("lvx"), latin1("Initializing app restart."));
    quit();
    m_restart = true;
    return true;
}

korvo::P<korvo::IURI> CApp::getRecommendURL()
{
    return m_recommendURL;
}

korvo::P<korvo::IURI> CApp::getSpecialOfferURL()
{
    return m_specialOfferURL;
}

korvo::P<korvo::IURI> CApp::getNewsletterURL()
{
    return m_newsletterURL;
}

korvo::P<korvo::IURI> CApp::getProductsURL()
{
    return m_productsURL;
}

korvo::P<korvo::IURI> CApp::getHomepageURL()
{
    return m_homepageURL;
}

korvo::P<korvo::IURI> CApp::getSupportURL()
{
    return m_supportURL;
}

korvo::P<korvo::IURI> CApp::getUpdateURL()
{
    return m_updateURL;
}

void CApp::sendProblemReport()
{
    // The qualifier is needed: inside the class the plain name means this method, which would hide
    // the free function. The temporary URI reference lives until the call returns, so the raw
    // pointer is valid throughout it.
    lvx::sendProblemReport(*this, m_log ? m_log->getURI().get() : nullptr);
}

void CApp::openDocument(korvo::IURI* uri)
{
    const std::u16string path = korvo::win32::wideTextOf(korvo::uriToNativePath(uri, false));
    // Documents only: opening a program would run it.
    DWORD binaryType = 0;
    // The test is whether the call succeeds, which it does for executable files; the type it
    // writes is not used.
    if (GetBinaryTypeW(path.c_str(), &binaryType)) {
        korvo::String text = latin1("Not opening a program as a document: ");
        text.append(uri->getText());
        korvo::logError(latin1("lvx"), text);
        return;
    }
    // A null verb lets the shell apply the default action registered for the document's type.
    ShellExecuteW(nullptr, nullptr, path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

korvo::P<ILanguageManager> CApp::getLanguageManager()
{
    return m_languageManager;
}

korvo::String CApp::getEdition()
{
    return m_edition;
}

bool CApp::hasInfoChannels()
{
    // Without the online services there are no channels, so the answer is false.
    return m_online && m_online->hasNewsChannels();
}

void CApp::configureInfoChannels(korvo::gui::IWindow* parent)
{
    // If the main frame stands in for a null parent, its temporary reference lasts until the end
    // of this statement and so covers the whole call.
    if (m_online)
        m_online->configureNews(nativeWindowOf(parent ? parent : getMainFrameWindow().get()));
}

int32_t CApp::getUpdateType()
{
    // With no stored value the type is 3, for which checkForUpdate runs the check with 0.
    return getMachineInt(latin1("UpdateType"), 3);
}

int32_t CApp::getUpgradeType()
{
    // The default 0 means no upgrade: the menu text is empty and checkForUpgrade does nothing.
    return getMachineInt(latin1("UpgradeType"), 0);
}

korvo::String CApp::getUpgradeMenuText()
{
    if (getUpgradeType() == 0)
        return korvo::String::fromLatin1("");
    const korvo::String name = getMachineString(latin1("UpgradeName"), korvo::String());
    // Null is what the default gives when no name is stored; a name stored as empty text is
    // treated alike, so the menu never shows a gap in place of the program's name.
    if (name.isNull() || name.isEmpty()) {
        return replaceAppName(
            korvo::localize(latin1("lvx.CApp.UpgradeToSuccessor"), latin1("Upgrade to successor of %APPNAME%")));
    }
    return korvo::localize(latin1("lvx.CApp.UpgradeToProgram"), latin1("Upgrade to %PROGRAMNAME%"))
        .replace(latin1("%PROGRAMNAME%"), name);
}

void CApp::checkForUpdate()
{
    // Type 1 goes to the browser, 2 and 3 run the update check with different arguments, and any
    // other number does nothing.
    switch (getUpdateType()) {
    case 1:
        openWebLink(latin1("update"));
        break;
    case 2:
        runUpdateCheck(0x800);
        break;
    case 3:
        runUpdateCheck(0);
        break;
    default:
        break;
    }
}

void CApp::checkForUpgrade()
{
    // Numbered like the update types, but type 2 passes another argument to the same check.
    switch (getUpgradeType()) {
    case 1:
        openWebLink(latin1("upgrade"));
        break;
    case 2:
        runUpdateCheck(0x400);
        break;
    case 3:
        runUpdateCheck(0);
        break;
    default:
        break;
    }
}

void CApp::logException(const korvo::CException& exception, const korvo::String& label)
{
    korvo::String text = latin1("Exception during ");
    // The label "show help" gives "Exception during 'show help' (title): description"; a null
    // label leaves out the quoted part.
    if (!label.isNull()) {
        text.appendLatin1("'");
        text.append(label);
        text.appendLatin1("' ");
    }
    text.appendLatin1("(");
    text.append(exception.getTitle());
    text.appendLatin1("): ");
    text.append(exception.getDescription());
    korvo::logError(latin1("lvx"), text);
}

void CApp::showError(const korvo::CException& exception, korvo::gui::IWindow* parent)
{
    // Holding a reference keeps the owner window object alive while the box is open. Without a
    // parent and a main window the owner is null.
    const korvo::P<korvo::gui::IWindow> owner =
        parent ? korvo::P<korvo::gui::IWindow>(parent) : getMainFrameWindow();
    const korvo::String text = korvo::localize(latin1("lvx.Error.Text"), latin1("An error occurred:\n\n%TEXT%"))
                                   .replace(latin1("%TEXT%"), exception.getDescription());
    korvo::gui::showMessageBox(owner.get(), korvo::localize(latin1("lvx.Error.Title"), latin1("Error")), text,
                               korvo::gui::messageBoxError, korvo::gui::messageBoxOk);
}

void CApp::reportError(const korvo::CException& exception, const korvo::String& label, korvo::gui::IWindow* parent)
{
    // Logged first, because the box waits for the user: the log entry is there even if the box is
    // never answered.
    logException(exception, label);
    showError(exception, parent);
}

bool CApp::isFeatureEnabled(uint32_t feature)
{
    // Features are enabled by number, up to and including lastEnabled. The parameter does not hide
    // the name before "::", since that lookup considers only namespaces, types and templates.
    return feature <= feature::lastEnabled;
}

bool CApp::chooseLanguage(ILanguageManager& manager, int32_t& selectedIndex)
{
    // The chooser lives for this call only; the result and the selected index reach the caller
    // through it.
    CLanguageDialogChooser chooser(*m_builder, getAppIconURI().get(),
                                   korvo::PFrail<korvo::gui::IWindow>(getOwnerWindow(), false));
    return chooser.chooseLanguage(manager, selectedIndex);
}

korvo::gui::IWindow* CApp::getOwnerWindow()
{
    // The pointer is not retained: it is good only as long as something else, such as the main
    // window, keeps the frame.
    return m_mainWindow ? m_mainWindow->getFrame().get() : nullptr;
}

}
