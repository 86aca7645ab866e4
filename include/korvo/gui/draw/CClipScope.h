// Pushes a clip rectangle on a drawing context and takes it off again when
// the scope ends, also when painting throws.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/gui/draw/Draw.h"

namespace korvo::gui {

class CClipScope {
public:
    CClipScope(IDraw* draw, const CRect& rect) : m_draw(draw) { m_draw->pushClipRect(rect); }
    ~CClipScope() { m_draw->popClipRect(); }
    CClipScope(const CClipScope&) = delete;
    CClipScope& operator=(const CClipScope&) = delete;

private:
    IDraw* m_draw;
};

}
