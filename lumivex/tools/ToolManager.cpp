/*
 * Builds the tools through the factories it is given and hands them out by reference. The three
 * free functions at the end fetch the manager through getInstance on each call, so whichever runs
 * first may construct everything. A manager already made through programHolder with other
 * factories stays in use, since the standard ones matter only on first creation.
 */
#include "lumivex/tools/ToolManager.h"

#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/history/operations/OperationTools.h"

#include "korvo/Errors.h"

namespace lvx {

using korvo::P;

const P<CToolManager>& CToolManager::getInstance()
{
    return getInstance(programHolder(), SToolFactories::standard());
}

korvo::TSingletonHolder<CToolManager>& CToolManager::programHolder()
{
    static korvo::TSingletonHolder<CToolManager> holder;
    return holder;
}

const P<CToolManager>& CToolManager::getInstance(korvo::TSingletonHolder<CToolManager>& holder,
                                                 const SToolFactories& factories)
{
    return korvo::getSingleton(holder, [&factories] { return korvo::adopt(new CToolManager(factories)); });
}

CToolManager::CToolManager(const SToolFactories& factories)
{
    imageEnhancer = factories.createImageEnhancer();
    imageTools = factories.createImageTools();
    historyManager = factories.createHistoryManager();
    redEyeRemover = factories.createRedEyeRemover();
    // Throwing here skips ~CToolManager. The counted fields are still released by their own
    // destructors, and there is no remover to destroy.
    if (!redEyeRemover)
        throw korvo::CError(korvo::String("Not enough memory for the red-eye remover."));
}

CToolManager::~CToolManager()
{
    if (redEyeRemover)
        redEyeRemover->destroy();
    // The same order as reverse declaration; the explicit resets keep it should the fields be
    // rearranged.
    imageTools = nullptr;
    imageEnhancer = nullptr;
    historyManager = nullptr;
}

IImageEnhancer& operationImageEnhancer()
{
    return *CToolManager::getInstance()->imageEnhancer;
}

IImageTools& operationImageTools()
{
    return *CToolManager::getInstance()->imageTools;
}

imgu::IRedEyeRemover& operationRedEyeRemover()
{
    return *CToolManager::getInstance()->redEyeRemover;
}

}
