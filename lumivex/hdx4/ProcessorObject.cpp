/*
 * Hands out new image and enhancer objects through the caller's out pointer, with an HRESULT for
 * the outcome.
 */
#include "lumivex/hdx4/ProcessorObject.h"

#include "lumivex/hdx4/EnhancerObject.h"
#include "lumivex/hdx4/ImageObject.h"

namespace hdx4 {

HRESULT CProcessorObject::createImage(IImage** image)
{
    return makeObject<CImageObject>(image);
}

HRESULT CProcessorObject::createEnhancer(GUID interfaceId, IEnhancer** enhancer)
{
    if (!enhancer)
        return E_POINTER;
    *enhancer = nullptr;
    // The result is already null here, so a refused interface leaves no stale pointer.
    if (interfaceId != iidEnhancer)
        return E_NOINTERFACE;
    return makeObject<CEnhancerObject>(enhancer);
}

}
