/*
 * Checks that the convenience function for making mutexes depends on a global factory: with none
 * installed it throws an error with a fixed message, and with one installed it asks that factory
 * once.
 */
#include "korvo/Errors.h"
#include "korvo/Mutex.h"
#include "korvo/corewin32/MutexImpl.h"

#include <gtest/gtest.h>

using namespace korvo;

namespace {

class CCountingMutexFactory : public CObject, public IMutexFactory {
public:
    int made = 0;
    P<IMutex> createMutex() override
    {
        ++made;
        return win32::createMutex();
    }
};

}

// Regression: without a factory the convenience function used to dereference null.
TEST(MutexFactory, createMutexNeedsTheGlobalFactory)
{
    ASSERT_FALSE(IMutexFactory::global);
    try {
        createMutex();
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_STREQ(error.what(), "The mutex factory is not available.");
    }

    P<CCountingMutexFactory> factory = adopt(new CCountingMutexFactory);
    IMutexFactory::global = factory;
    const P<IMutex> mutex = createMutex();
    // Uninstalled before the checks, so a failing one cannot leave the factory behind for other
    // tests.
    IMutexFactory::global = nullptr;
    EXPECT_TRUE(mutex);
    EXPECT_EQ(factory->made, 1);
}
