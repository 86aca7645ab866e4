// The state of each window of one of the layer's drawn control classes:
// made when the window's procedure first asks, dropped at WM_NCDESTROY.
// The table is shared by the threads; a window's state is touched only on
// the window's own thread.
#pragma once

#include "winapi/user32.h"

#include <map>
#include <memory>
#include <mutex>

namespace winapi {

template <typename State>
class ControlStates {
public:
    State& of(HWND window)
    {
        const std::lock_guard lock(m_mutex);
        std::unique_ptr<State>& state = m_states[window];
        if (!state)
            state = std::make_unique<State>();
        return *state;
    }

    void drop(HWND window)
    {
        std::unique_ptr<State> dropped;
        const std::lock_guard lock(m_mutex);
        const auto found = m_states.find(window);
        if (found == m_states.end())
            return;
        dropped = std::move(found->second);
        m_states.erase(found);
    }

private:
    std::mutex m_mutex;
    std::map<HWND, std::unique_ptr<State>> m_states;
};

}
