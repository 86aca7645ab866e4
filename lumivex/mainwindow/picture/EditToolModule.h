// A tool panel that edits the current picture (red eye, effects, colour
// tune) as the image processor sees it: an edit listener of the picture
// view that records each editing run in a history nested in the picture's
// history. The processor makes its modules through the factories it is
// given; a factory left empty makes no module. GUI thread only.
#pragma once

#include "lumivex/history/ImageHistory.h"
#include "lumivex/history/operations/OperationHistory.h"
#include "lumivex/mainwindow/picture/AdvancedReactor.h"
#include "lumivex/mainwindow/picture/EffectsReactor.h"
#include "lumivex/mainwindow/picture/ImagePanel.h"
#include "lumivex/mainwindow/picture/RedEyeReactor.h"

#include "korvo/P.h"

#include <functional>

namespace korvo::gui {
class IWindow;
}

namespace lvx {

class IEditToolModule : public virtual IEditListener {
public:
    // Starts a run: the module records its changes in `run`, which the
    // processor has just appended to the picture's history.
    virtual void beginEdit(korvo::P<COperationHistory> run, korvo::P<CImageHistory> pictureHistory) = 0;
};

struct SEditToolFactories {
    // Picture panel, main frame window, reactor.
    std::function<korvo::P<IEditToolModule>(IImagePanel&, korvo::gui::IWindow*, IRedEyeReactor*)> createRedEyeModule;
    std::function<korvo::P<IEditToolModule>(IImagePanel&, IEffectsReactor*)> createEffectsModule;
    std::function<korvo::P<IEditToolModule>(IImagePanel&, IAdvancedReactor*)> createColorTuneModule;
};

}
