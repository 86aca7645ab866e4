// The main window's commands: the ids its menu items carry as their data,
// its keys and buttons pass on, and dispatchCommand runs. The values are
// fixed (3 and 15 are unused).
#pragma once

#include <cstdint>

namespace lvx {

enum EMainWindowCommand : int32_t {
    commandExit = 0,
    commandNewsChannels = 1,
    commandLanguage = 2,
    commandMyQuillomar = 4,
    commandRecommend = 5,
    commandSpecialOffer = 6,
    commandServiceLetter = 7,
    commandHomepage = 8,
    commandProducts = 9,
    commandSupport = 10,
    commandOnlineUpdate = 11,
    commandHelpContents = 12,
    commandProblemReport = 13,
    commandHelpSupport = 14,
    commandAbout = 16,
    commandUpgrade = 17,
    commandOpenFolder = 18,
    commandOpenFile = 19,
    commandRotateLeft = 20,
    commandRotateRight = 21,
    commandOptimize = 22,
    // Undoes the last step as commandUndo does, without a menu item.
    commandUndoOptimize = 23,
    commandOptimizeAll = 24,
    commandUndoOptimizeAll = 25,
    commandSave = 26,
    commandSaveAs = 27,
    commandRefresh = 28,
    commandNextFile = 29,
    commandPreviousFile = 30,
    commandPrint = 31,
    commandPrintPreview = 32,
    commandPageSetup = 33,
    commandJpegQuality = 34,
    commandDeleteAllBackups = 35,
    commandAppearance = 36,
    commandUndo = 37,
    commandRedo = 38,
    commandRedEyeTool = 39,
    commandColorCorrection = 40,
    commandSepia = 41,
    commandGreyScale = 42,
    commandInvertColors = 43,
    commandChangeDatabaseFolder = 44,
    commandDefaultDatabaseFolder = 45,
    commandSaveProfilePicture = 46,
};

// One more than the largest command id.
inline constexpr int32_t commandCount = 47;

}
