#include "lumivex/mainwindow/MainWindow.h"

#include "lumivex/mainwindow/EditToolFactories.h"
#include "lumivex/mainwindow/RedEyeToolFactory.h"

#include <wx/app.h>

namespace lvx {

SMainWindowParts SMainWindowParts::standard()
{
    SMainWindowParts parts;
    setRedEyeToolFactory(parts.editTools);
    fillEffectsAndColorTuneFactories(parts.editTools);
    // Printing runs on the general GUI library; without it (a program
    // started without it, say) there is no printing.
    parts.createPrintController = [](korvo::gui::IFrameWindow*) -> korvo::P<IPrintController> {
        return wxTheApp ? lvx::createPrintController(nullptr) : nullptr;
    };
    return parts;
}

}
