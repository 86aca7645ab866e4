// TScopeExit: runs an action when its scope ends, however it ends, so a
// cleanup is written once for the normal path and for an error that passes
// through. The action must not throw.
//
//     const TScopeExit unlock([&] { GlobalUnlock(block); });
#pragma once

#include <utility>

namespace korvo {

template <class TAction>
class TScopeExit {
public:
    explicit TScopeExit(TAction action) : m_action(std::move(action)) {}
    ~TScopeExit() { m_action(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    TAction m_action;
};

}
