// The picture view as the image processor and its tool modules see it: they
// paint over the picture, convert between picture and window coordinates and
// take the mouse through it. GUI thread only.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/widgets/CanvasWindow.h"
#include "korvo/gui/window/MouseEvents.h"
#include "korvo/gui/window/MouseListeners.h"

namespace lvx {

// A tool module installed on the picture view: it paints the view's canvas
// and hears its mouse buttons and moves.
class IEditListener : public virtual korvo::gui::ICanvasWindowPainter,
                      public virtual korvo::gui::IMouseButtonListener,
                      public virtual korvo::gui::IMouseMoveListener {};

// A point in picture coordinates.
struct CImagePoint {
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const CImagePoint&, const CImagePoint&) = default;
};

class IImagePanel : public virtual korvo::IBase {
public:
    // Installs the module as the canvas's painter and mouse listener (no
    // reference held); null gives the canvas back its own painting.
    virtual void setEditListener(IEditListener* listener) = 0;
    // Invalidates the whole view and repaints it at once.
    virtual void repaint() = 0;
    // Zooms so that the picture rectangle's width, times the factor, fills
    // the view, and centres the rectangle in it.
    virtual void zoomToRect(double x1, double y1, double x2, double y2, double factor) = 0;
    virtual CImagePoint windowToImage(int32_t x, int32_t y) = 0;
    virtual korvo::CPoint imageToWindow(double x, double y) = 0;
    // Null without a picture.
    virtual korvo::P<korvo::gui::IImage> getImage() = 0;
    // Draws the picture scaled into the canvas's whole client area.
    virtual void paintImage(korvo::gui::IDraw* draw) = 0;
    // A button going down captures the mouse for the canvas, one going up
    // releases it; clicks do nothing.
    virtual void captureMouse(korvo::gui::IMouseButtonEvent* event) = 0;
    // The modules pass every mouse move on to here; the picture view ignores
    // it.
    virtual void mouseMoveHook(korvo::gui::IMouseMoveEvent* event) = 0;
    // The visible part of the canvas, in canvas coordinates.
    virtual korvo::CRect getVisibleRect() const = 0;
    // (0, 0) without a picture.
    virtual korvo::CSize getImageSize() = 0;
};

}
