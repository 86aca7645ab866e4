/*
 * Checks how a native control window and the core around it come into being, and the arithmetic
 * that turns a content size into a control size. A creation test puts a front under the fixture's
 * `frame`, calls createControlWindow or createControlCore with a window class and styles, and
 * reads the outcome back from the window itself. A test that receives a bare handle destroys it at
 * its end. The failure tests look at which error leaves the call and whether a window stays
 * behind. The measure tests need no window and compare plain values.
 */
#include "NativeWindowFixture.h"

#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/gui/native/controls/ControlMeasures.h"
#include "support/ErrorText.h"
#include "support/gui/FakeWindowSystem.h"

using korvo::CSize;
using korvo::P;
using korvo::gui::SLayoutSize;
using korvo::gui::win32::SControlClass;
using namespace nativetest;

namespace {

// createControlCore hands its core the front, the window system and the window in that order,
// while CCoreWindow takes the window first; the constructor here only reorders them.
class CTestControlCore : public korvo::gui::win32::CCoreWindow {
public:
    CTestControlCore(korvo::gui::IWindow* front, korvo::gui::win32::IWin32WindowSystem* windowSystem, HWND window)
        : CCoreWindow(window, front, windowSystem)
    {
    }
};

// A core whose construction fails after the window was made.
class CFailingCore : public korvo::CObject {
public:
    CFailingCore(korvo::gui::IWindow*, korvo::gui::win32::IWin32WindowSystem*, HWND window)
    {
        // Stored before the throw and in a static, because no object survives a failed constructor
        // and the test still needs the handle to ask after the window.
        madeWindow = window;
        throw korvo::CError(korvo::String::fromLatin1Literal("construction failed"));
    }
    static inline HWND madeWindow = nullptr;
};

class ControlCreation : public NativeWindowTest {
protected:
    // A front under `frame` without a core of its own.
    P<testsupport::CTestWindow> addFront(bool visible = true)
    {
        P<testsupport::CTestWindow> front = testsupport::makeWindow<testsupport::CTestWindow>("control");
        front->setVisible(visible);
        frame->addChild(front.get(), nullptr);
        return front;
    }
    static SControlClass testClass(DWORD style = 0, DWORD exStyle = 0)
    {
        return SControlClass{testWindowClass, style, exStyle};
    }
    static LONG_PTR windowLong(HWND window, int index) { return GetWindowLongPtrW(window, index); }
};

TEST_F(ControlCreation, makesAChildOfTheParentsWindowWithTheKindsStyles)
{
    const P<testsupport::CTestWindow> front = addFront();
    // 0x0B lies in the low 16 bits of the style, which Windows leaves to the window class, so it
    // has to arrive unchanged beside the general child styles. The style check below is exact: one
    // bit more or less fails it.
    const HWND window = korvo::gui::win32::createControlWindow(front.get(), testClass(0x0Bu, WS_EX_CLIENTEDGE));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), windowOf(frame.get()));
    EXPECT_EQ(static_cast<DWORD>(windowLong(window, GWL_STYLE)), WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE | 0x0Bu);
    EXPECT_EQ(static_cast<DWORD>(windowLong(window, GWL_EXSTYLE)) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
    RECT rect{};
    GetWindowRect(window, &rect);
    // The window starts at zero size; whoever creates it has to place it afterwards.
    EXPECT_EQ(rect.right - rect.left, 0);
    EXPECT_EQ(rect.bottom - rect.top, 0);
    DestroyWindow(window);
}

TEST_F(ControlCreation, hiddenFrontGetsNoVisibleStyle)
{
    const P<testsupport::CTestWindow> front = addFront(false);
    const HWND window = korvo::gui::win32::createControlWindow(front.get(), testClass());
    ASSERT_NE(window, nullptr);
    // The style bit is the window's own state. IsWindowVisible also asks the parents, so by itself
    // it would be false under a hidden frame too.
    EXPECT_EQ(static_cast<DWORD>(windowLong(window, GWL_STYLE)) & WS_VISIBLE, 0u);
    EXPECT_FALSE(IsWindowVisible(window));
    DestroyWindow(window);
}

TEST_F(ControlCreation, twoControlsUnderOneParentGetConsecutiveIds)
{
    const P<testsupport::CTestWindow> front = addFront();
    const P<korvo::gui::ICoreWindow> first =
        korvo::gui::win32::createControlCore<CTestControlCore>(front.get(), windowSystem.get(), testClass());
    const P<korvo::gui::ICoreWindow> second =
        korvo::gui::win32::createControlCore<CTestControlCore>(front.get(), windowSystem.get(), testClass());
    // Only the distance between the ids is fixed here: with a first id of 1001 the second must be
    // 1002. Both cores are made for the same front, so the number cannot be a property of the
    // front.
    const LONG_PTR firstId = windowLong(dynamic_cast<CTestControlCore&>(*first).getHWND(), GWLP_ID);
    EXPECT_GT(firstId, 1000);
    EXPECT_EQ(windowLong(dynamic_cast<CTestControlCore&>(*second).getHWND(), GWLP_ID), firstId + 1);
}

// The window handle was used unchecked when the control could not be made.
TEST_F(ControlCreation, failedWindowRaisesTheCreateWindowError)
{
    const P<testsupport::CTestWindow> front = addFront();
    // A class name that nobody registered makes Windows refuse the window, which has to surface as
    // this error and not as a core around a null handle.
    const SControlClass unknown{u"korvo.test.NoSuchClass", 0, 0};
    EXPECT_EQ(testsupport::errorText<korvo::CError>([&] {
                  korvo::gui::win32::createControlCore<CTestControlCore>(front.get(), windowSystem.get(), unknown);
              }),
              "Error creating window.");
}

TEST_F(ControlCreation, frontWithoutParentRaisesTheCreateWindowError)
{
    // Never added to a parent, so there is no window to hang a child window under. The text is the
    // same as for an unknown class.
    const P<testsupport::CTestWindow> orphan = testsupport::makeWindow<testsupport::CTestWindow>("orphan");
    EXPECT_EQ(testsupport::errorText<korvo::CError>(
                  [&] { korvo::gui::win32::createControlWindow(orphan.get(), testClass()); }),
              "Error creating window.");
}

TEST_F(ControlCreation, parentWithAnotherSystemsCoreRaisesACastError)
{
    const P<testsupport::CFakeWindowSystem> fake = korvo::adopt(new testsupport::CFakeWindowSystem("fake"));
    const P<testsupport::CTestTopLevelWindow> parent =
        testsupport::makeWindow<testsupport::CTestTopLevelWindow>("fakeFrame", nullptr, fake.get());
    // The parent must really have a core, otherwise the test would meet the missing core and not
    // the one of another window system.
    parent->ensureCore();
    const P<testsupport::CTestWindow> front = testsupport::makeWindow<testsupport::CTestWindow>("control");
    parent->addChild(front.get(), nullptr);
    bool thrown = false;
    try {
        korvo::gui::win32::createControlWindow(front.get(), testClass());
    } catch (const korvo::CCastError&) {
        // Only a CCastError sets the flag; an exception of another type escapes the handler and
        // fails the test.
        thrown = true;
    }
    EXPECT_TRUE(thrown);
}

TEST_F(ControlCreation, failingConstructorLeavesNoWindow)
{
    const P<testsupport::CTestWindow> front = addFront();
    // Cleared first, so that a handle left by an earlier run in the same process cannot satisfy
    // the check below.
    CFailingCore::madeWindow = nullptr;
    EXPECT_THROW(korvo::gui::win32::createControlCore<CFailingCore>(front.get(), windowSystem.get(), testClass()),
                 korvo::CError);
    // Proves that the constructor ran with a real window. IsWindow(nullptr) is false as well, so
    // without this line the last check could pass for nothing.
    ASSERT_NE(CFailingCore::madeWindow, nullptr);
    EXPECT_FALSE(IsWindow(CFailingCore::madeWindow));
}

// The fixed metrics: edges 2, small icons 16, scroll-bar arrows 17.
TEST(ControlMeasures, framesFollowTheSystemMetrics)
{
    struct Case {
        const char* rule;
        CSize (*add)(CSize);
        CSize content;
        CSize expected;
    };
    // The rows pin these sums: a push button adds 12 by 7, so 40 by 13 becomes 52 by 20, and an
    // edit adds 6 each way. A check mark adds 20 to the width and lifts the height to at least 16.
    // A drop list adds 29 to the width, and its heights fit max(height, 17) + 7: 13 gives 24 and
    // 20 gives 27.
    const Case cases[] = {
        {"push button", korvo::gui::win32::withPushButtonFrame, {40, 13}, {52, 20}},
        {"push button, empty", korvo::gui::win32::withPushButtonFrame, {0, 13}, {12, 20}},
        {"edit", korvo::gui::win32::withEditFrame, {40, 13}, {46, 19}},
        {"check mark, low font", korvo::gui::win32::withCheckMark, {40, 13}, {60, 16}},
        {"check mark, tall font", korvo::gui::win32::withCheckMark, {40, 22}, {60, 22}},
        {"drop list, low font", korvo::gui::win32::withDropListFrame, {40, 13}, {69, 24}},
        {"drop list, tall font", korvo::gui::win32::withDropListFrame, {40, 20}, {69, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.add(c.content), c.expected);
    }
}

TEST(ControlMeasures, maximumIsUnlimitedWithBothFlags)
{
    // Both flags are set in both results, so the -1 values alone tell "no limit" from a limit of 7
    // by 9.
    EXPECT_EQ(korvo::gui::win32::unlimitedSize(), (SLayoutSize{-1, -1, true, true}));
    EXPECT_EQ(korvo::gui::win32::sizeLimitOf(CSize{7, 9}), (SLayoutSize{7, 9, true, true}));
}

}
