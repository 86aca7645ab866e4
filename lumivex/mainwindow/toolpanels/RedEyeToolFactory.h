// How the main window hands the red-eye tool to the image processors it
// makes: the red-eye factory of their tool factories makes the red-eye
// tool (ImageEditRedEyeModule.h).
#pragma once

#include "lumivex/mainwindow/picture/EditToolModule.h"

namespace lvx {

// Sets the red-eye factory; the other factories stay as they are.
void setRedEyeToolFactory(SEditToolFactories& factories);

}
