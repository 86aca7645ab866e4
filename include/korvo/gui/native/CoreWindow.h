// The base of every native core: it wraps one window handle that its
// subclass made, takes over the front's state and listeners when it is
// made, subclasses the window and finds itself again through the window
// property "korvo.gui.win32.CCoreWindow.this". Every message goes first to
// the message hooks (newest first), then to handleMessage, which turns it
// into the virtual handlers below and those into the toolkit's events, and
// last to the window procedure that was replaced. Handlers answer true when
// they handled the message, with the procedure's result in `result`.
//
// Parents reflect their controls' commands, notifications, owner drawing,
// colour requests and scroll messages to the controls' cores (the
// ...Reflected handlers). The front is not retained; the window system is.
// GUI thread only.
#pragma once

#include "korvo/FrailArray.h"
#include "korvo/KeyTriggerManager.h"
#include "korvo/Object.h"
#include "korvo/gui/native/DropTarget.h"
#include "korvo/gui/native/Win32CoreWindow.h"
#include "korvo/gui/native/Win32WindowSystem.h"
#include "korvo/gui/native/draw/Win32Handles.h"
#include "korvo/gui/window/Window.h"

#include "winapi/shell32.h"
#include "winapi/user32.h"

namespace korvo::gui::win32 {

class CCoreWindow : public CObject, public virtual IWin32CoreWindow {
public:
    // The window property through which the window procedure finds its core.
    static constexpr const char16_t* propertyName = u"korvo.gui.win32.CCoreWindow.this";
    // Posted to a top-level window to place it at its stored rectangle once
    // it is restored.
    static constexpr UINT placementRestoreMessage = 4444;

    CCoreWindow(HWND window, IWindow* front, IWin32WindowSystem* windowSystem);
    // Destroys the window when it still has one; the front is not told.
    ~CCoreWindow() override;
    CCoreWindow(const CCoreWindow&) = delete;
    CCoreWindow& operator=(const CCoreWindow&) = delete;

    // The core of a window, or null.
    static CCoreWindow* fromWindow(HWND window);

    // ICoreWindow.
    void setText(const String& text) override;
    String getText() const override;
    void setTextStyles(IBase* textStyles) override;
    void setTextColor(CColor color) override;
    void resetTextColor() override;
    bool getTextColor(CColor& color) const override;
    void setBackColor(CColor color) override;
    void resetBackColor() override;
    bool getBackColor(CColor& color) const override;
    void setVisible(bool visible) override;
    bool isVisible() const override;
    bool isShowing() const override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    void setFocus() override;
    void setWindowSequence(IWindowSequence* sequence) override;
    void setPosition(CPoint position) override;
    CPoint getPosition() const override;
    void setSize(CSize size) override;
    CSize getSize() const override;
    void setRect(const CRect& rect) override;
    CRect getRect() const override;
    CRect getClientRect() const override;
    CSize clientToWindowSize(CSize size) const override;
    CSize clientToWindowLimitSize(CSize size) const override;
    CSize windowToClientSize(CSize size) const override;
    CPoint getClientOffset(CPoint position) const override;
    CPoint getFrameInset() const override;
    void raise() override;
    void setSizeLimits(int32_t type, IGUISizeLimits* limits) override;
    void setCursor(IMouseCursor* cursor) override;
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
    PC<ICoreWindow> getHostCoreConst() const override;
    P<ICoreWindow> getHostCore() override;
    PC<ICoreWindow> getPlatformCoreConst() const override;
    P<ICoreWindow> getPlatformCore() override;
    void invalidateLayout() override;
    bool updateLayout(bool force) override;
    void resetLayout() override;
    void setLayoutPosition(CPoint position) override;
    void setLayoutSize(const SLayoutSize& size) override;
    SLayoutSize getLayoutSize() const override;
    SLayoutSize getSizeLimit(int32_t type) override;
    bool isFlexible() override;
    void fitSize(SLayoutSize& size) override;
    void redraw(const CRect* rect, bool flag) override;
    void invalidate(const CRect* rect, bool flag) override;
    void update() override;
    void setFont(IFont* font) override;
    P<IFont> getFont() const override;
    P<IFont> getDefaultFont() const override;
    CSize getTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const override;
    void addFileDropListener(IFileDropListener* listener) override;
    void addKeptFileDropListener(IFileDropListener* listener) override;
    bool removeFileDropListener(IFileDropListener* listener) override;
    void setAcceptFiles(bool accept) override;
    void addFocusListener(IWindowFocusListener* listener) override;
    void addKeptFocusListener(IWindowFocusListener* listener) override;
    bool removeFocusListener(IWindowFocusListener* listener) override;
    void setMenu(IWindowMenu* menu) override;
    void attachMenu(IWindowMenu* menu) override;
    P<IBase> queryObject(const String& key) override;
    void queryObjectInto(const String& key, P<IBase>& object) override;
    void propertyChanged(const String& name) override;
    void propertyAdded(const String& name) override;
    void propertyRemoved(const String& name) override;
    void propertiesCleared() override;
    void addRectListener(IWindowRectListener* listener) override;
    void addKeptRectListener(IWindowRectListener* listener) override;
    bool removeRectListener(IWindowRectListener* listener) override;
    void setDragDropTarget(IDragDropTarget* target) override;
    void setOwnedDragDropTarget(IDragDropTarget* target) override;
    void setToolTipText(const String& text) override;
    bool addKeyTrigger(IKeyTrigger* trigger) override;
    bool removeKeyTrigger(IKeyTrigger* trigger) override;
    void processKeyEvent(IKeyEvent* event) override;
    void childFocusChanged(IWindow* child) override;

    // IWin32CoreWindow.
    HWND getHWND() const override { return m_window; }
    int32_t allocateChildId() override;
    void setMouseInside(bool inside) override;
    void addMessageHandlerFrail(IWin32MessageHandler* handler) override;
    void addMessageHandler(IWin32MessageHandler* handler) override;
    bool removeMessageHandler(IWin32MessageHandler* handler) override;
    void setNotifyAfterSizeMove(bool notify) override { m_notifyAfterSizeMove = notify; }
    bool getNotifyAfterSizeMove() const override { return m_notifyAfterSizeMove; }

    // The "tooltips_class32" window while a tool tip is set.
    HWND getToolTipWindow() const { return m_toolTipWindow; }

    // The message table (CoreWindowMessages.cpp); the cores that paint or
    // close handle WM_PAINT and WM_CLOSE themselves and call this for the
    // rest.
    virtual bool handleMessage(LRESULT& result, UINT message, WPARAM wParam, LPARAM lParam);
    // The hooks, newest first; true when one consumed the message.
    virtual bool callMessageHandlers(LRESULT& result, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Destruction and theme messages (CoreWindowReflection.cpp).
    virtual bool onNcDestroy(LRESULT& result, WPARAM wParam, LPARAM lParam);
    virtual bool onDestroy(LRESULT& result);
    virtual bool onThemeChanged(LRESULT& result);
    // Reflection and colours (CoreWindowReflection.cpp).
    virtual bool onDrawItem(LRESULT& result, DRAWITEMSTRUCT* item);
    virtual bool onDrawItemReflected(LRESULT& result, DRAWITEMSTRUCT* item);
    virtual bool onCommand(LRESULT& result, UINT code, UINT id, HWND control);
    virtual bool onCommandReflected(LRESULT& result, UINT code, UINT id);
    virtual bool onCtlColor(LRESULT& result, UINT message, HDC dc, HWND control);
    virtual bool onCtlColorReflected(LRESULT& result, UINT message, HDC dc, HWND control);
    // Mouse (CoreWindowMouse.cpp); positions in client coordinates.
    virtual bool onMouseButton(LRESULT& result, UINT message, WPARAM wParam, CPoint position);
    virtual bool onMouseWheel(LRESULT& result, UINT keys, int delta, CPoint position);
    virtual bool onMouseMove(LRESULT& result, UINT keys, CPoint position);
    virtual bool onMouseLeave(LRESULT& result);
    virtual bool onCaptureChanged(LRESULT& result, HWND captor);
    virtual bool onEraseBackground(LRESULT& result, HDC dc);
    virtual bool onNotify(LRESULT& result, WPARAM wParam, NMHDR* header);
    virtual bool onNotifyReflected(LRESULT& result, WPARAM wParam, NMHDR* header);
    virtual bool onDropFiles(LRESULT& result, HDROP drop);
    // Keys and focus (CoreWindowKeys.cpp).
    virtual bool onSetFocus(LRESULT& result);
    virtual bool onKillFocus(LRESULT& result);
    virtual bool onKey(LRESULT& result, int virtualKey, bool down, int repeatCount);
    virtual bool onInitMenu(LRESULT& result, HMENU menu);
    // Placement (CoreWindowPlacement.cpp).
    virtual bool onMove(LRESULT& result);
    virtual bool onSize(LRESULT& result, UINT sizeType);
    virtual bool onSizing(LRESULT& result, UINT edge, RECT* rect);
    virtual bool onEnterSizeMove(LRESULT& result);
    virtual bool onExitSizeMove(LRESULT& result);
    virtual bool onSetCursor(LRESULT& result, WPARAM wParam, UINT hitTest, UINT mouseMessage);
    virtual bool onScroll(LRESULT& result, UINT message, UINT code, HWND control);
    virtual bool onScrollReflected(LRESULT& result, UINT message, UINT code, HWND control);
    virtual bool onWindowPosChanging(LRESULT& result, WINDOWPOS* position);
    virtual bool onWindowPosChanged(LRESULT& result, WINDOWPOS* position);
    virtual bool onGetMinMaxInfo(LRESULT& result, MINMAXINFO* info);

    // Every move and size the core makes; answers SetWindowPos's result.
    BOOL placeWindow(UINT flags, int x, int y, int width, int height);
    // A lParam position widened against the cursor position of the message
    // being handled (`screen`: the position is in screen coordinates).
    CPoint widenPosition(LPARAM lParam, bool screen) const;
    // Moves the focus along the window sequence.
    void moveFocus(bool backwards);
    void notifyRectListeners();
    P<IWin32Brush> getBackgroundBrush();

    IWindow* m_front;
    P<IWin32WindowSystem> m_windowSystem;
    HWND m_window;

private:
    friend struct CoreWindowProcedure;

    void takeOverFront();
    // In the window system's hover poll while mouse-cross listeners are
    // registered.
    void joinHoverPoll();
    void leaveHoverPoll();
    bool isTopLevel() const;
    // The stored rectangle, refreshed from the window unless it is minimized.
    RECT storedRect() const;
    void refreshStoredRect();
    void restorePlacement();
    void endDrag(CPoint position, bool cancelled);
    // Releases held trigger keys, sets the front's focus flag and tells the
    // focus listeners.
    void noteFocus(bool hasFocus);
    void releaseDropTarget();
    void registerDropTarget(IDragDropTarget* target, bool owned);
    void destroyToolTip();

    P<IBase> m_textStyles;
    int32_t m_childIdCounter = 1000;
    bool m_cursorInside = false;
    bool m_hoverRegistered = false;
    SLayoutSize m_layoutSize;
    TFrailArray<IMouseMoveListener> m_mouseMoveListeners;
    TFrailArray<IMouseDragListener> m_mouseDragListeners;
    TFrailArray<IMouseButtonListener> m_mouseButtonListeners;
    TFrailArray<IMouseCrossListener> m_mouseCrossListeners;
    TFrailArray<IFileDropListener> m_fileDropListeners;
    bool m_acceptFiles = false;
    CColor m_textColor;
    bool m_textColorUnset = true;
    CColor m_backColor;
    bool m_backColorUnset = true;
    P<IWin32Brush> m_backgroundBrush;
    P<IFont> m_font;
    WNDPROC m_replacedProcedure = nullptr;
    P<IWindowSequence> m_windowSequence;
    P<IWindowMenu> m_menu;
    TFrailArray<IWindowFocusListener> m_focusListeners;
    HMENU m_lastMenu = nullptr;
    TFrailArray<IWin32MessageHandler> m_messageHandlers;
    TFrailArray<IWindowRectListener> m_rectListeners;
    bool m_ownPlacement = false;
    int32_t m_dragButton = -1;
    CPoint m_dragStart;
    CPoint m_dragLast;
    bool m_dragNotMoved = false;
    P<IWin32MouseCursor> m_cursor;
    // Registered for the window; none when the registration failed.
    P<CDropTarget> m_dropTarget;
    HWND m_toolTipWindow = nullptr;
    bool m_forcedWidth = false;
    int m_forcedWidthValue = 0;
    bool m_forcedHeight = false;
    int m_forcedHeightValue = 0;
    bool m_forcedPosition = false;
    int m_forcedX = 0;
    int m_forcedY = 0;
    mutable RECT m_storedRect{};
    bool m_placementPending = false;
    bool m_inSizeMove = false;
    bool m_notifyAfterSizeMove = false;
    bool m_destroying = false;
    // The window that still carries the property after WM_DESTROY, until
    // WM_NCDESTROY takes it off.
    HWND m_propertyWindow = nullptr;
    P<CKeyTriggerManager> m_keyTriggers;
};

}
