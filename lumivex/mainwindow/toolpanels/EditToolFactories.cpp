/*
 * Fills in two factories with lambdas that make a new module and hand it over through adopt. Both
 * module constructors take the reactor first, the reverse of the factories' own order.
 */
#include "lumivex/mainwindow/toolpanels/EditToolFactories.h"

#include "lumivex/mainwindow/toolpanels/ImageEditAdvancedModule.h"
#include "lumivex/mainwindow/toolpanels/ImageEditEffectsModule.h"

namespace lvx {

void fillEffectsAndColorTuneFactories(SEditToolFactories& factories)
{
    factories.createEffectsModule = [](IImagePanel& panel, IEffectsReactor* reactor) {
        return korvo::P<IEditToolModule>(korvo::adopt(new CImageEditEffectsModule(reactor, panel)));
    };
    factories.createColorTuneModule = [](IImagePanel& panel, IAdvancedReactor* reactor) {
        return korvo::P<IEditToolModule>(korvo::adopt(new CImageEditAdvancedModule(reactor, panel)));
    };
}

}
