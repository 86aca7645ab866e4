#include "lumivex/tools/ToolManager.h"

#include "lumivex/image/FreeImageTools.h"
#include "lumivex/image/HDX4ImageEnhancer.h"

#include "korvo/Errors.h"
#include "korvo/Singleton.h"

namespace lvx {

using korvo::P;

const P<CToolManager>& CToolManager::getInstance()
{
    static korvo::TSingletonHolder<CToolManager> holder;
    return korvo::getSingleton(holder, [] { return korvo::adopt(new CToolManager); });
}

CToolManager::CToolManager()
    : imageEnhancer(CHDX4ImageEnhancer::create())
    , imageTools(CFreeImageTools::create())
    , redEyeRemover(imgu::createRedEyeRemover())
{
    if (!redEyeRemover)
        throw korvo::CError(korvo::String("Not enough memory for the red-eye remover."));
}

CToolManager::~CToolManager()
{
    if (redEyeRemover)
        redEyeRemover->destroy();
    imageTools = nullptr;
    imageEnhancer = nullptr;
}

}
