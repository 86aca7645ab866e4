/*
 * Checks that setUpStatics fills the character tables, and that service pointers still set at exit
 * release their objects, the system before the localizer. The two loud classes write a line to
 * stderr from their destructors, so the death test can read the order of release from the child
 * process's output.
 */
#include "korvo/StaticSetUp.h"
#include "korvo/CharTables.h"
#include "korvo/Log.h"
#include "korvo/StreamManager.h"
#include "korvo/StringLocalizer.h"
#include "support/TestSystem.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace korvo;

namespace {

// Says on stderr when it goes.
class CLoudLocalizer : public CObject, public IStringLocalizer {
public:
    ~CLoudLocalizer() override { std::fputs("localizer released\n", stderr); }
    void clear() override {}
    void setText(const String&, const String&) override {}
    String getText(const String&, const String& defaultText) override { return defaultText; }
};

class CLoudSystem : public testsupport::CTestSystem {
public:
    ~CLoudSystem() override { std::fputs("system released\n", stderr); }
};

}

TEST(StaticSetUp, buildsTheCharacterTables)
{
    setUpStatics();
    EXPECT_EQ(toLowerCaseChar('A'), 'a');
}

TEST(StaticSetUpDeathTest, releasesServicePointersAtExitInReverseOrder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern has no anchors, so other output before or after is accepted, but nothing may
    // stand between the two lines.
    EXPECT_EXIT(
        {
            setUpStatics();
            IStringLocalizer::global = adopt<IStringLocalizer>(new CLoudLocalizer);
            ISystem::global = adopt<ISystem>(new CLoudSystem);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "system released\nlocalizer released\n");
}
