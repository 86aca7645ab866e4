// Animations: a sequence of frames with timing, played by one state object
// per user. A still image is a one-frame animation.
//
// A state stands before the first frame when it is made and after rewind;
// its user drives it: advance and getTimeToNextFrame in a timer loop, draw
// when painting. Animations and states belong to the GUI thread.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/image/Image.h"

#include <cstdint>

namespace korvo::gui {

class IAnimationState;

class IAnimation : public virtual IBase {
public:
    // The frame size.
    virtual CSize getSize() const = 0;
    // True when no frame has transparent pixels.
    virtual bool isOpaque() const = 0;
    virtual P<IAnimationState> createState() = 0;
};

class IAnimationState : public virtual IBase {
public:
    virtual P<IAnimation> getAnimation() const = 0;
    // Back to before the first frame.
    virtual void rewind() = 0;
    // Moves to the next frame; true when the frame shown changed.
    virtual bool advance() = 0;
    // Milliseconds until the next frame change; -1 when none will come.
    virtual int64_t getTimeToNextFrame() const = 0;
    // The current frame, or the source part of it (null: all of it), with
    // its top-left corner at the point.
    virtual void draw(IDraw* draw, CPoint topLeft, const CRect* source) = 0;
    // The current frame's image; null while nothing has been drawn yet (an
    // MNG makes its canvas with the first row it draws).
    virtual P<IImage> getImage() const = 0;
};

}
