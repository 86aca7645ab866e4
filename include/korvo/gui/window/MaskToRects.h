// Decomposes a window shape mask into rectangles that lie wholly on its set
// bytes and together cover each set byte exactly once; the native window
// system makes a window region of them.
//
// The mask is cut into vertical strips of equal columns. A strip of set
// columns is one full-height rectangle, a strip of clear columns nothing,
// and a strip of equal mixed columns is cut into horizontal bands:
//
//   .##.      strips: x 0 | x 1..2 | x 3
//   ####      x 0 and x 3 give the bands y 1..2,
//   ####      x 1..2 is set all the way: (1, 0, 2, 4)
//   .##.
//
// The list is sorted top to bottom, then left to right. One object serves one
// thread at a time.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/Object.h"
#include "korvo/SimpleArray.h"
#include "korvo/gui/window/WindowShapeMask.h"

namespace korvo::gui {

class CMaskToRects : public CObject {
public:
    CMaskToRects() = default;

    // Replaces the list by the mask's rectangles; an empty mask gives none.
    // CInvalidArgError when a mask of some size has no bytes.
    void convert(const IWindowShapeMask& mask);

    // The rectangles of the last conversion.
    const TSimpleArray<CRect>& getRects() const { return rects; }

private:
    TSimpleArray<CRect> rects;
};

}
