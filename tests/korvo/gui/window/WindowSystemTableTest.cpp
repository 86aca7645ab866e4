/*
 * Checks the global table that maps names to window systems, and the default window system that is
 * entered there under the name "default". The table outlives a single test, so the fixture empties
 * it after each one and then uses the instance count to prove that no window system was left
 * behind.
 */
#include "korvo/gui/window/WindowSystemTable.h"

#include "TestWindowSystem.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using korvotest::CTestWindowSystem;

namespace {

String name(const char* text)
{
    return String::fromLatin1Literal(text);
}

class WindowSystemTable : public testing::Test {
protected:
    // Runs after the test body's own references are gone, so a count above 0 means that the table
    // or the default still holds one. The name "default" is not in the list because resetting the
    // default removes that entry.
    void TearDown() override
    {
        setDefaultWindowSystem(nullptr);
        for (const char* used : {"skin", "Skin", "other"})
            unregisterWindowSystem(name(used));
        EXPECT_EQ(CTestWindowSystem::alive, 0);
    }
};

}

TEST_F(WindowSystemTable, registeringANameAgainReplacesItsWindowSystem)
{
    P<IWindowSystem> first = adopt<IWindowSystem>(new CTestWindowSystem);
    P<IWindowSystem> second = adopt<IWindowSystem>(new CTestWindowSystem);
    registerWindowSystem(first.get(), name("skin"));
    registerWindowSystem(second.get(), name("skin"));
    // Drops the test's own reference, so only the table could still keep the first one alive. The
    // remaining count of 1 is the second.
    first.reset();
    EXPECT_EQ(CTestWindowSystem::alive, 1) << "the replaced window system is released";
    EXPECT_EQ(getWindowSystem(name("skin")).get(), second.get());

    EXPECT_TRUE(unregisterWindowSystem(name("skin")));
    EXPECT_FALSE(unregisterWindowSystem(name("skin")));
    EXPECT_FALSE(getWindowSystem(name("skin")));
}

TEST_F(WindowSystemTable, namesCompareWholeAndWithCase)
{
    P<IWindowSystem> skin = adopt<IWindowSystem>(new CTestWindowSystem);
    registerWindowSystem(skin.get(), name("skin"));
    EXPECT_FALSE(getWindowSystem(name("Skin")));
    // A mere prefix of a registered name must not match.
    EXPECT_FALSE(getWindowSystem(name("ski")));
    EXPECT_FALSE(unregisterWindowSystem(name("Skin")));
    EXPECT_EQ(getWindowSystem(String::fromWide(u"skin")).get(), skin.get()) << "the encoding does not matter";
}

TEST_F(WindowSystemTable, theTableKeepsItsWindowSystemsAlive)
{
    // The temporary reference ends with this statement. From here on the table's reference is the
    // only one.
    registerWindowSystem(adopt<IWindowSystem>(new CTestWindowSystem).get(), name("other"));
    EXPECT_EQ(CTestWindowSystem::alive, 1);
    EXPECT_TRUE(getWindowSystem(name("other")));
    EXPECT_TRUE(unregisterWindowSystem(name("other")));
    EXPECT_EQ(CTestWindowSystem::alive, 0);
}

TEST_F(WindowSystemTable, theDefaultWindowSystemIsEnteredAsDefault)
{
    P<IWindowSystem> native = adopt<IWindowSystem>(new CTestWindowSystem);
    setDefaultWindowSystem(native.get());
    EXPECT_EQ(defaultWindowSystem.get(), native.get());
    EXPECT_EQ(getWindowSystem(name("default")).get(), native.get());

    P<IWindowSystem> replacement = adopt<IWindowSystem>(new CTestWindowSystem);
    // Replaces both the global pointer and the "default" entry, so the two cannot drift apart.
    setDefaultWindowSystem(replacement.get());
    EXPECT_EQ(getWindowSystem(name("default")).get(), replacement.get());

    setDefaultWindowSystem(nullptr);
    EXPECT_FALSE(defaultWindowSystem);
    EXPECT_FALSE(getWindowSystem(name("default")));
    // With the default reset, these are the last references. An instance still alive afterwards
    // would be held by the table.
    native.reset();
    replacement.reset();
    EXPECT_EQ(CTestWindowSystem::alive, 0);
}
