/*
 * Asks a system to exit when run: the one given at construction, or requireSystem()'s when that is
 * null.
 */
#include "korvo/SystemExitAction.h"

#include "korvo/Errors.h"

namespace korvo {

CSystemExitAction::CSystemExitAction(ISystem* exiting) : system(exiting)
{
}

void CSystemExitAction::run()
{
    const P<ISystem> target = system ? system : requireSystem();
    target->requestExit();
}

P<IAction> createSystemExitAction()
{
    return adopt<IAction>(new CSystemExitAction());
}

}
