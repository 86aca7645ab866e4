/*
 * Stores the red-eye module's creator in the caller's factories without calling it.
 */
#include "lumivex/mainwindow/RedEyeToolFactory.h"

#include "lumivex/mainwindow/ImageEditRedEyeModule.h"

namespace lvx {

void setRedEyeToolFactory(SEditToolFactories& factories)
{
    factories.createRedEyeModule = &createRedEyeModule;
}

}
