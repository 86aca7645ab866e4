// Window classes and the window table.
//
// Windows live in one process-wide table keyed by their handle value;
// handle values come from the windows' own range and are never reused. A
// procedure is always called without the table's lock held, so it may
// create, destroy or look up windows.
#include "winapi/support/HandleRanges.h"
#include "winapi/support/Utf.h"
#include "winapi/windowing/DeviceBroadcast.h"
#include "winapi/windowing/MessageQueue.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

namespace winapi {

namespace {

struct WindowClass {
    std::u16string name;
    ATOM atom;
    WNDPROC procedure;
    HINSTANCE instance;
};

struct Window {
    HWND handle;
    HWND parent;
    const WindowClass* windowClass;
    WNDPROC procedure;
    LONG_PTR userData;
    HINSTANCE instance;
    std::shared_ptr<MessageQueue> queue;
    bool destroying;
};

bool isAtom(LPCWSTR name)
{
    return reinterpret_cast<uintptr_t>(name) <= 0xFFFF;
}

class WindowTable {
public:
    std::mutex mutex;
    // Keyed by the lower-case name; nodes never move, so windows can point
    // at their class.
    std::map<std::u16string, WindowClass> classes;
    std::unordered_map<uintptr_t, std::shared_ptr<Window>> windows;
    ATOM nextAtom = 0xC000;
    HandleCounter handles{windowHandles};

    WindowClass* findClass(LPCWSTR name)
    {
        if (isAtom(name)) {
            const auto atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
            const auto found = std::find_if(classes.begin(), classes.end(),
                                            [&](const auto& entry) { return entry.second.atom == atom; });
            return found == classes.end() ? nullptr : &found->second;
        }
        const auto found = classes.find(lowerAscii(name));
        return found == classes.end() ? nullptr : &found->second;
    }

    std::shared_ptr<Window> find(HWND handle)
    {
        const auto found = windows.find(reinterpret_cast<uintptr_t>(handle));
        return found == windows.end() ? nullptr : found->second;
    }

    // As find, but sets ERROR_INVALID_WINDOW_HANDLE for no window.
    std::shared_ptr<Window> live(HWND handle)
    {
        auto window = find(handle);
        if (!window)
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return window;
    }
};

WindowTable& table()
{
    // Never destroyed: windows left at exit belong to threads still running.
    static auto* windows = new WindowTable;
    return *windows;
}

std::shared_ptr<Window> liveWindow(HWND handle)
{
    auto& windows = table();
    std::lock_guard lock(windows.mutex);
    return windows.live(handle);
}

ATOM registerClass(LPCWSTR name, WNDPROC procedure, HINSTANCE instance)
{
    if (!name || isAtom(name) || !*name || !procedure) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& windows = table();
    std::lock_guard lock(windows.mutex);
    auto key = lowerAscii(name);
    if (windows.classes.contains(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    const ATOM atom = windows.nextAtom++;
    windows.classes.emplace(std::move(key), WindowClass{name, atom, procedure, instance});
    return atom;
}

// The procedure is read under the lock, but called without it.
LRESULT callProcedure(const Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure = nullptr;
    {
        auto& windows = table();
        std::lock_guard lock(windows.mutex);
        procedure = window.procedure;
    }
    return procedure(window.handle, message, wParam, lParam);
}

bool onOwningThread(const Window& window)
{
    return window.queue->threadId() == GetCurrentThreadId();
}

bool isTopLevel(HWND parent)
{
    return parent == nullptr;
}

}

std::vector<HWND> topLevelWindowsOfThread()
{
    const DWORD threadId = GetCurrentThreadId();
    std::vector<HWND> handles;
    {
        auto& windows = table();
        std::lock_guard lock(windows.mutex);
        for (const auto& [value, window] : windows.windows) {
            if (isTopLevel(window->parent) && !window->destroying && window->queue->threadId() == threadId)
                handles.push_back(window->handle);
        }
    }
    std::sort(handles.begin(), handles.end());
    return handles;
}

WindowRoute routeOfWindow(HWND handle)
{
    auto& windows = table();
    std::lock_guard lock(windows.mutex);
    const auto window = windows.live(handle);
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
    return registerClass(windowClass->lpszClassName, windowClass->lpfnWndProc, windowClass->hInstance);
}

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* windowClass)
{
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return registerClass(windowClass->lpszClassName, windowClass->lpfnWndProc, windowClass->hInstance);
}

BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    if (!className) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    auto& windows = table();
    std::lock_guard lock(windows.mutex);
    const WindowClass* windowClass = windows.findClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    const bool inUse = std::any_of(windows.windows.begin(), windows.windows.end(),
                                   [&](const auto& entry) { return entry.second->windowClass == windowClass; });
    if (inUse) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    windows.classes.erase(lowerAscii(windowClass->name));
    return TRUE;
}

HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    if (!className) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto window = std::make_shared<Window>();
    {
        auto& windows = table();
        std::lock_guard lock(windows.mutex);
        const WindowClass* windowClass = windows.findClass(className);
        if (!windowClass) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if (parent && parent != HWND_MESSAGE && !windows.find(parent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        const std::optional<uintptr_t> value = windows.handles.next();
        if (!value) {
            SetLastError(ERROR_NO_SYSTEM_RESOURCES);
            return nullptr;
        }
        window->handle = reinterpret_cast<HWND>(*value);
        window->parent = parent;
        window->windowClass = windowClass;
        window->procedure = windowClass->procedure;
        window->userData = 0;
        window->instance = instance;
        window->queue = currentQueue();
        window->destroying = false;
        windows.windows.emplace(reinterpret_cast<uintptr_t>(window->handle), window);
    }
    if (isTopLevel(parent))
        topLevelWindowCreated();

    CREATESTRUCTW create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                         windowName, className, exStyle};
    const auto createParam = reinterpret_cast<LPARAM>(&create);
    if (!callProcedure(*window, WM_NCCREATE, 0, createParam)) {
        // Refused before it was made: it is dropped without WM_DESTROY.
        auto& windows = table();
        {
            std::lock_guard lock(windows.mutex);
            windows.windows.erase(reinterpret_cast<uintptr_t>(window->handle));
        }
        if (isTopLevel(parent))
            topLevelWindowDestroyed();
        return nullptr;
    }
    if (callProcedure(*window, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(window->handle);
        return nullptr;
    }
    return window->handle;
}

BOOL WINAPI DestroyWindow(HWND handle)
{
    const auto window = liveWindow(handle);
    if (!window)
        return FALSE;
    if (!onOwningThread(*window)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    std::vector<HWND> children;
    {
        auto& windows = table();
        std::lock_guard lock(windows.mutex);
        // Destruction already under way (a procedure destroying its own
        // window while it handles WM_DESTROY).
        if (window->destroying)
            return TRUE;
        window->destroying = true;
        for (const auto& [value, other] : windows.windows) {
            if (other->parent == handle)
                children.push_back(other->handle);
        }
    }
    callProcedure(*window, WM_DESTROY, 0, 0);
    for (HWND child : children)
        DestroyWindow(child);
    callProcedure(*window, WM_NCDESTROY, 0, 0);
    {
        auto& windows = table();
        std::lock_guard lock(windows.mutex);
        windows.windows.erase(reinterpret_cast<uintptr_t>(handle));
    }
    if (isTopLevel(window->parent))
        topLevelWindowDestroyed();
    // Once it is out of the table nothing new can be posted or set for it.
    window->queue->forgetWindow(handle);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND handle)
{
    auto& windows = table();
    std::lock_guard lock(windows.mutex);
    return windows.find(handle) ? TRUE : FALSE;
}

BOOL WINAPI SetWindowTextW(HWND handle, LPCWSTR)
{
    return liveWindow(handle) ? TRUE : FALSE;
}

LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    default:
        return 0;
    }
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND handle, int index, LONG_PTR newValue)
{
    auto& windows = table();
    std::lock_guard lock(windows.mutex);
    const auto window = windows.live(handle);
    if (!window)
        return 0;
    LONG_PTR previous = 0;
    switch (index) {
    case GWLP_USERDATA:
        previous = window->userData;
        window->userData = newValue;
        return previous;
    case GWLP_WNDPROC:
        if (!newValue) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        previous = reinterpret_cast<LONG_PTR>(window->procedure);
        window->procedure = reinterpret_cast<WNDPROC>(newValue);
        return previous;
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR WINAPI GetWindowLongPtrW(HWND handle, int index)
{
    auto& windows = table();
    std::lock_guard lock(windows.mutex);
    const auto window = windows.live(handle);
    if (!window)
        return 0;
    switch (index) {
    case GWLP_USERDATA:
        return window->userData;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->instance);
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}
