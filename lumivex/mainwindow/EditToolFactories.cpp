/*
 * Fills two entries of the given factories, those of the effects and the colour-tune module; each
 * call makes a new module on the panel and reactor passed and returns it as an IEditToolModule.
 */
#include "lumivex/mainwindow/EditToolFactories.h"

#include "lumivex/mainwindow/ImageEditAdvancedModule.h"
#include "lumivex/mainwindow/ImageEditEffectsModule.h"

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
