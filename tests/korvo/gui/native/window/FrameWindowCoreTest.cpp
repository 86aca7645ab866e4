/*
 * Drives frame windows through their front objects and then asks the window API what the real
 * window looks like: its style bits, place, opacity, region, icons and menu. The table tests that
 * need a window make a new frame for each case, so no state passes from one case to the next. The
 * others take one frame through a sequence of calls, because the order is what they check, such as
 * maximizing before showing or refusing a close before allowing it. A logging listener and a mask
 * that depends on the size play the front's partners. Posted messages run when a test pumps them,
 * and posted actions are only recorded by the fixture's system.
 */
#include "FrameWindowFixture.h"

#include "korvo/CValueList.h"
#include "korvo/gui/window/GuiKeys.h"
#include "korvo/windows/ResourceAddress.h"
#include "support/FunctionAction.h"
#include "support/IconImageFiles.h"
#include "support/TemporaryFolder.h"
#include "support/TextShapeMask.h"

#include <string>

using korvo::adopt;
using korvo::P;
using korvo::String;
using korvo::gui::CFrameWindow;
using korvo::gui::frameStyleBlank;
using korvo::gui::frameStyleNormal;
using korvo::gui::IFrameWindow;
using korvo::gui::win32::CCoreFrameWindow;
using namespace nativetest;

namespace {

class FrameWindowCore : public FrameWindowTest {
protected:
    // Fetches a factory from the fixture's window system by its key, so that a test can make a
    // core itself instead of leaving it to the front.
    template <class TFactory>
    P<TFactory> factoryOf(const char* key) const
    {
        return korvo::mustCast<TFactory>(windowSystem->getCoreWindowFactory(String::fromLatin1Literal(key)).get());
    }
};

// Logs the questions and the close notices it gets; refuses while `refuse`.
class CLoggingFrameListener : public korvo::CObject, public virtual korvo::gui::IFrameWindowListener {
public:
    CLoggingFrameListener(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    // The question is logged before the answer is given, so a refusal shows in the log too. True
    // lets the close go on.
    bool onFrameWindowCloseRequest(IFrameWindow*) override
    {
        m_log.push_back(m_name + " asked");
        return !refuse;
    }
    void onFrameWindowClose(IFrameWindow*) override { m_log.push_back(m_name + " told"); }

    bool refuse = false;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// A mask that follows the window's size: everything but the top-left 10 x 10
// pixels; it reports a change only for a new size.
class CCutCornerMask : public korvo::CObject, public korvo::gui::IWindowShapeMask {
public:
    // Rebuilds the bytes row by row, with pixel (x, y) at y * width + x. For 200 x 100 that is
    // 20000 ones, of which the first ten in each of the rows 0 to 9 become zero: (5, 5) at index
    // 1005 is cut, (50, 50) at 10050 stays. The std::min calls keep the loops inside a window
    // smaller than the corner. Sizes must not be negative, because they are cast to size_t.
    bool setWindowSize(int32_t width, int32_t height) override
    {
        if (width == m_size.width && height == m_size.height)
            return false;
        m_size = korvo::CSize{width, height};
        m_bytes.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 1);
        for (int32_t y = 0; y < std::min(height, 10); ++y)
            for (int32_t x = 0; x < std::min(width, 10); ++x)
                m_bytes[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 0;
        return true;
    }
    korvo::CSize getMaskSize() const override { return m_size; }
    // Null stands for a mask without pixels. The pointer is good only until the next change of
    // size, which refills the vector.
    const uint8_t* getMaskBits() const override { return m_bytes.empty() ? nullptr : m_bytes.data(); }

private:
    korvo::CSize m_size;
    std::vector<uint8_t> m_bytes;
};

// The window's region, or null when it has none.
HRGN regionOf(HWND window)
{
    // GetWindowRgn copies into a region that must already exist, hence the empty one made first.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(window, region) == RGN_ERROR) {
        DeleteObject(region);
        return nullptr;
    }
    // This is a copy that belongs to the caller, who must release it with DeleteObject.
    return region;
}

struct CreationCase {
    const char* name;
    bool modal;
    int32_t frameStyle;
    bool visible;
    DWORD style;
};

// The style is compared as a whole, so one extra bit fails the case. Within each visible and
// hidden pair the values differ by 0x10000000 alone. A modal blank frame lacks the 0x00080000 of a
// plain blank one, while the normal styles are the same for both kinds.
TEST_F(FrameWindowCore, createsItsWindowWithTheStyleOfItsKind)
{
    const CreationCase cases[] = {
        {"frameBlankVisible", false, frameStyleBlank, true, 0x92080000u},
        {"frameBlankHidden", false, frameStyleBlank, false, 0x82080000u},
        {"frameNormalVisible", false, frameStyleNormal, true, 0x12CF0000u},
        {"frameNormalHidden", false, frameStyleNormal, false, 0x02CF0000u},
        {"modalBlankVisible", true, frameStyleBlank, true, 0x92000000u},
        {"modalBlankHidden", true, frameStyleBlank, false, 0x82000000u},
        {"modalNormalVisible", true, frameStyleNormal, true, 0x12CF0000u},
        {"modalNormalHidden", true, frameStyleNormal, false, 0x02CF0000u},
    };
    for (const CreationCase& creation : cases) {
        SCOPED_TRACE(creation.name);
        const P<CFrameWindow> front =
            creation.modal ? P<CFrameWindow>(makeModalFrame(creation.frameStyle)) : makeFrame(creation.frameStyle);
        // Resizing adds nothing to these styles: a normal frame has its
        // sizing border already, a blank one that is not resizable none.
        front->setResizable(creation.frameStyle == frameStyleNormal);
        // Visibility and resizing are set on the front first, because the core made below has to
        // take them over while it creates its window.
        front->setVisible(creation.visible);
        // A second core of the front, made the way the front makes its own.
        const P<korvo::gui::ICoreWindow> core = creation.modal
            ? P<korvo::gui::ICoreWindow>(
                factoryOf<korvo::gui::ICoreModalFrameWindowFactory>(korvo::gui::coreModalFrameWindowFactoryKey)
                    ->create(korvo::mustCast<korvo::gui::IModalFrameWindow>(front.get()), nullptr))
            : P<korvo::gui::ICoreWindow>(
                factoryOf<korvo::gui::ICoreFrameWindowFactory>(korvo::gui::coreFrameWindowFactoryKey)
                    ->create(front.get(), nullptr));
        const HWND window = korvo::mustCast<korvo::gui::win32::IWin32CoreWindow>(core.get())->getHWND();
        EXPECT_EQ(styleOf(window), creation.style);
        // GetParent also returns the owner of a popup window, so null here means that the window
        // has neither parent nor owner.
        EXPECT_EQ(GetParent(window), nullptr);
    }
}

// Bits in present must all be set and bits in absent must all be clear; a bit in neither is not
// checked.
struct ResizableCase {
    const char* name;
    int32_t frameStyle;
    bool resizable;
    DWORD present;
    DWORD absent;
};

TEST_F(FrameWindowCore, resizingTakesOrGivesTheSizingBorder)
{
    const ResizableCase cases[] = {
        {"normalFixed", frameStyleNormal, false, WS_BORDER, WS_THICKFRAME | WS_MAXIMIZEBOX},
        {"normalResizable", frameStyleNormal, true, WS_OVERLAPPEDWINDOW, 0},
        // A blank frame gets a sizing border but no caption.
        {"blankResizable", frameStyleBlank, true, WS_THICKFRAME, WS_BORDER | WS_DLGFRAME},
        {"blankFixed", frameStyleBlank, false, 0, WS_THICKFRAME | WS_MAXIMIZEBOX | WS_BORDER},
    };
    for (const ResizableCase& resizing : cases) {
        SCOPED_TRACE(resizing.name);
        const P<CFrameWindow> frame = makeFrame(resizing.frameStyle);
        // From the other state, so that the core's rule runs both ways.
        frame->setResizable(!resizing.resizable);
        frame->setResizable(resizing.resizable);
        const DWORD style = styleOf(windowOf(frame.get()));
        // Comparing with the mask itself demands every bit of it, where a test for non-zero would
        // accept just one. For a mask of 0 the line holds for any style.
        EXPECT_EQ(style & resizing.present, resizing.present);
        EXPECT_EQ(style & resizing.absent, 0u);
    }
}

// Maximizing through ShowWindow would also show the window. The front therefore has to report the
// state at once while the window stays hidden and unzoomed, and the window catches up when it is
// shown. The rectangle set before must survive as the normal one, to be used again on restoring.
TEST_F(FrameWindowCore, aFrameMaximizedWhileHiddenShowsMaximized)
{
    const P<CFrameWindow> frame = makeFrame();
    frame->setRect(korvo::CRect{10, 20, 400, 300});
    frame->setMaximized(true);
    const HWND window = windowOf(frame.get());
    EXPECT_FALSE(IsZoomed(window));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(frame->isMaximized());

    frame->setVisible(true);
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->getNormalRect(), (korvo::CRect{10, 20, 400, 300}));

    frame->setMaximized(false);
    EXPECT_FALSE(IsZoomed(window));
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->getRect(), (korvo::CRect{10, 20, 400, 300}));
}

// A new rectangle has to end the maximized state in both the window and the front. Otherwise the
// window would have the given size and still count as zoomed.
TEST_F(FrameWindowCore, placingAMaximizedFrameRestoresItFirst)
{
    const P<CFrameWindow> frame = makeFrame();
    frame->setVisible(true);
    frame->setMaximized(true);
    const HWND window = windowOf(frame.get());
    ASSERT_TRUE(IsZoomed(window));

    frame->setRect(korvo::CRect{30, 40, 320, 200});
    EXPECT_FALSE(IsZoomed(window));
    EXPECT_FALSE(frame->isMaximized());
    RECT placed{};
    GetWindowRect(window, &placed);
    EXPECT_EQ(placed.left, 30);
    EXPECT_EQ(placed.top, 40);
    // GetWindowRect gives edges and not sizes: for this rectangle the right edge is 30 + 320 =
    // 350.
    EXPECT_EQ(placed.right - placed.left, 320);
    EXPECT_EQ(placed.bottom - placed.top, 200);
    EXPECT_EQ(frame->getNormalRect(), (korvo::CRect{30, 40, 320, 200}));
}

// The opacities are set one after the other on the same frame and only the end state is checked.
// The alpha value is ignored when layered is false.
struct OpacityCase {
    const char* name;
    std::vector<double> opacities;
    bool layered;
    BYTE alpha;
};

TEST_F(FrameWindowCore, opacityBelowOneMakesTheWindowLayered)
{
    const OpacityCase cases[] = {
        {"backToOpaque", {0.5, 1.0}, false, 0},
        {"onlyTheAlphaChanges", {0.5, 0.25}, true, 63},
        {"half", {0.5}, true, 127},
        // Guards against values outside 0..1 wrapping when made a byte: the
        // clamped value is compared, toggles the style and is stored.
        {"aboveOneIsOpaque", {2.0}, false, 0},
        {"aboveOneAfterHalf", {0.5, 1.5}, false, 0},
        {"halfAgainAfterAboveOne", {0.5, 1.5, 0.5}, true, 127},
        {"belowZeroIsTransparent", {-0.5}, true, 0},
    };
    for (const OpacityCase& opacity : cases) {
        SCOPED_TRACE(opacity.name);
        const P<CFrameWindow> frame = makeFrame();
        for (double value : opacity.opacities)
            frame->setOpacity(value);
        const HWND window = windowOf(frame.get());
        // The comparison with 0 turns the masked bits into a bool that can be compared with the
        // expected one.
        EXPECT_EQ((exStyleOf(window) & WS_EX_LAYERED) != 0, opacity.layered);
        BYTE alpha = 0;
        DWORD flags = 0;
        if (opacity.layered) {
            ASSERT_TRUE(GetLayeredWindowAttributes(window, nullptr, &alpha, &flags));
            EXPECT_EQ(alpha, opacity.alpha);
            EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
        }
    }
}

TEST_F(FrameWindowCore, opacityOfTheFrontIsTakenOverByANewCore)
{
    const P<CFrameWindow> frame = makeFrame();
    frame->setOpacity(0.25);
    // The owner is taken when the window is made: the core is made again.
    frame->setOwner(nullptr);
    // Read only now, because setOwner has replaced the window and an earlier handle would be the
    // old one's.
    const HWND window = windowOf(frame.get());
    BYTE alpha = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr));
    EXPECT_EQ(alpha, 63);
}

// Closing has two rounds, each from the last added listener to the first: all are asked, and only
// if none refuses are they told. A refusal ends the asking at once, so the first listener does not
// even hear of the refused attempt.
TEST_F(FrameWindowCore, aRefusedCloseKeepsTheWindowAndAsksTheLastAddedFirst)
{
    std::vector<std::string> log;
    const P<CLoggingFrameListener> first = adopt(new CLoggingFrameListener("first", log));
    const P<CLoggingFrameListener> second = adopt(new CLoggingFrameListener("second", log));
    int closeActions = 0;
    const P<korvo::IAction> closeAction = testsupport::action([&] { ++closeActions; });
    const P<CFrameWindow> frame = makeFrame(frameStyleNormal, nullptr, closeAction.get());
    frame->addFrameWindowListener(first.get());
    frame->addFrameWindowListener(second.get());
    // Kept in a variable because the front loses its core on closing, after which windowOf can
    // only return null.
    const HWND window = windowOf(frame.get());

    second->refuse = true;
    // SendMessageW returns after the window has handled the message, so the log can be checked
    // without pumping.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"second asked"}));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(frame->hasCore());
    EXPECT_TRUE(system->postedActions.empty());

    log.clear();
    second->refuse = false;
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"second asked", "first asked", "second told", "first told"}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(frame->hasCore());
    // The close action is posted once, by the allowed close, and the recording system holds it
    // without running it.
    ASSERT_EQ(system->postedActions.size(), 1u);
    EXPECT_EQ(system->postedActions[0].get(), closeAction.get());
    frame->removeFrameWindowListener(first.get());
    frame->removeFrameWindowListener(second.get());
}

// The window goes without a WM_CLOSE, so no listener is asked. The front must still let go of its
// core, and with no close action there is nothing to post.
TEST_F(FrameWindowCore, aDestroyedWindowWithoutCloseActionPostsNothing)
{
    const P<CFrameWindow> frame = makeFrame();
    DestroyWindow(windowOf(frame.get()));
    EXPECT_FALSE(frame->hasCore());
    EXPECT_TRUE(system->postedActions.empty());
}

struct CentringCase {
    const char* name;
    korvo::CSize size;
    RECT area;
    korvo::CPoint expected;
};

// Each coordinate is the area's start plus half of the free space. For the work area that is (1024
// - 400) / 2 = 312 and (738 - 300) / 2 = 219; one pixel more in each direction, 625 and 439, gives
// the same halves. The offset area adds its 100 and 50. A window larger than the area gets a
// negative start, (1024 - 1200) / 2 = -88, and is not pushed back to the edge.
TEST_F(FrameWindowCore, centringHalvesTheFreeSpaceOfTheArea)
{
    const CentringCase cases[] = {
        {"workArea", {400, 300}, {0, 0, 1024, 738}, {312, 219}},
        {"oddSpaceRoundsDown", {400, 300}, {0, 0, 1025, 739}, {312, 219}},
        {"offsetArea", {400, 300}, {100, 50, 1124, 788}, {412, 269}},
        {"largerThanTheArea", {1200, 900}, {0, 0, 1024, 738}, {-88, -81}},
    };
    for (const CentringCase& centring : cases) {
        SCOPED_TRACE(centring.name);
        EXPECT_EQ(CCoreFrameWindow::centeredPosition(centring.size, centring.area), centring.expected);
    }
}

TEST_F(FrameWindowCore, centringOnTheScreenUsesTheWorkArea)
{
    const P<CFrameWindow> frame = makeFrame();
    // The size comes first, because the centred position depends on it.
    frame->setSize(korvo::CSize{400, 300});
    frame->centerOn(nullptr);
    RECT workArea{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0));
    // Worked out from the work area of the running display, so the test does not depend on a
    // certain screen size.
    const korvo::CPoint expected{workArea.left + (workArea.right - workArea.left - 400) / 2,
                                 workArea.top + (workArea.bottom - workArea.top - 300) / 2};
    EXPECT_EQ(frame->getPosition(), expected);
    RECT placed{};
    GetWindowRect(windowOf(frame.get()), &placed);
    EXPECT_EQ(placed.left, expected.x);
    EXPECT_EQ(placed.top, expected.y);
}

// The mask is 4 pixels wide and 3 high. The points tested are a corner that is set, the hole at
// (1, 1), the last pixel at (3, 2), and (4, 0), the first column past the right edge.
TEST_F(FrameWindowCore, theShapeMaskBecomesTheWindowRegion)
{
    const P<CFrameWindow> frame = makeFrame(frameStyleBlank);
    const HWND window = windowOf(frame.get());
    const P<testsupport::CTextShapeMask> mask = adopt(new testsupport::CTextShapeMask({
        "####",
        "#..#",
        "####",
    }));
    frame->setShapeMask(mask.get());
    HRGN region = regionOf(window);
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(PtInRegion(region, 0, 0));
    EXPECT_FALSE(PtInRegion(region, 1, 1));
    EXPECT_TRUE(PtInRegion(region, 3, 2));
    EXPECT_FALSE(PtInRegion(region, 4, 0));
    DeleteObject(region);

    // A mask without area removes the region, as does no mask.
    const P<testsupport::CTextShapeMask> empty = adopt(new testsupport::CTextShapeMask(0, 5, {}));
    frame->setShapeMask(empty.get());
    EXPECT_EQ(regionOf(window), nullptr);
    // Sets the region again, so that the null mask below really has something to remove.
    frame->setShapeMask(mask.get());
    ASSERT_NE(region = regionOf(window), nullptr);
    DeleteObject(region);
    frame->setShapeMask(nullptr);
    EXPECT_EQ(regionOf(window), nullptr);
}

// The new size reaches the mask through a posted message, so nothing can be checked before
// pumpPosted has run.
TEST_F(FrameWindowCore, aMaskThatFollowsTheSizeIsMadeAgainAfterASize)
{
    const P<CFrameWindow> frame = makeFrame(frameStyleBlank);
    frame->setResizable(false);
    const HWND window = windowOf(frame.get());
    const P<CCutCornerMask> mask = adopt(new CCutCornerMask);
    frame->setShapeMask(mask.get());
    frame->setSize(korvo::CSize{200, 100});
    pumpPosted();
    EXPECT_EQ(mask->getMaskSize(), (korvo::CSize{200, 100}));
    HRGN region = regionOf(window);
    ASSERT_NE(region, nullptr);
    RECT box{};
    GetRgnBox(region, &box);
    // The box still spans the full 200 x 100, because cutting one corner moves none of the outer
    // edges. The cut itself shows only in the point tests that follow.
    EXPECT_EQ(box.right, 200);
    EXPECT_EQ(box.bottom, 100);
    EXPECT_FALSE(PtInRegion(region, 5, 5));
    EXPECT_TRUE(PtInRegion(region, 50, 50));
    DeleteObject(region);

    // A posted update whose size is unchanged leaves the region alone.
    SetWindowRgn(window, nullptr, FALSE);
    // The region was taken away directly, without the front, so a needless update would show by
    // bringing it back. The mask reports no change for a size it already has, and the window must
    // stay without a region.
    PostMessageW(window, CCoreFrameWindow::shapeUpdateMessage, 0, 0);
    pumpPosted();
    EXPECT_EQ(regionOf(window), nullptr);
}

TEST_F(FrameWindowCore, iconsAndMenuComeFromTheProperties)
{
    const testsupport::TemporaryFolder folder;
    const std::vector<uint32_t> pixels(16 * 16, 0xFF2040C0u);
    const HICON icon = testsupport::loadIconFile(
        folder, "frame.ico", testsupport::iconFileOf(16, 16, 32, testsupport::colourDib(16, 16, pixels)));
    ASSERT_NE(icon, nullptr);
    const HMENU menu = CreateMenu();
    const P<korvo::CValueList> properties = adopt(new korvo::CValueList(korvo::CValueList::ENameCase::sensitive));
    // The handles travel as URIs in the value list given to the front, and the window must end up
    // with these same handles and not with copies.
    properties->setObject(String::fromLatin1Literal("iconURI"), korvo::win32::makeHandleURI(icon));
    properties->setObject(String::fromLatin1Literal("menuURI"), korvo::win32::makeHandleURI(menu));
    {
        // The inner block drops the test's reference to the frame before the menu and the icon
        // that its window uses are destroyed.
        const P<CFrameWindow> frame = makeFrame(frameStyleNormal, properties.get());
        const HWND window = windowOf(frame.get());
        EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)), icon);
        // One 16 x 16 icon is given, and it has to serve as the big icon as well as the small one.
        EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0)), icon);
        // The core window's take-over of the front's missing menu must not drop it.
        EXPECT_EQ(GetMenu(window), menu);
    }
    DestroyMenu(menu);
    DestroyIcon(icon);
}

}
