/*
 * Stands in for the program's application object, answering from members that a test fills and
 * reads directly. Values are kept in maps keyed by the UTF-8 form of their name, with texts and
 * numbers apart, so one name can hold both a text and a number. Operations outside the supported
 * set end in notUsed, which throws; the program folder and the language manager do so only while
 * unset. ScopedApp puts an application object into the global pointer for its own lifetime and
 * then restores the one before, so such scopes must end in the reverse order of their start.
 */
#include "FakeApp.h"

#include "korvo/Errors.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/window/Window.h"
#include "lumivex/program/DatabaseMoveProgressWindow.h"
#include "lumivex/shell/language/LanguageManager.h"
#include "support/StringText.h"

#include <utility>

namespace shelltest {

namespace {

// Because it never returns, the functions below that have a result can end with this call and need
// no return statement. The name given appears in the error: "quit" yields "IApp::quit is not used
// by this test".
[[noreturn]] void notUsed(const char* operation)
{
    std::string text = "IApp::";
    text += operation;
    text += " is not used by this test";
    throw korvo::CError(testsupport::fromUtf8(text));
}

// Searches with find, so asking for an unknown name adds no entry. A stored value wins even when
// it is 0; the default is used only when the name is absent.
template <class TValue>
TValue valueOr(const std::map<std::string, TValue>& values, const korvo::String& name, TValue defaultValue)
{
    const auto found = values.find(testsupport::utf8(name));
    return found == values.end() ? std::move(defaultValue) : found->second;
}

// Separate from valueOr because the maps hold std::string: a found text is converted back from
// UTF-8, while the default is handed back as it came.
korvo::String stringOr(const std::map<std::string, std::string>& values, const korvo::String& name,
                       const korvo::String& defaultText)
{
    const auto found = values.find(testsupport::utf8(name));
    return found == values.end() ? defaultText : testsupport::fromUtf8(found->second);
}

}

CFakeApp::CFakeApp(korvo::P<korvo::gui::IGUIBuilder> builder, korvo::P<korvo::IURI> iconURI)
    : m_builder(std::move(builder))
    , m_iconURI(std::move(iconURI))
{
}

korvo::P<korvo::IURI> CFakeApp::getAppIconURI()
{
    return m_iconURI;
}

korvo::P<korvo::gui::IGUIBuilder> CFakeApp::getGUIBuilder()
{
    return m_builder;
}

korvo::String CFakeApp::getVersionString()
{
    return korvo::String::fromLatin1("3.03");
}

korvo::String CFakeApp::getVersionText()
{
    return korvo::String::fromLatin1("3.03");
}

void CFakeApp::setUserString(const korvo::String& name, const korvo::String& text)
{
    // Replaces an earlier text of that name but leaves a number stored under it in userInts alone.
    userStrings[testsupport::utf8(name)] = testsupport::utf8(text);
}

void CFakeApp::setUserInt(const korvo::String& name, int32_t value)
{
    userInts[testsupport::utf8(name)] = value;
}

korvo::String CFakeApp::getUserString(const korvo::String& name, const korvo::String& defaultText)
{
    return stringOr(userStrings, name, defaultText);
}

int32_t CFakeApp::getUserInt(const korvo::String& name, int32_t defaultValue)
{
    return valueOr(userInts, name, defaultValue);
}

korvo::String CFakeApp::getMachineString(const korvo::String& name, const korvo::String& defaultText)
{
    // The class has no setter for machine values, so a test puts them straight into machineStrings
    // and machineInts.
    return stringOr(machineStrings, name, defaultText);
}

int32_t CFakeApp::getMachineInt(const korvo::String& name, int32_t defaultValue)
{
    return valueOr(machineInts, name, defaultValue);
}

void CFakeApp::removeMachineValue(const korvo::String& name)
{
    // The name doesn't tell which kind of value it holds, so both maps are cleared of it. Erasing
    // a name that is absent does nothing.
    machineStrings.erase(testsupport::utf8(name));
    machineInts.erase(testsupport::utf8(name));
}

void CFakeApp::logException(const korvo::CException& exception, const korvo::String& label)
{
    // Keeps texts instead of the exception, so a test can examine the record after the exception
    // is gone.
    loggedExceptions.push_back({testsupport::utf8(label), testsupport::utf8(exception.getTitle()),
                                testsupport::utf8(exception.getDescription())});
}

bool CFakeApp::isFeatureEnabled(uint32_t feature)
{
    // Features 0 to 10 are on and those from 11 up are off; the parameter is unsigned, so there is
    // nothing below 0.
    return feature <= 10;
}

bool CFakeApp::isFirstStart()
{
    notUsed("isFirstStart");
}
korvo::P<korvo::gui::IWindow> CFakeApp::getMainWindow()
{
    notUsed("getMainWindow");
}
korvo::P<korvo::gui::IWindow> CFakeApp::getMainFrameWindow()
{
    notUsed("getMainFrameWindow");
}
korvo::P<korvo::gui::IImage> CFakeApp::getImage(const korvo::String&)
{
    notUsed("getImage");
}
korvo::P<korvo::gui::IImage> CFakeApp::findImage(const korvo::String&)
{
    notUsed("findImage");
}
korvo::P<korvo::IValueStore> CFakeApp::getUserValueStore(int32_t)
{
    notUsed("getUserValueStore");
}
korvo::P<korvo::IValueStore> CFakeApp::getMachineValueStore(int32_t)
{
    notUsed("getMachineValueStore");
}
void CFakeApp::openWebLink(const korvo::String&)
{
    notUsed("openWebLink");
}
bool CFakeApp::openURL(korvo::IURI*)
{
    notUsed("openURL");
}
bool CFakeApp::canCloseMainWindow()
{
    notUsed("canCloseMainWindow");
}
void CFakeApp::onMainWindowClosed()
{
    notUsed("onMainWindowClosed");
}
void CFakeApp::quit()
{
    notUsed("quit");
}
void CFakeApp::showHelp(const korvo::String&)
{
    notUsed("showHelp");
}
korvo::P<korvo::IURI> CFakeApp::getProgramFolder()
{
    // A test whose dialog needs the folder must set programFolder first; otherwise the call throws
    // like the unused ones.
    if (!programFolder)
        notUsed("getProgramFolder");
    return programFolder;
}
korvo::P<korvo::IURI> CFakeApp::getUserDataFolder()
{
    notUsed("getUserDataFolder");
}
korvo::P<korvo::IURI> CFakeApp::getLanguageFolder()
{
    notUsed("getLanguageFolder");
}
korvo::P<korvo::IURI> CFakeApp::getTempFolder()
{
    notUsed("getTempFolder");
}
void CFakeApp::showAboutDialog(korvo::gui::IWindow*)
{
    notUsed("showAboutDialog");
}
void CFakeApp::showSkinDialog(korvo::gui::IWindow*, bool)
{
    notUsed("showSkinDialog");
}
bool CFakeApp::restart()
{
    notUsed("restart");
}
korvo::P<korvo::IURI> CFakeApp::getRecommendURL()
{
    notUsed("getRecommendURL");
}
korvo::P<korvo::IURI> CFakeApp::getSpecialOfferURL()
{
    notUsed("getSpecialOfferURL");
}
korvo::P<korvo::IURI> CFakeApp::getNewsletterURL()
{
    notUsed("getNewsletterURL");
}
korvo::P<korvo::IURI> CFakeApp::getProductsURL()
{
    notUsed("getProductsURL");
}
korvo::P<korvo::IURI> CFakeApp::getHomepageURL()
{
    notUsed("getHomepageURL");
}
korvo::P<korvo::IURI> CFakeApp::getSupportURL()
{
    notUsed("getSupportURL");
}
korvo::P<korvo::IURI> CFakeApp::getUpdateURL()
{
    notUsed("getUpdateURL");
}
void CFakeApp::sendProblemReport()
{
    notUsed("sendProblemReport");
}
void CFakeApp::openDocument(korvo::IURI*)
{
    notUsed("openDocument");
}
korvo::P<lvx::ILanguageManager> CFakeApp::getLanguageManager()
{
    // Works like the program folder: the call throws until a test sets languageManager.
    if (!languageManager)
        notUsed("getLanguageManager");
    return languageManager;
}
korvo::String CFakeApp::getEdition()
{
    // Read as Latin-1, unlike the UTF-8 texts in the maps, so only plain ASCII means the same in
    // both. An edition left unset gives an empty text and does not throw.
    return korvo::String::fromLatin1(edition.c_str());
}
bool CFakeApp::hasInfoChannels()
{
    notUsed("hasInfoChannels");
}
void CFakeApp::configureInfoChannels(korvo::gui::IWindow*)
{
    notUsed("configureInfoChannels");
}
int32_t CFakeApp::getUpdateType()
{
    notUsed("getUpdateType");
}
int32_t CFakeApp::getUpgradeType()
{
    notUsed("getUpgradeType");
}
korvo::String CFakeApp::getUpgradeMenuText()
{
    notUsed("getUpgradeMenuText");
}
void CFakeApp::checkForUpdate()
{
    notUsed("checkForUpdate");
}
void CFakeApp::checkForUpgrade()
{
    notUsed("checkForUpgrade");
}
void CFakeApp::showError(const korvo::CException&, korvo::gui::IWindow*)
{
    notUsed("showError");
}
void CFakeApp::reportError(const korvo::CException& exception, const korvo::String& label, korvo::gui::IWindow*)
{
    // One call leaves both a record in loggedExceptions and a higher count, while logException
    // alone leaves the count as it is. That lets a test tell an error reported to the user from
    // one that was only logged.
    logException(exception, label);
    ++reportedErrors;
}

// The exchange publishes the new object and keeps the previous one, which may be null, in a single
// step.
ScopedApp::ScopedApp(korvo::P<lvx::IApp> app) : m_previous(std::exchange(lvx::IApp::global, std::move(app)))
{
    // As the program's application object names it.
    lvx::setDatabaseMoveProgressMaker(lvx::createDatabaseMoveProgressWindow);
}

ScopedApp::~ScopedApp()
{
    // Must come before the next line, which moves m_previous away. If there was an application
    // object before, as with nested scopes, the maker stays in place for it; otherwise it is
    // cleared.
    lvx::setDatabaseMoveProgressMaker(m_previous ? lvx::createDatabaseMoveProgressWindow : nullptr);
    lvx::IApp::global = std::move(m_previous);
}

}
