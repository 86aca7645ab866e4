// The general GUI library started inside the program, without its own main
// loop, and fed idle time by the framework's loop.
#include "lumivex/shell/wx/WxHost.h"

#include "korvo/Callbacks.h"
#include "support/TestSystem.h"

#include <gtest/gtest.h>

#include <wx/app.h>

namespace {

class CIdleSystem : public testsupport::CTestSystem {
public:
    ~CIdleSystem() override { korvo::clearCallbacks(m_idleHandlers); }
    korvo::CCallbackRecord*& getIdleHandlers() override { return m_idleHandlers; }

private:
    korvo::CCallbackRecord* m_idleHandlers = nullptr;
};

TEST(WxHost, theLibraryRunsItsPendingWorkInTheFrameworksIdleTime)
{
    const korvo::P<CIdleSystem> system = korvo::adopt(new CIdleSystem);
    const testsupport::ScopedGlobalSystem installed(system);
    ASSERT_TRUE(lvx::startWxLibrary());
    ASSERT_NE(wxTheApp, nullptr);
    EXPECT_TRUE(wxTheApp->IsGUI());

    lvx::installWxIdleBridge();
    bool ran = false;
    wxTheApp->CallAfter([&ran] { ran = true; });
    EXPECT_FALSE(ran);
    korvo::callCallbacks(system->getIdleHandlers(), system.get());
    EXPECT_TRUE(ran);

    lvx::stopWxLibrary();
    EXPECT_EQ(wxTheApp, nullptr);
}

}
