// What a parent core passes on to the core of the control that sent it.
#include "NativeWindowFixture.h"

using korvo::adopt;
using korvo::P;
using korvo::gui::win32::CCoreWindow;
using namespace nativetest;

namespace {

// Messages that a control sends to its parent window are handed to the control's own core, and the
// core's answer becomes the result of SendMessageW. The recording core notes the decoded arguments
// of each reflected call as text and answers a different number from each handler, 5 to 8, so a
// result shows which handler ran. The fixture ties that core to a real child window of the frame.
// One test compares answers and record for four kinds of message; the other sends messages that
// must leave the record empty.
class CReflectingCore : public CCoreWindow {
public:
    using CCoreWindow::CCoreWindow;

    std::vector<std::string> calls;

protected:
    bool onCommandReflected(LRESULT& result, UINT code, UINT id) override
    {
        calls.push_back("command " + std::to_string(code) + " " + std::to_string(id));
        result = 5;
        return true;
    }
    bool onNotifyReflected(LRESULT& result, WPARAM, NMHDR* header) override
    {
        calls.push_back("notify " + std::to_string(header->code));
        result = 6;
        return true;
    }
    bool onDrawItemReflected(LRESULT& result, DRAWITEMSTRUCT* item) override
    {
        calls.push_back("draw " + std::to_string(item->itemID));
        result = 7;
        return true;
    }
    bool onScrollReflected(LRESULT& result, UINT message, UINT code, HWND) override
    {
        calls.push_back("scroll " + std::to_string(message) + " " + std::to_string(code));
        result = 8;
        return true;
    }
};

class Reflection : public NativeWindowTest {
protected:
    // The member initialisers below run before this body, so parent and front are set when the
    // child window is created and handed to the core.
    Reflection()
    {
        control = CreateWindowExW(0, testWindowClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent, nullptr,
                                  nullptr, nullptr);
        core = adopt(new CReflectingCore(control, front.get(), windowSystem.get()));
    }
    ~Reflection() override { core.reset(); }

    HWND parent = windowOf(frame.get());
    HWND control = nullptr;
    P<testsupport::CTestWindow> front = testsupport::makeWindow<testsupport::CTestWindow>("control");
    P<CReflectingCore> core;
};

TEST_F(Reflection, reachesTheControlsCoreWithItsAnswer)
{
    // The id 1001 travels in the low word and the code 3 in the high word; the core gets them
    // split and records "command 3 1001".
    EXPECT_EQ(SendMessageW(parent, WM_COMMAND, MAKEWPARAM(1001, 3), reinterpret_cast<LPARAM>(control)), 5);
    NMHDR header{control, 1001, 77};
    EXPECT_EQ(SendMessageW(parent, WM_NOTIFY, 1001, reinterpret_cast<LPARAM>(&header)), 6);
    DRAWITEMSTRUCT item{};
    item.hwndItem = control;
    item.itemID = 4;
    EXPECT_EQ(SendMessageW(parent, WM_DRAWITEM, 1001, reinterpret_cast<LPARAM>(&item)), 7);
    EXPECT_EQ(SendMessageW(parent, WM_HSCROLL, MAKEWPARAM(2, 0), reinterpret_cast<LPARAM>(control)), 8);
    EXPECT_EQ(core->calls,
              (std::vector<std::string>{"command 3 1001", "notify 77", "draw 4",
                                        "scroll " + std::to_string(WM_HSCROLL) + " 2"}));
}

TEST_F(Reflection, skipsWindowsWithoutCoreAndTheParentsOwnScrollBars)
{
    const HWND plain =
        CreateWindowExW(0, testWindowClass, u"", WS_CHILD, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(SendMessageW(parent, WM_COMMAND, MAKEWPARAM(1, 0), reinterpret_cast<LPARAM>(plain)), 0);
    // A scroll bar control puts its own handle in lParam, so the parent's handle or 0 there names
    // no control to reflect to.
    SendMessageW(parent, WM_VSCROLL, 0, reinterpret_cast<LPARAM>(parent));
    SendMessageW(parent, WM_VSCROLL, 0, 0);
    // A menu command (no control) is not a control's business.
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(40001, 0), 0);
    EXPECT_TRUE(core->calls.empty());
    DestroyWindow(plain);
}

}
