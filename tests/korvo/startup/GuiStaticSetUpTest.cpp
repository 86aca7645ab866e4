#include "korvo/StaticSetUp.h"
#include "korvo/gui/window/MessageBox.h"
#include "korvo/gui/window/WindowSystemTable.h"

#include "korvo/gui/window/TestWindowSystem.h"

#include "LoudConverterManager.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;

namespace {

class CLoudWindowSystem : public korvotest::CTestWindowSystem {
public:
    ~CLoudWindowSystem() override { std::fputs("window system released\n", stderr); }
};

class CLoudMessageBoxFactory : public CObject, public IMessageBoxFactory {
public:
    ~CLoudMessageBoxFactory() override { std::fputs("message-box factory released\n", stderr); }
    P<IMessageBox> createMessageBox(const String&, const String&, int32_t, int32_t) override { return {}; }
    int32_t showMessageBox(IWindow*, const String&, const String&, int32_t, int32_t) override { return 0; }
};

}

// Left set at exit, the toolkit's tables and pointers still release what
// they hold: the table (made later) before the message-box factory.
TEST(GuiStaticSetUpDeathTest, releasesTheToolkitsStateAtExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setUpStatics();
            messageBoxFactory = adopt<IMessageBoxFactory>(new CLoudMessageBoxFactory);
            registerWindowSystem(adopt<IWindowSystem>(new CLoudWindowSystem).get(),
                                 String::fromLatin1Literal("skin"));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^window system released\nmessage-box factory released\n$");
}

// The scan-converter manager left set at exit is released, before the
// message-box factory whose release was registered earlier.
TEST(GuiStaticSetUpDeathTest, releasesTheScanConverterManagerAtExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setUpStatics();
            messageBoxFactory = adopt<IMessageBoxFactory>(new CLoudMessageBoxFactory);
            imageScanConverterManager = adopt<IImageScanConverterManager>(new korvotest::CLoudConverterManager);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^converter manager released\nmessage-box factory released\n$");
}
