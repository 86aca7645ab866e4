#include "korvo/SystemExitAction.h"

#include "korvo/Errors.h"

namespace korvo {

CSystemExitAction::CSystemExitAction(ISystem* exiting) : system(exiting) {}

void CSystemExitAction::run()
{
    const P<ISystem> target = system ? system : ISystem::global;
    if (!target)
        throw CError("The system service is not available.");
    target->requestExit();
}

P<IAction> createSystemExitAction()
{
    return adopt<IAction>(new CSystemExitAction());
}

}
