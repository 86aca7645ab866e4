// Helpers for tests of windows and message queues.
#pragma once

#include "winapi/user32.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace queuetest {

// Runs `body` on a new thread, which starts with an empty message queue.
inline void onFreshThread(const std::function<void()>& body)
{
    std::thread thread(body);
    thread.join();
}

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Messages seen by recordingProcedure on this thread, in order.
inline thread_local std::vector<Received> received;

// What the last WM_CREATE carried (its structure dies with the call).
inline thread_local CREATESTRUCTW lastCreate{};

inline LRESULT recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        lastCreate = *reinterpret_cast<const CREATESTRUCTW*>(lParam);
    received.push_back(Received{window, message, wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

// Registers a class of the recording procedure for the test's life.
class RegisteredClass {
public:
    explicit RegisteredClass(std::u16string name, WNDPROC procedure = recordingProcedure) : m_name(std::move(name))
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = m_name.c_str();
        m_atom = RegisterClassW(&windowClass);
    }
    ~RegisteredClass() { UnregisterClassW(m_name.c_str(), nullptr); }
    RegisteredClass(const RegisteredClass&) = delete;
    RegisteredClass& operator=(const RegisteredClass&) = delete;

    ATOM atom() const { return m_atom; }
    LPCWSTR name() const { return m_name.c_str(); }

    // A child of a real parent window; otherwise a message-only window
    // (HWND_MESSAGE) or a top-level window (null).
    HWND create(HWND parent = HWND_MESSAGE, LPVOID param = nullptr) const
    {
        const DWORD style = parent && parent != HWND_MESSAGE ? WS_CHILD : WS_POPUP;
        return CreateWindowExW(0, m_name.c_str(), u"", style, 0, 0, 0, 0, parent, nullptr, nullptr, param);
    }

private:
    std::u16string m_name;
    ATOM m_atom = 0;
};

}
