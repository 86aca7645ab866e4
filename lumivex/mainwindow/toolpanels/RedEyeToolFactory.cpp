/*
 * Stores only the address of createRedEyeModule; no module is made until it is called.
 */
#include "lumivex/mainwindow/toolpanels/RedEyeToolFactory.h"

#include "lumivex/mainwindow/toolpanels/ImageEditRedEyeModule.h"

namespace lvx {

void setRedEyeToolFactory(SEditToolFactories& factories)
{
    factories.createRedEyeModule = &createRedEyeModule;
}

}
