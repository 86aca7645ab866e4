// The platform-independent front window that every widget, panel, frame
// window and dialog derives from (see Window.h for what a window is).
//
// Ownership: the window owns its core, its children (through the children
// and stacking-order arrays), its lists, its property copy, its value list,
// its menu, font, cursor, sequence, size limits, user data and window
// systems. It points at its parent without a reference. Listener entries
// hold no reference unless they were added as kept. While the window walks
// a list or releases children it holds a reference to itself, so a listener
// may drop the last outside reference.
//
// Kinds derive from it and implement createCore: they look their factory up
// with getCoreFactory, make the typed core and hand it over with setCore.
// Interface operations that kinds change run the protected "do" operations;
// kinds override those and call the base. GUI thread only.
#pragma once

#include "korvo/Array.h"
#include "korvo/Callbacks.h"
#include "korvo/Cast.h"
#include "korvo/FrailArray.h"
#include "korvo/ObservableValueList.h"
#include "korvo/gui/layout/CLayoutGroup.h"
#include "korvo/gui/window/LazyFrailArray.h"
#include "korvo/gui/window/Window.h"

#include <cstdint>
#include <utility>

namespace korvo::gui {

class CWindow : public CLayoutGroup, public virtual IWindow, public virtual IValueListListener {
public:
    // The properties are copied; "visible" and "enabled" (both true by
    // default) set the flags. The window system is the window's own choice;
    // null inherits the parent's.
    CWindow(const IValueList* properties, IWindowSystem* windowSystem);
    ~CWindow() override;
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // Sets the layout parameters when given and the text, then joins the
    // parent's group (null: the parent itself) when a parent is given. Kinds
    // read their own properties first.
    virtual void setup(const String& text, IWindow* parent, ILayoutGroup* group, ILayoutParams* layoutParams,
                       const IValueList* properties);
    // Tells the destruct listeners, drops the children, the parent, the menu
    // and the items; once. Also run by the destructor.
    void dispose() override;

    // IWindow: text, colours and flags
    void setText(const String& text) override;
    String getText() override;
    void setTextStyles(IBase* textStyles) override;
    P<IBase> getTextStyles() const override;
    void setTextColor(CColor color) override;
    void resetTextColor() override;
    bool getTextColor(CColor& color) const override;
    void setBackColor(CColor color) override;
    void resetBackColor() override;
    bool getBackColor(CColor& color) const override;
    void setVisible(bool visible) override;
    bool isVisible() const override;
    bool isShowing() const override;
    CRect getRectInFrame() const override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    void setFocus() override;
    bool hasFocus() const override;
    void setSizeLimits(int32_t type, IGUISizeLimits* limits) override;
    P<IGUISizeLimits> getSizeLimits(int32_t type) const override;
    void setWindowSequence(IWindowSequence* sequence) override;
    P<IWindowSequence> getWindowSequence() const override;
    PC<IWindow> getNextInSequenceConst() const override;
    P<IWindow> getNextInSequence() override;
    PC<IWindow> getPreviousInSequenceConst() const override;
    P<IWindow> getPreviousInSequence() override;

    // IWindow: geometry
    CRect getClientRect() const override;
    CSize clientToWindowSize(CSize size) const override;
    CSize clientToWindowLimitSize(CSize size) const override;
    CSize windowToClientSize(CSize size) const override;
    CPoint getClientOffset(CPoint position) const override;
    CPoint getFrameInset() const override;

    // IWindow: listeners and input hooks
    void addMouseCrossListener(IMouseCrossListener* listener) override;
    void addKeptMouseCrossListener(IMouseCrossListener* listener) override;
    bool removeMouseCrossListener(IMouseCrossListener* listener) override;
    P<IFrailEnum> enumMouseCrossListeners() const override;
    void addMouseMoveListener(IMouseMoveListener* listener) override;
    void addKeptMouseMoveListener(IMouseMoveListener* listener) override;
    bool removeMouseMoveListener(IMouseMoveListener* listener) override;
    P<IFrailEnum> enumMouseMoveListeners() const override;
    void addMouseButtonListener(IMouseButtonListener* listener) override;
    void addKeptMouseButtonListener(IMouseButtonListener* listener) override;
    bool removeMouseButtonListener(IMouseButtonListener* listener) override;
    P<IFrailEnum> enumMouseButtonListeners() const override;
    void addMouseDragListener(IMouseDragListener* listener) override;
    void addKeptMouseDragListener(IMouseDragListener* listener) override;
    bool removeMouseDragListener(IMouseDragListener* listener) override;
    P<IFrailEnum> enumMouseDragListeners() const override;
    CCallbackRecord*& getMouseWheelCallbacks() override;
    CCallbackRecord*& getKeyCallbacks() override;

    // IWindow: the core
    PC<ICoreWindow> getHostCoreConst() const override;
    P<ICoreWindow> getHostCore() override;
    PC<ICoreWindow> getPlatformCoreConst() const override;
    P<ICoreWindow> getPlatformCore() override;
    bool hasCore() const override;
    void releaseCore() override;
    void ensureCore() override;
    void detachCore() override;
    void recreateCore() override;

    // IWindow: children and parent
    void addChild(IWindow* child, ILayoutGroup* group) override;
    bool removeChild(IWindow* child) override;
    void removeAllChildren() override;
    P<IWindow> findChildByID(const String& id, bool recursive) override;
    PC<IWindow> findChildByIDConst(const String& id, bool recursive) const override;
    P<IConstEnum> enumChildrenConst() const override;
    P<IEnum> enumChildren() override;
    P<IConstEnum> enumZOrderConst() const override;
    P<IEnum> enumZOrder() override;
    P<IArray> enumZOrderArray() override;
    PC<IArray> enumZOrderArrayConst() const override;
    PC<IWindow> getParentConst() const override;
    P<IWindow> getParent() override;
    void removeFromParent() override;
    void setParent(IWindow* parent) override;
    void clearParent(IWindow* parent) override;
    bool raiseChild(IWindow* child) override;

    // IWindow: drawing, fonts, user data
    void redraw(const CRect* rect, bool flag) override;
    void invalidate(const CRect* rect, bool flag) override;
    void update() override;
    void setFont(IFont* font) override;
    P<IFont> getFont() const override;
    P<IFont> getDefaultFont() const override;
    CSize getTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const override;
    void setUserData(IBase* userData) override;
    P<IBase> getUserData() const override;

    // IWindow: files, focus, menu, cursor
    void addFileDropListener(IFileDropListener* listener) override;
    void addKeptFileDropListener(IFileDropListener* listener) override;
    bool removeFileDropListener(IFileDropListener* listener) override;
    P<IFrailEnum> enumFileDropListeners() const override;
    void setAcceptFiles(bool accept) override;
    bool getAcceptFiles() const override;
    void setHasFocus(bool focus) override;
    void addFocusListener(IWindowFocusListener* listener) override;
    void addKeptFocusListener(IWindowFocusListener* listener) override;
    bool removeFocusListener(IWindowFocusListener* listener) override;
    P<IFrailEnum> enumFocusListeners() const override;
    void setMenu(IWindowMenu* menu) override;
    PC<IWindowMenu> getMenuConst() const override;
    P<IWindowMenu> getMenu() override;
    void setCursor(IMouseCursor* cursor) override;
    P<IMouseCursor> getCursor() const override;

    // IWindow: destruction and display link
    void addDestructListener(IObjectDestructListener* listener) override;
    void addKeptDestructListener(IObjectDestructListener* listener) override;
    bool removeDestructListener(IObjectDestructListener* listener) override;
    void addDisplayLinkListener(IWindowDisplayLinkListener* listener) override;
    void addKeptDisplayLinkListener(IWindowDisplayLinkListener* listener) override;
    bool removeDisplayLinkListener(IWindowDisplayLinkListener* listener) override;
    P<IFrailEnum> enumDisplayLinkListeners() const override;

    // IWindow: window systems
    void setWindowSystem(IWindowSystem* windowSystem) override;
    P<IWindowSystem> getWindowSystem() const override;
    P<IWindowSystem> getEffectiveWindowSystem() const override;
    void setChildWindowSystem(IWindowSystem* windowSystem) override;
    P<IWindowSystem> getChildWindowSystem() const override;
    P<IWindowSystem> getChildrenWindowSystem() const override;

    // IWindow: core objects, properties, rect and visibility listeners
    P<IBase> queryCoreObject(String key) override;
    void queryCoreObjectInto(const String& key, P<IBase>& object) override;
    PC<IValueList> getValueListConst() const override;
    P<IValueList> getValueList() override;
    void addRectListener(IWindowRectListener* listener) override;
    void addKeptRectListener(IWindowRectListener* listener) override;
    bool removeRectListener(IWindowRectListener* listener) override;
    P<IFrailEnum> enumRectListeners() const override;
    void addVisibilityListener(IWindowVisibilityListener* listener) override;
    void addKeptVisibilityListener(IWindowVisibilityListener* listener) override;
    bool removeVisibilityListener(IWindowVisibilityListener* listener) override;
    P<IFrailEnum> enumVisibilityListeners() const override;

    // IWindow: drop target, tool tip, keys
    void setDragDropTarget(IDragDropTarget* target) override;
    void setOwnedDragDropTarget(IDragDropTarget* target) override;
    PFrail<IDragDropTarget> getDragDropTarget() const override;
    void setToolTipText(const String& text) override;
    String getToolTipText() const override;
    bool addKeyTrigger(IKeyTrigger* trigger) override;
    bool removeKeyTrigger(IKeyTrigger* trigger) override;
    P<IEnum> enumKeyTriggers() const override;
    void processKeyEvent(IKeyEvent* event) override;
    void childFocusChanged(IWindow* child) override;

    // ILayoutItem and ILayoutGroup as a window changes them
    void setPosition(CPoint position) override;
    CPoint getPosition() const override;
    void setSize(CSize size) override;
    CSize getSize() const override;
    void setRect(const CRect& rect) override;
    CRect getRect() const override;
    void invalidateLayout() override;
    bool updateLayout(bool force) override;
    void resetLayout() override;
    void setLayoutPosition(CPoint position) override;
    void setLayoutSize(const SLayoutSize& size) override;
    SLayoutSize getLayoutSize() const override;
    SLayoutSize getSizeLimit(int32_t type) override;
    bool isFlexible() override;
    void fitSize(SLayoutSize& size) override;
    void raise() override;
    void setLayout(ILayout* layout) override;

    // IValueListListener, for the window's own value list only
    void valueChanged(IObservableValueList* list, const String& name) override;
    void valueAdded(IObservableValueList* list, const String& name) override;
    void valueRemoved(IObservableValueList* list, const String& name) override;
    void valuesCleared(IObservableValueList* list) override;

protected:
    SLayoutSize toClientLayoutSize(const SLayoutSize& size) const override;
    SLayoutSize toWindowLayoutSize(const SLayoutSize& size) const override;
    CPoint doGetClientOffset(CPoint position) const override;

    // The core life cycle. doEnsureCore makes the core when the parent has
    // one; frame windows override it to make theirs from their own window
    // system or the default one, through createCoreFrom.
    virtual void doEnsureCore();
    virtual void doReleaseCore();
    virtual void createChildCores();
    virtual void releaseChildCores();
    // Each kind makes its typed core and hands it over with setCore.
    virtual void createCore() = 0;
    // Keeps the core's text and drops the core.
    virtual void deleteCore();

    virtual void doInvalidateLayout();
    virtual bool doUpdateLayout(bool force);
    virtual void doResetLayout();
    virtual void doSetLayoutPosition(CPoint position);
    virtual void doSetLayoutSize(const SLayoutSize& size);
    virtual SLayoutSize doGetLayoutSize() const;
    virtual SLayoutSize doGetSizeLimit(int32_t type);
    virtual bool doIsFlexible();
    virtual void doFitSize(SLayoutSize& size);
    virtual void doSetTextColor(CColor color);
    virtual void doResetTextColor();
    virtual bool doGetTextColor(CColor& color) const;
    virtual void doSetBackColor(CColor color);
    virtual void doResetBackColor();
    virtual bool doGetBackColor(CColor& color) const;
    virtual P<IWindowSystem> doGetChildrenWindowSystem() const;
    virtual void doSetHasFocus(bool focus);
    virtual void doSetPosition(CPoint position);
    virtual CPoint doGetPosition() const;
    virtual void doSetSize(CSize size);
    virtual CSize doGetSize() const;
    virtual void doSetRect(const CRect& rect);
    virtual CRect doGetRect() const;
    virtual P<IBase> doQueryCoreObject(String key);
    virtual void doQueryCoreObjectInto(const String& key, P<IBase>& object);
    virtual void doSetLayout(ILayout* layout);
    // Changes of the window's value list, passed to the core.
    virtual void propertyChanged(const String& name);
    virtual void propertyAdded(const String& name);
    virtual void propertyRemoved(const String& name);
    virtual void propertiesCleared();
    virtual void doSetDragDropTarget(IDragDropTarget* target);
    virtual void doSetOwnedDragDropTarget(IDragDropTarget* target);
    virtual PFrail<IDragDropTarget> doGetDragDropTarget() const;
    virtual void doAddMouseDragListener(IMouseDragListener* listener);
    virtual void doAddKeptMouseDragListener(IMouseDragListener* listener);
    virtual bool doRemoveMouseDragListener(IMouseDragListener* listener);
    virtual P<IFrailEnum> doEnumMouseDragListeners() const;

    // Makes the core with the window system, which becomes the effective
    // one, then the children's cores. Nothing when there is a core.
    void createCoreFrom(IWindowSystem* windowSystem);
    // For createCore: the factory the effective window system holds under
    // the key; CNoSuchObjectError when the window has no window system or
    // the system no such factory.
    P<IBase> getCoreWindowFactory(const char* key) const;
    // As getCoreWindowFactory, cast to the kind's factory interface
    // (CCastError when it is not one).
    template <class TFactory>
    P<TFactory> getCoreFactory(const char* key) const
    {
        const P<IBase> factory = getCoreWindowFactory(key);
        return P<TFactory>(mustCast<TFactory>(factory.get()));
    }
    // For createCore: the new core, as the window's core.
    void setCore(ICoreWindow* core);
    // The creation properties, for the kind's factory; null without them.
    const IValueList* getProperties() const;

    // A kind's createCore in one call: the factory under the key, cast to
    // the kind's factory interface (CCastError when it is not one), makes
    // the core for the front; the core becomes the kind core and the window
    // core. Nothing changes when a step throws.
    template <class TFactory, class TCore, class TFront>
    void createKindCore(const char* key, TFront* front, P<TCore>& kindCore)
    {
        const P<TFactory> factory = getCoreFactory<TFactory>(key);
        P<TCore> core = factory->create(front, getProperties());
        setCore(core.get());
        kindCore = std::move(core);
    }
    // A kind's deleteCore: pulls the text back and releases the window
    // core, then the kind core.
    template <class TCore>
    void deleteKindCore(P<TCore>& kindCore)
    {
        CWindow::deleteCore();
        kindCore = nullptr;
    }

    // Tells the rect listeners, newest first.
    void notifyRectListeners();

private:
    IWindow* childAt(int32_t index) const;
    // Calls each child's method, last child first.
    void callOnChildrenLastFirst(void (IWindow::*call)());
    const IWindow* findChildIn(const String& id, bool recursive) const;
    void notifyVisibilityListeners();
    void notifyDisplayLinkListeners(void (IWindowDisplayLinkListener::*change)(IWindow*));
    void notifyDestructListeners();
    IObservableValueList* valueList() const;

    String m_text;
    P<IBase> m_textStyles;
    bool m_bVisible = true;
    bool m_bEnabled = true;
    IWindow* m_parent = nullptr;
    P<ICoreWindow> m_core;
    P<CArray> m_children;
    P<CArray> m_zOrder;
    TLazyFrailArray<IMouseCrossListener> m_mouseCrossListeners;
    TLazyFrailArray<IMouseMoveListener> m_mouseMoveListeners;
    TLazyFrailArray<IMouseDragListener> m_mouseDragListeners;
    TLazyFrailArray<IMouseButtonListener> m_mouseButtonListeners;
    TLazyFrailArray<IFileDropListener> m_fileDropListeners;
    bool m_bAcceptFiles = false;
    CColor m_textColor;
    bool m_bTextColorUnset = true;
    CColor m_backColor;
    bool m_bBackColorUnset = true;
    bool m_bHasFocus = false;
    P<IFont> m_font;
    P<IWindowSystem> m_effectiveWindowSystem;
    P<IWindowSystem> m_windowSystem;
    P<IWindowSystem> m_childWindowSystem;
    P<IValueList> m_properties;
    P<IBase> m_userData;
    P<IWindowSequence> m_windowSequence;
    TLazyFrailArray<IWindowFocusListener> m_focusListeners;
    P<IWindowMenu> m_menu;
    bool m_bDisposed = false;
    TLazyFrailArray<IObjectDestructListener> m_destructListeners;
    TLazyFrailArray<IWindowDisplayLinkListener> m_displayLinkListeners;
    mutable P<IObservableValueList> m_valueList;
    TLazyFrailArray<IWindowRectListener> m_rectListeners;
    TLazyFrailArray<IWindowVisibilityListener> m_visibilityListeners;
    P<IGUISizeLimits> m_sizeLimits[sizeTypeCount];
    CCallbackRecord* m_mouseWheelCallbacks = nullptr;
    CCallbackRecord* m_keyCallbacks = nullptr;
    P<IMouseCursor> m_cursor;
    PFrail<IDragDropTarget> m_dragDropTarget;
    String m_toolTipText;
    P<CArray> m_keyTriggers;
};

}
