// Real keys (XTEST) typed into a dialog while its modal loop runs, from a
// timer of that loop: a script of steps, each waiting until the dialog
// holds the X server's keyboard and the step is ready (the control that
// must have the focus has it) before it presses its keys. After the last
// step the dialog must end. A step that never becomes ready, or a dialog
// that never ends, fails the test and ends the loop with `failedResult`.
#pragma once

#include "korvo/gui/window/ModalFrameWindow.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "support/display/KeyboardFocus.h"
#include "support/display/XTestInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace lvxskintest {

struct SKeyStep {
    std::string name;
    std::function<bool()> ready;
    // Pressed in order and released in reverse: {XK_Shift_L, XK_Tab}.
    std::vector<KeySym> keys;
};

class CModalKeyScript {
public:
    static constexpr int32_t failedResult = -7;

    CModalKeyScript(korvo::gui::IModalFrameWindow& frame, std::vector<SKeyStep> steps)
        : m_frame(frame)
        , m_steps(std::move(steps))
    {
    }
    CModalKeyScript(const CModalKeyScript&) = delete;
    CModalKeyScript& operator=(const CModalKeyScript&) = delete;

    // Runs `run`, which shows the dialog modally, with the script typing.
    void typeWhile(const std::function<void()>& run)
    {
        current() = this;
        m_stepStart = std::chrono::steady_clock::now();
        const UINT_PTR timer = SetTimer(nullptr, 0, tickMs, tick);
        run();
        KillTimer(nullptr, timer);
        current() = nullptr;
    }

    // Every step was typed and the dialog ended.
    bool finished() const { return m_next == m_steps.size() && !m_failed; }

private:
    // A bound for a failing test: a passing one never waits for it.
    static constexpr std::chrono::seconds stepBound{60};
    static constexpr UINT tickMs = 20;

    static CModalKeyScript*& current()
    {
        thread_local CModalKeyScript* script = nullptr;
        return script;
    }

    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (CModalKeyScript* script = current())
            script->step();
    }

    bool dialogHasKeyboard() const
    {
        return displaytest::keyboardGoesTo(m_keys.display(), lvx::nativeWindowOf(&m_frame));
    }

    void step()
    {
        if (m_failed)
            return;
        if (m_next < m_steps.size() && dialogHasKeyboard() && m_steps[m_next].ready()) {
            m_keys.chord(m_steps[m_next].keys);
            ++m_next;
            m_stepStart = std::chrono::steady_clock::now();
            return;
        }
        if (std::chrono::steady_clock::now() - m_stepStart < stepBound)
            return;
        m_failed = true;
        if (m_next < m_steps.size())
            ADD_FAILURE() << "never ready: " << m_steps[m_next].name
                          << (dialogHasKeyboard() ? "" : " (the dialog lost the keyboard)")
                          << (GetKeyState(VK_SHIFT) < 0 ? " (Shift counts as held)" : "");
        else
            ADD_FAILURE() << "the dialog did not end after the last step";
        m_frame.endModal(failedResult);
    }

    korvo::gui::IModalFrameWindow& m_frame;
    std::vector<SKeyStep> m_steps;
    displaytest::XTestInput m_keys;
    size_t m_next = 0;
    bool m_failed = false;
    std::chrono::steady_clock::time_point m_stepStart;
};

}
