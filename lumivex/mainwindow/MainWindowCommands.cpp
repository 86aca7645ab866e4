#include "lumivex/mainwindow/MainWindow.h"

#include "lumivex/mainwindow/MainWindowMenu.h"
#include "lumivex/mainwindow/MainWindowSupport.h"
#include "lumivex/shell/language/LanguageManager.h"
#include "lumivex/shell/services/FileTypeRegistration.h"

#include "korvo/BoxedValues.h"
#include "korvo/KeyTrigger.h"
#include "korvo/gui/builder/GUIBuilder.h"
#include "korvo/gui/menu/CMenuItem.h"
#include "korvo/gui/menu/CMenuSeparator.h"
#include "korvo/gui/menu/CSubMenu.h"
#include "korvo/gui/menu/CWindowMenu.h"

namespace lvx {

using mainwindow::featureOn;
using mainwindow::latin1;
using mainwindow::localized;

namespace {

// Feature switches the menu bar depends on.
constexpr uint32_t menuFeatures[] = {0, 1, 3, 4, 5, 10, 11};

// Items whose text names the maker.
bool namesTheMaker(int32_t id)
{
    return id == 7 || id == 8 || id == 9 || id == 10 || id == 13 || id == 14;
}

korvo::String newsChannelsText()
{
    korvo::String text = korvo::localize(latin1("lvx.CMainWindow.MenuSettings.NewsChannels"), korvo::String());
    if (text.isEmpty())
        text = korvo::localize(latin1("lvx.CConfigDialog.ConfigNewsChannelsButton"), korvo::String());
    return text.isEmpty() ? latin1("News Channels...") : text;
}

korvo::String menuText(int32_t id)
{
    if (id == 1)
        return newsChannelsText();
    if (id == 17)
        return IApp::global->getUpgradeMenuText();
    const SCommandText text = commandText(id);
    korvo::String label = localized(text.key, text.defaultText);
    if (namesTheMaker(id))
        label = label.replaceLatin1("%COMPANY%", "Quillomar");
    return label;
}

// The topic of the help page for a tool mode; the null string for the
// contents.
korvo::String helpTopic(int32_t toolMode)
{
    switch (toolMode) {
    case 1:
        return latin1("lvx_redeye_module");
    case 2:
        return latin1("lvx_effects_module");
    case 3:
        return latin1("lvx_advanced_module");
    default:
        return korvo::String();
    }
}

}

korvo::P<korvo::gui::IMenuItem> CMainWindow::makeMenuItem(const korvo::String& text, int32_t id)
{
    const korvo::P<korvo::gui::IMenuItem> item = korvo::adopt<korvo::gui::IMenuItem>(
        new korvo::gui::CMenuItem(text, korvo::adopt(new korvo::CInt(id)).get()));
    item->addMenuItemListener(this);
    return item;
}

void CMainWindow::buildMenuBar()
{
    const korvo::P<IApp> app = IApp::global;
    SMenuConditions conditions;
    for (uint32_t feature : menuFeatures)
        if (featureOn(feature))
            conditions.features |= 1u << feature;
    conditions.hasInfoChannels = app->hasInfoChannels();
    conditions.updateType = app->getUpdateType();
    conditions.upgradeType = app->getUpgradeType();

    m_menuBar = korvo::adopt<korvo::gui::IWindowMenu>(new korvo::gui::CWindowMenu);
    for (const SMenuLayout& layout : menuBarLayout(conditions)) {
        const korvo::P<korvo::gui::ISubMenu> menu = korvo::adopt<korvo::gui::ISubMenu>(
            new korvo::gui::CSubMenu(localized(layout.titleKey, layout.defaultTitle)));
        m_menuBar->addElement(menu.get());
        if (std::string_view(layout.defaultTitle) == "Edit")
            m_editMenu = menu;
        else if (std::string_view(layout.defaultTitle) == "Effects")
            m_effectsMenu = menu;
        for (int32_t id : layout.entries) {
            if (id == menuSeparator) {
                menu->addElement(korvo::adopt(new korvo::gui::CMenuSeparator).get());
                continue;
            }
            const korvo::P<korvo::gui::IMenuItem> item = makeMenuItem(menuText(id), id);
            menu->addElement(item.get());
            m_commandItems[static_cast<size_t>(id)] = item;
        }
    }
    m_frame->setMenu(m_menuBar.get());
}

void CMainWindow::addKeyTriggers()
{
    struct SKey {
        const char* text;
        const char* name;
        void (CMainWindow::*callback)(korvo::IBase*);
    };
    static constexpr SKey keys[] = {
        {"F1", "help", &CMainWindow::onHelpKey},
        {"Control+s", "save", &CMainWindow::onSaveKey},
        {"RightArrow", "nextFile", &CMainWindow::onNextFileKey},
        {"LeftArrow", "prevFile", &CMainWindow::onPrevFileKey},
        {"F5", "refresh", &CMainWindow::onRefreshKey},
    };
    for (const SKey& key : keys)
        m_frame->addKeyTrigger(korvo::adopt(new korvo::CKeyTrigger(korvo::makeMethodCallback(this, key.callback),
                                                                   latin1(key.name), latin1(key.text)))
                                   .get());
}

void CMainWindow::connectButtons()
{
    struct SButton {
        const char* id;
        void (CMainWindow::*handler)(korvo::IBase*);
    };
    static constexpr SButton buttons[] = {
        {"prevButton", &CMainWindow::selectPreviousFile},
        {"nextButton", &CMainWindow::selectNextFile},
        {"saveButton", &CMainWindow::onSaveButton},
        {"imageRotateRightButton", &CMainWindow::rotateRight},
        {"barRotateRightButton", &CMainWindow::rotateRight},
        {"imageRotateLeftButton", &CMainWindow::rotateLeft},
        {"barRotateLeftButton", &CMainWindow::rotateLeft},
        {"enhanceButton", &CMainWindow::optimize},
        {"enhanceAllButton", &CMainWindow::enhanceAll},
        {"undoEnhanceAllButton", &CMainWindow::undoEnhanceAll},
        {"undoEnhanceButton", &CMainWindow::undo},
        {"maximizeImageButton", &CMainWindow::maximizeImage},
        {"unMaximizeImageButton", &CMainWindow::onUnMaximizeButton},
        {"showOriginalButton", &CMainWindow::showOriginal},
        {"showResultButton", &CMainWindow::showResult},
        {"removeRedEyesButton", &CMainWindow::startRedEyeTool},
        {"effectsButton", &CMainWindow::startEffectsTool},
        {"advancedButton", &CMainWindow::startColorTuneTool},
        {"zoomPlusImageButton", &CMainWindow::zoomIn},
        {"zoomMinusImageButton", &CMainWindow::zoomOut},
        {"zoomAllImageButton", &CMainWindow::onZoomAllButton},
    };
    for (const SButton& button : buttons)
        korvo::gui::connectButtonByID(m_frame.get(), latin1(button.id),
                                      korvo::makeMethodCallback(this, button.handler));
}

void CMainWindow::dispatchCommand(int32_t id)
{
    const korvo::P<IApp> app = IApp::global;
    try {
        runCommandAction(id);
    } catch (const korvo::CException& error) {
        app->reportError(error, korvo::String(), nullptr);
    }
    showCurrentImage(false);
}

void CMainWindow::runCommandAction(int32_t id)
{
    IApp& app = *IApp::global;
    switch (id) {
    case 0:
        if (canCloseFrame(m_frame.get()))
            app.quit();
        break;
    case 1:
        if (app.hasInfoChannels())
            app.configureInfoChannels(nullptr);
        break;
    case 2:
        app.getLanguageManager()->changeLanguage();
        requestShellExtensionUpdate();
        break;
    case 4:
        app.openWebLink(latin1("myquillomar"));
        break;
    case 5:
        app.openURL(app.getRecommendURL().get());
        break;
    case 6:
        app.openURL(app.getSpecialOfferURL().get());
        break;
    case 7:
        app.openURL(app.getNewsletterURL().get());
        break;
    case 8:
        app.openURL(app.getHomepageURL().get());
        break;
    case 9:
        app.openURL(app.getProductsURL().get());
        break;
    case 10:
    case 14:
        app.openURL(app.getSupportURL().get());
        break;
    case 11:
        if (app.getUpdateType() != 0)
            app.checkForUpdate();
        break;
    case 12:
        app.showHelp(helpTopic(m_toolMode));
        break;
    case 13:
        app.sendProblemReport();
        break;
    case 16:
        app.showAboutDialog(m_frame.get());
        break;
    case 17:
        if (app.getUpgradeType() != 0)
            app.checkForUpgrade();
        break;
    case 18:
        browseFolder();
        break;
    case 19:
        browseFile();
        break;
    case 20:
        rotateLeft();
        break;
    case 21:
        rotateRight();
        break;
    case 22:
        optimize();
        break;
    case 23:
    case 37:
        undo();
        break;
    case 24:
        enhanceAll();
        break;
    case 25:
        undoEnhanceAll();
        break;
    case 26:
        save();
        break;
    case 27:
        saveAs();
        break;
    case 28:
        refresh();
        break;
    case 29:
        selectNextFile();
        break;
    case 30:
        selectPreviousFile();
        break;
    case 31:
        print();
        break;
    case 32:
        preparePrintout();
        if (m_printController)
            m_printController->showPreview();
        showCurrentImage(false);
        break;
    case 33:
        preparePrintout();
        if (m_printController)
            m_printController->showPageSetup();
        break;
    case 34:
        chooseJpegQuality();
        break;
    case 35:
        deleteAllBackups();
        break;
    case 36:
        if (featureOn(5))
            app.showSkinDialog(m_frame.get(), false);
        break;
    case 38:
        redo();
        break;
    case 39:
        startRedEyeTool();
        break;
    case 40:
        startColorTuneTool();
        break;
    case 41:
        applySepia();
        break;
    case 42:
        applyGreyScale();
        break;
    case 43:
        applyInvert();
        break;
    case 44:
        changeDatabaseFolder(false);
        break;
    case 45:
        changeDatabaseFolder(true);
        break;
    case 46:
        saveForPortal();
        break;
    default:
        break;
    }
}

}
