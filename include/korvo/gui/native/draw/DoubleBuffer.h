// The off-screen buffer of one painting pass: a DIB drawing of a fixed size,
// handed out by the window system's pool. prepare points it at the part of
// the target that the pass paints (the target's clip, cut to the buffer), so
// the target's drawing coordinates work unchanged in it; copyTo puts the
// result on the target; reset makes it opaque black with its first state
// again before it goes back to the pool. GUI thread only.
#pragma once

#include "korvo/gui/native/draw/DIBDraw.h"

namespace korvo::gui::win32 {

class CDoubleBuffer : public CDIBDraw {
public:
    CDoubleBuffer(int32_t width, int32_t height);

    // The target's clip rectangle (all of `size` when it is empty), cut to
    // the buffer's size; the target's font, colour and opacity.
    void prepare(IDraw& target, CSize size);
    void reset();
    void copyTo(IDraw& target);

    // The part of the target the pass covers, in its drawing coordinates.
    CRect getArea() const { return m_area; }

private:
    P<IDrawState> m_initialState;
    CRect m_area;
    // Prepared since it was made or last reset.
    bool m_used = false;
};

}
