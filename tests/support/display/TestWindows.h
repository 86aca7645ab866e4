// Windows for window tests: a class whose procedure records every message
// and paints each window in a colour of its own (FillRect on the paint DC),
// with hooks for a test's own handling.
#pragma once

#include "support/display/PumpMessages.h"
#include "winapi/linux.h"
#include "winapi/user32.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace displaytest {

struct Record {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct TestWindowState {
    std::vector<Record> records;
    // The colour (0x00RRGGBB) each window paints itself in.
    std::map<HWND, uint32_t> colours;
    // The paints each window got.
    std::map<HWND, int> paints;
    // Runs before the default handling; answers true to stop it, with the
    // result in the out value.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> hook;
};

inline TestWindowState& testWindows()
{
    static TestWindowState state;
    return state;
}

inline std::vector<UINT> messagesOf(HWND window, const std::vector<UINT>& only = {})
{
    std::vector<UINT> messages;
    for (const Record& record : testWindows().records) {
        if (record.window != window)
            continue;
        if (only.empty() || std::find(only.begin(), only.end(), record.message) != only.end())
            messages.push_back(record.message);
    }
    return messages;
}

inline std::vector<Record> recordsOf(HWND window, UINT message)
{
    std::vector<Record> found;
    for (const Record& record : testWindows().records) {
        if (record.window == window && record.message == message)
            found.push_back(record);
    }
    return found;
}

inline void paintInColour(HWND window)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    auto& state = testWindows();
    ++state.paints[window];
    const auto colour = state.colours.find(window);
    if (dc && colour != state.colours.end()) {
        HBRUSH brush = CreateSolidBrush(RGB(colour->second >> 16, colour->second >> 8, colour->second));
        RECT client{};
        GetClientRect(window, &client);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    }
    EndPaint(window, &paint);
}

inline LRESULT testWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& state = testWindows();
    state.records.push_back(Record{window, message, wParam, lParam});
    wakePump();
    LRESULT result = 0;
    if (state.hook && state.hook(window, message, wParam, lParam, result))
        return result;
    if (message == WM_PAINT) {
        paintInColour(window);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A registered class of the test procedure for the life of the object.
class TestWindowClass {
public:
    explicit TestWindowClass(std::u16string name, UINT style = CS_DBLCLKS) : m_name(std::move(name))
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = style;
        windowClass.lpfnWndProc = testWindowProcedure;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_3DFACE + 1));
        windowClass.lpszClassName = m_name.c_str();
        RegisterClassExW(&windowClass);
    }
    ~TestWindowClass()
    {
        // Windows a failed test left behind would take the next test's input.
        for (HWND window : m_topLevels) {
            if (IsWindow(window))
                DestroyWindow(window);
        }
        UnregisterClassW(m_name.c_str(), nullptr);
        testWindows() = TestWindowState{};
    }
    TestWindowClass(const TestWindowClass&) = delete;
    TestWindowClass& operator=(const TestWindowClass&) = delete;

    LPCWSTR name() const { return m_name.c_str(); }

    HWND topLevel(RECT rect, DWORD style = WS_POPUP | WS_VISIBLE, HWND owner = nullptr, DWORD exStyle = 0) const
    {
        const HWND window =
            CreateWindowExW(exStyle, m_name.c_str(), u"test", style, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top, owner, nullptr, nullptr, nullptr);
        m_topLevels.push_back(window);
        return window;
    }
    HWND child(HWND parent, RECT rect, DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0) const
    {
        return CreateWindowExW(exStyle, m_name.c_str(), u"", style, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
    }

private:
    std::u16string m_name;
    // What topLevel() made, for the clean-up.
    mutable std::vector<HWND> m_topLevels;
};

}
