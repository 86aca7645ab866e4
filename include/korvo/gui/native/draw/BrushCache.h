// The window system's cache of solid brushes: one brush per colour, shared
// by every control of that colour. The cache holds no references; a brush
// leaves it when its last reference goes. Every release of a brush and
// every lookup run under the window system's lock, so a lookup never finds
// a brush that is being destroyed. The window system owns the cache; when
// the cache goes it cuts its brushes loose, and a brush that outlives it is
// still deleted on its last release.
#pragma once

#include "korvo/Color.h"
#include "korvo/Mutex.h"
#include "korvo/Object.h"
#include "korvo/SimpleArray.h"
#include "korvo/gui/native/draw/Win32Handles.h"

namespace korvo::gui::win32 {

class CBrushCache : public CObject {
public:
    class CBrush;

    // `lock`: the window system's lock (recursive).
    explicit CBrushCache(P<IMutex> lock);
    ~CBrushCache() override;
    CBrushCache(const CBrushCache&) = delete;
    CBrushCache& operator=(const CBrushCache&) = delete;

    // The live brush of the colour, else a new one entered in the cache;
    // with a reference for the caller.
    P<IWin32Brush> getBrush(CColor colour);

private:
    // Called by a dying brush, with the lock held.
    void remove(const CBrush* brush);

    P<IMutex> m_lock;
    TSimpleArray<CBrush*> m_brushes;
};

class CBrushCache::CBrush : public CObject, public virtual IWin32Brush {
public:
    CBrush(CColor colour, CBrushCache* cache, P<IMutex> lock);
    // Deletes the HBRUSH and leaves the cache, when there still is one.
    ~CBrush() override;
    CBrush(const CBrush&) = delete;
    CBrush& operator=(const CBrush&) = delete;

    // Under the lock: the count drops and, at 0, the brush is destroyed
    // before the lock is let go.
    void release() const override;

    HBRUSH getHBrush() const override { return m_brush; }
    CColor getColour() const { return m_colour; }

private:
    friend class CBrushCache;

    // Not retained; cleared (under the lock) when the cache goes.
    CBrushCache* m_cache;
    P<IMutex> m_lock;
    CColor m_colour;
    HBRUSH m_brush;
};

}
