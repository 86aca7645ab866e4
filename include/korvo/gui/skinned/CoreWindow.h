// The base of the skinned cores: a control drawn from a skin, with no
// platform window of its own. It lives inside the core of its front's
// parent window (the host), which offers IVirtualWindowParent: the host
// paints it, hit-tests it, routes to it the events its event flags ask for,
// and measures text for it.
//
//   front window --ICoreWindow--> this core <--IVirtualWindow-- host
//   this core --IVirtualWindowParent--> host (of the parent window's core)
//   this core --child host (CVirtualWindowParent)--> its windowless children
//
// The core keeps the front's state (text, colours, font, flags, rectangle,
// listeners) and finds its skin at every paint: the skin set named by the
// nearest "skinset" value of the front or an ancestor, and in it the skin
// named by the front's own "skin" value, else by the kind's default skin
// id. Its layer manager holds the skin's layers; the kinds fill it and pick
// the layers to show through the hooks below.
//
// A kind's constructor runs after this one has joined the host: it sets its
// default skin id, takes its own state from the front, calls lookupSkin and,
// when its computeEventFlags adds bits of its own, updateEventFlags.
//
// The front, its parent and the host are not retained (the front owns its
// core, the host outlives its children). GUI thread only.
#pragma once

#include "korvo/Color.h"
#include "korvo/Geometry.h"
#include "korvo/KeyTriggerManager.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/PFrail.h"
#include "korvo/String.h"
#include "korvo/gui/layout/LayoutSize.h"
#include "korvo/gui/skinned/CoreWindowFaces.h"
#include "korvo/gui/skinned/LayerManager.h"
#include "korvo/gui/skinned/Skin.h"
#include "korvo/gui/window/CVirtualWindowParent.h"
#include "korvo/gui/window/LazyFrailArray.h"
#include "korvo/gui/window/VirtualWindowParent.h"
#include "korvo/gui/window/Window.h"

#include <cstdint>

namespace korvo::gui::skin {

class CCoreWindow : public CObject, public CCoreWindowFace, public CVirtualWindowFace {
public:
    // CInvalidObjectStateError when the front has no parent or the parent's
    // core offers no IVirtualWindowParent; CCastError when the object it
    // offers under that key is of another type.
    explicit CCoreWindow(IWindow* outerWindow);
    ~CCoreWindow() override;
    CCoreWindow(const CCoreWindow&) = delete;
    CCoreWindow& operator=(const CCoreWindow&) = delete;

    // The flags the listeners ask for (EVirtualWindowEvent bits).
    virtual uint32_t computeEventFlags() const;
    // Tells the host the computed flags when they differ from the last told.
    virtual void updateEventFlags();
    // lookupSkin, then the skin's layers or the skinless drawing, then the
    // windowless children, then the focus frame of a kind that shows it.
    void paint(IDraw* draw) override;
    virtual void paintSkin(IDraw* draw);
    virtual void paintWithoutSkin(IDraw* draw);
    virtual void paintChildren(IDraw* draw);
    void setTextColor(CColor color) override;
    void resetTextColor() override;
    void setBackColor(CColor color) override;
    void resetBackColor() override;
    void setVisible(bool visible) override;
    void setEnabled(bool enabled) override;
    void setPosition(CPoint position) override;
    void setSize(CSize size) override;
    void setRect(const CRect& rect) override;
    CRect getClientRect() const override;
    // A skinned control has no frame: the sizes and offsets stay as given.
    CSize clientToWindowSize(CSize size) const override;
    CSize clientToWindowLimitSize(CSize size) const override;
    CSize windowToClientSize(CSize size) const override;
    CPoint getClientOffset(CPoint position) const override;
    void invalidateLayout() override;
    bool updateLayout(bool force) override;
    void resetLayout() override;
    void setLayoutPosition(CPoint position) override;
    void setLayoutSize(const SLayoutSize& size) override;
    SLayoutSize getLayoutSize() const override;
    // Cached per size type (ESizeType; another type is CInvalidArgError).
    SLayoutSize getSizeLimit(int32_t type) override;
    virtual SLayoutSize computeDefaultSizeLimit(int32_t type);
    virtual SLayoutSize computeSkinSizeLimit(int32_t type);
    bool isFlexible() override;
    void fitSize(SLayoutSize& size) override;
    void setFont(IFont* font) override;
    P<IFont> getDefaultFont() const override;
    void setMenu(IWindowMenu* menu) override;
    void attachMenu(IWindowMenu* menu) override;
    // The child host under virtualWindowParentKey; null for other keys.
    P<IBase> queryObject(const String& key) override;
    // Skins are looked up at every paint, so the values' changes need no
    // notice.
    void propertyChanged(const String& name) override;
    void propertyAdded(const String& name) override;
    void propertyRemoved(const String& name) override;
    void propertiesCleared() override;
    // Finds the skin set and the skin; on a change loads the layers and
    // shows the state, or, left without a skin, redraws when asked.
    virtual void lookupSkin(bool redraw);
    // Whether the skin held is painted and measured; a kind answers false
    // for a skin of another kind, which then counts as none.
    virtual bool drawsWithSkin() const { return m_skin != nullptr; }
    // Fills the layer manager from the skin held; the base adds nothing.
    virtual void loadSkinLayers();
    // Shows the layers of the kind's current state; the base shows none.
    virtual void showState(bool redraw);
    // Stores the text; the base does not redraw.
    void setText(const String& text) override;
    void keyEvent(IKeyEvent* event) override;
    void mouseMoved(IMouseMoveEvent* event) override;
    void mouseButton(IMouseButtonEvent* event) override;
    void mouseCrossed(IMouseCrossEvent* event) override;
    void dragStarted(IMouseDragEvent* event) override;
    void dragMoved(IMouseDragEvent* event) override;
    void dragEnded(IMouseDragEvent* event, bool cancelled) override;
    void filesDropped(IFileDropEvent* event) override;
    // Redraws a kind that shows the focus.
    void setFocused(bool focused) override;
    // Whether the focused control draws a dotted frame inside its edge, in
    // its text colour (black by default); the base draws none.
    virtual bool showsFocusFrame() const { return false; }
    // Passes the control's size on to the layer manager.
    virtual void sizeChanged();
    // The topmost text layer's measure, else the host's.
    CSize computeTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const override;

    // The point, in the host's coordinates, lies in the rectangle, the right
    // and bottom edges included.
    bool hitTest(CPoint hostPosition) override;

    // The remaining ICoreWindow operations.
    String getText() const override;
    void setTextStyles(IBase* textStyles) override;
    bool getTextColor(CColor& color) const override;
    bool getBackColor(CColor& color) const override;
    bool isVisible() const override;
    bool isShowing() const override;
    bool isEnabled() const override;
    void setFocus() override;
    void setWindowSequence(IWindowSequence* sequence) override;
    CPoint getPosition() const override;
    CSize getSize() const override;
    CRect getRect() const override;
    CPoint getFrameInset() const override;
    void raise() override;
    void setSizeLimits(int32_t type, IGUISizeLimits* limits) override;
    void setCursor(IMouseCursor* cursor) override;
    // Only a frail enter/leave listener, and every remove that finds its
    // listener, recompute the event flags.
    void addMouseCrossListener(IMouseCrossListener* listener) override;
    void addKeptMouseCrossListener(IMouseCrossListener* listener) override;
    bool removeMouseCrossListener(IMouseCrossListener* listener) override;
    void addMouseMoveListener(IMouseMoveListener* listener) override;
    void addKeptMouseMoveListener(IMouseMoveListener* listener) override;
    bool removeMouseMoveListener(IMouseMoveListener* listener) override;
    void addMouseDragListener(IMouseDragListener* listener) override;
    void addKeptMouseDragListener(IMouseDragListener* listener) override;
    bool removeMouseDragListener(IMouseDragListener* listener) override;
    void addMouseButtonListener(IMouseButtonListener* listener) override;
    void addKeptMouseButtonListener(IMouseButtonListener* listener) override;
    bool removeMouseButtonListener(IMouseButtonListener* listener) override;
    // The parent window's platform core, for all four.
    PC<ICoreWindow> getHostCoreConst() const override;
    P<ICoreWindow> getHostCore() override;
    PC<ICoreWindow> getPlatformCoreConst() const override;
    P<ICoreWindow> getPlatformCore() override;
    void redraw(const CRect* rect, bool flag) override;
    void invalidate(const CRect* rect, bool flag) override;
    void update() override;
    P<IFont> getFont() const override;
    void addFileDropListener(IFileDropListener* listener) override;
    void addKeptFileDropListener(IFileDropListener* listener) override;
    bool removeFileDropListener(IFileDropListener* listener) override;
    void setAcceptFiles(bool accept) override;
    void addFocusListener(IWindowFocusListener* listener) override;
    void addKeptFocusListener(IWindowFocusListener* listener) override;
    bool removeFocusListener(IWindowFocusListener* listener) override;
    void queryObjectInto(const String& key, P<IBase>& object) override;
    // A skinned control tracks no rectangle listeners: remove answers false.
    void addRectListener(IWindowRectListener* listener) override;
    void addKeptRectListener(IWindowRectListener* listener) override;
    bool removeRectListener(IWindowRectListener* listener) override;
    void setDragDropTarget(IDragDropTarget* target) override;
    void setOwnedDragDropTarget(IDragDropTarget* target) override;
    void setToolTipText(const String& text) override;
    bool addKeyTrigger(IKeyTrigger* trigger) override;
    // Without a trigger manager nothing was registered: false.
    bool removeKeyTrigger(IKeyTrigger* trigger) override;
    void childFocusChanged(IWindow* child) override;

protected:
    void processWindowKeyEvent(IKeyEvent* event) override;
    CSize getHostTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const override;

    // The step of every kind with states: shows the layers of the transition
    // from the previous state (when it differs) with those of the new one,
    // none while the control is hidden; redraws the control when asked and
    // the shown layers changed or there is no skin.
    void switchState(const IStateSkin* skin, CLayerManager& layers, int32_t previous, int32_t next, bool redraw);
    // Moves the focus along the window sequence to the next (or previous)
    // window that is enabled and showing; stops after one round.
    void cycleFocus(bool backwards);
    // Whether the control acts on the key itself (a slider on its arrows):
    // such a key is not passed up to the parent, whose shortcuts may use it
    // too. The base owns none.
    virtual bool ownsKey(int32_t) const { return false; }

    IWindow* getOuterWindow() const { return m_outerWindow; }
    CLayerManager& getLayerManager() { return m_layerManager; }
    const PC<ISkinSet>& getSkinSet() const { return m_skinSet; }
    const P<ISkin>& getSkin() const { return m_skin; }
    void setDefaultSkinID(const String& id) { m_defaultSkinID = id; }
    uint32_t getToldEventFlags() const { return m_eventFlags; }

private:
    // A size-limit answer kept until the layout changes.
    struct SCachedSizeLimit {
        SLayoutSize limit;
        bool valid = false;
    };

    void takeOverFrontState();
    void feedKeyTriggers(int32_t action, int32_t key);
    // Whether the front's holding group places it by a layout.
    bool isLaidOutByLayout() const;
    void invalidateSizeLimits();
    // The host's note that the rectangle moved from the old one.
    void rectChanged(const CRect& oldRect);
    void invalidateWhole();

    IWindow* m_outerWindow;
    IWindow* m_parentWindow = nullptr;
    IVirtualWindowParent* m_host = nullptr;
    CRect m_rect;
    CColor m_backColor{0x00FFFFFF};
    bool m_backColorDefault = true;
    CColor m_textColor;
    bool m_textColorDefault = true;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_focused = false;
    bool m_acceptFiles = false;
    P<IFont> m_font;
    String m_text;
    P<IBase> m_textStyles;
    uint32_t m_eventFlags = 0;
    P<CVirtualWindowParent> m_childHost;
    TLazyFrailArray<IMouseMoveListener> m_mouseMoveListeners;
    TLazyFrailArray<IMouseDragListener> m_mouseDragListeners;
    TLazyFrailArray<IMouseButtonListener> m_mouseButtonListeners;
    TLazyFrailArray<IMouseCrossListener> m_mouseCrossListeners;
    TLazyFrailArray<IFileDropListener> m_fileDropListeners;
    TLazyFrailArray<IWindowFocusListener> m_focusListeners;
    SLayoutSize m_layoutSize;
    P<IWindowSequence> m_windowSequence;
    CLayerManager m_layerManager;
    PC<ISkinSet> m_skinSet;
    P<ISkin> m_skin;
    String m_defaultSkinID;
    mutable bool m_measuring = false;
    SLayoutSize m_lastLayoutSize;
    bool m_layoutSizeSeen = false;
    P<CKeyTriggerManager> m_keyTriggers;
    SCachedSizeLimit m_sizeLimits[sizeTypeCount];
};

}
