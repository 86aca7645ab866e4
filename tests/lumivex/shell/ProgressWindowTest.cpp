#include "lumivex/shell/ProgressWindow.h"

#include "korvo/Object.h"

#include <gtest/gtest.h>

namespace {

class CNoWindowFactory : public korvo::CObject, public lvx::IProgressWindowFactory {
public:
    korvo::P<lvx::IProgressWindow> createProgressWindow(const korvo::String&, const korvo::String&, bool,
                                                        korvo::gui::IWindow*) override
    {
        ++calls;
        return nullptr;
    }

    int calls = 0;
};

TEST(ProgressWindow, withoutAWindowSystemWorkGoesOnUnseenAndUncancelled)
{
    const auto factory = korvo::adopt(new CNoWindowFactory);
    for (const bool withFactory : {false, true}) {
        lvx::progressWindowFactory = withFactory ? factory : nullptr;

        const korvo::P<lvx::IProgressWindow> window =
            lvx::createProgressWindow(korvo::String("title"), korvo::String("text"), false, nullptr);

        ASSERT_TRUE(window);
        window->setVisible(true);
        window->setProgress(0.5);
        EXPECT_FALSE(window->isCancelRequested());
    }
    lvx::progressWindowFactory = nullptr;
    EXPECT_EQ(factory->calls, 1);
}

}
