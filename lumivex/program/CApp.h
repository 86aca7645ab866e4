// The application object: its constructor is the whole start-up (settings
// stores, folders, log, command line, skin, layouts, language, the main
// window), its destructor the shutdown, including a requested restart. It
// publishes itself in IApp::global while it lives; a start-up that fails
// takes that back and passes the error on. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/SimpleHashTable.h"
#include "korvo/String.h"
#include "korvo/StringLocalizer.h"
#include "korvo/URI.h"
#include "korvo/gui/builder/CGUIBuilder.h"
#include "lumivex/shell/App.h"
#include "lumivex/shell/language/LanguageChooser.h"
#include "lumivex/shell/language/LanguageSettings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace lvx {

class CMainWindow;
class CNamedImages;
class COnlineServices;
class CRunLog;

class CApp : public korvo::CObject, public IApp, public ILanguageSettings, public ILanguageChooser {
public:
    // The program's command line: its first argument names a picture to
    // open, or is "-u" to remove the file-type registrations and end.
    explicit CApp(const korvo::String& commandLine);
    ~CApp() override;
    CApp(const CApp&) = delete;
    CApp& operator=(const CApp&) = delete;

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
    korvo::P<ILanguageManager> getLanguageManager() override;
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

    // ILanguageChooser: the language dialog over the main frame window.
    bool chooseLanguage(ILanguageManager& manager, int32_t& selectedIndex) override;
    korvo::gui::IWindow* getOwnerWindow() override;

private:
    void startUp(const korvo::String& commandLine);
    void findFolders();
    void readCommandLine(const korvo::String& commandLine);
    void chooseSkin();
    void loadLayouts();
    void installLanguage();
    void openMainWindow();
    void makeLinks();
    void runUpdateCheck(uint32_t flag);
    // The picture the next run opens: that of a second start that no window
    // carried out, else the start's own when the run restarts before its
    // main window opened; empty for none.
    korvo::String nextRunArgument(const std::optional<std::string>& handedOn) const;
    void startNewProcess(const korvo::String& argument);

    korvo::P<CMainWindow> m_mainWindow;
    korvo::P<korvo::IURI> m_programFolder;
    korvo::P<korvo::IURI> m_userDataFolder;
    korvo::P<korvo::IURI> m_languageFolder;
    korvo::P<korvo::IURI> m_layoutFolder;
    korvo::P<korvo::IURI> m_skinsFolder;
    korvo::P<korvo::IURI> m_skinFolder;
    korvo::P<korvo::IURI> m_tempFolder;
    korvo::P<korvo::IURI> m_userStore;
    korvo::P<korvo::IURI> m_machineStore;
    // The picture named by the command line; null when none exists.
    korvo::P<korvo::IURI> m_commandLineURI;
    // The command line's argument that named it.
    korvo::String m_commandLineArgument;
    bool m_firstStart = false;
    bool m_shellRegistration = false;
    korvo::P<ILanguageManager> m_languageManager;
    korvo::P<korvo::IStringLocalizer> m_savedLocalizer;
    korvo::String m_edition;
    korvo::String m_skinFolderName;
    bool m_skinDialogAtStart = false;
    bool m_restart = false;
    bool m_uninstall = false;
    korvo::P<korvo::gui::CGUIBuilder> m_builder;
    korvo::P<CNamedImages> m_images;
    std::unique_ptr<CRunLog> m_log;
    std::unique_ptr<COnlineServices> m_online;
    // The addresses of the link keys "friend", "advertising", "newsletter",
    // "products", "homepage", "support" and "update", made at start-up.
    korvo::P<korvo::IURI> m_recommendURL;
    korvo::P<korvo::IURI> m_specialOfferURL;
    korvo::P<korvo::IURI> m_newsletterURL;
    korvo::P<korvo::IURI> m_productsURL;
    korvo::P<korvo::IURI> m_homepageURL;
    korvo::P<korvo::IURI> m_supportURL;
    korvo::P<korvo::IURI> m_updateURL;
};

}
