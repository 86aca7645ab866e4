/*
 * Checks the test double that stands in for the application. One test expects a korvo::CError,
 * with the member's name in its text, from an operation the double leaves out; the other writes
 * settings, a machine value and an exception and reads them back. Both build the double with two
 * null arguments, and the second also installs it as lvx::IApp::global for one block.
 */
#include "FakeApp.h"

#include "korvo/Errors.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

namespace {

using testsupport::fromUtf8;
using testsupport::utf8;

// The fake must fail loudly where a dialog reaches for more than it should.
TEST(FakeApp, operationsATestDoesNotProvideThrowSayingSo)
{
    const korvo::P<shelltest::CFakeApp> app = korvo::adopt(new shelltest::CFakeApp(nullptr, nullptr));
    try {
        app->getMainFrameWindow();
        FAIL() << "getMainFrameWindow answered";
    } catch (const korvo::CError& error) {
        EXPECT_EQ(utf8(error.getDescription()), "IApp::getMainFrameWindow is not used by this test");
    }
    EXPECT_THROW(app->restart(), korvo::CError);
}

TEST(FakeApp, keepsValuesAndLoggedExceptionsAndPublishesItselfWhileInstalled)
{
    const korvo::P<shelltest::CFakeApp> app = korvo::adopt(new shelltest::CFakeApp(nullptr, nullptr));
    EXPECT_EQ(utf8(app->getUserString(fromUtf8("skin"), fromUtf8("none"))), "none");
    app->setUserString(fromUtf8("skin"), fromUtf8("Nightfall"));
    app->setUserInt(fromUtf8("jpegQuality"), 75);
    EXPECT_EQ(utf8(app->getUserString(fromUtf8("skin"), fromUtf8("none"))), "Nightfall");
    EXPECT_EQ(app->getUserInt(fromUtf8("jpegQuality"), 90), 75);
    // Written straight into the public map, so the removal below has something to remove and the
    // getter must then answer its default "-".
    app->machineStrings["defaultSkin"] = "Daylight";
    app->removeMachineValue(fromUtf8("defaultSkin"));
    EXPECT_EQ(utf8(app->getMachineString(fromUtf8("defaultSkin"), fromUtf8("-"))), "-");
    EXPECT_EQ(utf8(app->getVersionText()), "3.03");

    app->logException(korvo::CError(fromUtf8("broken"), fromUtf8("Bad")), fromUtf8("label"));
    ASSERT_EQ(app->loggedExceptions.size(), 1u);
    EXPECT_EQ(app->loggedExceptions[0].label, "label");
    EXPECT_EQ(app->loggedExceptions[0].title, "Bad");
    EXPECT_EQ(app->loggedExceptions[0].description, "broken");

    // Taken before the inner block, as the comparison after it needs the pointer that ScopedApp
    // has to put back.
    const korvo::P<lvx::IApp> before = lvx::IApp::global;
    {
        const shelltest::ScopedApp installed(app);
        EXPECT_EQ(lvx::IApp::global.get(), static_cast<lvx::IApp*>(app.get()));
    }
    EXPECT_EQ(lvx::IApp::global, before);
}

}
