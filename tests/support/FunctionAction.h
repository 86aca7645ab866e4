// An action that runs a function, for tests that post work to a system loop.
#pragma once

#include "korvo/Object.h"
#include "korvo/Workers.h"

#include <functional>
#include <utility>

namespace testsupport {

class CFunctionAction : public korvo::CObject, public korvo::IAction {
public:
    explicit CFunctionAction(std::function<void()> call) : m_call(std::move(call)) {}
    void run() override { m_call(); }

private:
    std::function<void()> m_call;
};

inline korvo::P<korvo::IAction> action(std::function<void()> call)
{
    return korvo::adopt<korvo::IAction>(new CFunctionAction(std::move(call)));
}

}
