// The owner-drawn window: its client area is painted by one painter that its
// user installs; it has no look of its own beyond its background colour and
// the windowless children its core hosts. The front keeps the painter and
// the double-buffer flag; a new core reads both from it.
//
// Painting, as every core of the kind does it: once per paint request, on
// the GUI thread, the painter gets a draw context in the window's client
// coordinates clipped to the area to repaint, with the window's text colour
// and font set. With a painter installed no background is filled under it.
// The windowless children are painted afterwards, with the context's state
// as it was before the painter.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/PFrail.h"
#include "korvo/ValueList.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/window/CoreWindow.h"
#include "korvo/gui/window/Window.h"

namespace korvo::gui {

class ICanvasWindow;

class ICanvasWindowPainter : public virtual IBase {
public:
    // Paints the part of the window that the draw's clip rectangle covers.
    virtual void paint(ICanvasWindow* window, IDraw* draw) = 0;
};

class ICanvasWindow : public virtual IWindow {
public:
    // Takes effect at the next paint; nothing when unchanged.
    virtual void setDoubleBuffered(bool doubleBuffered) = 0;
    virtual bool isDoubleBuffered() const = 0;
    // The window holds a reference to the painter (null: none).
    virtual void setKeptPainter(ICanvasWindowPainter* painter) = 0;
    // The window holds no reference: whoever installs the painter keeps it
    // alive while it is installed.
    virtual void setPainter(ICanvasWindowPainter* painter) = 0;
    // Holds a reference when the painter is kept.
    virtual PFrail<ICanvasWindowPainter> getPainter() const = 0;
};

class ICoreCanvasWindow : public virtual ICoreWindow {
public:
    // From the next paint on.
    virtual void setDoubleBuffered(bool doubleBuffered) = 0;
    // Holds a reference to the new painter; releases the old one if held.
    virtual void setKeptPainter(ICanvasWindowPainter* painter) = 0;
    // Holds no reference to the new painter; releases the old one if held.
    virtual void setPainter(ICanvasWindowPainter* painter) = 0;
    virtual PFrail<ICanvasWindowPainter> getPainter() const = 0;
};

// Registered under "korvo.gui.CoreCanvasWindowFactory" (GuiKeys.h).
class ICoreCanvasWindowFactory : public virtual IBase {
public:
    virtual P<ICoreCanvasWindow> create(ICanvasWindow* front, const IValueList* properties) = 0;
};

}
