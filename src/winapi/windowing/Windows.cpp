// Window classes, creation and destruction, and the window's long values.
#include "winapi/support/HandleRanges.h"
#include "winapi/support/Utf.h"
#include "winapi/windowing/DeviceBroadcast.h"
#include "winapi/windowing/Display.h"
#include "winapi/windowing/MessageQueue.h"
#include "winapi/windowing/ThreadInput.h"
#include "winapi/windowing/WindowGeometry.h"
#include "winapi/windowing/WindowTable.h"

#include <algorithm>

namespace winapi {

namespace {

// Size of a top-level window whose width is CW_USEDEFAULT.
constexpr int defaultWidth = 640;
constexpr int defaultHeight = 480;
// Reported when WS_CHILD is asked for with no parent or with HWND_MESSAGE as parent.
constexpr UINT ERROR_TLW_WITH_WSCHILD = 1406;

// One counter serves the whole process. CreateWindowExW draws from it with the table's lock held.
HandleCounter& handleCounter()
{
    static HandleCounter counter{windowHandles};
    return counter;
}

bool isClassAtom(LPCWSTR name)
{
    return reinterpret_cast<uintptr_t>(name) <= 0xFFFF;
}

// Serves both WNDCLASSW and WNDCLASSEXW, which name the fields used here alike. Returns the new
// atom, or 0 with the last error set.
template <typename ClassDescription>
ATOM registerClass(const ClassDescription& description)
{
    const LPCWSTR name = description.lpszClassName;
    // The atom test must come before the name is read: an atom is a small number in a pointer's
    // place, not an address.
    if (!name || isClassAtom(name) || !*name || !description.lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowTable& table = windowTable();
    std::lock_guard lock(table.mutex);
    // Keys are lower case, so "Panel" and "PANEL" are the same class and the second registration
    // fails.
    auto key = lowerAscii(name);
    if (table.classes.contains(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // Taken only after the duplicate check, so a refused registration uses up no atom.
    const ATOM atom = table.nextAtom++;
    table.classes.emplace(std::move(key),
                          WindowClass{name, atom, description.lpfnWndProc, description.hInstance, description.style,
                                      description.hCursor, description.hbrBackground});
    return atom;
}

bool isTopLevel(const Window& window)
{
    return !window.parent && !window.messageOnly;
}

// The top-level window that owns what `parent` names.
HWND ownerFor(WindowTable& table, HWND parent)
{
    Window* window = table.find(parent);
    // A child given as parent is replaced by its root, so a dialog opened from a button is owned
    // by the window around that button. The caller must hold the lock.
    return window ? rootOf(table, *window)->handle : nullptr;
}

// Replaces CW_USEDEFAULT before the edges are computed. A top-level window with the default in x,
// y and width starts at 0, 0 with 640 by 480; a child gets 0 for each of them.
RECT initialRect(int x, int y, int width, int height, bool child)
{
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = child ? 0 : y;
    }
    // A default width also replaces the height, whatever height was passed.
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : defaultWidth;
        height = child ? 0 : defaultHeight;
    }
    if (y == CW_USEDEFAULT)
        y = 0;
    return RECT{x, y, edgePast(x, width), edgePast(y, height)};
}

// Takes a window that never finished its creation out of the table.
void dropWindow(HWND handle)
{
    WindowTable& table = windowTable();
    std::lock_guard lock(table.mutex);
    // The sibling list is found through the window's own fields, so the handle leaves that list
    // before the window leaves the table. If the procedure has already destroyed the window, both
    // steps do nothing.
    if (Window* window = table.find(handle))
        std::erase(table.siblingsOf(*window), handle);
    table.windows.erase(reinterpret_cast<uintptr_t>(handle));
}

// Tells a new window its client size and position. The geometry is read under the lock and sent
// after it is released; if WM_CREATE has destroyed the window, nothing is sent.
void sendSizeAndMove(HWND handle)
{
    RECT client{};
    POINT origin{};
    {
        LockedWindow window(handle);
        if (!window)
            return;
        client = clientRectInWindow(*window);
        // The client area's corner, not the window's: in the parent's client coordinates for a
        // child, on the screen for a top-level window.
        origin = POINT{window->rect.left + client.left, window->rect.top + client.top};
    }
    // Width goes in the low 16 bits and height in the high 16 bits. If this handler destroys the
    // window, callProcedure finds none for WM_MOVE and returns 0.
    callProcedure(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width(client), height(client)));
    callProcedure(handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

// The window and its descendants, parents before children.
void collectTree(WindowTable& table, HWND handle, std::vector<HWND>& tree)
{
    const Window* window = table.find(handle);
    if (!window)
        return;
    tree.push_back(handle);
    for (HWND child : window->children)
        collectTree(table, child, tree);
}

// Searching the top-level list is enough, because a child is never given an owner. Windows already
// being destroyed are left out. The caller must hold the lock.
std::vector<HWND> ownedWindows(WindowTable& table, HWND owner)
{
    std::vector<HWND> owned;
    for (HWND topLevel : table.topLevels) {
        const Window* window = table.find(topLevel);
        if (window && window->owner == owner && !window->destroying)
            owned.push_back(topLevel);
    }
    return owned;
}

bool contains(const std::vector<HWND>& windows, HWND window)
{
    // Null is never contained, so an empty focus or capture does not match.
    return window && std::find(windows.begin(), windows.end(), window) != windows.end();
}

}

std::vector<HWND> topLevelWindowsOfThread()
{
    const DWORD threadId = GetCurrentThreadId();
    std::vector<HWND> handles;
    {
        WindowTable& table = windowTable();
        std::lock_guard lock(table.mutex);
        for (const auto& [value, window] : table.windows) {
            if (isTopLevel(*window) && !window->destroying && window->queue->threadId() == threadId)
                handles.push_back(window->handle);
        }
    }
    // The table is an unordered map, so sorting is what gives the result a fixed order.
    std::sort(handles.begin(), handles.end());
    return handles;
}

WindowRoute routeOfWindow(HWND handle)
{
    LockedWindow window(handle);
    // The route shares ownership of the queue, so the queue outlives the window for whoever holds
    // the route. An unknown handle gives an empty route.
    return window ? WindowRoute{window->queue, window->procedure} : WindowRoute{};
}

}

using namespace winapi;

ATOM WINAPI RegisterClassW(const WNDCLASSW* windowClass)
{
    if (!windowClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return registerClass(*windowClass);
}

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* windowClass)
{
    // The size must match exactly; a structure of another size is refused before its other fields
    // are read.
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return registerClass(*windowClass);
}

// The instance is ignored: classes are found by name or atom alone.
BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    if (!className) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    WindowTable& table = windowTable();
    std::lock_guard lock(table.mutex);
    const WindowClass* windowClass = table.findClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Windows keep a plain pointer to their class, so a class must not be erased while any window
    // still points at it. Comparing addresses works because map nodes do not move.
    const bool inUse = std::any_of(table.windows.begin(), table.windows.end(),
                                   [&](const auto& entry) { return entry.second->windowClass == windowClass; });
    if (inUse) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // className may be an atom, so the key is built from the name stored in the class.
    table.classes.erase(lowerAscii(windowClass->name));
    return TRUE;
}

// Puts the window in the table first and then sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE,
// so the procedure can already use the handle. Either of the first two messages can stop the
// creation, and the result is then null.
HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    if (!className) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const bool child = isChildStyle(style);
    HWND handle = nullptr;
    bool topLevel = false;
    {
        WindowTable& table = windowTable();
        // Held from the class lookup until the window is inserted, so neither the class nor the
        // parent can disappear in between.
        std::lock_guard lock(table.mutex);
        const WindowClass* windowClass = table.findClass(className);
        if (!windowClass) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if (parent && parent != HWND_MESSAGE && !table.find(parent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (child && (!parent || parent == HWND_MESSAGE)) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        const std::optional<uintptr_t> value = handleCounter().next();
        if (!value) {
            SetLastError(ERROR_NO_SYSTEM_RESOURCES);
            return nullptr;
        }
        auto window = std::make_shared<Window>();
        handle = reinterpret_cast<HWND>(*value);
        window->handle = handle;
        window->messageOnly = parent == HWND_MESSAGE;
        // The parent argument has three meanings: the real parent for WS_CHILD, otherwise the
        // window whose root becomes the owner, and for HWND_MESSAGE neither.
        window->parent = child ? parent : nullptr;
        window->owner = (!child && parent && parent != HWND_MESSAGE) ? ownerFor(table, parent) : nullptr;
        window->windowClass = windowClass;
        window->procedure = windowClass->procedure;
        window->instance = instance;
        // The menu argument is a child's id but any other window's menu.
        window->id = child ? reinterpret_cast<UINT_PTR>(menu) : 0;
        window->menu = child ? nullptr : menu;
        // Shown only once it is made.
        window->style = style & ~WS_VISIBLE;
        window->exStyle = exStyle;
        window->rect = initialRect(x, y, width, height, child);
        window->normalRect = window->rect;
        window->placedClient = clientRectInWindow(*window);
        // Binds the window to the creating thread; DestroyWindow later refuses calls from other
        // threads.
        window->queue = currentQueue();
        topLevel = isTopLevel(*window);
        table.windows.emplace(*value, window);
        auto& siblings = table.siblingsOf(*window);
        // The list is top first, so a new window starts above its siblings: A, B becomes C, A, B.
        siblings.insert(siblings.begin(), handle);
    }
    if (topLevel)
        topLevelWindowCreated();

    // Carries the caller's own values, so the procedure sees CW_USEDEFAULT and WS_VISIBLE as they
    // were passed, not as they were stored.
    CREATESTRUCTW create{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                         windowName, className, exStyle};
    const auto createParam = reinterpret_cast<LPARAM>(&create);
    if (!callProcedure(handle, WM_NCCREATE, 0, createParam)) {
        // Refused before it was made: it is dropped without WM_DESTROY.
        dropWindow(handle);
        // Balances topLevelWindowCreated above, since DestroyWindow is not run on this path.
        if (topLevel)
            topLevelWindowDestroyed();
        return nullptr;
    }
    // Unlike a refused WM_NCCREATE, this goes through the full destruction, so the procedure does
    // get WM_DESTROY and WM_NCDESTROY.
    if (callProcedure(handle, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (parent != HWND_MESSAGE)
        sendSizeAndMove(handle);
    if (child)
        display::visibilityChanged(handle);
    // Tests the caller's style, because the stored one had WS_VISIBLE removed.
    if (style & WS_VISIBLE)
        ShowWindow(handle, SW_SHOW);
    return handle;
}

// Hides the window, destroys the windows it owns, then tears down its own tree. The lock is taken
// only in short blocks, because each stage between them can run procedures that use the table.
BOOL WINAPI DestroyWindow(HWND handle)
{
    std::vector<HWND> owned;
    bool visible = false;
    {
        LockedWindow window(handle);
        if (!window)
            return FALSE;
        if (!isOwnThread(*window)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // Destruction already under way (a procedure destroying its own
        // window while it handles WM_DESTROY).
        if (window->destroying)
            return TRUE;
        visible = (window->style & WS_VISIBLE) != 0;
        owned = ownedWindows(window.table(), handle);
    }
    if (visible)
        SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND ownedWindow : owned)
        DestroyWindow(ownedWindow);

    std::vector<HWND> tree;
    {
        WindowTable& table = windowTable();
        std::lock_guard lock(table.mutex);
        // Looked up again, because hiding the window and destroying the owned ones may have run
        // code that destroyed it. In that case the work is done or under way and the call
        // succeeds.
        Window* window = table.find(handle);
        if (!window || window->destroying)
            return TRUE;
        collectTree(table, handle, tree);
        // The mark makes a nested DestroyWindow on any member return at once, so the tree list
        // stays valid until the end.
        for (HWND member : tree)
            table.find(member)->destroying = true;
    }
    ThreadInput& input = threadInput();
    // Capture and focus are given up while the windows are still in the table and before their
    // procedures see WM_DESTROY.
    if (contains(tree, input.capture))
        ReleaseCapture();
    if (contains(tree, input.focus))
        SetFocus(nullptr);

    // WM_DESTROY goes to parents first and WM_NCDESTROY to children first. For P with children A
    // and B, the orders are P, A, B and then B, A, P.
    for (HWND member : tree)
        callProcedure(member, WM_DESTROY, 0, 0);
    for (auto member = tree.rbegin(); member != tree.rend(); ++member)
        callProcedure(*member, WM_NCDESTROY, 0, 0);

    bool topLevel = false;
    std::shared_ptr<MessageQueue> queue;
    {
        WindowTable& table = windowTable();
        std::lock_guard lock(table.mutex);
        Window* window = table.find(handle);
        topLevel = isTopLevel(*window);
        // Keeps the queue alive past the erase below, which drops the table's reference to the
        // window; forgetWindow still needs it.
        queue = window->queue;
        // Only the root has to leave a sibling list, since the other members are listed inside
        // windows that go with it.
        std::erase(table.siblingsOf(*window), handle);
    }
    // Runs before the entries are erased, so the display can still look the windows up.
    for (auto member = tree.rbegin(); member != tree.rend(); ++member)
        display::windowDestroyed(*member);
    {
        WindowTable& table = windowTable();
        std::lock_guard lock(table.mutex);
        for (HWND member : tree)
            table.windows.erase(reinterpret_cast<uintptr_t>(member));
    }
    for (HWND member : tree) {
        forgetWindowInput(member);
        // Once it is out of the table nothing new can be posted or set for it.
        queue->forgetWindow(member);
    }
    if (topLevel)
        topLevelWindowDestroyed();
    return TRUE;
}

BOOL WINAPI IsWindow(HWND handle)
{
    // The desktop's pseudo handle is not in the table but counts as a window.
    if (handle == desktopWindow())
        return TRUE;
    WindowTable& table = windowTable();
    std::lock_guard lock(table.mutex);
    return table.find(handle) ? TRUE : FALSE;
}

// Returns the previous value. A 0 can also mean failure, so the last error is needed to tell the
// two apart.
LONG_PTR WINAPI SetWindowLongPtrW(HWND handle, int index, LONG_PTR newValue)
{
    LONG_PTR previous = 0;
    bool frameChanged = false;
    {
        LockedWindow window(handle);
        if (!window)
            return 0;
        switch (index) {
        case GWLP_USERDATA:
            previous = window->userData;
            window->userData = newValue;
            return previous;
        case GWLP_WNDPROC:
            // A null procedure is refused because callProcedure calls the stored one without a
            // check.
            if (!newValue) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            previous = reinterpret_cast<LONG_PTR>(window->procedure);
            window->procedure = reinterpret_cast<WNDPROC>(newValue);
            return previous;
        case GWLP_ID:
            previous = static_cast<LONG_PTR>(window->id);
            window->id = static_cast<UINT_PTR>(newValue);
            return previous;
        case GWL_STYLE: {
            previous = static_cast<LONG_PTR>(window->style);
            // These bits keep their present state whatever the caller passes, as other calls
            // change them along with their side effects. Setting WS_CAPTION alone on a visible
            // window gives WS_CAPTION | WS_VISIBLE.
            constexpr DWORD kept = WS_VISIBLE | WS_DISABLED | WS_CHILD;
            const DWORD style = (static_cast<DWORD>(newValue) & ~kept) | (window->style & kept);
            frameChanged = style != window->style;
            window->style = style;
            break;
        }
        case GWL_EXSTYLE:
            previous = static_cast<LONG_PTR>(window->exStyle);
            frameChanged = static_cast<DWORD>(newValue) != window->exStyle;
            window->exStyle = static_cast<DWORD>(newValue);
            break;
        default:
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
    }
    // Only a real change of style reaches the display, and only after the lock is released.
    if (frameChanged)
        display::geometryChanged(handle);
    return previous;
}

LONG_PTR WINAPI GetWindowLongPtrW(HWND handle, int index)
{
    LockedWindow window(handle);
    if (!window)
        return 0;
    switch (index) {
    case GWLP_USERDATA:
        return window->userData;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_ID:
        return static_cast<LONG_PTR>(window->id);
    case GWLP_HWNDPARENT:
        // One index answers for both relations: the parent if there is one, otherwise the owner,
        // which may be null.
        return reinterpret_cast<LONG_PTR>(window->parent ? window->parent : window->owner);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(window->exStyle);
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LRESULT WINAPI CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Calls the given procedure directly, without a lock or a window lookup, so a replacement
    // procedure can pass messages on to the one that SetWindowLongPtrW returned.
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}
