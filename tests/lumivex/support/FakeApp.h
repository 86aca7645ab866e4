// An application object for tests of the shell's dialogs: a GUI builder, an
// icon URI, the version "3.03", per-user and per-machine values in memory,
// a record of the logged exceptions and reported errors, and the program
// folder, language manager and edition a test sets. Every other operation
// throws a
// CError saying it is not used by the test, so a dialog that reaches for
// more than it should fails loudly. ScopedApp publishes one in
// lvx::IApp::global, names the progress window of the backup database's
// moves as the program's application object does, and puts the previous
// one back.
#pragma once

#include "lumivex/shell/App.h"
#include "lumivex/shell/language/LanguageManager.h"

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/gui/builder/GUIBuilder.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace shelltest {

class CFakeApp : public korvo::CObject, public lvx::IApp {
public:
    CFakeApp(korvo::P<korvo::gui::IGUIBuilder> builder, korvo::P<korvo::IURI> iconURI);

    struct SLoggedException {
        std::string label;
        std::string title;
        std::string description;
    };
    std::vector<SLoggedException> loggedExceptions;
    // By name; the null string of a name is stored as "".
    std::map<std::string, std::string> userStrings;
    std::map<std::string, int32_t> userInts;
    std::map<std::string, std::string> machineStrings;
    std::map<std::string, int32_t> machineInts;
    // Answered when set; otherwise the operations fail as unused.
    korvo::P<korvo::IURI> programFolder;
    korvo::P<lvx::ILanguageManager> languageManager;
    std::string edition;
    // reportError logs the exception (above) and counts the error box.
    int32_t reportedErrors = 0;

    korvo::P<korvo::IURI> getAppIconURI() override;
    bool isFirstStart() override;
    korvo::P<korvo::gui::IWindow> getMainWindow() override;
    korvo::P<korvo::gui::IWindow> getMainFrameWindow() override;
    korvo::P<korvo::gui::IGUIBuilder> getGUIBuilder() override;
    korvo::P<korvo::gui::IImage> getImage(const korvo::String& id) override;
    korvo::P<korvo::gui::IImage> findImage(const korvo::String& id) override;
    korvo::P<korvo::IValueStore> getUserValueStore(int32_t mode) override;
    korvo::P<korvo::IValueStore> getMachineValueStore(int32_t mode) override;
    void setUserString(const korvo::String& name, const korvo::String& text) override;
    void setUserInt(const korvo::String& name, int32_t value) override;
    korvo::String getUserString(const korvo::String& name, const korvo::String& defaultText) override;
    int32_t getUserInt(const korvo::String& name, int32_t defaultValue) override;
    korvo::String getMachineString(const korvo::String& name, const korvo::String& defaultText) override;
    int32_t getMachineInt(const korvo::String& name, int32_t defaultValue) override;
    void removeMachineValue(const korvo::String& name) override;
    void openWebLink(const korvo::String& linkKey) override;
    bool openURL(korvo::IURI* uri) override;
    bool canCloseMainWindow() override;
    void onMainWindowClosed() override;
    void quit() override;
    void showHelp(const korvo::String& topic) override;
    korvo::P<korvo::IURI> getProgramFolder() override;
    korvo::P<korvo::IURI> getUserDataFolder() override;
    korvo::P<korvo::IURI> getLanguageFolder() override;
    korvo::P<korvo::IURI> getTempFolder() override;
    korvo::String getVersionString() override;
    korvo::String getVersionText() override;
    void showAboutDialog(korvo::gui::IWindow* parent) override;
    void showSkinDialog(korvo::gui::IWindow* parent, bool atStart) override;
    bool restart() override;
    korvo::P<korvo::IURI> getRecommendURL() override;
    korvo::P<korvo::IURI> getSpecialOfferURL() override;
    korvo::P<korvo::IURI> getNewsletterURL() override;
    korvo::P<korvo::IURI> getProductsURL() override;
    korvo::P<korvo::IURI> getHomepageURL() override;
    korvo::P<korvo::IURI> getSupportURL() override;
    korvo::P<korvo::IURI> getUpdateURL() override;
    void sendProblemReport() override;
    void openDocument(korvo::IURI* uri) override;
    korvo::P<lvx::ILanguageManager> getLanguageManager() override;
    korvo::String getEdition() override;
    bool hasInfoChannels() override;
    void configureInfoChannels(korvo::gui::IWindow* parent) override;
    int32_t getUpdateType() override;
    int32_t getUpgradeType() override;
    korvo::String getUpgradeMenuText() override;
    void checkForUpdate() override;
    void checkForUpgrade() override;
    void logException(const korvo::CException& exception, const korvo::String& label) override;
    void showError(const korvo::CException& exception, korvo::gui::IWindow* parent) override;
    void reportError(const korvo::CException& exception, const korvo::String& label,
                     korvo::gui::IWindow* parent) override;
    bool isFeatureEnabled(uint32_t feature) override;

private:
    korvo::P<korvo::gui::IGUIBuilder> m_builder;
    korvo::P<korvo::IURI> m_iconURI;
};

class ScopedApp {
public:
    explicit ScopedApp(korvo::P<lvx::IApp> app);
    ~ScopedApp();
    ScopedApp(const ScopedApp&) = delete;
    ScopedApp& operator=(const ScopedApp&) = delete;

private:
    korvo::P<lvx::IApp> m_previous;
};

}
