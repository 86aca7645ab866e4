/*
 * Makes a new processor object on each successful call; the caller takes over its first reference,
 * so no AddRef follows.
 */
#include "lumivex/hdx4/ClassFactory.h"

#include "lumivex/hdx4/ProcessorObject.h"

namespace hdx4 {

HRESULT CClassFactory::CreateInstance(IObject* outer, REFIID interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return HDX4_CLASS_E_NOAGGREGATION;
    if (interfaceId != iidProcessor && interfaceId != iidUnknown)
        return E_NOINTERFACE;
    IProcessor* processor = nullptr;
    // When allocation fails, processor is null and so is *object.
    const HRESULT result = makeObject<CProcessorObject>(&processor);
    *object = processor;
    return result;
}

}
