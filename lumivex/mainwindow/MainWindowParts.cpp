/*
 * Assembles the standard parts: two calls fill the same tool factories, while the folder tree and
 * print controller go in as functions, not called here.
 */
#include "lumivex/mainwindow/MainWindow.h"

#include "lumivex/mainwindow/toolpanels/EditToolFactories.h"
#include "lumivex/mainwindow/toolpanels/RedEyeToolFactory.h"

namespace lvx {

SMainWindowParts SMainWindowParts::standard()
{
    SMainWindowParts parts;
    setRedEyeToolFactory(parts.editTools);
    fillEffectsAndColorTuneFactories(parts.editTools);
    parts.createFolderTree = &lvx::createFolderTree;
    parts.createPrintController = &lvx::createPrintController;
    return parts;
}

}
