/*
 * Checks which system an exit action asks to quit, using a system that merely counts the requests.
 * An action built with a system uses that one and holds a reference to it; one built without falls
 * back to the global system when run, and throws CError if there is none.
 */
#include "korvo/SystemExitAction.h"
#include "korvo/Errors.h"
#include "support/TestSystem.h"

#include <gtest/gtest.h>

using namespace korvo;

namespace {

class CExitCountingSystem : public testsupport::CTestSystem {
public:
    void requestExit() override { ++exitRequests; }

    int exitRequests = 0;
};

TEST(SystemExitAction, asksItsOwnSystemElseTheGlobalOne)
{
    const P<CExitCountingSystem> global = adopt(new CExitCountingSystem());
    const P<CExitCountingSystem> own = adopt(new CExitCountingSystem());
    const testsupport::ScopedGlobalSystem installed(global);

    const P<IAction> withOwn = adopt<IAction>(new CSystemExitAction(own.get()));
    withOwn->run();
    EXPECT_EQ(own->exitRequests, 1);
    EXPECT_EQ(global->exitRequests, 0);

    // Made without a system, so its two runs are counted by the global one and the count of own
    // stays at 1.
    const P<IAction> created = createSystemExitAction();
    created->run();
    created->run();
    EXPECT_EQ(own->exitRequests, 1);
    EXPECT_EQ(global->exitRequests, 2);
}

TEST(SystemExitAction, keepsItsSystemAlive)
{
    CExitCountingSystem* own = nullptr;
    P<IAction> action;
    {
        const P<CExitCountingSystem> made = adopt(new CExitCountingSystem());
        own = made.get();
        action = adopt<IAction>(new CSystemExitAction(own));
    }
    // The local pointer is gone, so the one remaining reference is the action's, and it keeps the
    // raw pointer own valid.
    EXPECT_EQ(own->getReferenceCount(), 1);
    action->run();
    EXPECT_EQ(own->exitRequests, 1);
}

TEST(SystemExitAction, withoutAnySystemThrows)
{
    const testsupport::ScopedGlobalSystem installed(nullptr);
    const P<IAction> action = createSystemExitAction();
    // Creating the action without a system succeeds; the error comes from run().
    EXPECT_THROW(action->run(), CError);
}

}
