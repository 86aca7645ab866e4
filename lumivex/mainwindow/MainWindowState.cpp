/*
 * Derives which commands are enabled from a snapshot of the window and turns a quality fraction
 * into whole percent. Both functions depend on their arguments alone.
 */
#include "lumivex/mainwindow/MainWindowState.h"

#include <cmath>

namespace lvx {

namespace {

constexpr double largestZoom = 20.0;
// 0.29 * 100 is 28.999... in binary fractions.
constexpr double percentTolerance = 1e-9;

}

SEnabling enablingOf(const SWindowState& s)
{
    SEnabling on;
    on.hasFile = s.hasFile;
    on.save = s.modified && !s.showUntouched;
    // Set before toolCommands and undo, which read it back.
    on.editMenu = s.hasFile && !s.showUntouched;
    on.toolCommands = on.editMenu && s.toolMode == toolModeStandard;
    on.browse = s.hasFile && !s.single;
    on.zoomIn = s.hasFile && s.zoom < largestZoom;
    on.zoomOut = s.hasFile && s.zoom > 1.0;
    on.zoomAll = s.hasFile && s.zoom != 1.0;
    on.showOriginal = s.hasFile && ((s.canUndo && s.nonRotate) || s.tuned);
    on.undo = on.editMenu && s.canUndo;
    on.standardMode = s.toolMode == toolModeStandard;
    return on;
}

int32_t jpegQualityPercent(double quality)
{
    // With the tolerance 0.29 gives 29; cutting 28.999... would give 28.
    return static_cast<int32_t>(std::trunc(quality * 100.0 + percentTolerance));
}

}
