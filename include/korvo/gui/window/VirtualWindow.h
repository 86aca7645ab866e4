// A windowless child: a control without a platform window of its own, drawn
// into its host window and fed the host's input by the host's virtual
// window parent (VirtualWindowParent.h). Every event the parent hands over
// has the child's front window as its source and positions relative to the
// child's top-left corner. GUI thread only.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/PFrail.h"
#include "korvo/String.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/draw/Font.h"
#include "korvo/gui/window/FileDropEvent.h"
#include "korvo/gui/window/KeyEvent.h"
#include "korvo/gui/window/MouseEvents.h"

#include <cstdint>

namespace korvo::gui {

class IVirtualWindow : public virtual IBase {
public:
    // The context's origin is the child's top-left corner and its clip the
    // child's rectangle.
    virtual void paint(IDraw* draw) = 0;
    // Whether the child covers the point, given in the host's client
    // coordinates.
    virtual bool hitTest(CPoint hostPosition) = 0;
    // A key for the child that has the keyboard focus.
    virtual void processKeyEvent(IKeyEvent* event) = 0;
    virtual void mouseMoved(IMouseMoveEvent* event) = 0;
    virtual void mouseButton(IMouseButtonEvent* event) = 0;
    virtual void mouseCrossed(IMouseCrossEvent* event) = 0;
    virtual void dragStarted(IMouseDragEvent* event) = 0;
    virtual void dragMoved(IMouseDragEvent* event) = 0;
    // Cancelled: the drag ended because another window took the mouse, not
    // by the release of its button.
    virtual void dragEnded(IMouseDragEvent* event, bool cancelled) = 0;
    virtual void filesDropped(IFileDropEvent* event) = 0;
    virtual void setFocused(bool focused) = 0;
    // As IWindow::getTextExtent.
    virtual CSize getTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const = 0;
};

}
