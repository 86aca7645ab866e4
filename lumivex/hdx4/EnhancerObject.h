// The library's enhancer object: keeps the processing parameter and
// optimizes images of this library in place (EnhancementPlan.h).
#pragma once

#include "lumivex/hdx4/ComObject.h"
#include "lumivex/hdx4/EnhancementPlan.h"

namespace hdx4 {

class CEnhancerObject final : public TComObject<CEnhancerObject, IEnhancer, iidEnhancer> {
public:
    HRESULT setParameters(int32_t first, int32_t processing, int32_t third, int32_t fourth, int32_t fifth,
                          int32_t sixth) override;
    HRESULT reserved4() override { return E_NOTIMPL; }
    HRESULT process(IImage* image) override;

private:
    friend class TComObject<CEnhancerObject, IEnhancer, iidEnhancer>;
    ~CEnhancerObject() = default;

    EProcessing m_processing = EProcessing::fullOptimization;
};

}
