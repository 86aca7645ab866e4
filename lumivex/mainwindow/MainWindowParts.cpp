#include "lumivex/mainwindow/MainWindow.h"

#include "lumivex/mainwindow/EditToolFactories.h"

namespace lvx {

SMainWindowParts SMainWindowParts::standard()
{
    SMainWindowParts parts;
    fillEffectsAndColorTuneFactories(parts.editTools);
    return parts;
}

}
