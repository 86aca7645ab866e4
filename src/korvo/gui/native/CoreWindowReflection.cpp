// What a parent core passes on to its controls' cores (commands,
// notifications, owner drawing, colours, scroll messages), the background,
// the cursor, dropped files and the destruction messages.
#include "korvo/gui/native/CoreWindow.h"

#include "korvo/Cast.h"
#include "korvo/System.h"
#include "korvo/gui/native/controls/Win32CoreMenu.h"
#include "korvo/gui/window/FileDropEvent.h"
#include "korvo/windows/WideText.h"

#include <string>
#include <utility>

namespace korvo::gui::win32 {

namespace {

// Finishes a drop list however its handling ends.
class CDropFinish {
public:
    explicit CDropFinish(HDROP drop) : m_drop(drop) {}
    ~CDropFinish() { DragFinish(m_drop); }
    // A copy would call DragFinish() a second time on the same handle.
    CDropFinish(const CDropFinish&) = delete;
    CDropFinish& operator=(const CDropFinish&) = delete;

private:
    HDROP m_drop;
};

// Asks for the length first, which excludes the terminator, then for the text. The buffer size is
// one larger because the call also writes a terminator, which lands on the string's own. The final
// resize follows the count actually copied, so a failed call gives an empty name.
std::u16string droppedFile(HDROP drop, UINT index)
{
    std::u16string name(DragQueryFileW(drop, index, nullptr, 0), u'\0');
    const UINT copied = DragQueryFileW(drop, index, name.data(), static_cast<UINT>(name.size() + 1));
    name.resize(copied);
    return name;
}

}

// Windows sends this to the parent, while the control's own core knows how to draw. A null item or
// a control without a core gives false, and so does a core that keeps the default reflected
// handler below. onNotify() works the same way.
bool CCoreWindow::onDrawItem(LRESULT& result, DRAWITEMSTRUCT* item)
{
    CCoreWindow* child = item ? fromWindow(item->hwndItem) : nullptr;
    return child && child->onDrawItemReflected(result, item);
}

bool CCoreWindow::onDrawItemReflected(LRESULT&, DRAWITEMSTRUCT*)
{
    return false;
}

bool CCoreWindow::onCommand(LRESULT& result, UINT code, UINT id, HWND control)
{
    // A control handle means the command comes from a child and goes to that child's core; the
    // menu branch below is for commands without one.
    if (control) {
        CCoreWindow* child = fromWindow(control);
        return child && child->onCommandReflected(result, code, id);
    }
    // A menu command goes to the core of the menu last opened, whose table
    // holds the ids of all its sub menus; the remembered menu is spent.
    if (code != 0 || !m_lastMenu)
        return false;
    const HMENU menu = std::exchange(m_lastMenu, nullptr);
    const P<IBase> owner = m_windowSystem ? m_windowSystem->findMenuOwner(menu) : nullptr;
    if (IMenuElement* element = cast<IMenuElement>(owner.get())) {
        // The references held here keep the menu and its core alive during commandChosen(),
        // whatever the chosen command lets go of.
        const P<ICoreMenuElement> core = element->getCore();
        if (IWin32CoreMenu* nativeMenu = cast<IWin32CoreMenu>(core.get()))
            nativeMenu->commandChosen(static_cast<int32_t>(id));
    }
    return false;
}

bool CCoreWindow::onCommandReflected(LRESULT&, UINT, UINT)
{
    return false;
}

bool CCoreWindow::onCtlColor(LRESULT& result, UINT message, HDC dc, HWND control)
{
    CCoreWindow* child = fromWindow(control);
    return child && child->onCtlColorReflected(result, message, dc, control);
}

// Windows paints the control's background with the brush returned in result and its text with the
// colours set on dc. One set colour is enough to answer; with neither set the default colours
// apply.
bool CCoreWindow::onCtlColorReflected(LRESULT& result, UINT, HDC dc, HWND)
{
    if (m_backColorUnset && m_textColorUnset)
        return false;
    if (!m_backColorUnset) {
        SetBkColor(dc, m_backColor.getValue());
        const P<IWin32Brush> brush = getBackgroundBrush();
        result = reinterpret_cast<LRESULT>(brush ? brush->getHBrush() : nullptr);
    }
    if (!m_textColorUnset) {
        SetTextColor(dc, m_textColor.getValue());
        // With a text colour alone, the background falls back to the system's face colour, and
        // getBackgroundBrush() picks the same colour for the brush, so the area behind the text
        // matches the rest.
        if (m_backColorUnset) {
            const COLORREF face = GetSysColor(COLOR_3DFACE);
            const P<IWin32Brush> brush = getBackgroundBrush();
            result = reinterpret_cast<LRESULT>(brush ? brush->getHBrush() : nullptr);
            SetBkColor(dc, face);
        }
    }
    return true;
}

// The brush is made on first use and then kept. Code that changes m_backColor or m_backColorUnset
// must also empty m_backgroundBrush, or the old colour goes on being painted. Without a window
// system the result is null.
P<IWin32Brush> CCoreWindow::getBackgroundBrush()
{
    if (!m_backgroundBrush && m_windowSystem) {
        const COLORREF colour =
            m_backColorUnset ? (GetSysColor(COLOR_3DFACE) & 0x00FFFFFFu) : m_backColor.getValue();
        m_backgroundBrush = m_windowSystem->getBrush(CColor(colour));
    }
    return m_backgroundBrush;
}

bool CCoreWindow::onEraseBackground(LRESULT& result, HDC dc)
{
    if (m_backColorUnset)
        return false;
    const CRect client = getClientRect();
    const RECT area{0, 0, client.width, client.height};
    const P<IWin32Brush> brush = getBackgroundBrush();
    if (brush)
        FillRect(dc, &area, brush->getHBrush());
    // A nonzero result tells Windows that the background needs no further erasing.
    result = 1;
    return true;
}

bool CCoreWindow::onNotify(LRESULT& result, WPARAM wParam, NMHDR* header)
{
    CCoreWindow* child = header ? fromWindow(header->hwndFrom) : nullptr;
    return child && child->onNotifyReflected(result, wParam, header);
}

bool CCoreWindow::onNotifyReflected(LRESULT&, WPARAM, NMHDR*)
{
    return false;
}

bool CCoreWindow::onScroll(LRESULT& result, UINT message, UINT code, HWND control)
{
    // A null control means the window's own scroll bars, which have no child to pass the message
    // to. The second test keeps the window from reflecting a message to itself.
    if (!control || control == m_window)
        return false;
    CCoreWindow* child = fromWindow(control);
    return child && child->onScrollReflected(result, message, code, control);
}

bool CCoreWindow::onScrollReflected(LRESULT&, UINT, UINT, HWND)
{
    return false;
}

bool CCoreWindow::onSetCursor(LRESULT& result, WPARAM, UINT, UINT)
{
    if (!m_cursor)
        return false;
    SetCursor(m_cursor->getHCursor());
    // TRUE stops further handling, which would otherwise put the class cursor back.
    result = 1;
    return true;
}

bool CCoreWindow::onDropFiles(LRESULT& result, HDROP drop)
{
    // A name that makes no URI throws out of here; the list is finished all
    // the same.
    const CDropFinish finish(drop);
    result = 0;
    // Returning here still finishes the list, through the guard above.
    if (!m_acceptFiles)
        return true;
    POINT point{-1, -1};
    // DragQueryPoint() returns FALSE for a drop outside the client area but fills in the point
    // even so; it is set back to (-1, -1) to mark that case.
    if (!DragQueryPoint(drop, &point))
        point = POINT{-1, -1};
    const P<CFileDropEvent> event = adopt(new CFileDropEvent(m_front, CPoint{point.x, point.y}, nullptr));
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const P<IURI> uri = nativePathToURI(korvo::win32::stringOfWideText(droppedFile(drop, i)));
        event->addURI(uri.get());
    }
    m_fileDropListeners.notifyNewestFirst([&](IFileDropListener* listener) { listener->filesDropped(event.get()); });
    return true;
}

bool CCoreWindow::onThemeChanged(LRESULT&)
{
    return false;
}

bool CCoreWindow::onDestroy(LRESULT&)
{
    // Holds the core until the method returns, because detaching it from its front may give up the
    // last other reference.
    const P<CCoreWindow> self(this);
    if (!m_destroying)
        m_front->detachCore();
    releaseDropTarget();
    // Windows destroys a menu still attached to a window together with that window. Taking it off
    // first lets the menu outlive it. This needs the handle, so it comes before m_window is
    // cleared.
    if (m_menu && m_window)
        SetMenu(m_window, nullptr);
    destroyToolTip();
    // From here on the core has no window; the property stays until
    // WM_NCDESTROY.
    m_window = nullptr;
    return false;
}

bool CCoreWindow::onNcDestroy(LRESULT&, WPARAM, LPARAM)
{
    // m_window is already null by now, which is why the window carrying the property is remembered
    // separately. Clearing it makes a second call harmless.
    if (m_propertyWindow) {
        RemovePropW(m_propertyWindow, propertyName);
        m_propertyWindow = nullptr;
    }
    leaveHoverPoll();
    return false;
}

}
