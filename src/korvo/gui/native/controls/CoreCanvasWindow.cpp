/*
 * Runs a canvas: a window whose content comes from a painter object and from virtual child windows
 * that have no window handle of their own. WM_PAINT leads to paint(), which draws the painter
 * first and the children over it, through a pooled double buffer when buffering is on. Keys are
 * offered to the focused virtual child before the normal handling. The window keeps its font
 * itself, because its window class is not a system control that would store one.
 */
#include "korvo/gui/native/controls/CoreCanvasWindow.h"

#include "korvo/Cast.h"
#include "korvo/ScopeExit.h"
#include "korvo/gui/native/BufferingWindowSystem.h"
#include "korvo/gui/native/CoreWindowClass.h"
#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/gui/native/draw/DCDraw.h"
#include "korvo/gui/native/draw/Win32Handles.h"
#include "korvo/gui/window/KeyEvent.h"
#include "korvo/windows/KeyboardManager.h"

namespace korvo::gui::win32 {

P<CCoreCanvasWindow> CCoreCanvasWindow::create(ICanvasWindow* front, IWin32WindowSystem* windowSystem)
{
    // The class has to be registered before a window of it can be created.
    registerCoreWindowClass(className, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, EClassBackground::threeDFace);
    return createControlCore<CCoreCanvasWindow>(front, windowSystem, SControlClass{className, WS_CLIPCHILDREN});
}

CCoreCanvasWindow::CCoreCanvasWindow(ICanvasWindow* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreWindow(window, front, windowSystem)
    , m_canvasFront(front)
    , m_painter(front->getPainter())
    , m_windowFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)))
    , m_virtualWindowParent(adopt(new CVirtualWindowParent(front)))
    , m_doubleBuffered(front->isDoubleBuffered())
{
    // The base took the front's font over before this handler of WM_SETFONT
    // was in place.
    if (const P<IWin32Font> font = mustCast<IWin32Font>(front->getFont().get()))
        m_windowFont = font->getHFont();
}

void CCoreCanvasWindow::setDoubleBuffered(bool doubleBuffered)
{
    m_doubleBuffered = doubleBuffered;
}

void CCoreCanvasWindow::setKeptPainter(ICanvasWindowPainter* painter)
{
    m_painter = PFrail<ICanvasWindowPainter>(painter, true);
}

void CCoreCanvasWindow::setPainter(ICanvasWindowPainter* painter)
{
    m_painter = PFrail<ICanvasWindowPainter>(painter, false);
}

PFrail<ICanvasWindowPainter> CCoreCanvasWindow::getPainter() const
{
    return m_painter;
}

P<IBase> CCoreCanvasWindow::queryObject(const String& key)
{
    P<IBase> object;
    queryObjectInto(key, object);
    return object;
}

// An unknown key clears the output, so a caller never mistakes an earlier value for the answer.
void CCoreCanvasWindow::queryObjectInto(const String& key, P<IBase>& object)
{
    if (key == String::fromLatin1Literal(virtualWindowParentKey))
        object = P<IBase>(static_cast<IVirtualWindowParent*>(m_virtualWindowParent.get()));
    else
        object.reset();
}

bool CCoreCanvasWindow::handleMessage(LRESULT& result, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paint();
        result = 0;
        return true;
    case WM_SETFONT:
        m_windowFont = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is the sender's request to redraw at once with the new font.
        if (LOWORD(lParam) != 0)
            RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        result = 0;
        return true;
    case WM_GETFONT:
        result = reinterpret_cast<LRESULT>(m_windowFont);
        return true;
    default:
        return CCoreWindow::handleMessage(result, message, wParam, lParam);
    }
}

// With buffering on, erasing is reported as done without touching the screen, because the finished
// buffer will cover the area; erasing first would flicker.
bool CCoreCanvasWindow::onEraseBackground(LRESULT& result, HDC dc)
{
    if (!m_doubleBuffered)
        return CCoreWindow::onEraseBackground(result, dc);
    result = 1;
    return true;
}

bool CCoreCanvasWindow::onKey(LRESULT& result, int virtualKey, bool down, int repeatCount)
{
    // Just the first event of a key press is offered to the virtual children; automatic repeats go
    // straight to the base.
    if (m_virtualWindowParent->getChildCount() > 0 && repeatCount == 1) {
        const P<korvo::win32::IWin32KeyboardManager> keyboard =
            mustCast<korvo::win32::IWin32KeyboardManager>(IKeyboardManager::global.get());
        const int32_t key = keyboard ? keyboard->getKeyCode(virtualKey) : 0;
        // 0 stands for no key code, either for want of a keyboard manager or for an unmapped key;
        // the base then handles the key.
        if (key != 0) {
            const P<CKeyEvent> event = adopt(new CKeyEvent(m_front, down ? 0 : 1, key));
            // If no focused child takes the event, it falls through to the base as though there
            // were no children.
            if (m_virtualWindowParent->forwardToFocusedChild(event.get())) {
                result = 0;
                return true;
            }
        }
    }
    return CCoreWindow::onKey(result, virtualKey, down, repeatCount);
}

// Paints the update region in one pass. Without painter and children a plain fill is enough;
// otherwise the font, colours and target are set up first and the content follows.
void CCoreCanvasWindow::paint()
{
    // Held for the pass: the painter may replace itself while it paints.
    const P<ICanvasWindowPainter> painter(m_painter.get());
    CColor ownBackground;
    const bool hasOwnBackground = getBackColor(ownBackground);
    RECT update{};
    // The last argument asks Windows to erase the background, which is wanted just when neither a
    // colour of its own nor a painter will cover it. A zero result means that nothing needs
    // painting.
    if (!GetUpdateRect(m_window, &update, !hasOwnBackground && !painter))
        return;
    PAINTSTRUCT paintInfo{};
    const HDC dc = BeginPaint(m_window, &paintInfo);
    if (!dc)
        return;
    // Guards run in reverse: the buffer goes back, the drawing flushes, the
    // font is restored, then EndPaint; also when painting throws.
    const TScopeExit endPaint([&] { EndPaint(m_window, &paintInfo); });
    // Held for the pass like the painter, as painting may run code that releases this window.
    const P<CVirtualWindowParent> children = m_virtualWindowParent;
    const bool hasChildren = children->getChildCount() > 0;
    if (!painter && !hasChildren) {
        if (hasOwnBackground) {
            const P<CDCDraw> draw = adopt(new CDCDraw(dc));
            draw->setColor(ownBackground);
            draw->fillRect(getClientRect());
        }
        return;
    }

    // The message comes back to handleMessage, which answers with m_windowFont. Selecting it into
    // the DC gives text drawn by the painter the window's font.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(m_window, WM_GETFONT, 0, 0));
    const HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    const TScopeExit restoreFont([&] {
        if (previousFont)
            SelectObject(dc, previousFont);
    });
    const P<CDCDraw> draw = adopt(new CDCDraw(dc));
    const CColor background = hasOwnBackground ? ownBackground : CColor(GetSysColor(COLOR_3DFACE) & 0x00FFFFFFu);

    IDraw* target = draw.get();
    // Without buffering, or when no pool or buffer is to be had, target stays the direct drawing
    // and the rest of the pass is unchanged.
    IWin32WindowSystem* pool = m_doubleBuffered ? bufferingWindowSystem(m_windowSystem.get()) : nullptr;
    const P<CDoubleBuffer> buffer = pool ? pool->getDoubleBuffer(m_window, *draw) : P<CDoubleBuffer>();
    const TScopeExit releaseBuffer([&] {
        if (buffer)
            pool->releaseDoubleBuffer(buffer.get());
    });
    if (buffer)
        target = buffer.get();

    // Filling is left to the painter when there is one; with children alone, nothing else would
    // clear the area behind them.
    if (!painter) {
        target->setColor(background);
        target->fillRect(target->getClipRect());
    }
    CColor textColour;
    if (!getTextColor(textColour))
        textColour = CColor(GetSysColor(COLOR_WINDOWTEXT) & 0x00FFFFFFu);
    target->setColor(textColour);
    if (hasChildren) {
        // The painter may change the drawing's state, such as its clip or colours; restoring it
        // lets the children start from the state set up above.
        const P<IDrawState> state = target->saveState();
        if (painter)
            painter->paint(m_canvasFront, target);
        target->restoreState(state.get());
        children->paintChildren(target);
    } else {
        // The painter can't be null here: the case without painter and children has returned
        // above.
        painter->paint(m_canvasFront, target);
    }
    // Must come before the guards run, since they give the buffer back. If painting throws, this
    // copy is skipped and no half-drawn buffer reaches the window.
    if (buffer)
        buffer->copyTo(*draw);
}

}
