// The core of a window: the window system's object that puts a front window
// (Window.h) on screen. The front owns its core and calls it as its own
// operations of the same name; the core points back at its front without a
// reference. A new core takes over the front's state by itself: it reads the
// front (text, colours, font, flags, cursor, sequence, menu, tool tip, drop
// target, key triggers) and registers the front's mouse, rect, focus and
// file-drop listeners with lists of its own. Positions and rectangles are in
// the client coordinates of the parent window. GUI thread only.
//
// Each kind of window has a typed core interface derived from this one and a
// factory interface whose first operation makes the core from the front and
// the front's creation properties; window systems register the factories
// under "korvo.gui.Core" + kind + "Factory" (GuiKeys.h).
#pragma once

#include "korvo/Color.h"
#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/KeyTrigger.h"
#include "korvo/P.h"
#include "korvo/PFrail.h"
#include "korvo/String.h"
#include "korvo/gui/draw/Font.h"
#include "korvo/gui/layout/GUISizeLimits.h"
#include "korvo/gui/layout/LayoutSize.h"
#include "korvo/gui/menu/WindowMenu.h"
#include "korvo/gui/window/DragDropTarget.h"
#include "korvo/gui/window/KeyEvent.h"
#include "korvo/gui/window/MouseCursor.h"
#include "korvo/gui/window/MouseListeners.h"
#include "korvo/gui/window/WindowListeners.h"
#include "korvo/gui/window/WindowSequence.h"

#include <cstdint>

namespace korvo::gui {

class IWindow;

class ICoreWindow : public virtual IBase {
public:
    virtual void setText(const String& text) = 0;
    // The text as the core has it now, typed by the user.
    virtual String getText() const = 0;
    // The front hands the object over without looking at it.
    virtual void setTextStyles(IBase* textStyles) = 0;
    // Colours are 0x00BBGGRR; the getters answer false while none is set.
    virtual void setTextColor(CColor color) = 0;
    virtual void resetTextColor() = 0;
    virtual bool getTextColor(CColor& color) const = 0;
    virtual void setBackColor(CColor color) = 0;
    virtual void resetBackColor() = 0;
    virtual bool getBackColor(CColor& color) const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    // Visible on screen together with all its ancestors.
    virtual bool isShowing() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    // Gives the keyboard focus to the window.
    virtual void setFocus() = 0;
    virtual void setWindowSequence(IWindowSequence* sequence) = 0;
    virtual void setPosition(CPoint position) = 0;
    virtual CPoint getPosition() const = 0;
    virtual void setSize(CSize size) = 0;
    virtual CSize getSize() const = 0;
    virtual void setRect(const CRect& rect) = 0;
    virtual CRect getRect() const = 0;
    virtual CRect getClientRect() const = 0;
    // Between the outer size and the client size; size limits convert with
    // the limit form.
    virtual CSize clientToWindowSize(CSize size) const = 0;
    virtual CSize clientToWindowLimitSize(CSize size) const = 0;
    virtual CSize windowToClientSize(CSize size) const = 0;
    // The origin of the client area in the coordinates the window's children
    // are placed in, given the window's position.
    virtual CPoint getClientOffset(CPoint position) const = 0;
    // The offset of the client area from the window's outer top-left corner.
    virtual CPoint getFrameInset() const = 0;
    // To the top of its siblings.
    virtual void raise() = 0;
    virtual void setSizeLimits(int32_t type, IGUISizeLimits* limits) = 0;
    virtual void setCursor(IMouseCursor* cursor) = 0;

    // The core's own listener lists; remove answers whether it was there.
    virtual void addMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual void addKeptMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual bool removeMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual void addMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual void addKeptMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual bool removeMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual void addMouseDragListener(IMouseDragListener* listener) = 0;
    virtual void addKeptMouseDragListener(IMouseDragListener* listener) = 0;
    virtual bool removeMouseDragListener(IMouseDragListener* listener) = 0;
    virtual void addMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual void addKeptMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual bool removeMouseButtonListener(IMouseButtonListener* listener) = 0;

    // The core that hosts the window natively, and the core's platform face.
    virtual PC<ICoreWindow> getHostCoreConst() const = 0;
    virtual P<ICoreWindow> getHostCore() = 0;
    virtual PC<ICoreWindow> getPlatformCoreConst() const = 0;
    virtual P<ICoreWindow> getPlatformCore() = 0;

    // The core's share of the window's layout steps.
    virtual void invalidateLayout() = 0;
    virtual bool updateLayout(bool force) = 0;
    virtual void resetLayout() = 0;
    virtual void setLayoutPosition(CPoint position) = 0;
    virtual void setLayoutSize(const SLayoutSize& size) = 0;
    virtual SLayoutSize getLayoutSize() const = 0;
    virtual SLayoutSize getSizeLimit(int32_t type) = 0;
    virtual bool isFlexible() = 0;
    virtual void fitSize(SLayoutSize& size) = 0;

    // A null rectangle means the whole window; update redraws the invalid
    // area now.
    virtual void redraw(const CRect* rect, bool flag) = 0;
    virtual void invalidate(const CRect* rect, bool flag) = 0;
    virtual void update() = 0;

    virtual void setFont(IFont* font) = 0;
    virtual P<IFont> getFont() const = 0;
    virtual P<IFont> getDefaultFont() const = 0;
    // In the given font, else the font the core uses.
    virtual CSize getTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const = 0;

    virtual void addFileDropListener(IFileDropListener* listener) = 0;
    virtual void addKeptFileDropListener(IFileDropListener* listener) = 0;
    virtual bool removeFileDropListener(IFileDropListener* listener) = 0;
    virtual void setAcceptFiles(bool accept) = 0;
    virtual void addFocusListener(IWindowFocusListener* listener) = 0;
    virtual void addKeptFocusListener(IWindowFocusListener* listener) = 0;
    virtual bool removeFocusListener(IWindowFocusListener* listener) = 0;

    // setMenu comes before the front stores the new menu, attachMenu after.
    virtual void setMenu(IWindowMenu* menu) = 0;
    virtual void attachMenu(IWindowMenu* menu) = 0;

    // An object of the core by key; null when it has none.
    virtual P<IBase> queryObject(const String& key) = 0;
    virtual void queryObjectInto(const String& key, P<IBase>& object) = 0;

    // Changes of the front's value list.
    virtual void propertyChanged(const String& name) = 0;
    virtual void propertyAdded(const String& name) = 0;
    virtual void propertyRemoved(const String& name) = 0;
    virtual void propertiesCleared() = 0;

    virtual void addRectListener(IWindowRectListener* listener) = 0;
    virtual void addKeptRectListener(IWindowRectListener* listener) = 0;
    virtual bool removeRectListener(IWindowRectListener* listener) = 0;
    virtual void setDragDropTarget(IDragDropTarget* target) = 0;
    virtual void setOwnedDragDropTarget(IDragDropTarget* target) = 0;
    virtual void setToolTipText(const String& text) = 0;
    virtual bool addKeyTrigger(IKeyTrigger* trigger) = 0;
    // Whether it was registered.
    virtual bool removeKeyTrigger(IKeyTrigger* trigger) = 0;
    virtual void processKeyEvent(IKeyEvent* event) = 0;
    // A child window's focus flag changed.
    virtual void childFocusChanged(IWindow* child) = 0;
};

}
