// The test program's own process-wide tool manager, made once before the
// first test inside a private home, so that its history manager reads no
// registry and makes no database folder of the user running the tests.
// Tests then find it made, whatever system service they install.
#include "lumivex/support/PlatformDiskServices.h"

#include "lumivex/tools/ToolManager.h"

#include <gtest/gtest.h>

namespace {

class ProcessToolManager : public testing::Environment {
public:
    void SetUp() override
    {
        const historytest::ScopedPlatformDiskServices services;
        lvx::CToolManager::getInstance();
    }
};

[[maybe_unused]] testing::Environment* const processToolManager =
    testing::AddGlobalTestEnvironment(new ProcessToolManager);

}
