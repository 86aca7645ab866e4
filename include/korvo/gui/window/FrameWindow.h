// A top-level window: it has no parent, gets its core as soon as it is made
// and is the origin of the coordinates in which getRectInFrame answers. To
// the window it adds what only a top-level window has: a style, whether the
// user may resize it, a shape, an opacity, a maximized state with the
// rectangle it has when not maximized, an owner, a close action and
// listeners asked before it closes. The front keeps all of it and hands it
// to its core; without a core every operation works on the front's state.
// GUI thread only.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/ValueList.h"
#include "korvo/Workers.h"
#include "korvo/gui/layout/LayoutSize.h"
#include "korvo/gui/window/CoreWindow.h"
#include "korvo/gui/window/Window.h"
#include "korvo/gui/window/WindowShapeMask.h"

#include <cstdint>

namespace korvo::gui {

class IFrameWindow;

// The styles of a frame window.
enum EFrameStyle : int32_t {
    // Caption, border, system menu, minimize and maximize boxes.
    frameStyleNormal = 0,
    // No caption and no border.
    frameStyleBlank = 1,
};

// Asked by the frame's core, newest first, when the user closes the window.
class IFrameWindowListener : public virtual IBase {
public:
    // False refuses the close.
    virtual bool onFrameWindowCloseRequest(IFrameWindow* frame) = 0;
    // The close has been agreed.
    virtual void onFrameWindowClose(IFrameWindow* frame) = 0;
};

class ICoreFrameWindow : public virtual ICoreWindow {
public:
    virtual void setResizable(bool resizable) = 0;
    virtual void setFrameFlag(bool flag) = 0;
    // Null makes the window rectangular.
    virtual void setShapeMask(IWindowShapeMask* mask) = 0;
    virtual void setOpacity(double opacity) = 0;
    // Posted to the system service once the platform window is gone.
    virtual void setCloseAction(IAction* action) = 0;
    virtual P<IAction> getCloseAction() const = 0;
    virtual void addFrameWindowListener(IFrameWindowListener* listener) = 0;
    virtual void addKeptFrameWindowListener(IFrameWindowListener* listener) = 0;
    virtual bool removeFrameWindowListener(IFrameWindowListener* listener) = 0;
    virtual void centerOnScreen() = 0;
    virtual void setMaximized(bool maximized) = 0;
    virtual bool isMaximized() const = 0;
    // On the screen.
    virtual CRect getNormalRect() const = 0;
};

class IFrameWindow : public virtual IWindow {
public:
    virtual void setResizable(bool resizable) = 0;
    virtual bool isResizable() const = 0;
    // A mask sizes the window to the mask's size; null makes it rectangular.
    virtual void setShapeMask(IWindowShapeMask* mask) = 0;
    virtual P<IWindowShapeMask> getShapeMask() const = 0;
    // 1 is opaque.
    virtual void setOpacity(double opacity) = 0;
    virtual double getOpacity() const = 0;
    // Stored and passed to the core; it means nothing to this toolkit.
    virtual void setFrameFlag(bool flag) = 0;
    virtual bool getFrameFlag() const = 0;
    // An EFrameStyle, fixed at construction.
    virtual int32_t getStyle() const = 0;
    virtual void setMaximized(bool maximized) = 0;
    virtual bool isMaximized() const = 0;
    // The rectangle the window has when not maximized.
    virtual CRect getNormalRect() const = 0;
    // The core is made again, since the platform window takes its owner
    // when it is created.
    virtual void setOwner(IWindow* owner) = 0;
    virtual PC<IWindow> getOwnerConst() const = 0;
    virtual P<IWindow> getOwner() = 0;
    virtual void setCloseAction(IAction* action) = 0;
    virtual P<IAction> getCloseAction() const = 0;
    virtual void addFrameWindowListener(IFrameWindowListener* listener) = 0;
    virtual void addKeptFrameWindowListener(IFrameWindowListener* listener) = 0;
    // True when the front's list held the listener.
    virtual bool removeFrameWindowListener(IFrameWindowListener* listener) = 0;
    virtual P<IFrailEnum> enumFrameWindowListeners() const = 0;
    // Sizes the window so that its width over its height comes near the
    // ratio, from the size limits of the type (an ESizeType).
    virtual void fitAspectRatio(int32_t sizeType, double ratio) = 0;
    // Sizes the window to the size limit of the type; the set dimensions of
    // the fixed size (may be null) that are not 0 are kept.
    virtual void fitSizeToContent(int32_t sizeType, const SLayoutSize* fixed) = 0;
    // Centres the window on the other one; null centres it on the screen
    // (only with a core).
    virtual void centerOn(IWindow* window) = 0;
    virtual void centerOnOwner() = 0;
};

// Registered under "korvo.gui.CoreFrameWindowFactory". The new core reads
// the frame's state from the front.
class ICoreFrameWindowFactory : public virtual IBase {
public:
    virtual P<ICoreFrameWindow> create(IFrameWindow* front, const IValueList* properties) = 0;
};

}
