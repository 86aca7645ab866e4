// The application's services: settings of the user and of the machine, the
// folders, the skin's GUI builder and named pictures, error reporting, help,
// the about and skin dialogs, web links and updates, feature switches,
// quitting and restarting. One object implements it and publishes itself in
// IApp::global while it lives. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"

#include <cstdint>

namespace korvo {
class CException;
class IURI;
class IValueStore;
}

namespace korvo::gui {
class IGUIBuilder;
class IImage;
class IWindow;
}

namespace lvx {

class ILanguageManager;

class IApp : public virtual korvo::IBase {
public:
    // The application object while it lives; null before and after.
    static korvo::P<IApp> global;

    // The program's icon, passed to GUI descriptions as "iconURI".
    virtual korvo::P<korvo::IURI> getAppIconURI() = 0;
    virtual bool isFirstStart() = 0;
    // The main frame window; null before the main window exists.
    virtual korvo::P<korvo::gui::IWindow> getMainWindow() = 0;
    virtual korvo::P<korvo::gui::IWindow> getMainFrameWindow() = 0;
    // Loaded with the layout files of the skin in use.
    virtual korvo::P<korvo::gui::IGUIBuilder> getGUIBuilder() = 0;
    // A named picture of the skin or the program folder; getImage throws
    // where findImage gives null.
    virtual korvo::P<korvo::gui::IImage> getImage(const korvo::String& id) = 0;
    virtual korvo::P<korvo::gui::IImage> findImage(const korvo::String& id) = 0;
    // Mode 1 reads, 2 writes.
    virtual korvo::P<korvo::IValueStore> getUserValueStore(int32_t mode) = 0;
    virtual korvo::P<korvo::IValueStore> getMachineValueStore(int32_t mode) = 0;
    virtual void setUserString(const korvo::String& name, const korvo::String& text) = 0;
    virtual void setUserInt(const korvo::String& name, int32_t value) = 0;
    virtual korvo::String getUserString(const korvo::String& name, const korvo::String& defaultText) = 0;
    virtual int32_t getUserInt(const korvo::String& name, int32_t defaultValue) = 0;
    virtual korvo::String getMachineString(const korvo::String& name, const korvo::String& defaultText) = 0;
    virtual int32_t getMachineInt(const korvo::String& name, int32_t defaultValue) = 0;
    virtual void removeMachineValue(const korvo::String& name) = 0;
    virtual void openWebLink(const korvo::String& linkKey) = 0;
    virtual bool openURL(korvo::IURI* uri) = 0;
    virtual bool canCloseMainWindow() = 0;
    virtual void onMainWindowClosed() = 0;
    virtual void quit() = 0;
    // A null topic opens the help at its start page.
    virtual void showHelp(const korvo::String& topic) = 0;
    virtual korvo::P<korvo::IURI> getProgramFolder() = 0;
    virtual korvo::P<korvo::IURI> getUserDataFolder() = 0;
    virtual korvo::P<korvo::IURI> getLanguageFolder() = 0;
    virtual korvo::P<korvo::IURI> getTempFolder() = 0;
    virtual korvo::String getVersionString() = 0;
    virtual korvo::String getVersionText() = 0;
    virtual void showAboutDialog(korvo::gui::IWindow* parent) = 0;
    virtual void showSkinDialog(korvo::gui::IWindow* parent, bool atStart) = 0;
    // False when the user kept unsaved changes.
    virtual bool restart() = 0;
    virtual korvo::P<korvo::IURI> getRecommendURL() = 0;
    virtual korvo::P<korvo::IURI> getSpecialOfferURL() = 0;
    virtual korvo::P<korvo::IURI> getNewsletterURL() = 0;
    virtual korvo::P<korvo::IURI> getProductsURL() = 0;
    virtual korvo::P<korvo::IURI> getHomepageURL() = 0;
    virtual korvo::P<korvo::IURI> getSupportURL() = 0;
    virtual korvo::P<korvo::IURI> getUpdateURL() = 0;
    virtual void sendProblemReport() = 0;
    virtual void openDocument(korvo::IURI* uri) = 0;
    virtual korvo::P<ILanguageManager> getLanguageManager() = 0;
    virtual korvo::String getEdition() = 0;
    virtual bool hasInfoChannels() = 0;
    virtual void configureInfoChannels(korvo::gui::IWindow* parent) = 0;
    virtual int32_t getUpdateType() = 0;
    virtual int32_t getUpgradeType() = 0;
    virtual korvo::String getUpgradeMenuText() = 0;
    virtual void checkForUpdate() = 0;
    virtual void checkForUpgrade() = 0;
    // A null label writes "Exception during (title): description".
    virtual void logException(const korvo::CException& exception, const korvo::String& label) = 0;
    // Over the main frame window when the parent is null.
    virtual void showError(const korvo::CException& exception, korvo::gui::IWindow* parent) = 0;
    virtual void reportError(const korvo::CException& exception, const korvo::String& label,
                             korvo::gui::IWindow* parent) = 0;
    virtual bool isFeatureEnabled(uint32_t feature) = 0;
};

}
