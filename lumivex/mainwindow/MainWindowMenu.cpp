#include "lumivex/mainwindow/MainWindowMenu.h"

namespace lvx {

namespace {

constexpr int32_t S = menuSeparator;

void append(std::vector<int32_t>& entries, std::initializer_list<int32_t> more)
{
    entries.insert(entries.end(), more);
}

}

std::vector<SMenuLayout> menuBarLayout(const SMenuConditions& c)
{
    std::vector<SMenuLayout> menus;

    SMenuLayout file{"lvx.CMainWindow.MenuFile", "File", {18, 19, S, 26, 27}};
    if (c.has(11))
        append(file.entries, {46});
    append(file.entries, {S, 29, 30, S, 33, 32, 31, S, 35, S, 0});
    menus.push_back(file);

    SMenuLayout edit{"lvx.CMainWindow.MenuEdit", "Edit", {}};
    if (c.has(10))
        append(edit.entries, {37, S});
    append(edit.entries, {20, 21, S, 22});
    if (c.has(0))
        append(edit.entries, {39});
    if (c.has(4))
        append(edit.entries, {S, 40, S});
    append(edit.entries, {24, 25});
    menus.push_back(edit);

    if (c.has(3))
        menus.push_back({"lvx.CMainWindow.MenuEffects", "Effects", {41, 42, 43}});

    menus.push_back({"lvx.CMainWindow.MenuView", "View", {28}});

    SMenuLayout settings{"lvx.CMainWindow.MenuSettings", "Settings", {}};
    if (c.hasInfoChannels)
        append(settings.entries, {1});
    append(settings.entries, {2, 34});
    if (c.has(5))
        append(settings.entries, {36});
    if (c.has(1))
        append(settings.entries, {S, 44, 45});
    menus.push_back(settings);

    SMenuLayout internet{"lvx.CMainWindow.MenuInternet", "Internet", {5, S, 4, 6, 7, 8, 9, 10}};
    if (c.updateType != 0 || c.upgradeType != 0) {
        append(internet.entries, {S});
        if (c.updateType != 0)
            append(internet.entries, {11});
        if (c.upgradeType != 0)
            append(internet.entries, {17});
    }
    menus.push_back(internet);

    menus.push_back({"lvx.CMainWindow.MenuHelp", "Help", {12, S, 13, 14, S, 16}});
    return menus;
}

SCommandText commandText(int32_t id)
{
    switch (id) {
    case 0:
        return {"lvx.CMainWindow.MenuFile.Exit", "Exit"};
    case 2:
        return {"lvx.CMainWindow.MenuSettings.Language", "Language..."};
    case 4:
        return {"lvx.CMainWindow.MenuInternet.MyQuillomar", "My Quillomar"};
    case 5:
        return {"lvx.CMainWindow.MenuInternet.Recommend", "Recommend Program to a Friend"};
    case 6:
        return {"lvx.CMainWindow.MenuInternet.SpecialOffer", "Today's Special Offer"};
    case 7:
        return {"lvx.CMainWindow.MenuInternet.Serviceletter", "View Service Letter Offers"};
    case 8:
        return {"lvx.CMainWindow.MenuInternet.Homepage", "%COMPANY% Homepage"};
    case 9:
        return {"lvx.CMainWindow.MenuInternet.Products", "%COMPANY% Products"};
    case 10:
        return {"lvx.CMainWindow.MenuInternet.Support", "%COMPANY% Support"};
    case 11:
        return {"lvx.CMainWindow.MenuInternet.OnlineUpdate", "Online Update"};
    case 12:
        return {"lvx.CMainWindow.MenuHelp.Contents", "Contents"};
    case 13:
        return {"lvx.CMainWindow.MenuHelp.SendProblemReport", "Send a Problem Report to %COMPANY%"};
    case 14:
        return {"lvx.CMainWindow.MenuHelp.Support", "%COMPANY% Support"};
    case 16:
        return {"lvx.CMainWindow.MenuHelp.About", "About..."};
    case 18:
        return {"lvx.CMainWindow.MenuFile.OpenFolder", "Open Folder..."};
    case 19:
        return {"lvx.CMainWindow.MenuFile.OpenFile", "Open File..."};
    case 20:
        return {"lvx.CMainWindow.MenuEdit.RotateLeft", "Rotate Left"};
    case 21:
        return {"lvx.CMainWindow.MenuEdit.RotateRight", "Rotate Right"};
    case 22:
        return {"lvx.CMainWindow.Menu.Optimize", "Optimize"};
    case 24:
        return {"lvx.CMainWindow.MenuEdit.OptimizeAll", "Optimize all Files"};
    case 25:
        return {"lvx.CMainWindow.MenuEdit.UndoOptimizationAll", "Undo Optimization for all Files"};
    case 26:
        return {"lvx.CMainWindow.MenuEdit.SaveFile", "Save File"};
    case 27:
        return {"lvx.CMainWindow.MenuEdit.SaveFileAs", "Save File As..."};
    case 28:
        return {"lvx.CMainWindow.Menu.Refresh", "Refresh"};
    case 29:
        return {"lvx.CMainWindow.Menu.NextFile", "Next File"};
    case 30:
        return {"lvx.CMainWindow.Menu.PrevFile", "Previous File"};
    case 31:
        return {"lvx.CMainWindow.Menu.Print", "Print..."};
    case 32:
        return {"lvx.CMainWindow.Menu.PrintPreview", "Print Preview..."};
    case 33:
        return {"lvx.CMainWindow.Menu.PageSetup", "Page Setup..."};
    case 34:
        return {"lvx.CMainWindow.MenuSettings.JPEGQuality", "JPEG Quality..."};
    case 35:
        return {"lvx.CMainWindow.Menu.DeleteAllBackups", "Delete All Backups..."};
    case 36:
        return {"lvx.CMainWindow.MenuSettings.Appearance", "Appearance..."};
    case 37:
        return {"lvx.undoButton", "Undo"};
    case 39:
        return {"lvx.RedEyeToolText", "Correct Red Eyes"};
    case 40:
        return {"lvx.advancedCheckbox", "Color Correction"};
    case 41:
        return {"lvx.CMainWindow.MenuEdit.FilterSepia", "Sepia"};
    case 42:
        return {"lvx.CMainWindow.MenuEdit.FilterGreyScale", "Greyscale"};
    case 43:
        return {"lvx.InvertColors", "Invert Colors"};
    case 44:
        return {"lvx.CMainWindow.MenuSettings.ChangeDataBaseFolder", "Change Backup Database Folder"};
    case 45:
        return {"lvx.CMainWindow.MenuSettings.DataBaseFolderDefault", "Restore Backup Database Folder to Default"};
    case 46:
        return {"lvx.saveGillportButton", "Save Profilepicture"};
    default:
        return {nullptr, nullptr};
    }
}

}
