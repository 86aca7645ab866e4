/*
 * Keeps the chosen processing and runs it on an image's pixels in place: statistics are gathered
 * first, a plan is made from them, then one pass applies it. A setParameters call affects only
 * later process calls.
 */
#include "lumivex/hdx4/EnhancerObject.h"

#include "lumivex/hdx4/ImageObject.h"
#include "lumivex/hdx4/PixelStatistics.h"

namespace hdx4 {

HRESULT CEnhancerObject::setParameters(int32_t first, int32_t processing, int32_t third, int32_t fourth,
                                       int32_t fifth, int32_t sixth)
{
    // A refused call keeps the earlier choice, since m_processing is written only for a recognized
    // value.
    if (first != 0 || third != 0 || fourth != 0 || fifth != 0 || sixth != 0)
        return E_INVALIDARG;
    if (processing == parameterFullOptimization)
        m_processing = EProcessing::fullOptimization;
    else if (processing == parameterToneOnly)
        m_processing = EProcessing::toneOnly;
    else
        return E_INVALIDARG;
    return S_OK;
}

HRESULT CEnhancerObject::process(IImage* image)
{
    if (!image)
        return E_POINTER;
    // Only this library's images hold pixels it can reach.
    auto* imageObject = dynamic_cast<CImageObject*>(image);
    if (!imageObject)
        return E_INVALIDARG;
    if (!imageObject->isReady())
        return E_UNEXPECTED;
    uint8_t* pixels = imageObject->pixels();
    const int64_t pixelCount = imageObject->pixelCount();
    const SPixelStatistics statistics = gatherPixelStatistics(pixels, pixelCount, imageObject->width());
    // Only the light's colour is read in the tone range.
    const std::optional<SPixelStatistics> inToneRange = m_processing == EProcessing::fullOptimization
        ? gatherInToneRange(pixels, pixelCount, statistics)
        : std::nullopt;
    // Where no tone range was gathered, the whole picture's statistics take its place; with
    // toneOnly they go unread there, as castMap returns before using them.
    applyEnhancement(planEnhancement(statistics, inToneRange ? *inToneRange : statistics, m_processing), pixels,
                     pixelCount);
    return S_OK;
}

}
