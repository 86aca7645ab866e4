// Window classes and the window table.
//
// Windows live in one process-wide table keyed by their handle value;
// handle values come from the windows' own range and are never reused. The
// table's lock guards the table and every window's fields; a procedure is
// always called without it, so it may create, destroy or look up windows.
// The fields a window's own thread changes in several steps (placement,
// painting) are changed only on that thread.
#pragma once

#include "winapi/gdi/Region.h"
#include "winapi/user32.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace winapi {

class MessageQueue;
class NativeWindow;

struct WindowClass {
    std::u16string name;
    ATOM atom;
    WNDPROC procedure;
    HINSTANCE instance;
    UINT style;
    HCURSOR cursor;
    HBRUSH background;
};

// One of a window's two standard scroll bars.
struct ScrollBar {
    int minimum = 0;
    int maximum = 100;
    UINT page = 0;
    int position = 0;
    int trackPosition = 0;
};

enum class ShowState { normal, minimized, maximized };

// A property's name: an atom or a text compared without ASCII case.
struct PropertyKey {
    uintptr_t atom = 0;
    std::u16string lowerName;
    bool operator==(const PropertyKey&) const = default;
};

struct Window {
    HWND handle = nullptr;
    // The parent of a child window; null for a top-level window.
    HWND parent = nullptr;
    HWND owner = nullptr;
    bool messageOnly = false;
    const WindowClass* windowClass = nullptr;
    WNDPROC procedure = nullptr;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    UINT_PTR id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    // In the parent's client coordinates; on the screen for a top-level
    // window.
    RECT rect{};
    // The client area within the window as the last placement left it;
    // a style change shows in WM_SIZE at the next placement.
    RECT placedClient{};
    std::u16string text;
    HMENU menu = nullptr;
    std::vector<std::pair<PropertyKey, HANDLE>> properties;
    // Top first.
    std::vector<HWND> children;
    // Client coordinates.
    Region updateRegion;
    bool erasePending = false;
    ScrollBar bars[2];
    ShowState showState = ShowState::normal;
    RECT normalRect{};
    std::unique_ptr<Region> shape;
    COLORREF colourKey = 0;
    BYTE alpha = 255;
    DWORD layeredFlags = 0;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    std::shared_ptr<MessageQueue> queue;
    bool destroying = false;
    // The display's widget while the window shows (owned by the display).
    NativeWindow* native = nullptr;
};

class WindowTable {
public:
    std::mutex mutex;
    // Keyed by the lower-case name; nodes never move, so windows can point
    // at their class.
    std::map<std::u16string, WindowClass> classes;
    std::unordered_map<uintptr_t, std::shared_ptr<Window>> windows;
    // The top-level windows, top first.
    std::vector<HWND> topLevels;
    ATOM nextAtom = 0xC000;

    WindowClass* findClass(LPCWSTR name);
    // Adds one of the system's own classes (they belong to no module).
    void addSystemClass(std::u16string name, WNDPROC procedure, UINT style);
    Window* find(HWND handle);
    // As find, but sets ERROR_INVALID_WINDOW_HANDLE for no window.
    Window* live(HWND handle);
    // The z-ordered list of siblings that holds the window (the top-level
    // list for a top-level or message-only window).
    std::vector<HWND>& siblingsOf(const Window& window);
};

WindowTable& windowTable();

// The table's lock with the live window it names, or no window (and
// ERROR_INVALID_WINDOW_HANDLE).
class LockedWindow {
public:
    explicit LockedWindow(HWND handle);
    explicit operator bool() const { return m_window != nullptr; }
    Window* operator->() const { return m_window; }
    Window& operator*() const { return *m_window; }
    WindowTable& table() const { return m_table; }

private:
    WindowTable& m_table;
    std::lock_guard<std::mutex> m_lock;
    Window* m_window;
};

// The window's procedure, read under the lock and called without it.
LRESULT callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool isChildStyle(DWORD style);
bool isOwnThread(const Window& window);

// The desktop's pseudo window (GetDesktopWindow).
HWND desktopWindow();

}
