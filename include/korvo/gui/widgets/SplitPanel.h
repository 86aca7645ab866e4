// A panel that divides its area between two sub-panels, side by side or one
// above the other, with a bar between them that the user drags. The split
// position means, by the split type:
//
//   SplitProportional  the first panel's share (0 to 1) of the space E left
//                      for both panels: e1 = trunc(E * p + 0.5)
//   SplitFixedFirst    the first panel's extent in pixels: e1 = trunc(p)
//   SplitFixedSecond   the second panel's extent in pixels: e1 = E - trunc(p)
//
// where E is the panel's extent along the split less the bar size. Every
// layout pass keeps both panels at least at their minimum sizes (the
// second's wins) and writes the position it used back; without room for
// the panels (E at most 0) both are empty and the position is kept. A
// position at its end (an extent of 0 or less, a share of 0 or less or of 1
// or more) collapses that panel: it is hidden and takes no room, its
// minimum size left out, and the other panel takes E. A drag
// measures over the same E, so the bar stays under the mouse. The setters
// change nothing on screen until the next layout pass or paint, except that
// a new orientation gives the bar its cursor at once. GUI thread only.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/P.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/image/ImagePainter.h"
#include "korvo/gui/window/Window.h"

#include <cstdint>

namespace korvo::gui {

class ISplitPanel : public virtual IWindow {
public:
    enum EOrientation : int32_t {
        // First panel left, bar, second panel right.
        OrientHorz = 0,
        // First panel on top, bar, second panel below.
        OrientVert = 1,
    };
    enum ESplitType : int32_t {
        SplitProportional = 0,
        SplitFixedFirst = 1,
        SplitFixedSecond = 2,
        SplitCount = 3,
    };

    // OrientHorz or OrientVert; anything else is a programming error.
    virtual void setOrientation(int32_t orientation) = 0;
    virtual int32_t getOrientation() const = 0;
    // 0 to SplitCount - 1; anything else is a programming error.
    virtual void setSplitType(int32_t type) = 0;
    virtual int32_t getSplitType() const = 0;
    virtual void setSplitPosition(double position) = 0;
    virtual double getSplitPosition() const = 0;
    // The bar's thickness in pixels.
    virtual void setBarSize(int32_t size) = 0;
    virtual int32_t getBarSize() const = 0;
    // Painted over the whole bar; the margins are its border strips that
    // are not stretched. Null paints the plain bar.
    virtual void setBackImage(IImage* image) = 0;
    virtual P<IImage> getBackImage() const = 0;
    virtual void setBackScaleMargins(const SInsets& margins) = 0;
    virtual SInsets getBackScaleMargins() const = 0;
    // Painted unscaled in the middle of the bar instead of the grip.
    virtual void setCenterImage(IImage* image) = 0;
    virtual P<IImage> getCenterImage() const = 0;
    // The two canvas windows that take the panel's content.
    virtual P<IWindow> getFirstPanel() = 0;
    virtual PC<IWindow> getFirstPanelConst() const = 0;
    virtual P<IWindow> getSecondPanel() = 0;
    virtual PC<IWindow> getSecondPanelConst() const = 0;
    // Called, newest first with the panel as ISplitPanel, after the user
    // moved the bar.
    virtual CCallbackRecord*& getCallbacks() = 0;
};

}
