// The tools the edits hand their pictures to: those of the program's tool
// manager, made on first use (lumivex/tools/ToolManager.cpp). Declared here
// so that the edits need not know the manager, which owns the history
// manager and so the edits themselves. GUI thread only.
#pragma once

#include "lumivex/image/ImageEnhancer.h"
#include "lumivex/image/ImageTools.h"
#include "redeye/RedEyeRemover.h"

namespace lvx {

IImageEnhancer& operationImageEnhancer();
IImageTools& operationImageTools();
imgu::IRedEyeRemover& operationRedEyeRemover();

}
