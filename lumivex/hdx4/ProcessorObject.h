// The library's processor object: makes image and enhancer objects.
#pragma once

#include "lumivex/hdx4/ComObject.h"

namespace hdx4 {

class CProcessorObject final : public TComObject<CProcessorObject, IProcessor, iidProcessor> {
public:
    HRESULT createImage(IImage** image) override;
    HRESULT createEnhancer(GUID interfaceId, IEnhancer** enhancer) override;

private:
    friend class TComObject<CProcessorObject, IProcessor, iidProcessor>;
    ~CProcessorObject() = default;
};

}
