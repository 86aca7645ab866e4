/*
 * Builds the menu bar as plain data and looks up the label of a single command. The layout
 * function starts from fixed entries, adds the optional ones where the conditions allow them, and
 * returns the menus from left to right. The label function is a separate lookup: the two share
 * nothing but the command ids, and neither keeps any state. A caller therefore walks the returned
 * entries, treats the separator value apart, and asks for the text of the remaining ids.
 */
#include "lumivex/mainwindow/MainWindowMenu.h"

#include "lumivex/mainwindow/MainWindowCommands.h"
#include "lumivex/shell/FeatureSwitches.h"

namespace lvx {

namespace {

// Keeps the entry lists below short. The value -1 lies outside the command ids, which run from 0
// to 46, so a separator cannot be taken for a command.
constexpr int32_t S = menuSeparator;

// Adds at the end, so the order of the calls is the order of the entries in the menu.
void append(std::vector<int32_t>& entries, std::initializer_list<int32_t> more)
{
    entries.insert(entries.end(), more);
}

}

// File, Edit, View, Settings, Internet and Help are there for all conditions; Effects is the one
// menu that can be absent. It stands before View, so View has index 3 with it and 2 without it:
// find a menu by its title key, not by a fixed index.
std::vector<SMenuLayout> menuBarLayout(const SMenuConditions& c)
{
    std::vector<SMenuLayout> menus;

    SMenuLayout file{
        "lvx.CMainWindow.MenuFile", "File", {commandOpenFolder, commandOpenFile, S, commandSave, commandSaveAs}};
    // Joins the save commands without a separator, because the next append starts with the one
    // that closes this group.
    if (c.has(feature::portalExport))
        append(file.entries, {commandSaveProfilePicture});
    append(file.entries,
           {S, commandNextFile, commandPreviousFile, S, commandPageSetup, commandPrintPreview, commandPrint, S,
            commandDeleteAllBackups, S, commandExit});
    // The vector takes a copy, so the entries must be complete before this call.
    menus.push_back(file);

    SMenuLayout edit{"lvx.CMainWindow.MenuEdit", "Edit", {}};
    // Undo brings its own separator; added apart from it, the separator would open the menu when
    // undo is off.
    if (c.has(feature::undoMenuAndToolSwitching))
        append(edit.entries, {commandUndo, S});
    append(edit.entries, {commandRotateLeft, commandRotateRight, S, commandOptimize});
    if (c.has(feature::redEyeTool))
        append(edit.entries, {commandRedEyeTool});
    // Color correction carries a separator on both sides. With this switch alone the entries are
    // 20, 21, -1, 22, -1, 40, -1, 24, 25; with none of the switches they are 20, 21, -1, 22, 24,
    // 25.
    if (c.has(feature::colorTuneTool))
        append(edit.entries, {S, commandColorCorrection, S});
    append(edit.entries, {commandOptimizeAll, commandUndoOptimizeAll});
    menus.push_back(edit);

    if (c.has(feature::effectsTool))
        menus.push_back(
            {"lvx.CMainWindow.MenuEffects", "Effects", {commandSepia, commandGreyScale, commandInvertColors}});

    menus.push_back({"lvx.CMainWindow.MenuView", "View", {commandRefresh}});

    SMenuLayout settings{"lvx.CMainWindow.MenuSettings", "Settings", {}};
    if (c.hasInfoChannels)
        append(settings.entries, {commandNewsChannels});
    append(settings.entries, {commandLanguage, commandJpegQuality});
    if (c.has(feature::appearanceMenuItem))
        append(settings.entries, {commandAppearance});
    if (c.has(feature::databaseFolderCommands))
        append(settings.entries, {S, commandChangeDatabaseFolder, commandDefaultDatabaseFolder});
    menus.push_back(settings);

    SMenuLayout internet{"lvx.CMainWindow.MenuInternet",
                         "Internet",
                         {commandRecommend, S, commandMyQuillomar, commandSpecialOffer, commandServiceLetter,
                          commandHomepage, commandProducts, commandSupport}};
    // The separator depends on both types together, so the menu does not end in one when neither
    // offer exists. With updateType 0 and upgradeType 2, a separator and commandUpgrade are added.
    if (c.updateType != 0 || c.upgradeType != 0) {
        append(internet.entries, {S});
        if (c.updateType != 0)
            append(internet.entries, {commandOnlineUpdate});
        if (c.upgradeType != 0)
            append(internet.entries, {commandUpgrade});
    }
    menus.push_back(internet);

    menus.push_back({"lvx.CMainWindow.MenuHelp",
                     "Help",
                     {commandHelpContents, S, commandProblemReport, commandHelpSupport, S, commandAbout}});
    return menus;
}

// The keys are literals that cannot be derived from the layout: the save commands stand in the
// File menu but have MenuEdit keys, and a few keys name no menu. The %COMPANY% placeholder is
// returned as it stands, so the caller has to replace it.
SCommandText commandText(int32_t id)
{
    switch (id) {
    case commandExit:
        return {"lvx.CMainWindow.MenuFile.Exit", "Exit"};
    case commandLanguage:
        return {"lvx.CMainWindow.MenuSettings.Language", "Language..."};
    case commandMyQuillomar:
        return {"lvx.CMainWindow.MenuInternet.MyQuillomar", "My Quillomar"};
    case commandRecommend:
        return {"lvx.CMainWindow.MenuInternet.Recommend", "Recommend Program to a Friend"};
    case commandSpecialOffer:
        return {"lvx.CMainWindow.MenuInternet.SpecialOffer", "Today's Special Offer"};
    case commandServiceLetter:
        return {"lvx.CMainWindow.MenuInternet.Serviceletter", "View Service Letter Offers"};
    case commandHomepage:
        return {"lvx.CMainWindow.MenuInternet.Homepage", "%COMPANY% Homepage"};
    case commandProducts:
        return {"lvx.CMainWindow.MenuInternet.Products", "%COMPANY% Products"};
    case commandSupport:
        return {"lvx.CMainWindow.MenuInternet.Support", "%COMPANY% Support"};
    case commandOnlineUpdate:
        return {"lvx.CMainWindow.MenuInternet.OnlineUpdate", "Online Update"};
    case commandHelpContents:
        return {"lvx.CMainWindow.MenuHelp.Contents", "Contents"};
    case commandProblemReport:
        return {"lvx.CMainWindow.MenuHelp.SendProblemReport", "Send a Problem Report to %COMPANY%"};
    case commandHelpSupport:
        return {"lvx.CMainWindow.MenuHelp.Support", "%COMPANY% Support"};
    case commandAbout:
        return {"lvx.CMainWindow.MenuHelp.About", "About..."};
    case commandOpenFolder:
        return {"lvx.CMainWindow.MenuFile.OpenFolder", "Open Folder..."};
    case commandOpenFile:
        return {"lvx.CMainWindow.MenuFile.OpenFile", "Open File..."};
    case commandRotateLeft:
        return {"lvx.CMainWindow.MenuEdit.RotateLeft", "Rotate Left"};
    case commandRotateRight:
        return {"lvx.CMainWindow.MenuEdit.RotateRight", "Rotate Right"};
    case commandOptimize:
        return {"lvx.CMainWindow.Menu.Optimize", "Optimize"};
    case commandOptimizeAll:
        return {"lvx.CMainWindow.MenuEdit.OptimizeAll", "Optimize all Files"};
    case commandUndoOptimizeAll:
        return {"lvx.CMainWindow.MenuEdit.UndoOptimizationAll", "Undo Optimization for all Files"};
    case commandSave:
        return {"lvx.CMainWindow.MenuEdit.SaveFile", "Save File"};
    case commandSaveAs:
        return {"lvx.CMainWindow.MenuEdit.SaveFileAs", "Save File As..."};
    case commandRefresh:
        return {"lvx.CMainWindow.Menu.Refresh", "Refresh"};
    case commandNextFile:
        return {"lvx.CMainWindow.Menu.NextFile", "Next File"};
    case commandPreviousFile:
        return {"lvx.CMainWindow.Menu.PrevFile", "Previous File"};
    case commandPrint:
        return {"lvx.CMainWindow.Menu.Print", "Print..."};
    case commandPrintPreview:
        return {"lvx.CMainWindow.Menu.PrintPreview", "Print Preview..."};
    case commandPageSetup:
        return {"lvx.CMainWindow.Menu.PageSetup", "Page Setup..."};
    case commandJpegQuality:
        return {"lvx.CMainWindow.MenuSettings.JPEGQuality", "JPEG Quality..."};
    case commandDeleteAllBackups:
        return {"lvx.CMainWindow.Menu.DeleteAllBackups", "Delete All Backups..."};
    case commandAppearance:
        return {"lvx.CMainWindow.MenuSettings.Appearance", "Appearance..."};
    case commandUndo:
        return {"lvx.undoButton", "Undo"};
    case commandRedEyeTool:
        return {"lvx.RedEyeToolText", "Correct Red Eyes"};
    case commandColorCorrection:
        return {"lvx.advancedCheckbox", "Color Correction"};
    case commandSepia:
        return {"lvx.CMainWindow.MenuEdit.FilterSepia", "Sepia"};
    case commandGreyScale:
        return {"lvx.CMainWindow.MenuEdit.FilterGreyScale", "Greyscale"};
    case commandInvertColors:
        return {"lvx.InvertColors", "Invert Colors"};
    case commandChangeDatabaseFolder:
        return {"lvx.CMainWindow.MenuSettings.ChangeDataBaseFolder", "Change Backup Database Folder"};
    case commandDefaultDatabaseFolder:
        return {"lvx.CMainWindow.MenuSettings.DataBaseFolderDefault", "Restore Backup Database Folder to Default"};
    case commandSaveProfilePicture:
        return {"lvx.saveGillportButton", "Save Profilepicture"};
    // Also reached by commandUndoOptimize, commandRedo, the unused ids and the separator, so a
    // caller must test for null before using the text.
    default:
        return {nullptr, nullptr};
    }
}

}
