// The action that ends the program: asks a system service to exit. Frame
// windows whose close action is "exit" and the main window hold one.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/System.h"
#include "korvo/Workers.h"

namespace korvo {

class CSystemExitAction : public CObject, public IAction {
public:
    // A null system means the global one at the time the action runs.
    explicit CSystemExitAction(ISystem* exiting = nullptr);

    // requestExit on the system; throws CError when it is the global one and
    // none is set.
    void run() override;

private:
    P<ISystem> system;
};

// An exit action without a system of its own.
P<IAction> createSystemExitAction();

}
