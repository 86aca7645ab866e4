// The listeners of a window's mouse and file-drop input. The window's core
// detects the input, builds the event (MouseEvents.h, FileDropEvent.h) with
// the front window as its source and calls the listeners from the last
// added to the first.
#pragma once

#include "korvo/IBase.h"
#include "korvo/gui/window/FileDropEvent.h"
#include "korvo/gui/window/MouseEvents.h"

namespace korvo::gui {

class IMouseCrossListener : public virtual IBase {
public:
    virtual void mouseCrossed(IMouseCrossEvent* event) = 0;
};

class IMouseMoveListener : public virtual IBase {
public:
    virtual void mouseMoved(IMouseMoveEvent* event) = 0;
};

// A drag starts with the first move after a press and ends with the release
// of that button, only when a move came in between.
class IMouseDragListener : public virtual IBase {
public:
    virtual void dragStarted(IMouseDragEvent* event) = 0;
    virtual void dragMoved(IMouseDragEvent* event) = 0;
    virtual void dragEnded(IMouseDragEvent* event) = 0;
};

class IMouseButtonListener : public virtual IBase {
public:
    virtual void mouseButton(IMouseButtonEvent* event) = 0;
};

class IFileDropListener : public virtual IBase {
public:
    virtual void filesDropped(IFileDropEvent* event) = 0;
};

}
