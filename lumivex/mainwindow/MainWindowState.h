// Which of the main window's buttons and menu items are enabled, as a pure
// function of the window's state.
#pragma once

#include "lumivex/mainwindow/ToolModes.h"

#include <cstdint>

namespace lvx {

struct SWindowState {
    bool hasFile = false;
    // The list holds exactly one picture.
    bool single = false;
    // The next four are false while the user declined to save.
    bool modified = false;
    bool canUndo = false;
    // A colour-tune value is not neutral.
    bool tuned = false;
    // The history holds an operation other than turns.
    bool nonRotate = false;
    bool defaultDatabaseFolder = true;
    // The untouched picture is shown.
    bool showUntouched = false;
    int32_t toolMode = toolModeStandard;
    double zoom = 1.0;
};

struct SEnabling {
    bool hasFile = false;
    // Save button and item.
    bool save = false;
    // The Edit menu and the editing buttons that work in every tool mode.
    bool editMenu = false;
    // Editing items and buttons of the standard mode only.
    bool toolCommands = false;
    // Next and previous.
    bool browse = false;
    bool zoomIn = false;
    bool zoomOut = false;
    bool zoomAll = false;
    bool showOriginal = false;
    bool undo = false;
    // Optimize and undo the optimization of all files.
    bool standardMode = false;
};

SEnabling enablingOf(const SWindowState& state);

// The stored JPEG quality of a fraction: percent cut toward zero.
int32_t jpegQualityPercent(double quality);

}
