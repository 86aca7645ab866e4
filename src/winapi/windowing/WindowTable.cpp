/*
 * Finds windows and classes in the process-wide table, which is built with the control classes
 * already in it on first use. Callers either take the table's mutex themselves or use
 * LockedWindow, which holds it for as long as the object lives. The mutex is not recursive, so a
 * thread must let go of one LockedWindow before it makes another or calls something that locks the
 * table. callProcedure shows the pattern: read under the lock, release it, then call.
 */
#include "winapi/windowing/WindowTable.h"

#include "winapi/support/Utf.h"
#include "winapi/windowing/ControlClasses.h"
#include "winapi/windowing/MessageQueue.h"

#include <algorithm>

namespace winapi {

namespace {

bool isAtom(LPCWSTR name)
{
    return reinterpret_cast<uintptr_t>(name) <= 0xFFFF;
}

}

WindowClass* WindowTable::findClass(LPCWSTR name)
{
    if (isAtom(name)) {
        const auto atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
        // The map is keyed by name, so an atom needs a scan over the classes.
        const auto found = std::find_if(classes.begin(), classes.end(),
                                        [&](const auto& entry) { return entry.second.atom == atom; });
        return found == classes.end() ? nullptr : &found->second;
    }
    const auto found = classes.find(lowerAscii(name));
    return found == classes.end() ? nullptr : &found->second;
}

Window* WindowTable::find(HWND handle)
{
    const auto found = windows.find(reinterpret_cast<uintptr_t>(handle));
    return found == windows.end() ? nullptr : found->second.get();
}

Window* WindowTable::live(HWND handle)
{
    Window* window = find(handle);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

void WindowTable::addSystemClass(std::u16string name, WNDPROC procedure, UINT style)
{
    const ATOM atom = nextAtom++;
    // The key must be made before the name is moved into the class.
    auto key = lowerAscii(name);
    classes.emplace(std::move(key), WindowClass{std::move(name), atom, procedure, nullptr, style, nullptr, nullptr});
}

std::vector<HWND>& WindowTable::siblingsOf(const Window& window)
{
    if (window.parent) {
        // If the parent is no longer in the table, the top-level list is returned instead. The
        // reference is into shared state and may be used only under the lock.
        if (Window* parent = find(window.parent))
            return parent->children;
    }
    return topLevels;
}

WindowTable& windowTable()
{
    // Never destroyed: windows left at exit belong to threads still running.
    static auto* windows = [] {
        auto* table = new WindowTable;
        // Gets the table as an argument, because calling windowTable() during this initialisation
        // would enter it again.
        addControlClasses(*table);
        return table;
    }();
    return *windows;
}

LockedWindow::LockedWindow(HWND handle)
    : m_table(windowTable())
    , m_lock(m_table.mutex)
    , m_window(m_table.live(handle))
{
}

LRESULT callProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure = nullptr;
    {
        // The inner block ends before the call, so the procedure can lock the table itself. A
        // window that is already gone gives 0.
        LockedWindow window(handle);
        if (!window)
            return 0;
        procedure = window->procedure;
    }
    return procedure(handle, message, wParam, lParam);
}

bool isChildStyle(DWORD style)
{
    return (style & WS_CHILD) != 0;
}

bool isOwnThread(const Window& window)
{
    return window.queue->threadId() == GetCurrentThreadId();
}

HWND desktopWindow()
{
    // A pseudo handle above every range, like HWND_MESSAGE.
    return reinterpret_cast<HWND>(static_cast<intptr_t>(-0x20));
}

}
