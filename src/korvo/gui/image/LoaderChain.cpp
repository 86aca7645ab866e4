/*
 * Rewinds a stream between loader tries. The constructor decides whether a wrapper is needed;
 * beforeTry and afterFailedTry must then be called in turn with falling indexes.
 */
#include "LoaderChain.h"

#include "korvo/ResetableInStreamEmulator.h"

namespace korvo::gui {

CStreamRewinder::CStreamRewinder(IInStream* stream, size_t loaderCount)
    : m_stream(stream)
    , m_resetable(cast<IResetableInStream>(stream))
{
    if (!m_resetable && loaderCount > 1)
        m_resetable = adopt<IResetableInStream>(new CResetableInStreamEmulator(m_stream));
}

void CStreamRewinder::beforeTry(size_t index)
{
    // Index 0 is the last try and needs no mark. With a single loader m_resetable may be null, and
    // this test keeps it unused.
    if (index > 0 && !m_marker)
        m_marker = m_resetable->mark();
}

void CStreamRewinder::afterFailedTry(size_t index)
{
    if (index > 0)
        m_resetable->reset(m_marker.get());
}

}
