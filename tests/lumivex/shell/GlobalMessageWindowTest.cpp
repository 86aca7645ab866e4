#include "lumivex/shell/GlobalMessageWindow.h"

#include "korvo/Object.h"
#include "support/QueueTestSupport.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using korvo::P;

class CHeardMessages : public korvo::CObject, public korvo::win32::CMessageWindow::IMessageListener {
public:
    explicit CHeardMessages(std::vector<WPARAM>& heard) : m_heard(heard) {}
    void onMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_COPYDATA)
            m_heard.push_back(wParam);
    }

private:
    std::vector<WPARAM>& m_heard;
};

TEST(GlobalMessageWindow, isFoundByItsTitleAndKeepsItsListener)
{
    queuetest::onFreshThread([] {
        std::vector<WPARAM> heard;
        const P<lvx::CGlobalMessageWindow> window = korvo::adopt(new lvx::CGlobalMessageWindow(
            korvo::String("{AF4039EC-61A1-43d8-ABA6-51E873A561EA}"), korvo::adopt(new CHeardMessages(heard)).get()));

        char16_t title[64] = {};
        GetWindowTextW(window->hwnd, title, 64);
        EXPECT_EQ(testsupport::utf8(korvo::String(title)), "{AF4039EC-61A1-43d8-ABA6-51E873A561EA}");
        EXPECT_FALSE(IsWindowVisible(window->hwnd));

        // The listener lives on in the window after its maker let it go.
        const char commandLine[] = "photo.jpg";
        COPYDATASTRUCT data{0, sizeof commandLine - 1, const_cast<char*>(commandLine)};
        SendMessageW(window->hwnd, WM_COPYDATA, 10001, reinterpret_cast<LPARAM>(&data));
        EXPECT_EQ(heard, std::vector<WPARAM>{10001});
    });
}

}
