// The program's own tools, made here where the program is put together, so
// that the tool manager and the edits that use it need not know the
// enhancement library's loader or the picture tools' formats.
#include "lumivex/tools/ToolManager.h"

#include "lumivex/history/ImageHistoryManager.h"
#include "lumivex/image/HDX4ImageEnhancer.h"
#include "lumivex/image/formats/FreeImageTools.h"

namespace lvx {

using korvo::P;

CToolManager::SToolFactories CToolManager::SToolFactories::standard()
{
    return {
        [] { return P<IImageEnhancer>(CHDX4ImageEnhancer::create()); },
        [] { return P<IImageTools>(CFreeImageTools::create()); },
        [] { return korvo::adopt(new CImageHistoryManager); },
        [] { return imgu::createRedEyeRemover(); },
    };
}

}
