// The core window's life: construction from the front, the window
// procedure, destruction, and the plain operations of ICoreWindow.
#include "korvo/gui/native/CoreWindow.h"

#include "korvo/Cast.h"
#include "korvo/Enumerations.h"
#include "korvo/gui/native/controls/Win32CoreMenu.h"
#include "korvo/gui/native/draw/Win32Font.h"
#include "korvo/gui/window/KeyEvent.h"
#include "korvo/windows/WideText.h"

#include "winapi/comctl32.h"
#include "winapi/windows.h"

#include <vector>

namespace korvo::gui::win32 {

// Receives every message of a window whose procedure the constructor replaced. Registered message
// handlers come first, then handleMessage, and what neither consumes goes to the procedure the
// window had before, so native controls keep their own behaviour.
struct CoreWindowProcedure {
    static LRESULT call(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // No core is found once the property has been removed; such messages get the default
        // treatment.
        CCoreWindow* found = CCoreWindow::fromWindow(window);
        if (!found)
            return CallWindowProcW(DefWindowProcW, window, message, wParam, lParam);
        // A handler may drop the last reference held elsewhere.
        const P<CCoreWindow> core(found);
        // Copied before any handler runs, so the call at the end does not depend on what a handler
        // does to the member.
        const WNDPROC replaced = core->m_replacedProcedure;
        LRESULT result = 0;
        if (core->callMessageHandlers(result, message, wParam, lParam))
            return result;
        if (core->handleMessage(result, message, wParam, lParam))
            return result;
        return CallWindowProcW(replaced ? replaced : DefWindowProcW, window, message, wParam, lParam);
    }
};

// Binds the object to an existing window. The property is set before the procedure is swapped,
// because messages may arrive as soon as the swap is done and the procedure finds its object
// through that property alone.
CCoreWindow::CCoreWindow(HWND window, IWindow* front, IWin32WindowSystem* windowSystem)
    : m_front(front)
    , m_windowSystem(windowSystem)
    , m_window(window)
    , m_propertyWindow(window)
{
    m_layoutSize.widthSet = true;
    m_layoutSize.heightSet = true;
    GetWindowRect(m_window, &m_storedRect);
    // The getters return false when the front has no colour of its own, which is stored as
    // "unset".
    m_textColorUnset = !m_front->getTextColor(m_textColor);
    m_backColorUnset = !m_front->getBackColor(m_backColor);
    SetPropW(m_window, propertyName, static_cast<CCoreWindow*>(this));
    // SetWindowLongPtrW returns the previous procedure, which is needed for unhandled messages and
    // for the restore in the destructor.
    m_replacedProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CoreWindowProcedure::call)));
    SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    takeOverFront();
}

// Replays on the window what was set on the front before this core existed. It runs inside the
// constructor, where a derived override cannot be reached; the qualified calls make that explicit.
void CCoreWindow::takeOverFront()
{
    CCoreWindow::setFont(m_front->getFont().get());
    CCoreWindow::setVisible(m_front->isVisible());
    EnableWindow(m_window, m_front->isEnabled() ? TRUE : FALSE);
    CCoreWindow::setText(m_front->getText());
    CCoreWindow::setWindowSequence(m_front->getWindowSequence().get());
    // The focus listeners are copied further down, so a WM_SETFOCUS caused by this call notifies
    // none of them.
    if (m_front->hasFocus())
        SetFocus(m_window);
    CCoreWindow::setCursor(m_front->getCursor().get());

    // The listeners are copied straight into the list, past addMouseCrossListener, so the hover
    // poll has to be joined separately.
    m_mouseCrossListeners.addAll(m_front->enumMouseCrossListeners());
    if (m_mouseCrossListeners.getCount() > 0)
        joinHoverPoll();
    m_mouseMoveListeners.addAll(m_front->enumMouseMoveListeners());
    m_mouseDragListeners.addAll(m_front->enumMouseDragListeners());
    m_mouseButtonListeners.addAll(m_front->enumMouseButtonListeners());
    m_rectListeners.addAll(m_front->enumRectListeners());
    m_focusListeners.addAll(m_front->enumFocusListeners());
    m_fileDropListeners.addAll(m_front->enumFileDropListeners());

    CCoreWindow::setAcceptFiles(m_front->getAcceptFiles());
    const PFrail<IDragDropTarget> target = m_front->getDragDropTarget();
    // holdsReference() carries over whether the front owned its target, the same choice that
    // setDragDropTarget and setOwnedDragDropTarget offer.
    registerDropTarget(target.get(), target.holdsReference());

    const P<IWindowMenu> menu = m_front->getMenu();
    // Takes off a menu the window may already have; attachMenu with null only clears the member.
    if (!menu)
        SetMenu(m_window, nullptr);
    CCoreWindow::attachMenu(menu.get());
    CCoreWindow::setToolTipText(m_front->getToolTipText());

    m_ownPlacement = false;
    const P<IEnum> triggers = m_front->enumKeyTriggers();
    // A null enumeration counts as empty, and elements that are not key triggers are passed over.
    while (triggers && triggers->hasMoreElements()) {
        const P<IBase> trigger = triggers->nextElement();
        if (IKeyTrigger* keyTrigger = cast<IKeyTrigger>(trigger.get()))
            CCoreWindow::addKeyTrigger(keyTrigger);
    }
}

CCoreWindow::~CCoreWindow()
{
    // DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns, so handlers of this
    // object still run under this flag. Derived parts are already gone at this point, and virtual
    // calls end in CCoreWindow's own versions.
    m_destroying = true;
    if (m_window)
        DestroyWindow(m_window);
    m_destroying = false;
    // Between WM_DESTROY and WM_NCDESTROY the window still carries the
    // property; it must not lead a later message here. The rest of its
    // messages go to the procedure it had before.
    if (m_propertyWindow && IsWindow(m_propertyWindow)
        && GetPropW(m_propertyWindow, propertyName) == static_cast<CCoreWindow*>(this)) {
        // The comparison above also covers a handle that Windows has since given to another
        // window: only a property that still points here is removed.
        RemovePropW(m_propertyWindow, propertyName);
        // The old procedure goes back only if ours is still the current one. If someone subclassed
        // the window later, writing it back would cut their procedure out of the chain.
        if (m_replacedProcedure
            && GetWindowLongPtrW(m_propertyWindow, GWLP_WNDPROC)
                == reinterpret_cast<LONG_PTR>(&CoreWindowProcedure::call))
            SetWindowLongPtrW(m_propertyWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_replacedProcedure));
    }
    // Must come before m_windowSystem is reset, since leaving the poll calls it.
    leaveHoverPoll();
    m_keyTriggers.reset();
    releaseDropTarget();
    m_cursor.reset();
    m_menu.reset();
    m_windowSequence.reset();
    m_font.reset();
    m_backgroundBrush.reset();
    m_windowSystem.reset();
    m_textStyles.reset();
}

// Null for a null handle and for windows that carry no such property, such as those of other code.
CCoreWindow* CCoreWindow::fromWindow(HWND window)
{
    return window ? static_cast<CCoreWindow*>(GetPropW(window, propertyName)) : nullptr;
}

// Newest handler first. The first one to return true settles the message; the walk goes on, but
// the remaining handlers are not called.
bool CCoreWindow::callMessageHandlers(LRESULT& result, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_messageHandlers.getCount() == 0)
        return false;
    ICoreWindow* core = mustCast<ICoreWindow>(static_cast<IWin32CoreWindow*>(this));
    bool consumed = false;
    m_messageHandlers.notifyNewestFirst([&](IWin32MessageHandler* handler) {
        if (!consumed)
            consumed = handler->handleMessage(core, result, message, wParam, lParam);
    });
    return consumed;
}

void CCoreWindow::setText(const String& text)
{
    if (m_window)
        SetWindowTextW(m_window, korvo::win32::wideTextOf(text).c_str());
}

String CCoreWindow::getText() const
{
    if (!m_window)
        return String::emptyUTF8();
    // The length excludes the terminator and may be larger than the real text, so the string is
    // built from the count actually copied. For "abc" the length is 3, the buffer holds 4 units
    // and 3 are copied.
    const int length = GetWindowTextLengthW(m_window);
    std::vector<char16_t> buffer(static_cast<size_t>(length) + 1);
    const int copied = GetWindowTextW(m_window, buffer.data(), length + 1);
    return String::fromWideCount(buffer.data(), copied);
}

void CCoreWindow::setTextStyles(IBase* textStyles)
{
    m_textStyles = textStyles;
}

// Only stores the colour; nothing is repainted until the window is invalidated.
void CCoreWindow::setTextColor(CColor color)
{
    m_textColor = color;
    m_textColorUnset = false;
}

void CCoreWindow::resetTextColor()
{
    m_textColorUnset = true;
}

// On false the caller's colour is left untouched.
bool CCoreWindow::getTextColor(CColor& color) const
{
    if (m_textColorUnset)
        return false;
    color = m_textColor;
    return true;
}

void CCoreWindow::setBackColor(CColor color)
{
    m_backColor = color;
    m_backColorUnset = false;
    // The brush was made for the previous colour and must not outlive it.
    m_backgroundBrush.reset();
}

void CCoreWindow::resetBackColor()
{
    m_backColorUnset = true;
    m_backgroundBrush.reset();
}

bool CCoreWindow::getBackColor(CColor& color) const
{
    if (m_backColorUnset)
        return false;
    color = m_backColor;
    return true;
}

void CCoreWindow::setVisible(bool visible)
{
    if (m_window)
        ShowWindow(m_window, visible ? SW_SHOW : SW_HIDE);
}

// Looks at the window's own style bit, so a visible child in a hidden parent still counts as
// visible; isShowing takes the parents into account.
bool CCoreWindow::isVisible() const
{
    return m_window && (GetWindowLongPtrW(m_window, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool CCoreWindow::isShowing() const
{
    for (HWND window = m_window; window; window = GetParent(window)) {
        if (!IsWindowVisible(window))
            return false;
        // Stops at the first window that is not a child, because GetParent would go on to the
        // owner of a popup. A dialog owned by a hidden main window therefore still counts as
        // showing.
        if (!(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD))
            break;
    }
    return true;
}

void CCoreWindow::setEnabled(bool enabled)
{
    if (m_window)
        EnableWindow(m_window, enabled ? TRUE : FALSE);
}

bool CCoreWindow::isEnabled() const
{
    return m_window && IsWindowEnabled(m_window);
}

void CCoreWindow::setFocus()
{
    if (m_window)
        SetFocus(m_window);
}

void CCoreWindow::setWindowSequence(IWindowSequence* sequence)
{
    m_windowSequence = sequence;
}

void CCoreWindow::setSizeLimits(int32_t, IGUISizeLimits*)
{
}

void CCoreWindow::setCursor(IMouseCursor* cursor)
{
    m_cursor = mustCast<IWin32MouseCursor>(cursor);
}

void CCoreWindow::addMouseCrossListener(IMouseCrossListener* listener)
{
    m_mouseCrossListeners.add(listener);
    joinHoverPoll();
}

void CCoreWindow::addKeptMouseCrossListener(IMouseCrossListener* listener)
{
    m_mouseCrossListeners.addKept(listener);
    joinHoverPoll();
}

// Removing the last listener also ends the polling for this window; while others remain, it goes
// on.
bool CCoreWindow::removeMouseCrossListener(IMouseCrossListener* listener)
{
    const bool removed = m_mouseCrossListeners.remove(listener);
    if (removed && m_mouseCrossListeners.getCount() == 0)
        leaveHoverPoll();
    return removed;
}

// The flag keeps the window registered at most once, however many listeners are added.
void CCoreWindow::joinHoverPoll()
{
    if (m_hoverRegistered)
        return;
    m_windowSystem->addCoreWindow(this);
    m_hoverRegistered = true;
}

void CCoreWindow::leaveHoverPoll()
{
    if (!m_hoverRegistered)
        return;
    // Cleared before the call, so a repeated call from within it returns at once.
    m_hoverRegistered = false;
    m_windowSystem->removeCoreWindow(this);
}

void CCoreWindow::addMouseMoveListener(IMouseMoveListener* listener)
{
    m_mouseMoveListeners.add(listener);
}

void CCoreWindow::addKeptMouseMoveListener(IMouseMoveListener* listener)
{
    m_mouseMoveListeners.addKept(listener);
}

bool CCoreWindow::removeMouseMoveListener(IMouseMoveListener* listener)
{
    return m_mouseMoveListeners.remove(listener);
}

void CCoreWindow::addMouseDragListener(IMouseDragListener* listener)
{
    m_mouseDragListeners.add(listener);
}

void CCoreWindow::addKeptMouseDragListener(IMouseDragListener* listener)
{
    m_mouseDragListeners.addKept(listener);
}

bool CCoreWindow::removeMouseDragListener(IMouseDragListener* listener)
{
    return m_mouseDragListeners.remove(listener);
}

void CCoreWindow::addMouseButtonListener(IMouseButtonListener* listener)
{
    m_mouseButtonListeners.add(listener);
}

void CCoreWindow::addKeptMouseButtonListener(IMouseButtonListener* listener)
{
    m_mouseButtonListeners.addKept(listener);
}

bool CCoreWindow::removeMouseButtonListener(IMouseButtonListener* listener)
{
    return m_mouseButtonListeners.remove(listener);
}

PC<ICoreWindow> CCoreWindow::getHostCoreConst() const
{
    return PC<ICoreWindow>(static_cast<const IWin32CoreWindow*>(this));
}

P<ICoreWindow> CCoreWindow::getHostCore()
{
    return P<ICoreWindow>(static_cast<IWin32CoreWindow*>(this));
}

PC<ICoreWindow> CCoreWindow::getPlatformCoreConst() const
{
    return getHostCoreConst();
}

P<ICoreWindow> CCoreWindow::getPlatformCore()
{
    return getHostCore();
}

// Clears only the flags. The old width and height stay, and setLayoutPosition would still use them
// until a new size is set.
void CCoreWindow::invalidateLayout()
{
    m_layoutSize.widthSet = false;
    m_layoutSize.heightSet = false;
}

bool CCoreWindow::updateLayout(bool)
{
    return false;
}

void CCoreWindow::resetLayout()
{
}

// Combines the new position with the stored layout size and calls setRect only on a difference,
// which spares needless move and size messages. With a layout size of 100 by 30 and a current
// rectangle of 10, 20, 100, 30, the position 10, 20 does nothing.
void CCoreWindow::setLayoutPosition(CPoint position)
{
    const CRect wanted{position.x, position.y, m_layoutSize.width, m_layoutSize.height};
    const CRect current = getRect();
    if (wanted.x != current.x || wanted.y != current.y || wanted.width != current.width
        || wanted.height != current.height)
        setRect(wanted);
}

void CCoreWindow::setLayoutSize(const SLayoutSize& size)
{
    m_layoutSize = size;
}

SLayoutSize CCoreWindow::getLayoutSize() const
{
    return m_layoutSize;
}

// Reports 0 by 0 as a set limit, whichever limit is asked for.
SLayoutSize CCoreWindow::getSizeLimit(int32_t)
{
    SLayoutSize limit;
    limit.width = 0;
    limit.height = 0;
    limit.widthSet = true;
    limit.heightSet = true;
    return limit;
}

bool CCoreWindow::isFlexible()
{
    return false;
}

void CCoreWindow::fitSize(SLayoutSize&)
{
}

// Paints before it returns, whereas invalidate alone leaves the painting to a later WM_PAINT.
void CCoreWindow::redraw(const CRect* rect, bool flag)
{
    invalidate(rect, flag);
    update();
}

// A null rectangle stands for the whole client area. Child windows are invalidated too, and the
// flag is ignored.
void CCoreWindow::invalidate(const CRect* rect, bool)
{
    if (!m_window)
        return;
    if (rect) {
        // RECT holds edges, not a size: x 10, y 20, width 30, height 40 becomes 10, 20, 40, 60.
        const RECT area{rect->x, rect->y, rect->x + rect->width, rect->y + rect->height};
        RedrawWindow(m_window, &area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    } else {
        RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

void CCoreWindow::update()
{
    RECT area{};
    // GetUpdateRect returns zero when nothing is pending, and then no painting is forced.
    if (m_window && GetUpdateRect(m_window, &area, FALSE))
        RedrawWindow(m_window, &area, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// A null font puts the stock GUI font on the window, while m_font becomes null.
void CCoreWindow::setFont(IFont* font)
{
    const P<IWin32Font> native = mustCast<IWin32Font>(font);
    const HGDIOBJ handle = native ? static_cast<HGDIOBJ>(native->getHFont()) : GetStockObject(DEFAULT_GUI_FONT);
    if (m_window)
        SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(handle), 0);
    // Replaced only after the window has the new handle; letting the old font go earlier could
    // delete one the window still draws with.
    m_font = font;
}

P<IFont> CCoreWindow::getFont() const
{
    return m_font;
}

P<IFont> CCoreWindow::getDefaultFont() const
{
    return adopt<IFont>(new CFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), nullptr, false));
}

// Measures the text as a single line; line breaks in it do not add height. A given font is used
// first, then the window's own. Without a window the result is 0 by 0.
CSize CCoreWindow::getTextExtent(const String& text, const PFrail<IFont>& font, int32_t) const
{
    HFONT handle = nullptr;
    if (const P<IWin32Font> native = mustCast<IWin32Font>(font.get()))
        handle = native->getHFont();
    else if (m_window)
        handle = reinterpret_cast<HFONT>(SendMessageW(m_window, WM_GETFONT, 0, 0));
    const HDC dc = m_window ? GetWindowDC(m_window) : nullptr;
    if (!dc)
        return CSize{0, 0};
    const HGDIOBJ previous = handle ? SelectObject(dc, handle) : nullptr;
    SIZE extent{};
    const std::u16string shown = korvo::win32::wideTextOf(text);
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The previous font goes back before the context is released, since a font that is still
    // selected cannot be deleted properly by its owner.
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(m_window, dc);
    // The height comes from the font's metrics, so it does not depend on the text.
    return CSize{extent.cx, metrics.tmHeight};
}

void CCoreWindow::addFileDropListener(IFileDropListener* listener)
{
    m_fileDropListeners.add(listener);
}

void CCoreWindow::addKeptFileDropListener(IFileDropListener* listener)
{
    m_fileDropListeners.addKept(listener);
}

bool CCoreWindow::removeFileDropListener(IFileDropListener* listener)
{
    return m_fileDropListeners.remove(listener);
}

void CCoreWindow::setAcceptFiles(bool accept)
{
    m_acceptFiles = accept;
    if (m_window)
        DragAcceptFiles(m_window, accept ? TRUE : FALSE);
}

void CCoreWindow::addFocusListener(IWindowFocusListener* listener)
{
    m_focusListeners.add(listener);
}

void CCoreWindow::addKeptFocusListener(IWindowFocusListener* listener)
{
    m_focusListeners.addKept(listener);
}

bool CCoreWindow::removeFocusListener(IWindowFocusListener* listener)
{
    return m_focusListeners.remove(listener);
}

// Only takes the menu off the window; a non-null menu is put on by attachMenu, and m_menu is not
// changed here.
void CCoreWindow::setMenu(IWindowMenu* menu)
{
    if (!menu && m_window)
        SetMenu(m_window, nullptr);
}

void CCoreWindow::attachMenu(IWindowMenu* menu)
{
    m_menu = menu;
    // A menu without its core yet is put on the window by its core.
    const P<ICoreMenuElement> core = menu ? menu->getCore() : nullptr;
    if (m_window && core)
        SetMenu(m_window, mustCast<IWin32CoreMenu>(core.get())->getHMENU());
}

P<IBase> CCoreWindow::queryObject(const String&)
{
    return nullptr;
}

void CCoreWindow::queryObjectInto(const String&, P<IBase>& object)
{
    object.reset();
}

void CCoreWindow::propertyChanged(const String&)
{
}
void CCoreWindow::propertyAdded(const String&)
{
}
void CCoreWindow::propertyRemoved(const String&)
{
}
void CCoreWindow::propertiesCleared()
{
}

void CCoreWindow::addRectListener(IWindowRectListener* listener)
{
    m_rectListeners.add(listener);
}

void CCoreWindow::addKeptRectListener(IWindowRectListener* listener)
{
    m_rectListeners.addKept(listener);
}

bool CCoreWindow::removeRectListener(IWindowRectListener* listener)
{
    return m_rectListeners.remove(listener);
}

void CCoreWindow::setDragDropTarget(IDragDropTarget* target)
{
    registerDropTarget(target, false);
}

void CCoreWindow::setOwnedDragDropTarget(IDragDropTarget* target)
{
    registerDropTarget(target, true);
}

void CCoreWindow::releaseDropTarget()
{
    if (!m_dropTarget)
        return;
    // Revoked while m_dropTarget still holds its reference, so the object outlives its
    // registration.
    if (m_window)
        RevokeDragDrop(m_window);
    m_dropTarget.reset();
}

// OLE accepts one drop target per window and refuses a second, so the old one is revoked first. A
// null target therefore just removes the current one.
void CCoreWindow::registerDropTarget(IDragDropTarget* target, bool owned)
{
    releaseDropTarget();
    if (!target || !m_window)
        return;
    m_dropTarget = adopt(new CDropTarget(m_front, m_window, target, owned));
    // A failed registration keeps no target.
    if (FAILED(RegisterDragDrop(m_window, m_dropTarget.get())))
        m_dropTarget.reset();
}

void CCoreWindow::setToolTipText(const String& text)
{
    // Null or empty text removes the tooltip window altogether; a later text creates a new one.
    if (text.isNull() || text.isEmpty()) {
        destroyToolTip();
        return;
    }
    if (!m_window)
        return;
    // Kept in a local because info points into it until the messages below have been sent. "a\nb"
    // becomes "a\r\nb".
    std::u16string shown = korvo::win32::wideTextOf(text.replaceLatin1("\n", "\r\n"));
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    // TTF_IDISHWND makes the whole window the tool, with its handle as the id. TTF_SUBCLASS lets
    // the tooltip watch the window's mouse messages itself, so none have to be relayed.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = m_window;
    info.uId = reinterpret_cast<UINT_PTR>(m_window);
    info.hinst = GetModuleHandleW(nullptr);
    info.lpszText = shown.data();
    // The same hwnd and uId identify the tool added earlier, so its text is replaced in place.
    if (m_toolTipWindow) {
        SendMessageW(m_toolTipWindow, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
        return;
    }
    // m_window is the owner, so Windows destroys the tooltip along with it.
    m_toolTipWindow = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0,
                                      0, m_window, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_toolTipWindow)
        return;
    SendMessageW(m_toolTipWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    // Without a maximum width a tooltip shows a single line and ignores line breaks. The large
    // value leaves the breaking to those in the text.
    SendMessageW(m_toolTipWindow, TTM_SETMAXTIPWIDTH, 0, 10000);
}

void CCoreWindow::destroyToolTip()
{
    if (!m_toolTipWindow)
        return;
    const HWND toolTip = m_toolTipWindow;
    // Cleared before the destruction, so that messages sent during it no longer lead to the dying
    // window.
    m_toolTipWindow = nullptr;
    DestroyWindow(toolTip);
}

bool CCoreWindow::addKeyTrigger(IKeyTrigger* trigger)
{
    // The manager exists only from the first trigger on, which is why its other users test for
    // null.
    if (!m_keyTriggers)
        m_keyTriggers = CKeyTriggerManager::create();
    m_keyTriggers->addTrigger(P<IKeyTrigger>(trigger));
    return true;
}

bool CCoreWindow::removeKeyTrigger(IKeyTrigger* trigger)
{
    if (!m_keyTriggers)
        return false;
    m_keyTriggers->removeTrigger(trigger);
    return true;
}

// The window's own triggers see the key first, then the event climbs from parent to parent, so a
// trigger on a frame also works while a child has the focus.
void CCoreWindow::processKeyEvent(IKeyEvent* event)
{
    if (m_keyTriggers && event) {
        if (event->getAction() == keyDown)
            m_keyTriggers->keyDown(event->getKey());
        else if (event->getAction() == keyUp)
            m_keyTriggers->keyUp(event->getKey());
    }
    if (const P<IWindow> parent = m_front->getParent())
        parent->processKeyEvent(event);
}

void CCoreWindow::childFocusChanged(IWindow*)
{
    // A key held now may be released in another window, and that key-up would not arrive here; the
    // trigger would go on seeing the key as pressed.
    if (m_keyTriggers)
        m_keyTriggers->releaseAllKeys();
    if (const P<IWindow> parent = m_front->getParent())
        parent->childFocusChanged(m_front);
}

int32_t CCoreWindow::allocateChildId()
{
    // Ids are not handed back, so a destroyed child's id does not turn up again on a newer one.
    return ++m_childIdCounter;
}

// Reports changes only: repeated calls with the same state notify nobody. The event carries 0 for
// entering and 1 for leaving.
void CCoreWindow::setMouseInside(bool inside)
{
    if (inside == m_cursorInside)
        return;
    const P<CMouseCrossEvent> event = adopt(new CMouseCrossEvent(m_front, inside ? 0 : 1));
    // Set before the listeners run, so a listener that leads back here with the same state causes
    // no second event.
    m_cursorInside = inside;
    m_mouseCrossListeners.notifyNewestFirst(
        [&](IMouseCrossListener* listener) { listener->mouseCrossed(event.get()); });
}

void CCoreWindow::addMessageHandlerFrail(IWin32MessageHandler* handler)
{
    m_messageHandlers.add(handler);
}

void CCoreWindow::addMessageHandler(IWin32MessageHandler* handler)
{
    m_messageHandlers.addKept(handler);
}

bool CCoreWindow::removeMessageHandler(IWin32MessageHandler* handler)
{
    return m_messageHandlers.remove(handler);
}

}
