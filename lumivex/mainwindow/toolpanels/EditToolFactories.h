// The factories of the effects and colour-correction tools for the image
// processor (EditToolModule.h); the red-eye factory is left as it is.
#pragma once

#include "lumivex/mainwindow/picture/EditToolModule.h"

namespace lvx {

void fillEffectsAndColorTuneFactories(SEditToolFactories& factories);

}
