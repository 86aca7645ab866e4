/*
 * Builds the menu bar, the key shortcuts and the button connections of the main window, and
 * carries out the commands behind the menu. buildMenuBar turns feature switches and update state
 * into conditions, asks for the layout that fits them and makes an item for each command id in it.
 * dispatchCommand takes such an id to the switch in runCommandAction and redraws afterwards.
 * Buttons do without ids: they reach their methods through onButton, which adds the same error
 * reporting. The keyShortcuts table feeds both the key labels in the menu and the triggers on the
 * frame.
 */
#include "lumivex/mainwindow/MainWindow.h"

#include "lumivex/mainwindow/MainWindowCommands.h"
#include "lumivex/mainwindow/MainWindowMenu.h"
#include "lumivex/mainwindow/MainWindowSupport.h"
#include "lumivex/mainwindow/picture/CommandErrors.h"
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
constexpr uint32_t menuFeatures[] = {
    feature::redEyeTool,         feature::databaseFolderCommands,   feature::effectsTool, feature::colorTuneTool,
    feature::appearanceMenuItem, feature::undoMenuAndToolSwitching, feature::portalExport};

// Items whose text names the maker.
bool namesTheMaker(int32_t id)
{
    // The texts of these ids carry the %COMPANY% placeholder that menuText fills in. An id left
    // out here would show the placeholder as it stands if its text has one.
    return id == commandServiceLetter || id == commandHomepage || id == commandProducts || id == commandSupport
        || id == commandProblemReport || id == commandHelpSupport;
}

korvo::String newsChannelsText()
{
    // Tries three sources in turn: the menu's own text, then the text of the button in the
    // configuration dialog, then fixed English. Passing an empty default to localize is what makes
    // a missing translation show up as an empty string.
    korvo::String text = korvo::localize(latin1("lvx.CMainWindow.MenuSettings.NewsChannels"), korvo::String());
    if (text.isEmpty())
        text = korvo::localize(latin1("lvx.CConfigDialog.ConfigNewsChannelsButton"), korvo::String());
    return text.isEmpty() ? latin1("News Channels...") : text;
}

korvo::String menuText(int32_t id)
{
    // Two ids get their text elsewhere and must be handled before the general lookup: this one has
    // a chain of fallbacks, and the upgrade text comes from the application.
    if (id == commandNewsChannels)
        return newsChannelsText();
    if (id == commandUpgrade)
        return IApp::global->getUpgradeMenuText();
    const SCommandText text = commandText(id);
    korvo::String label = localized(text.key, text.defaultText);
    // Done after the translation, so that the placeholder is replaced in the translated text as
    // well as in the default one.
    if (namesTheMaker(id))
        label = label.replaceLatin1("%COMPANY%", "Quillomar");
    return label;
}

// The topic of the help page for a tool mode; the null string for the
// contents.
korvo::String helpTopic(int32_t toolMode)
{
    switch (toolMode) {
    case toolModeRedEye:
        return latin1("lvx_redeye_module");
    case toolModeEffects:
        return latin1("lvx_effects_module");
    case toolModeColorCorrection:
        return latin1("lvx_advanced_module");
    default:
        return korvo::String();
    }
}

}

korvo::P<korvo::gui::IMenuItem> CMainWindow::makeMenuItem(const korvo::String& text, int32_t id)
{
    // The command id is boxed as a CInt and goes with the item, so one listener, the window
    // itself, can serve the whole menu and tell the items apart by their ids.
    const korvo::P<korvo::gui::IMenuItem> item = korvo::adopt<korvo::gui::IMenuItem>(
        new korvo::gui::CMenuItem(text, korvo::adopt(new korvo::CInt(id)).get()));
    item->addMenuItemListener(this);
    return item;
}

// One row per shortcut. keys is the notation the key trigger takes, while textKey and defaultText
// give what the user reads: the save row triggers on "Control+s" but shows "Ctrl+S". Change both
// when a key changes. command links the row to its menu item and plays no part when the key is
// pressed; then callback runs.
struct CMainWindow::SKeyShortcut {
    const char* keys;
    const char* name;
    void (CMainWindow::*callback)(korvo::IBase*);
    int32_t command;
    // The text of the keys in the menus.
    const char* textKey;
    const char* defaultText;
};

const CMainWindow::SKeyShortcut CMainWindow::keyShortcuts[] = {
    {"F1", "help", &CMainWindow::onHelpKey, commandHelpContents, "lvx.CMainWindow.Shortcut.Help", "F1"},
    {"Control+s", "save", &CMainWindow::onSaveKey, commandSave, "lvx.CMainWindow.Shortcut.Save", "Ctrl+S"},
    {"RightArrow", "nextFile", &CMainWindow::onNextFileKey, commandNextFile, "lvx.CMainWindow.Shortcut.NextFile",
     "Right"},
    {"LeftArrow", "prevFile", &CMainWindow::onPrevFileKey, commandPreviousFile, "lvx.CMainWindow.Shortcut.PrevFile",
     "Left"},
    {"F5", "refresh", &CMainWindow::onRefreshKey, commandRefresh, "lvx.CMainWindow.Shortcut.Refresh", "F5"},
};

void CMainWindow::buildMenuBar()
{
    const korvo::P<IApp> app = IApp::global;
    SMenuConditions conditions;
    // Packs the switches into a bit mask indexed by feature number: a feature numbered 3 would set
    // 1u << 3, which is 8. The numbers in menuFeatures therefore have to stay below 32. A feature
    // missing from that list keeps its bit clear even when it is on.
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
        // Compares the untranslated default title, so the two menus are found in any language.
        // Renaming "Edit" or "Effects" in the layout would leave m_editMenu or m_effectsMenu
        // unassigned here.
        if (std::string_view(layout.defaultTitle) == "Edit")
            m_editMenu = menu;
        else if (std::string_view(layout.defaultTitle) == "Effects")
            m_effectsMenu = menu;
        for (int32_t id : layout.entries) {
            // A separator is a marker in the entry list and not a command, so it must be caught
            // before the id is used for a text or as an index.
            if (id == menuSeparator) {
                menu->addElement(korvo::adopt(new korvo::gui::CMenuSeparator).get());
                continue;
            }
            const korvo::P<korvo::gui::IMenuItem> item = makeMenuItem(menuText(id), id);
            // The item shows the keys that send its command too, as desktop
            // menus show their shortcuts.
            for (const SKeyShortcut& key : keyShortcuts) {
                // A command without a row in the table gets no shortcut text. With two rows for
                // the same command, the later one would win.
                if (key.command == id)
                    item->setShortcutText(localized(key.textKey, key.defaultText));
            }
            menu->addElement(item.get());
            // The id itself is the index, so a new command id has to fit m_commandItems. If a
            // command stood in two menus, only the item made last would be kept here.
            m_commandItems[static_cast<size_t>(id)] = item;
        }
    }
    m_frame->setMenu(m_menuBar.get());
}

void CMainWindow::addKeyTriggers()
{
    // Registers the triggers on the frame from the same table, whether or not the current layout
    // has an item for the command. A shortcut thus does not depend on its menu entry.
    for (const SKeyShortcut& key : keyShortcuts)
        m_frame->addKeyTrigger(korvo::adopt(new korvo::CKeyTrigger(korvo::makeMethodCallback(this, key.callback),
                                                                   latin1(key.name), latin1(key.keys)))
                                   .get());
}

// The command is a template argument, so each one yields a separate member function with the plain
// callback signature. That lets the table in connectButtons hold wrapped handlers as ordinary
// member pointers, with no object to store the command in.
template <void (CMainWindow::*command)(korvo::IBase*)>
void CMainWindow::onButton(korvo::IBase* sender)
{
    runReportingErrors(korvo::String(), [&] { (this->*command)(sender); });
}

void CMainWindow::connectButtons()
{
    struct SButton {
        const char* id;
        void (CMainWindow::*handler)(korvo::IBase*);
    };
    // Several buttons may share a command: the image and the bar each have their own pair of
    // rotate buttons. The ids must match those in the window's element tree, as the connection is
    // made by id alone.
    static constexpr SButton buttons[] = {
        {"prevButton", &CMainWindow::onButton<&CMainWindow::selectPreviousFile>},
        {"nextButton", &CMainWindow::onButton<&CMainWindow::selectNextFile>},
        {"saveButton", &CMainWindow::onButton<&CMainWindow::onSaveButton>},
        // Without its switch the portal button is no longer in the tree.
        {"saveGillportButton", &CMainWindow::onButton<&CMainWindow::saveForPortal>},
        {"imageRotateRightButton", &CMainWindow::onButton<&CMainWindow::rotateRight>},
        {"barRotateRightButton", &CMainWindow::onButton<&CMainWindow::rotateRight>},
        {"imageRotateLeftButton", &CMainWindow::onButton<&CMainWindow::rotateLeft>},
        {"barRotateLeftButton", &CMainWindow::onButton<&CMainWindow::rotateLeft>},
        {"enhanceButton", &CMainWindow::onButton<&CMainWindow::optimize>},
        {"enhanceAllButton", &CMainWindow::onButton<&CMainWindow::enhanceAll>},
        {"undoEnhanceAllButton", &CMainWindow::onButton<&CMainWindow::undoEnhanceAll>},
        {"undoEnhanceButton", &CMainWindow::onButton<&CMainWindow::undo>},
        {"maximizeImageButton", &CMainWindow::onButton<&CMainWindow::maximizeImage>},
        {"unMaximizeImageButton", &CMainWindow::onButton<&CMainWindow::onUnMaximizeButton>},
        {"showOriginalButton", &CMainWindow::onButton<&CMainWindow::showOriginal>},
        {"showResultButton", &CMainWindow::onButton<&CMainWindow::showResult>},
        {"removeRedEyesButton", &CMainWindow::onButton<&CMainWindow::startRedEyeTool>},
        {"effectsButton", &CMainWindow::onButton<&CMainWindow::startEffectsTool>},
        {"advancedButton", &CMainWindow::onButton<&CMainWindow::startColorTuneTool>},
        {"zoomPlusImageButton", &CMainWindow::onButton<&CMainWindow::zoomIn>},
        {"zoomMinusImageButton", &CMainWindow::onButton<&CMainWindow::zoomOut>},
        {"zoomAllImageButton", &CMainWindow::onButton<&CMainWindow::onZoomAllButton>},
        {"printButton", &CMainWindow::onButton<&CMainWindow::onPrintButton>},
    };
    for (const SButton& button : buttons)
        korvo::gui::connectButtonByID(m_frame.get(), latin1(button.id),
                                      korvo::makeMethodCallback(this, button.handler));
}

void CMainWindow::dispatchCommand(int32_t id)
{
    runReportingErrors(korvo::String(), [&] { runCommandAction(id); });
    // Stands outside the wrapped call, so the redraw belongs to no single command and comes after
    // the command's action has ended.
    showCurrentImage(false);
}

// Maps an id to its action. It does no error reporting of its own; dispatchCommand wraps the call,
// and a new caller would have to do the same.
void CMainWindow::runCommandAction(int32_t id)
{
    IApp& app = *IApp::global;
    switch (id) {
    case commandExit:
        // Quitting first asks the same question as closing the frame, so a refusal there keeps the
        // application running.
        if (canCloseFrame(m_frame.get()))
            app.quit();
        break;
    case commandNewsChannels:
        // Checked again when the command runs, although the menu layout already received this
        // condition; an id that arrives without channels then does nothing. The update, upgrade
        // and appearance cases below guard themselves in the same way.
        if (app.hasInfoChannels())
            app.configureInfoChannels(nullptr);
        break;
    case commandLanguage:
        app.getLanguageManager()->changeLanguage();
        // Follows the language dialog without looking at whether another language was chosen.
        requestShellExtensionUpdate();
        break;
    case commandMyQuillomar:
        app.openWebLink(latin1("myquillomar"));
        break;
    case commandRecommend:
        app.openURL(app.getRecommendURL().get());
        break;
    case commandSpecialOffer:
        app.openURL(app.getSpecialOfferURL().get());
        break;
    case commandServiceLetter:
        app.openURL(app.getNewsletterURL().get());
        break;
    case commandHomepage:
        app.openURL(app.getHomepageURL().get());
        break;
    case commandProducts:
        app.openURL(app.getProductsURL().get());
        break;
    case commandSupport:
    // Two ids for one action, so that the support page can have separate entries with their own
    // texts. The undo case below joins two ids likewise.
    case commandHelpSupport:
        app.openURL(app.getSupportURL().get());
        break;
    case commandOnlineUpdate:
        if (app.getUpdateType() != 0)
            app.checkForUpdate();
        break;
    case commandHelpContents:
        // The topic depends on the active tool: in red eye mode the help opens at
        // "lvx_redeye_module", and a mode without a page of its own passes the null string for the
        // contents.
        app.showHelp(helpTopic(m_toolMode));
        break;
    case commandProblemReport:
        app.sendProblemReport();
        break;
    case commandAbout:
        app.showAboutDialog(m_frame.get());
        break;
    case commandUpgrade:
        if (app.getUpgradeType() != 0)
            app.checkForUpgrade();
        break;
    case commandOpenFolder:
        browseFolder();
        break;
    case commandOpenFile:
        browseFile();
        break;
    case commandRotateLeft:
        rotateLeft();
        break;
    case commandRotateRight:
        rotateRight();
        break;
    case commandOptimize:
        optimize();
        break;
    case commandUndoOptimize:
    case commandUndo:
        undo();
        break;
    case commandOptimizeAll:
        enhanceAll();
        break;
    case commandUndoOptimizeAll:
        undoEnhanceAll();
        break;
    case commandSave:
        save();
        break;
    case commandSaveAs:
        saveAs();
        break;
    case commandRefresh:
        refresh();
        break;
    case commandNextFile:
        selectNextFile();
        break;
    case commandPreviousFile:
        selectPreviousFile();
        break;
    case commandPrint:
        print();
        break;
    case commandPrintPreview:
        preparePrintout();
        // preparePrintout has to come first, and m_printController may still be null after it; the
        // preview is then skipped. Page setup follows the same order.
        if (m_printController)
            m_printController->showPreview();
        showCurrentImage(false);
        break;
    case commandPageSetup:
        preparePrintout();
        if (m_printController)
            m_printController->showPageSetup();
        break;
    case commandJpegQuality:
        chooseJpegQuality();
        break;
    case commandDeleteAllBackups:
        deleteAllBackups();
        break;
    case commandAppearance:
        if (featureOn(feature::appearanceMenuItem))
            app.showSkinDialog(m_frame.get(), false);
        break;
    case commandRedo:
        redo();
        break;
    case commandRedEyeTool:
        startRedEyeTool();
        break;
    case commandColorCorrection:
        startColorTuneTool();
        break;
    case commandSepia:
        applySepia();
        break;
    case commandGreyScale:
        applyGreyScale();
        break;
    case commandInvertColors:
        applyInvert();
        break;
    case commandChangeDatabaseFolder:
        // The flag is what separates the two folder commands: false here, true for going back to
        // the default folder.
        changeDatabaseFolder(false);
        break;
    case commandDefaultDatabaseFolder:
        changeDatabaseFolder(true);
        break;
    case commandSaveProfilePicture:
        saveForPortal();
        break;
    // Unknown ids are ignored, so a menu entry added to the layout without a case here shows up
    // but has no action.
    default:
        break;
    }
}

}
