/*
 * Implements the window system on Win32: it owns the message window, timer, standard cursors,
 * default font, brush cache and double buffers that the native windows share. The timer of the
 * message window drives work(), which runs the base's workers and then polls which core windows
 * the mouse is in. Core windows add and remove themselves through a list guarded by the same lock
 * as work(). Theme, layering and mouse tracking functions are looked up at run time, and their
 * wrappers fall back to a neutral result when a function is missing.
 */
#include "korvo/gui/native/NativeWindowSystem.h"

#include "korvo/Errors.h"
#include "korvo/StringLocalizer.h"
#include "korvo/System.h"
#include "korvo/gui/native/DragDropOperation.h"
#include "korvo/gui/native/Win32MouseCursor.h"
#include "korvo/gui/native/draw/DIBDraw.h"
#include "korvo/gui/native/draw/Win32Font.h"
#include "korvo/gui/window/WindowSystemTable.h"

#include "winapi/windows.h"

#include <algorithm>

namespace korvo::gui::win32 {

// Entry points found at run time. A null pointer means that the function is not available, so each
// wrapper tests its pointer before the call.
struct CWindowSystem::RuntimeFunctions {
    using TrackMouseEventFunction = BOOL (*)(LPTRACKMOUSEEVENT);
    using SetLayeredWindowAttributesFunction = BOOL (*)(HWND, COLORREF, BYTE, DWORD);
    using OpenThemeDataFunction = HTHEME (*)(HWND, LPCWSTR);
    using DrawThemeBackgroundFunction = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
    using IsThemeBackgroundPartiallyTransparentFunction = BOOL (*)(HTHEME, int, int);
    using GetThemeBackgroundContentRectFunction = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, RECT*);
    using GetThemeBackgroundExtentFunction = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, RECT*);
    using DrawThemeTextFunction = HRESULT (*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*);
    using CloseThemeDataFunction = HRESULT (*)(HTHEME);

    TrackMouseEventFunction trackMouseEvent = nullptr;
    SetLayeredWindowAttributesFunction setLayeredWindowAttributes = nullptr;
    OpenThemeDataFunction openThemeData = nullptr;
    DrawThemeBackgroundFunction drawThemeBackground = nullptr;
    IsThemeBackgroundPartiallyTransparentFunction isThemeBackgroundPartiallyTransparent = nullptr;
    GetThemeBackgroundContentRectFunction getThemeBackgroundContentRect = nullptr;
    GetThemeBackgroundExtentFunction getThemeBackgroundExtent = nullptr;
    DrawThemeTextFunction drawThemeText = nullptr;
    CloseThemeDataFunction closeThemeData = nullptr;

    // The theme functions are used together: a theme opened without the means to draw or close it
    // would be of no use. This is the test behind keeping the whole set or dropping it.
    bool hasAllThemeFunctions() const
    {
        return openThemeData && drawThemeBackground && isThemeBackgroundPartiallyTransparent
            && getThemeBackgroundContentRect && getThemeBackgroundExtent && drawThemeText && closeThemeData;
    }
    // Leaves the two user32 pointers alone, since they do not depend on theme support.
    void clearThemeFunctions()
    {
        openThemeData = nullptr;
        drawThemeBackground = nullptr;
        isThemeBackgroundPartiallyTransparent = nullptr;
        getThemeBackgroundContentRect = nullptr;
        getThemeBackgroundExtent = nullptr;
        drawThemeText = nullptr;
        closeThemeData = nullptr;
    }
};

namespace {

// GetProcAddress returns null for a name the library does not export, and that null is stored as
// the mark of a missing function. The cast is unchecked, so the pointer type must match the
// exported signature.
template <class Function>
void lookUp(HMODULE library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(GetProcAddress(library, name));
}

// The system cursors of the eleven standard indices.
const std::array<LPCWSTR, CWindowSystem::standardCursorCount> standardCursorNames{
    IDC_ARROW,    IDC_WAIT,     IDC_CROSS,   IDC_SIZEALL, IDC_SIZEWE, IDC_SIZENS,
    IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEALL, IDC_SIZEWE,  IDC_SIZENS,
};

}

// The order matters: the timer needs the handle of the message window, and the listener and
// interval are set before the timer starts. The window system becomes the default after the timer
// runs, and it joins the system's workers last, when its other parts exist.
CWindowSystem::CWindowSystem(bool becomeDefault)
    : m_messageWindow(adopt(new korvo::win32::CMessageWindow()))
    , m_brushes(adopt(new CBrushCache(getLock())))
    , m_functions(std::make_unique<RuntimeFunctions>())
{
    loadRuntimeFunctions();
    m_messageWindow->listeners.add(this);
    m_timer = korvo::win32::createWindowTimer(m_messageWindow->hwnd);
    m_timer->timerListeners.add(this);
    m_timer->setInterval(timerIntervalFor(CWorkerManager::getWorkInterval()));
    loadStandardCursors();
    startTimer();
    if (becomeDefault)
        setDefaultWindowSystem(this);
    // A stock object belongs to Windows and needs no DeleteObject.
    m_defaultFont = adopt<IFont>(new CFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), nullptr, false));
    if (ISystem::global) {
        // The system is remembered, so that the destructor leaves the same one it joined even if
        // the global has changed by then.
        m_systemWorkers = ISystem::global;
        m_systemWorkers->addWorker(this);
    }
}

// Leaves the system's workers first, so that no further work() comes from there while the members
// go. The lock is confined to the inner block and is free again for the rest of the teardown.
CWindowSystem::~CWindowSystem()
{
    {
        const CMutexLock lock(getLock());
        // Brushes that outlive the window system no longer reach it.
        m_brushes.reset();
        if (m_systemWorkers)
            m_systemWorkers->removeWorker(this);
        m_systemWorkers.reset();
    }
    m_defaultFont.reset();
    m_doubleBuffers.clear();
    for (P<IMouseCursor>& cursor : m_cursors)
        cursor.reset();
    m_menus.clear();
    // The timer and the message window hold this object as a listener, so it is taken out of each
    // list before the reference is dropped. The timer goes first because it was created on the
    // message window.
    m_timer->timerListeners.remove(this);
    m_timer.reset();
    m_messageWindow->listeners.remove(this);
    m_messageWindow.reset();
}

// Turns a work interval into a timer interval. 0 becomes 100, so hover polling goes on at a slow
// pace; other values are raised to at least 20. Thus 5 gives 20 and 50 stays 50.
int32_t CWindowSystem::timerIntervalFor(int32_t workInterval)
{
    if (workInterval == 0)
        return 100;
    return std::max(workInterval, 20);
}

// A library that can't be loaded leaves its pointers null. The loaded libraries are not freed
// here, because the stored pointers are valid just as long as the modules stay loaded.
void CWindowSystem::loadRuntimeFunctions()
{
    if (const HMODULE user32 = LoadLibraryW(u"user32.dll")) {
        lookUp(user32, "TrackMouseEvent", m_functions->trackMouseEvent);
        lookUp(user32, "SetLayeredWindowAttributes", m_functions->setLayeredWindowAttributes);
    }
    if (const HMODULE uxtheme = LoadLibraryW(u"uxtheme.dll")) {
        lookUp(uxtheme, "OpenThemeData", m_functions->openThemeData);
        lookUp(uxtheme, "DrawThemeBackground", m_functions->drawThemeBackground);
        lookUp(uxtheme, "IsThemeBackgroundPartiallyTransparent", m_functions->isThemeBackgroundPartiallyTransparent);
        lookUp(uxtheme, "GetThemeBackgroundContentRect", m_functions->getThemeBackgroundContentRect);
        lookUp(uxtheme, "GetThemeBackgroundExtent", m_functions->getThemeBackgroundExtent);
        lookUp(uxtheme, "DrawThemeText", m_functions->drawThemeText);
        lookUp(uxtheme, "CloseThemeData", m_functions->closeThemeData);
        // All seven or none.
        if (!m_functions->hasAllThemeFunctions())
            m_functions->clearThemeFunctions();
    }
}

void CWindowSystem::loadStandardCursors()
{
    for (size_t i = 0; i < m_cursors.size(); ++i) {
        // A cursor that fails to load leaves its slot null, and getStandardCursor then returns
        // null for that index.
        if (const HCURSOR cursor = LoadCursorW(nullptr, standardCursorNames[i]))
            m_cursors[i] = adopt<IMouseCursor>(new CMouseCursor(cursor));
    }
}

// Kills the running Windows timer and discards ticks already queued before starting again, so that
// no tick of the earlier run is delivered after the restart.
void CWindowSystem::startTimer()
{
    KillTimer(m_timer->hwnd, korvo::win32::CWindowTimer::windowTimerId);
    m_timer->removePendingTicks();
    m_timer->start();
}

// Returns null for an index outside 0 to standardCursorCount - 1.
P<IMouseCursor> CWindowSystem::getStandardCursor(int32_t index)
{
    if (index < 0 || index >= standardCursorCount)
        return nullptr;
    return m_cursors[static_cast<size_t>(index)];
}

P<IFont> CWindowSystem::getDefaultFont()
{
    return m_defaultFont;
}

P<IDragDropOperation> CWindowSystem::createDragDropOperation(IMultiFormatData* data, int32_t mouseButton,
                                                             int32_t allowedEffects)
{
    return adopt<IDragDropOperation>(new CDragDropOperation(data, mouseButton, allowedEffects));
}

// SM_CXSCREEN and SM_CYSCREEN measure the primary monitor, not the whole desktop of several
// monitors.
CSize CWindowSystem::getScreenSize()
{
    return CSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

CPoint CWindowSystem::getCursorPosition()
{
    // Zeroed first, so a failed GetCursorPos yields 0, 0 and not an indeterminate point.
    POINT point{};
    GetCursorPos(&point);
    return CPoint{point.x, point.y};
}

// The primary monitor's area without the taskbar, or the whole screen when the query fails. RECT
// holds edges while CRect holds a size: edges 0, 40, 1920, 1080 become position 0, 40 and size
// 1920 by 1040.
CRect CWindowSystem::getWorkArea()
{
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
        const CSize screen = getScreenSize();
        return CRect{0, 0, screen.width, screen.height};
    }
    return CRect{area.left, area.top, area.right - area.left, area.bottom - area.top};
}

P<IImageDraw> CWindowSystem::createImageDraw(CSize size)
{
    const P<CDIBDraw> draw = adopt(new CDIBDraw(size.width, size.height));
    // Filled before it is handed out, so that the caller starts from known pixels.
    draw->getImage()->fill(CColor(0), 0.0);
    return draw;
}

// One round of work, reached from onTimer and from the system this object joined as a worker.
// Holding the lock keeps the core window list from being changed by another thread during the
// poll.
void CWindowSystem::work()
{
    const CMutexLock lock(getLock());
    CWindowSystemBase::work();
    pollHover();
}

void CWindowSystem::updateInterval()
{
    const CMutexLock lock(getLock());
    CWindowSystemBase::updateInterval();
    // The timer is null until the constructor has created it and again once the destructor has
    // dropped it.
    if (m_timer)
        m_timer->setInterval(timerIntervalFor(CWorkerManager::getWorkInterval()));
}

// Finds the innermost visible window under the cursor, then tells each core window whether that
// window is its own or lies below it. Polling also catches a cursor that left without a message
// reaching the window.
void CWindowSystem::pollHover()
{
    if (m_coreWindows.m_nSize == 0)
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    HWND under = GetDesktopWindow();
    for (;;) {
        // Each level starts again from the screen position, because ScreenToClient overwrites its
        // argument with coordinates of that one window.
        POINT point = cursor;
        ScreenToClient(under, &point);
        // Gives the parent itself when no child is at the point and null when the point is outside
        // the parent; both end the descent. Hidden children are skipped, so they can't hide what
        // lies beneath.
        const HWND child = ChildWindowFromPointEx(under, point, CWP_SKIPINVISIBLE);
        if (!child || child == under)
            break;
        under = child;
    }
    // Runs backwards because setMouseInside may remove windows from the list. With five cores, if
    // the call at index 4 leaves two, indices 3 and 2 are skipped and the loop goes on at 1.
    for (int32_t i = m_coreWindows.m_nSize - 1; i >= 0; --i) {
        // A core told before may have left the list, and others with it.
        if (i >= m_coreWindows.m_nSize)
            continue;
        IWin32CoreWindow* core = m_coreWindows.getAt(i);
        const HWND own = core->getHWND();
        bool inside = false;
        // Climbs from the window under the cursor to the top, so a core counts as inside while the
        // cursor is over one of its children. GetParent also returns the owner of a popup, which
        // makes the owner count too. A core without a handle is never inside.
        for (HWND window = under; window && !inside; window = GetParent(window))
            inside = own && window == own;
        core->setMouseInside(inside);
    }
}

// The list takes the pointer without looking for duplicates; each add needs its own
// removeCoreWindow.
void CWindowSystem::addCoreWindow(IWin32CoreWindow* core)
{
    const CMutexLock lock(getLock());
    m_coreWindows.add(core);
}

// Takes out the first match and stops; a window that is not in the list is ignored.
void CWindowSystem::removeCoreWindow(IWin32CoreWindow* core)
{
    const CMutexLock lock(getLock());
    for (int32_t i = 0; i < m_coreWindows.m_nSize; ++i) {
        if (m_coreWindows.getAt(i) == core) {
            m_coreWindows.takeAt(i);
            return;
        }
    }
}

P<IWin32Brush> CWindowSystem::getBrush(CColor colour)
{
    const CMutexLock lock(getLock());
    // The cache was built with this same lock, so lookups here and the cache's own locking exclude
    // each other.
    return m_brushes->getBrush(colour);
}

// Records which object a menu handle belongs to, for findMenuOwner. Repeated entries are not
// merged.
void CWindowSystem::addMenu(IBase* owner, HMENU menu)
{
    m_menus.push_back(MenuRecord{owner, menu});
}

// Removes one record, the oldest of this owner; an owner with several menus needs one call for
// each. False means that none was left.
bool CWindowSystem::removeMenu(IBase* owner)
{
    const auto found = std::find_if(m_menus.begin(), m_menus.end(),
                                    [&](const MenuRecord& record) { return record.owner == owner; });
    if (found == m_menus.end())
        return false;
    m_menus.erase(found);
    return true;
}

// The first record with the handle wins; null means that the menu was not added here.
P<IBase> CWindowSystem::findMenuOwner(HMENU menu)
{
    for (const MenuRecord& record : m_menus) {
        if (record.menu == menu)
            return P<IBase>(record.owner);
    }
    return nullptr;
}

// The buffer is chosen by the drawing alone; the window plays no part. Hand it back with
// releaseDoubleBuffer, so that the pool can give it out again.
P<CDoubleBuffer> CWindowSystem::getDoubleBuffer(HWND, IDraw& drawing)
{
    return m_doubleBuffers.take(drawing);
}

void CWindowSystem::releaseDoubleBuffer(CDoubleBuffer* buffer)
{
    m_doubleBuffers.give(buffer);
}

// Does nothing when the function is missing, so callers can't rely on a hover or leave message
// arriving.
void CWindowSystem::trackMouseEvent(HWND window, DWORD flags, DWORD hoverTime)
{
    if (!m_functions->trackMouseEvent)
        return;
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), flags, window, hoverTime};
    m_functions->trackMouseEvent(&track);
}

// Windows sends one WM_MOUSELEAVE for each request, after which tracking has to be asked for
// again.
void CWindowSystem::trackMouseLeave(HWND window)
{
    trackMouseEvent(window, TME_LEAVE, HOVER_DEFAULT);
}

// Without the function the call is dropped silently, and the window keeps its look.
void CWindowSystem::setLayeredWindowAttributes(HWND window, COLORREF colourKey, BYTE alpha, DWORD flags)
{
    if (m_functions->setLayeredWindowAttributes)
        m_functions->setLayeredWindowAttributes(window, colourKey, alpha, flags);
}

// Null means no theme, whether the function is missing or Windows has no theme data for the class
// list; callers then draw the classic way.
HTHEME CWindowSystem::openThemeData(HWND window, LPCWSTR classList)
{
    return m_functions->openThemeData ? m_functions->openThemeData(window, classList) : nullptr;
}

// Returns E_FAIL without drawing when theme support is absent, so the caller can tell that the
// background is still to be painted.
HRESULT CWindowSystem::drawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                           const RECT* clip)
{
    return m_functions->drawThemeBackground ? m_functions->drawThemeBackground(theme, dc, part, state, rect, clip)
                                            : E_FAIL;
}

// Reports opaque when the function is missing.
bool CWindowSystem::isThemeBackgroundPartiallyTransparent(HTHEME theme, int part, int state)
{
    return m_functions->isThemeBackgroundPartiallyTransparent
        && m_functions->isThemeBackgroundPartiallyTransparent(theme, part, state);
}

// Goes inward, from the bounds of a part to the area left for its content. On E_FAIL for a missing
// function, content is not written.
HRESULT CWindowSystem::getThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const RECT* bounds,
                                                     RECT* content)
{
    return m_functions->getThemeBackgroundContentRect
        ? m_functions->getThemeBackgroundContentRect(theme, dc, part, state, bounds, content)
        : E_FAIL;
}

// The opposite direction: from a content area out to the bounds that the part needs around it.
// extent is likewise left unwritten when the function is missing.
HRESULT CWindowSystem::getThemeBackgroundExtent(HTHEME theme, HDC dc, int part, int state, const RECT* content,
                                                RECT* extent)
{
    return m_functions->getThemeBackgroundExtent
        ? m_functions->getThemeBackgroundExtent(theme, dc, part, state, content, extent)
        : E_FAIL;
}

HRESULT CWindowSystem::drawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count,
                                     DWORD textFlags, DWORD textFlags2, const RECT* rect)
{
    return m_functions->drawThemeText
        ? m_functions->drawThemeText(theme, dc, part, state, text, count, textFlags, textFlags2, rect)
        : E_FAIL;
}

HRESULT CWindowSystem::closeThemeData(HTHEME theme)
{
    return m_functions->closeThemeData ? m_functions->closeThemeData(theme) : E_FAIL;
}

// Messages of the message window need no handling here; listening just requires the method.
void CWindowSystem::onMessage(UINT, WPARAM, LPARAM)
{
}

void CWindowSystem::onTimer(korvo::win32::CWindowTimer*)
{
    work();
}

}
