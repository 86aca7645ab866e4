// The window interface of every window and widget of the toolkit. A window
// is at the same time a layout group (its children are its items unless
// they were put in sub-groups) and a layout item of its parent's group.
//
// A window keeps all of its state itself and works without a platform
// object. Once it has a parent that has a core, it gets a core of its own
// (CoreWindow.h) from the factory its window system holds for its kind; from
// then on setters pass their values to the core first and a few getters ask
// it. Its window system is its own choice, else its parent's children window
// system.
//
// Operations that return an object return it retained (null when there is
// none); const and non-const forms of a getter return the same object.
// Listener lists are walked from the last added listener to the first; the
// plain add operations hold no reference to the listener, the kept ones hold
// one until it is removed. GUI thread only.
#pragma once

#include "korvo/Array.h"
#include "korvo/Callbacks.h"
#include "korvo/Color.h"
#include "korvo/Enumerations.h"
#include "korvo/FrailArray.h"
#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/KeyTrigger.h"
#include "korvo/ObjectDestructListener.h"
#include "korvo/P.h"
#include "korvo/PFrail.h"
#include "korvo/String.h"
#include "korvo/ValueList.h"
#include "korvo/gui/draw/Font.h"
#include "korvo/gui/layout/GUISizeLimits.h"
#include "korvo/gui/layout/LayoutGroup.h"
#include "korvo/gui/layout/LayoutItem.h"
#include "korvo/gui/menu/WindowMenu.h"
#include "korvo/gui/window/CoreWindow.h"
#include "korvo/gui/window/DragDropTarget.h"
#include "korvo/gui/window/KeyEvent.h"
#include "korvo/gui/window/MouseCursor.h"
#include "korvo/gui/window/MouseListeners.h"
#include "korvo/gui/window/WindowListeners.h"
#include "korvo/gui/window/WindowSequence.h"
#include "korvo/gui/window/WindowSystem.h"

#include <cstdint>

namespace korvo::gui {

class IWindow : public virtual ILayoutGroup, public virtual ILayoutItem, public virtual IBase {
public:
    // Text, colours and flags.
    virtual void setText(const String& text) = 0;
    // With a core, the text as the core has it now.
    virtual String getText() = 0;
    virtual void setTextStyles(IBase* textStyles) = 0;
    virtual P<IBase> getTextStyles() const = 0;
    virtual void setTextColor(CColor color) = 0;
    virtual void resetTextColor() = 0;
    // False while no colour is set.
    virtual bool getTextColor(CColor& color) const = 0;
    virtual void setBackColor(CColor color) = 0;
    virtual void resetBackColor() = 0;
    virtual bool getBackColor(CColor& color) const = 0;
    // Tells the visibility listeners when the flag changes.
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    // Visible, with a core that is on screen.
    virtual bool isShowing() const = 0;
    // The rectangle in the coordinates the enclosing frame window's own
    // position is given in.
    virtual CRect getRectInFrame() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setFocus() = 0;
    virtual bool hasFocus() const = 0;
    // An ESizeType; another type throws CInvalidArgError.
    virtual void setSizeLimits(int32_t type, IGUISizeLimits* limits) = 0;
    virtual P<IGUISizeLimits> getSizeLimits(int32_t type) const = 0;
    virtual void setWindowSequence(IWindowSequence* sequence) = 0;
    virtual P<IWindowSequence> getWindowSequence() const = 0;
    virtual PC<IWindow> getNextInSequenceConst() const = 0;
    virtual P<IWindow> getNextInSequence() = 0;
    virtual PC<IWindow> getPreviousInSequenceConst() const = 0;
    virtual P<IWindow> getPreviousInSequence() = 0;

    // Geometry the core knows; without a core the client area is the whole
    // window.
    virtual CRect getClientRect() const = 0;
    virtual CSize clientToWindowSize(CSize size) const = 0;
    virtual CSize clientToWindowLimitSize(CSize size) const = 0;
    virtual CSize windowToClientSize(CSize size) const = 0;
    virtual CPoint getClientOffset(CPoint position) const = 0;
    virtual CPoint getFrameInset() const = 0;

    // Input listeners; the core gets the same calls when there is one.
    // remove answers whether the window's own list held the listener.
    virtual void addMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual void addKeptMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual bool removeMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual P<IFrailEnum> enumMouseCrossListeners() const = 0;
    virtual void addMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual void addKeptMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual bool removeMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual P<IFrailEnum> enumMouseMoveListeners() const = 0;
    virtual void addMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual void addKeptMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual bool removeMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual P<IFrailEnum> enumMouseButtonListeners() const = 0;
    virtual void addMouseDragListener(IMouseDragListener* listener) = 0;
    virtual void addKeptMouseDragListener(IMouseDragListener* listener) = 0;
    virtual bool removeMouseDragListener(IMouseDragListener* listener) = 0;
    virtual P<IFrailEnum> enumMouseDragListeners() const = 0;
    // The window's callback lists, which cores call with every wheel and key
    // event; callers add and remove records (korvo/Callbacks.h).
    virtual CCallbackRecord*& getMouseWheelCallbacks() = 0;
    virtual CCallbackRecord*& getKeyCallbacks() = 0;

    // The core and its life cycle.
    virtual PC<ICoreWindow> getHostCoreConst() const = 0;
    virtual P<ICoreWindow> getHostCore() = 0;
    virtual PC<ICoreWindow> getPlatformCoreConst() const = 0;
    virtual P<ICoreWindow> getPlatformCore() = 0;
    virtual bool hasCore() const = 0;
    // Releases the children's cores, then the own one; the core's text is
    // kept.
    virtual void releaseCore() = 0;
    // Makes the core when the parent has one, then the children's.
    virtual void ensureCore() = 0;
    virtual void detachCore() = 0;
    // A new core from the parent's children window system, for a window that
    // did not choose its own window system.
    virtual void recreateCore() = 0;

    // Children and parent.
    // Appends the child to the window's children and to the group (null:
    // the window's own group); a child of another window leaves it first.
    // Adding a child twice is a caller error.
    virtual void addChild(IWindow* child, ILayoutGroup* group) = 0;
    // False when it is no child.
    virtual bool removeChild(IWindow* child) = 0;
    virtual void removeAllChildren() = 0;
    // The first child with the ID (whole text, case-sensitive); with the
    // recursive flag every direct child is tried before any grandchild, and
    // each child's subtree is searched whole before the next child's.
    virtual P<IWindow> findChildByID(const String& id, bool recursive) = 0;
    virtual PC<IWindow> findChildByIDConst(const String& id, bool recursive) const = 0;
    // In the order they were added.
    virtual P<IConstEnum> enumChildrenConst() const = 0;
    virtual P<IEnum> enumChildren() = 0;
    // In stacking order, the topmost last.
    virtual P<IConstEnum> enumZOrderConst() const = 0;
    virtual P<IEnum> enumZOrder() = 0;
    // The stacking-order array itself, to read and to change.
    virtual P<IArray> enumZOrderArray() = 0;
    virtual PC<IArray> enumZOrderArrayConst() const = 0;
    virtual PC<IWindow> getParentConst() const = 0;
    virtual P<IWindow> getParent() = 0;
    virtual void removeFromParent() = 0;
    virtual void setParent(IWindow* parent) = 0;
    // Only when the window is the parent: the cores are released and the
    // parent forgotten.
    virtual void clearParent(IWindow* parent) = 0;
    // Moves the child to the top of the stacking order; false when it is no
    // child.
    virtual bool raiseChild(IWindow* child) = 0;

    // Drawing; a null rectangle means the whole window.
    virtual void redraw(const CRect* rect, bool flag) = 0;
    virtual void invalidate(const CRect* rect, bool flag) = 0;
    virtual void update() = 0;

    // Fonts and text measure; null means the core's default font.
    virtual void setFont(IFont* font) = 0;
    virtual P<IFont> getFont() const = 0;
    virtual P<IFont> getDefaultFont() const = 0;
    // (0, 0) without a core.
    virtual CSize getTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const = 0;

    virtual void setUserData(IBase* userData) = 0;
    virtual P<IBase> getUserData() const = 0;

    virtual void addFileDropListener(IFileDropListener* listener) = 0;
    virtual void addKeptFileDropListener(IFileDropListener* listener) = 0;
    virtual bool removeFileDropListener(IFileDropListener* listener) = 0;
    virtual P<IFrailEnum> enumFileDropListeners() const = 0;
    virtual void setAcceptFiles(bool accept) = 0;
    virtual bool getAcceptFiles() const = 0;

    // Focus: the core reports it through setHasFocus.
    virtual void setHasFocus(bool focus) = 0;
    virtual void addFocusListener(IWindowFocusListener* listener) = 0;
    virtual void addKeptFocusListener(IWindowFocusListener* listener) = 0;
    virtual bool removeFocusListener(IWindowFocusListener* listener) = 0;
    virtual P<IFrailEnum> enumFocusListeners() const = 0;

    virtual void setMenu(IWindowMenu* menu) = 0;
    virtual PC<IWindowMenu> getMenuConst() const = 0;
    virtual P<IWindowMenu> getMenu() = 0;
    virtual void setCursor(IMouseCursor* cursor) = 0;
    virtual P<IMouseCursor> getCursor() const = 0;

    // Told once, when the window is disposed of.
    virtual void addDestructListener(IObjectDestructListener* listener) = 0;
    virtual void addKeptDestructListener(IObjectDestructListener* listener) = 0;
    virtual bool removeDestructListener(IObjectDestructListener* listener) = 0;
    // Told when the window's cores are made and before they are released.
    virtual void addDisplayLinkListener(IWindowDisplayLinkListener* listener) = 0;
    virtual void addKeptDisplayLinkListener(IWindowDisplayLinkListener* listener) = 0;
    virtual bool removeDisplayLinkListener(IWindowDisplayLinkListener* listener) = 0;
    virtual P<IFrailEnum> enumDisplayLinkListeners() const = 0;

    // Window systems: the window's own choice (null: inherit), the one that
    // made the current core, and the ones for the children.
    virtual void setWindowSystem(IWindowSystem* windowSystem) = 0;
    virtual P<IWindowSystem> getWindowSystem() const = 0;
    virtual P<IWindowSystem> getEffectiveWindowSystem() const = 0;
    virtual void setChildWindowSystem(IWindowSystem* windowSystem) = 0;
    virtual P<IWindowSystem> getChildWindowSystem() const = 0;
    virtual P<IWindowSystem> getChildrenWindowSystem() const = 0;

    // An object of the core by key; null without a core.
    virtual P<IBase> queryCoreObject(String key) = 0;
    virtual void queryCoreObjectInto(const String& key, P<IBase>& object) = 0;

    // The window's own named properties, made on first use.
    virtual PC<IValueList> getValueListConst() const = 0;
    virtual P<IValueList> getValueList() = 0;

    virtual void addRectListener(IWindowRectListener* listener) = 0;
    virtual void addKeptRectListener(IWindowRectListener* listener) = 0;
    virtual bool removeRectListener(IWindowRectListener* listener) = 0;
    virtual P<IFrailEnum> enumRectListeners() const = 0;
    virtual void addVisibilityListener(IWindowVisibilityListener* listener) = 0;
    virtual void addKeptVisibilityListener(IWindowVisibilityListener* listener) = 0;
    virtual bool removeVisibilityListener(IWindowVisibilityListener* listener) = 0;
    virtual P<IFrailEnum> enumVisibilityListeners() const = 0;

    // The drop target, held without a reference, or with one when owned.
    virtual void setDragDropTarget(IDragDropTarget* target) = 0;
    virtual void setOwnedDragDropTarget(IDragDropTarget* target) = 0;
    virtual PFrail<IDragDropTarget> getDragDropTarget() const = 0;

    virtual void setToolTipText(const String& text) = 0;
    virtual String getToolTipText() const = 0;

    // Key triggers, handed to the core; with a core its answers count.
    virtual bool addKeyTrigger(IKeyTrigger* trigger) = 0;
    virtual bool removeKeyTrigger(IKeyTrigger* trigger) = 0;
    virtual P<IEnum> enumKeyTriggers() const = 0;
    virtual void processKeyEvent(IKeyEvent* event) = 0;
    virtual void childFocusChanged(IWindow* child) = 0;
};

}
