// The process-wide owner of the tools that edits hand pictures to: the
// image enhancer, the picture tools, the history manager and the red-eye
// remover. Made on first use, its tools in that order, and released at exit.
// Callers read the fields directly; tests may put doubles in them. GUI
// thread only (the first use is safe from any thread). The standard tools
// are made where the program is put together
// (lumivex/program/StandardTools.cpp); the edits reach the tools through
// OperationTools.h, so that they need not know the manager.
#pragma once

#include "lumivex/image/ImageEnhancer.h"
#include "lumivex/image/ImageTools.h"
#include "redeye/RedEyeRemover.h"

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/Singleton.h"

#include <functional>

namespace lvx {

class CImageHistoryManager;

class CToolManager : public korvo::CObject {
public:
    // How the four tools are made; an error (or a null remover) ends the
    // construction.
    struct SToolFactories {
        std::function<korvo::P<IImageEnhancer>()> createImageEnhancer;
        std::function<korvo::P<IImageTools>()> createImageTools;
        std::function<korvo::P<CImageHistoryManager>()> createHistoryManager;
        std::function<imgu::IRedEyeRemover*()> createRedEyeRemover;

        // The program's own tools.
        static SToolFactories standard();
    };

    // The program's tool manager, made with the standard factories unless
    // made before through its holder.
    static const korvo::P<CToolManager>& getInstance();
    // The holder of the program's tool manager, for a test program that
    // makes it with factories of its own.
    static korvo::TSingletonHolder<CToolManager>& programHolder();
    // The holder's tool manager, made with the factories on first use. A
    // failed creation stores nothing and reaches the caller; the next call
    // (or one that was waiting) tries again.
    static const korvo::P<CToolManager>& getInstance(korvo::TSingletonHolder<CToolManager>& holder,
                                                     const SToolFactories& factories);

    explicit CToolManager(const SToolFactories& factories);
    // Destroys the red-eye remover, then releases the picture tools, the
    // enhancer and the history manager.
    ~CToolManager() override;
    CToolManager(const CToolManager&) = delete;
    CToolManager& operator=(const CToolManager&) = delete;

    korvo::P<CImageHistoryManager> historyManager;
    korvo::P<IImageEnhancer> imageEnhancer;
    korvo::P<IImageTools> imageTools;
    // Not reference counted: deleted with its destroy.
    imgu::IRedEyeRemover* redEyeRemover = nullptr;
};

}
