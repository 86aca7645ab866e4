/*
 * Tests a split panel's defaults, children and setters, the bar's cursor and painting, and what is
 * released with the panel. Painting is checked by firing a paint request at the bar's core with a
 * recording draw and comparing the calls as text, where pictures appear under the names paintedBar
 * gives them. The painted coordinates follow from the bar's rectangle, so those tests run layOut
 * first.
 */
#include "SplitPanelFixture.h"

#include "korvo/Referencable.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "support/gui/RecordingDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using splitpaneltest::SplitPanelFixture;
using testsupport::CFakeMouseCursor;

namespace {

using Lines = std::vector<std::string>;

class SplitPanel : public SplitPanelFixture {
protected:
    static P<IRGBAImage> pictureOf(CSize size)
    {
        return newRGBAImage(size, *newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24));
    }
    // Gives -1 for no cursor as well as for one that isn't the fake system's, as the cast yields
    // null for both.
    int32_t barCursorIndex() const
    {
        const auto* cursor = dynamic_cast<const CFakeMouseCursor*>(bar()->getCursor().get());
        return cursor ? cursor->index : -1;
    }
    // What the bar paints for a paint request of its core.
    Lines paintedBar()
    {
        const P<testsupport::CRecordingDraw> draw = adopt(new testsupport::CRecordingDraw);
        draw->name(back.get(), "back");
        draw->name(center.get(), "center");
        barCore()->firePaint(draw.get());
        return draw->calls;
    }

    // As large as the bar in a 210 by 40 panel, so it is drawn there unscaled, while the 60 high
    // panel needs it stretched.
    const P<IRGBAImage> back = pictureOf({10, 40});
    const P<IRGBAImage> center = pictureOf({4, 6});
};

TEST_F(SplitPanel, aNewPanelSplitsSideBySideInHalvesWithATenPixelBar)
{
    const P<CSplitPanel> fresh = adopt(new CSplitPanel(nullptr, nullptr));
    EXPECT_EQ(fresh->getOrientation(), ISplitPanel::OrientHorz);
    EXPECT_EQ(fresh->getSplitType(), ISplitPanel::SplitProportional);
    EXPECT_EQ(fresh->getSplitPosition(), 0.5);
    EXPECT_EQ(fresh->getBarSize(), 10);
    EXPECT_EQ(fresh->getBackImage(), nullptr);
    EXPECT_EQ(fresh->getCenterImage(), nullptr);
    const SInsets margins = fresh->getBackScaleMargins();
    EXPECT_EQ(margins.left + margins.top + margins.right + margins.bottom, 0);
    EXPECT_EQ(fresh->getCallbacks(), nullptr);
}

TEST_F(SplitPanel, itsChildrenAreBothPanelsAndTheBarInThatOrder)
{
    // The order matters to the fixture too, whose bar() takes the third child.
    const P<IEnum> children = panel->enumChildren();
    std::vector<IWindow*> seen;
    while (children->hasMoreElements())
        seen.push_back(nextAs<IWindow>(children).get());
    ASSERT_EQ(seen.size(), 3U);
    EXPECT_EQ(seen[0], panel->getFirstPanel().get());
    EXPECT_EQ(seen[1], panel->getSecondPanel().get());
    EXPECT_EQ(seen[2], bar());
    EXPECT_EQ(panel->getFirstPanelConst().get(), panel->getFirstPanel().get());
    EXPECT_EQ(panel->getSecondPanelConst().get(), panel->getSecondPanel().get());
    EXPECT_NE(cast<ICanvasWindow>(panel->getFirstPanel().get()), nullptr);
    for (IWindow* child : seen)
        EXPECT_TRUE(child->hasCore()) << "the children's cores come with the panel's";
}

TEST_F(SplitPanel, theBarIsADoubleBufferedCanvasThatPaintsAndDragsItself)
{
    auto* canvas = cast<ICanvasWindow>(bar());
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->isDoubleBuffered());
    const PFrail<ICanvasWindowPainter> painter = canvas->getPainter();
    // Pointers to different interfaces of one object can differ, so both sides are compared as
    // IWindow.
    EXPECT_EQ(cast<IWindow>(painter.get()), bar());
    // The bar is its own painter, so a counted reference here would keep it alive by itself.
    EXPECT_FALSE(painter.holdsReference());
    const P<IFrailEnum> listeners = bar()->enumMouseDragListeners();
    ASSERT_TRUE(listeners->hasMoreElements());
    EXPECT_EQ(cast<IWindow>(listeners->next().get()), bar());
}

TEST_F(SplitPanel, theBarsCursorFollowsTheOrientation)
{
    EXPECT_EQ(barCursorIndex(), 4);
    panel->setOrientation(ISplitPanel::OrientVert);
    EXPECT_EQ(barCursorIndex(), 5);
    // The log was last emptied by the fixture's constructor, so this single line also shows that
    // the change of orientation caused no layout or redraw.
    EXPECT_EQ(log().take(), (Lines{"bar setCursor set"}));
    panel->setOrientation(ISplitPanel::OrientHorz);
    EXPECT_EQ(barCursorIndex(), 4);
}

TEST_F(SplitPanel, settersShowNothingUntilTheNextLayoutOrPaint)
{
    layOut({210, 40});
    log().take();
    panel->setSplitType(ISplitPanel::SplitFixedFirst);
    panel->setSplitPosition(30);
    panel->setBarSize(4);
    panel->setBackImage(back.get());
    panel->setBackScaleMargins({1, 2, 3, 4});
    panel->setCenterImage(center.get());
    EXPECT_EQ(log().take(), Lines{});
    EXPECT_EQ(panel->getFirstPanel()->getRect().width, 100);

    EXPECT_EQ(panel->getSplitType(), ISplitPanel::SplitFixedFirst);
    EXPECT_EQ(panel->getSplitPosition(), 30);
    EXPECT_EQ(panel->getBarSize(), 4);
    EXPECT_EQ(panel->getBackImage().get(), static_cast<IImage*>(back.get()));
    EXPECT_EQ(panel->getBackScaleMargins().top, 2);
    EXPECT_EQ(panel->getBackScaleMargins().bottom, 4);
    EXPECT_EQ(panel->getCenterImage().get(), static_cast<IImage*>(center.get()));

    // Only now do the new split and bar size count: the bar takes 30 to 34 and the second panel
    // the remaining 210 - 34 = 176.
    layOut({210, 40});
    EXPECT_EQ(bar()->getRect(), (CRect{30, 0, 4, 40}));
    EXPECT_EQ(panel->getSecondPanel()->getRect(), (CRect{34, 0, 176, 40}));
}

TEST_F(SplitPanel, aPlainUprightBarHasALightLeftEdgeADarkRightEdgeAndAGrip)
{
    layOut({210, 40});
    // The last pixel of a 10 by 40 bar is 9,39. The grip is two lines at 5 and 6, reaching 5
    // either way from the middle at 20.
    EXPECT_EQ(paintedBar(),
              (Lines{"setColor #C0C0C0", "fillRect 0,0,10,40", "setColor #FFFFFF", "drawLine 0,0 0,39",
                     "setColor #808080", "drawLine 9,0 9,39", "setColor #FFFFFF", "drawLine 5,15 5,25",
                     "setColor #808080", "drawLine 6,15 6,25"}));
}

TEST_F(SplitPanel, aPlainLyingBarTakesThePanelsBackColourAndAShortGrip)
{
    panel->setOrientation(ISplitPanel::OrientVert);
    panel->setBackColor(CColor::fromRGB(0x11, 0x22, 0x33));
    layOut({16, 210});
    // The grip of this 16 wide bar reaches only 4 either way from the middle at 8. The fill is the
    // colour set on the panel instead of the grey used when none is set.
    EXPECT_EQ(paintedBar(),
              (Lines{"setColor #112233", "fillRect 0,0,16,10", "setColor #FFFFFF", "drawLine 0,0 15,0",
                     "setColor #808080", "drawLine 0,9 15,9", "setColor #FFFFFF", "drawLine 4,5 12,5",
                     "setColor #808080", "drawLine 4,6 12,6"}));
}

TEST_F(SplitPanel, aBackImageCoversTheBarAndACenterImageReplacesTheGrip)
{
    panel->setBackImage(back.get());
    panel->setCenterImage(center.get());
    layOut({210, 40});
    // No fill and no lines remain. The 4 by 6 picture is centred: (10 - 4) / 2 = 3 and (40 - 6) /
    // 2 = 17.
    EXPECT_EQ(paintedBar(), (Lines{"drawImage 0,0 back", "drawImage 3,17 center"}));
}

TEST_F(SplitPanel, aBackImageIsStretchedBetweenItsMargins)
{
    panel->setBackImage(back.get());
    panel->setBackScaleMargins({0, 5, 0, 5});
    layOut({210, 60});
    const Lines painted = paintedBar();
    ASSERT_FALSE(painted.empty());
    // Margins of 5 at the top and bottom leave 60 - 10 = 50 of the bar to fill from 40 - 10 = 30
    // of the picture.
    EXPECT_NE(std::find(painted.begin(), painted.end(), "drawImageScaled 0,5,10,50 back src 0,5,10,30"),
              painted.end());
    // Searching backwards from position 0 tests for a prefix, so this counts the fills, which a
    // bar covered by its picture must not have.
    EXPECT_EQ(std::count_if(painted.begin(), painted.end(),
                            [](const std::string& line) { return line.rfind("fillRect", 0) == 0; }),
              0);
}

TEST_F(SplitPanel, destroyingThePanelReleasesItsPartsAndCallbacks)
{
    P<CSplitPanel> doomed = adopt(new CSplitPanel(nullptr, nullptr));
    // This reference keeps the first panel alive after its owner, so that it can still be asked
    // for its parent.
    P<IWindow> first = doomed->getFirstPanel();
    doomed->setBackImage(back.get());
    const auto* counted = dynamic_cast<const CReferencable*>(back.get());
    // Counted once the panel holds the image, so its release shows as exactly one less.
    const int32_t imageReferences = counted->getReferenceCount();
    doomed = nullptr;
    EXPECT_EQ(counted->getReferenceCount(), imageReferences - 1);
    EXPECT_EQ(first->getParent(), nullptr);
}

#if GTEST_HAS_DEATH_TEST
TEST_F(SplitPanel, anOrientationOrSplitTypeOutOfRangeIsAProgrammingError)
{
    // With NDEBUG defined the statement just runs; otherwise it has to die, in a child process
    // that leaves this panel unchanged. The upright strokes are escaped because the expected
    // message is a regular expression.
    EXPECT_DEBUG_DEATH(panel->setOrientation(2), "orient==OrientHorz \\|\\| orient==OrientVert");
    EXPECT_DEBUG_DEATH(panel->setSplitType(3), "type>=0 && type<SplitCount");
    EXPECT_DEBUG_DEATH(panel->setSplitType(-1), "type>=0 && type<SplitCount");
}
#endif

}
