/*
 * Checks how window sizes are worked out from text and how lower and upper limits are applied to a
 * size. The first fixture measures text through a window that has joined the frame; the second
 * gives such a window a frame extent, so client and window sizes differ. Fixed sizes stand in for
 * measured ones, which lets the limit tests state exact numbers. The query counter of the window's
 * core shows whether a client size was converted at all.
 */
#include "korvo/gui/layout/GUISize.h"
#include "korvo/gui/layout/GUISizeLimits.h"

#include "support/gui/FakeWindowSystemTest.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

// Differs from an add of 0: a dimension with neither text nor height factor nor add comes out as
// -1, meaning no size is given, while an add of 0 yields 0.
constexpr int32_t unset = CTextGUISize::unsetAdd;

class GUISize : public FakeWindowSystemTest {
protected:
    // A window measured in the default font: 7 pixels per character, 13 high.
    P<CTestWindow> measured()
    {
        P<CTestWindow> window = makeWindow("w");
        // Joining the frame gives the window its core; a window fresh from makeWindow has none and
        // measures text as nothing.
        frame->addChild(window.get(), nullptr);
        return window;
    }
};

class GUISizeLimits : public FakeWindowSystemTest {
protected:
    // A window whose frame adds 8 to each dimension.
    P<CTestWindow> framed()
    {
        P<CTestWindow> window = makeWindow("w");
        frame->addChild(window.get(), nullptr);
        // Makes the two kinds of limit distinguishable: a client width of 100 becomes a window
        // width of 108, while a window limit of 100 stays 100.
        coreOf(window.get())->frameExtent = {8, 8};
        return window;
    }
};

// Answers the same size for whichever window asks; -1 in a dimension leaves that dimension without
// a limit.
class CFixedSize : public CObject, public IGUISize {
public:
    explicit CFixedSize(CSize size) : m_size(size) {}
    CSize getSize(IWindow*) override { return m_size; }

private:
    CSize m_size;
};

PFrail<IGUISize> fixed(int32_t width, int32_t height)
{
    // The temporary P ends with this statement, so the object lives on through the returned PFrail
    // alone.
    return PFrail<IGUISize>::fromP(adopt(new CFixedSize({width, height})).get());
}

P<CGUISizeLimits> limits(const PFrail<IGUISize>& lowerClient, const PFrail<IGUISize>& upperClient,
                         const PFrail<IGUISize>& lowerWindow, const PFrail<IGUISize>& upperWindow)
{
    return adopt(new CGUISizeLimits(lowerClient, upperClient, lowerWindow, upperWindow));
}

}

TEST_F(GUISize, aTextSizeScalesAndPadsTheMeasuredText)
{
    struct SCase {
        double heightChars;
        int32_t widthAdd;
        int32_t heightAdd;
        const char* text;
        CSize expected;
    };
    // A height factor counts lines of 13 pixels and a negative one counts for nothing. With factor
    // 2, add 4 and "abc" the result is 3 * 7 = 21 wide and 2 * 13 + 4 = 30 high. Factor 1.5 gives
    // 19.5, which becomes 20, and a negative add shrinks: 13 - 3 = 10.
    const SCase cases[] = {
        {-1, 100, unset, nullptr, {100, -1}}, {2, unset, 4, "abc", {21, 30}}, {1.5, unset, unset, nullptr, {-1, 20}},
        {-1, unset, unset, "ab", {14, -1}},   {0, 0, 0, "", {0, 0}},          {1, 5, -3, "abcd", {33, 10}},
        {-1, unset, 7, nullptr, {-1, 7}},
    };
    const P<CTestWindow> window = measured();
    for (const SCase& test : cases) {
        const String text = test.text ? String::fromLatin1Literal(test.text) : String();
        const P<CTextGUISize> size = adopt(new CTextGUISize(test.heightChars, test.widthAdd, test.heightAdd, text));
        EXPECT_EQ(size->getSize(window.get()), test.expected)
            << test.heightChars << " " << test.widthAdd << " " << test.heightAdd << " "
            << (test.text ? test.text : "null");
    }
}

TEST_F(GUISize, aWindowWithoutACoreMeasuresNothing)
{
    const P<CTestWindow> window = makeWindow("w");
    const P<CTextGUISize> size = adopt(new CTextGUISize(3, 5, 6, String::fromLatin1Literal("text")));
    // Only the adds remain, because neither the text nor the three lines can be measured without a
    // core.
    EXPECT_EQ(size->getSize(window.get()), (CSize{5, 6}));
}

TEST_F(GUISize, aTextSizeFollowsTheWindowsFont)
{
    const P<CTestWindow> window = measured();
    const P<CTextGUISize> size = adopt(new CTextGUISize(1, unset, unset, String::fromLatin1Literal("abc")));
    // The font is changed after the size object was made, so the metrics have to be read on each
    // getSize: 3 * 10 wide and 20 high.
    window->setFont(adopt<IFont>(new CMeasuringFont(10, 20)).get());
    EXPECT_EQ(size->getSize(window.get()), (CSize{30, 20}));
}

TEST_F(GUISizeLimits, aLowerClientSizeIsConvertedAndLimitsOnlyTheGivenDimension)
{
    const P<CTestWindow> window = framed();
    CSize size{50, 20};
    // The missing height goes into the conversion as 0 and comes out as 8, yet it must not count
    // as a limit afterwards. Only the width rises, from 50 to 100 + 8.
    limits(fixed(100, -1), {}, {}, {})->limitSize(window.get(), size);
    EXPECT_EQ(size, (CSize{108, 20})) << "the height is not touched although it was converted as 0";
    EXPECT_EQ(coreOf(window.get())->queries["clientToWindowLimitSize"], 1);

    size = {200, 20};
    limits(fixed(100, -1), {}, {}, {})->limitSize(window.get(), size);
    EXPECT_EQ(size, (CSize{200, 20})) << "a lower limit only raises";
}

TEST_F(GUISizeLimits, aClientSizeThatGivesNothingAsksNoConversion)
{
    const P<CTestWindow> window = framed();
    CSize size{50, 20};
    limits(fixed(-1, -1), fixed(-1, -1), {}, {})->limitSize(window.get(), size);
    EXPECT_EQ(size, (CSize{50, 20}));
    EXPECT_EQ(coreOf(window.get())->queries["clientToWindowLimitSize"], 0);
}

TEST_F(GUISizeLimits, anUpperClientSizeOnlyLowers)
{
    const P<CTestWindow> window = framed();
    CSize size{50, 200};
    // The height limit becomes 100 + 8 = 108 and lowers 200; the second call starts at 20, below
    // the limit, and must leave it alone.
    limits({}, fixed(-1, 100), {}, {})->limitSize(window.get(), size);
    EXPECT_EQ(size, (CSize{50, 108}));
    size = {50, 20};
    limits({}, fixed(-1, 100), {}, {})->limitSize(window.get(), size);
    EXPECT_EQ(size, (CSize{50, 20}));
}

TEST_F(GUISizeLimits, ofContradictingLimitsTheUpperOneWins)
{
    const P<CTestWindow> window = framed();
    const P<CGUISizeLimits> contradicting = limits({}, {}, fixed(200, 200), fixed(100, 100));
    // The lower limit is applied first and the upper one last. A start of 50 rises to 200 and then
    // falls to 100; 300x20 becomes 300x200 and ends at 100x100 too.
    for (const CSize start : {CSize{50, 50}, CSize{150, 150}, CSize{300, 20}}) {
        CSize size = start;
        contradicting->limitSize(window.get(), size);
        EXPECT_EQ(size, (CSize{100, 100})) << start.width << "x" << start.height;
    }
    CSize size{300, 20};
    // The client limit converts to 18x38, which cuts the width from 300 to 18 and leaves the
    // height of 20. The window limit of 250 then has nothing to lower.
    limits({}, fixed(10, 30), {}, fixed(250, -1))->limitSize(window.get(), size);
    EXPECT_EQ(size, (CSize{18, 20})) << "window limits apply as they are, after the client ones";
}

TEST_F(GUISizeLimits, theAccessorsReturnTheSizesTheyWereGiven)
{
    const PFrail<IGUISize> lowerClient = fixed(1, 1);
    const PFrail<IGUISize> upperWindow = fixed(2, 2);
    const P<CGUISizeLimits> both = limits(lowerClient, {}, {}, upperWindow);
    // Compares identity, not just equal dimensions; sizes passed as empty stay empty.
    EXPECT_EQ(both->getLowerClientSize().get(), lowerClient.get());
    EXPECT_FALSE(both->getUpperClientSize());
    EXPECT_FALSE(both->getLowerWindowSize());
    EXPECT_EQ(both->getUpperWindowSize().get(), upperWindow.get());
}
