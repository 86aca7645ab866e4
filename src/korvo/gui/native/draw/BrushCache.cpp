/*
 * Shares one solid GDI brush among the users of a colour for as long as somebody holds it. The
 * cache lists plain pointers, and a brush takes itself off the list when it is destroyed. Cache
 * and brushes share one lock, and whichever goes first cuts the link to the other.
 */
#include "korvo/gui/native/draw/BrushCache.h"

namespace korvo::gui::win32 {

CBrushCache::CBrushCache(P<IMutex> lock) : m_lock(std::move(lock))
{
}

CBrushCache::~CBrushCache()
{
    const CMutexLock guard(m_lock);
    for (int32_t i = 0; i < m_brushes.m_nSize; ++i)
        m_brushes.getAt(i)->m_cache = nullptr;
}

P<IWin32Brush> CBrushCache::getBrush(CColor colour)
{
    const CMutexLock guard(m_lock);
    for (int32_t i = 0; i < m_brushes.m_nSize; ++i) {
        CBrush* brush = m_brushes.getAt(i);
        if (brush->getColour() == colour)
            return P<IWin32Brush>(brush);
    }
    auto* brush = new CBrush(colour, this, m_lock);
    m_brushes.add(brush);
    return adopt<IWin32Brush>(brush);
}

// Takes no lock itself: the brush's destructor calls it while release() holds the lock.
void CBrushCache::remove(const CBrush* brush)
{
    for (int32_t i = 0; i < m_brushes.m_nSize; ++i) {
        if (m_brushes.getAt(i) == brush) {
            m_brushes.takeAt(i);
            return;
        }
    }
}

CBrushCache::CBrush::CBrush(CColor colour, CBrushCache* cache, P<IMutex> lock)
    : m_cache(cache)
    , m_lock(std::move(lock))
    , m_colour(colour)
    , m_brush(CreateSolidBrush(colour.getValue()))
{
}

CBrushCache::CBrush::~CBrush()
{
    DeleteObject(m_brush);
    if (m_cache)
        m_cache->remove(this);
}

// Locked so that getBrush cannot find a brush in the list between its last release and its
// removal.
void CBrushCache::CBrush::release() const
{
    // The guard keeps its own reference to the lock, which outlives the
    // brush's.
    const CMutexLock guard(m_lock);
    CObject::release();
}

}
