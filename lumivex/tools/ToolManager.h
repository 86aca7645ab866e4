// The process-wide owner of the tools that edits hand pictures to: the
// image enhancer, the picture tools and the red-eye remover. Made on first
// use (its tools in that order; an error leaves no instance and reaches the
// caller) and released at exit. Callers read the fields directly; tests may
// put doubles in them. GUI thread only.
#pragma once

#include "lumivex/image/ImageEnhancer.h"
#include "lumivex/image/ImageTools.h"
#include "redeye/RedEyeRemover.h"

#include "korvo/Object.h"
#include "korvo/P.h"

namespace lvx {

class CToolManager : public korvo::CObject {
public:
    static const korvo::P<CToolManager>& getInstance();

    CToolManager();
    // Destroys the red-eye remover, then releases the picture tools and the
    // enhancer.
    ~CToolManager() override;
    CToolManager(const CToolManager&) = delete;
    CToolManager& operator=(const CToolManager&) = delete;

    korvo::P<IImageEnhancer> imageEnhancer;
    korvo::P<IImageTools> imageTools;
    // Not reference counted: deleted with its destroy.
    imgu::IRedEyeRemover* redEyeRemover = nullptr;
};

}
