// What a windowless child (VirtualWindow.h) asks of the object that hosts it:
// registration with the kinds of events it takes, focus, redrawing parts of
// it and measuring text. A child is named by its IVirtualWindow; operations
// on a virtual window that was never added, or was removed, do nothing.
// Rectangles are the child's own coordinates unless said otherwise. GUI
// thread only.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/PFrail.h"
#include "korvo/String.h"
#include "korvo/gui/draw/Font.h"

#include <cstdint>

namespace korvo::gui {

class IVirtualWindow;
class IWindow;

// The event mask of a child: the kinds of events it takes.
enum EVirtualWindowEvent : uint32_t {
    virtualEventMouseMove = 0x01,
    virtualEventMouseButton = 0x02,
    // Enter and leave.
    virtualEventMouseCross = 0x04,
    virtualEventMouseDrag = 0x08,
    virtualEventFileDrop = 0x10,
    virtualEventFocus = 0x20,
};

inline constexpr int32_t virtualEventKindCount = 6;

// The key under which a host window's core hands out its parent of
// windowless children (ICoreWindow::queryObject).
inline constexpr const char* virtualWindowParentKey = "korvo::gui::IVirtualWindowParent";

class IVirtualWindowParent : public virtual IBase {
public:
    // Registers the child shown by the window (a child of the host) with the
    // events of the mask; a virtual window added again keeps its record.
    virtual void addChild(IWindow* window, IVirtualWindow* virtualWindow, uint32_t eventMask) = 0;
    // Forgets the child without telling it.
    virtual void removeChild(IVirtualWindow* virtualWindow) = 0;
    virtual void setChildFlags(IVirtualWindow* virtualWindow, uint32_t eventMask) = 0;
    // Gives the child the keyboard focus, the host first when no child had it.
    virtual void setFocusChild(IVirtualWindow* virtualWindow) = 0;
    // Null: the whole child.
    virtual void redrawChild(IVirtualWindow* virtualWindow, const CRect* rect) = 0;
    virtual void invalidateChild(IVirtualWindow* virtualWindow, const CRect* rect) = 0;
    virtual void updateChild(IVirtualWindow* virtualWindow) = 0;
    // Puts the child on top of the others and invalidates it.
    virtual void raiseChild(IVirtualWindow* virtualWindow) = 0;
    // The rectangles are in the host's coordinates.
    virtual void invalidateRects(IVirtualWindow* virtualWindow, const CRect& first, const CRect& second) = 0;
    // Measured by the host window, else by the owner of the parent.
    virtual CSize getTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const = 0;
};

}
