// The skinned core's skin: which set and skin the window values choose,
// painting with and without a skin, the state switch, and text measured
// through the text layers or the host.
#include "CoreWindowTestSupport.h"
#include "TextCoreTestSupport.h"

#include "korvo/gui/window/RecordingVirtualWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace korvo;
using namespace korvo::gui;
using namespace skintest;
using testsupport::utf8;

namespace {

using skintest::setValue;

// Follows a skin from its choice to its effects. The core finds a set through the "skinset" value
// of the nearest window on the way up, and a skin in it through its own "skin" value or the kind's
// name, then loads that skin's layers to paint and measure with them. The results are read from
// the texts that the recording draw and host collect; host->take() empties the host's list, so a
// check sees only the calls since the last one.
std::string quoted(const String& string)
{
    // A null ID prints without quotes, so a missing set or skin cannot be mistaken for one that
    // merely has an odd name.
    return string.isNull() ? "<none>" : "'" + utf8(string) + "'";
}

using SkinnedCoreSkinLookup = SkinnedCoreTest;

// Where the "skinset" values stand on the way up from the control, and
// which set the control gets; nullptr leaves a window without the value.
TEST_F(SkinnedCoreSkinLookup, takesTheNearestSkinSetAndAnEmptyOneEndsTheSearch)
{
    struct Case {
        const char* onFrame;
        const char* onGroup;
        const char* onControl;
        const char* expected;
    };
    const Case cases[] = {
        {"blue", nullptr, nullptr, "'blue'"},  {"blue", "red", nullptr, "'red'"},
        {"blue", "red", "blue", "'blue'"},     {"blue", "", nullptr, "''"},
        {nullptr, nullptr, nullptr, "<none>"}, {"blue", nullptr, "", "''"},
    };
    // Each set named in the cases exists and has a skin for the kind, so a missing set can only
    // mean that the search found no value.
    for (const char* set : {"blue", "red", ""})
        addSkin(set, "testkind", {4, 4});
    for (const Case& test : cases) {
        const P<testsupport::CTestWindow> group = testsupport::makeWindow("group");
        panel->addChild(group.get(), nullptr);
        // The control's core asks its parent's core for a host under this key and fails to
        // construct without one; the group hands out the panel's host.
        coreOf(group.get())->objects[virtualWindowParentKey] =
            P<IBase>(static_cast<IVirtualWindowParent*>(host.get()));
        // The frame outlives the cases, so the value of the case before must go; group and control
        // are new each time.
        frame->getValueList()->clear();
        if (test.onFrame)
            setValue(*frame, "skinset", test.onFrame);
        if (test.onGroup)
            setValue(*group, "skinset", test.onGroup);
        // Made by hand instead of with addControl, because its own value must be there before
        // addChild makes the core and looks up the set.
        const P<CSkinnedTestWindow> control = adopt(new CSkinnedTestWindow);
        if (test.onControl)
            setValue(*control, "skinset", test.onControl);
        group->addChild(control.get(), nullptr);
        EXPECT_EQ(quoted(control->core()->skinSetID()), test.expected)
            << (test.onFrame ? test.onFrame : "-") << " / " << (test.onGroup ? test.onGroup : "-") << " / "
            << (test.onControl ? test.onControl : "-");
        panel->removeChild(group.get());
    }
}

TEST_F(SkinnedCoreSkinLookup, usesTheOwnSkinValueElseTheKindName)
{
    addSkin("blue", "testkind", {4, 4});
    addSkin("blue", "special", {4, 4});
    setValue(*frame, "skinset", "blue");
    setValue(*panel, "skin", "special");
    const P<CSkinnedTestWindow> plain = addControl("plain");
    EXPECT_EQ(quoted(plain->core()->skinID()), "'testkind'") << "the parent's skin value is not inherited";

    setValue(*plain, "skin", "special");
    const auto draw = adopt(new testsupport::CRecordingDraw);
    static_cast<IVirtualWindow*>(plain->core())->paint(draw.get());
    EXPECT_EQ(quoted(plain->core()->skinID()), "'special'") << "a new value counts from the next paint";

    setValue(*plain, "skin", "missing");
    static_cast<IVirtualWindow*>(plain->core())->paint(draw.get());
    EXPECT_EQ(quoted(plain->core()->skinID()), "<none>");
    // One load while the core was constructed and one for each of the two paints that met a new
    // value, the last of which found no skin.
    EXPECT_EQ(plain->core()->layerLoads, 3);
}

TEST_F(SkinnedCoreSkinLookup, findsNoSkinWithoutASkinManager)
{
    addSkin("blue", "testkind", {4, 4});
    setValue(*frame, "skinset", "blue");
    // Set and value stay in place, so the missing manager is the only reason for finding nothing.
    skin::ISkinManager::global = nullptr;
    const P<CSkinnedTestWindow> control = addControl("c");
    EXPECT_EQ(quoted(control->core()->skinSetID()), "<none>");
}

using SkinnedCorePainting = SkinnedCoreTest;

TEST_F(SkinnedCorePainting, withoutASkinPaintsTheKindsOwnDrawing)
{
    const P<CSkinnedTestWindow> control = addControl("c");
    const auto draw = adopt(new testsupport::CRecordingDraw);
    static_cast<IVirtualWindow*>(control->core())->paint(draw.get());
    EXPECT_EQ(draw->calls.front(), "fillRect 0,0,40,30");
}

// Guards against layers drawn at no size until the control is first resized.
TEST_F(SkinnedCorePainting, withASkinPaintsTheShownLayersThenTheChildren)
{
    addSkin("blue", "testkind", {4, 4});
    setValue(*frame, "skinset", "blue");
    const P<CSkinnedTestWindow> control = addControl("c");
    const P<testsupport::CTestWindow> inner = testsupport::makeWindow("inner");
    control->addChild(inner.get(), nullptr);
    std::vector<std::string> childCalls;
    const auto child = adopt(new testsupport::CRecordingVirtualWindow("inner", inner.get(), childCalls));
    const P<IVirtualWindowParent> childHost = P<IVirtualWindowParent>(cast<IVirtualWindowParent>(
        control->core()->queryObject(String::fromLatin1Literal(virtualWindowParentKey)).get()));
    inner->setRect({2, 2, 5, 5});
    childHost->addChild(inner.get(), child.get(), 0);

    const auto draw = adopt(new testsupport::CRecordingDraw);
    static_cast<IVirtualWindow*>(control->core())->paint(draw.get());
    // The 4x4 picture is stretched over the 40x30 client area. The child then paints from 0,0,
    // because the drawing is first clipped to its rectangle 2,2,5,5 and moved to its corner, which
    // restoreState undoes.
    const std::vector<std::string> expected{"setOpacity 1",         "drawImageScaled 0,0,40,30 image#1 src 0,0,4,4",
                                            "setOpacity 1",         "saveState state#1",
                                            "pushClipRect 2,2,5,5", "translate 2,2",
                                            "fillRect 0,0,5,5",     "restoreState state#1"};
    EXPECT_EQ(draw->calls, expected);
    childHost->removeChild(child.get());
}

using SkinnedCoreStates = SkinnedCoreTest;

TEST_F(SkinnedCoreStates, aSwitchShowsTheTransitionWithTheNewStateUntilTheNextSwitch)
{
    const auto skin = addSkin("blue", "testkind", {4, 4});
    skin->layers().addStateLayer(1, pictureLayer({6, 6}, 2));
    skin->layers().addTransitionLayer(0, 1, pictureLayer({8, 8}, 3));
    setValue(*frame, "skinset", "blue");
    const P<CSkinnedTestWindow> control = addControl("c");
    CTestCore& core = *control->core();
    host->take();
    const auto draw = adopt(new testsupport::CRecordingDraw);
    // The pictures by their size.
    const std::map<std::string, std::string> pictureNames{
        {"0,0,4,4", "normal"}, {"0,0,6,6", "hover"}, {"0,0,8,8", "toHover"}};
    // Paints once and names the pictures drawn, in order. In a call such as "drawImageScaled
    // 0,0,40,30 image#1 src 0,0,4,4" the fifth word holds the picture's own size, here that of
    // "normal"; a size not in the map throws.
    const auto drawnPictures = [&] {
        draw->calls.clear();
        core.paintSkin(draw.get());
        std::vector<std::string> drawn;
        for (const std::string& call : draw->calls) {
            std::istringstream words(call);
            std::string operation, rectangle, picture, source, sourceRect;
            words >> operation >> rectangle >> picture >> source >> sourceRect;
            if (operation == "drawImageScaled")
                drawn.push_back(pictureNames.at(sourceRect));
        }
        return drawn;
    };

    EXPECT_EQ(drawnPictures(), (std::vector<std::string>{"normal"}));
    // From 0 to 1: the new state's layer and the transition show together, the transition drawn
    // later by its order of 3 against 2.
    core.moveTo(1);
    EXPECT_EQ(drawnPictures(), (std::vector<std::string>{"hover", "toHover"}));
    EXPECT_EQ(host->take(), (std::vector<std::string>{"redrawChild all"}));
    // From 1 to 1: no transition layer exists for this pair, so the earlier one goes and hover
    // stays, which is still a change that needs one redraw.
    core.moveTo(1);
    EXPECT_EQ(drawnPictures(), (std::vector<std::string>{"hover"})) << "the next switch ends the transition";
    EXPECT_EQ(host->take(), (std::vector<std::string>{"redrawChild all"}));
    core.moveTo(1);
    EXPECT_TRUE(host->take().empty()) << "no change of layers, no redraw";

    control->setVisible(false);
    EXPECT_TRUE(drawnPictures().empty()) << "a hidden control shows no layer";
}

using SkinnedCoreTextExtent = SkinnedCoreTest;

TEST_F(SkinnedCoreTextExtent, withoutATextLayerTheHostMeasuresInTheControlsFont)
{
    const P<CSkinnedTestWindow> control = addControl("c");
    host->take();
    // The font argument is null, so the control decides: without a font of its own the host's
    // applies, and with the 5 by 9 font three characters give 15 by 9.
    EXPECT_EQ(control->getTextExtent(String::fromLatin1Literal("abc"), PFrail<IFont>(), 0), (CSize{21, 13}));
    control->setFont(adopt<IFont>(new testsupport::CMeasuringFont(5, 9)).get());
    EXPECT_EQ(control->getTextExtent(String::fromLatin1Literal("abc"), PFrail<IFont>(), 0), (CSize{15, 9}));
    EXPECT_EQ(host->take(),
              (std::vector<std::string>{"getTextExtent \"abc\" host font", "getTextExtent \"abc\" own font"}));
}

TEST_F(SkinnedCoreTextExtent, theTopmostTextLayerMeasuresWithItsHaloAndShadow)
{
    const auto skin = addSkin("blue", "testkind", {4, 4});
    const auto lower = adopt(new skin::CTextLayer(2));
    // Had this layer done the measuring, the width would have grown by 10 to 31.
    lower->shadowXOffset = 10;
    const auto upper = adopt(new skin::CTextLayer(5));
    upper->halo = true;
    // A negative offset still enlarges the extent, by 3.
    upper->shadowYOffset = -3;
    // Neither layer belongs to the control's state 0, and the upper one measures all the same.
    skin->layers().addStateLayer(1, lower);
    skin->layers().addStateLayer(2, upper);
    setValue(*frame, "skinset", "blue");
    const P<CSkinnedTestWindow> control = addControl("c");
    host->take();

    // 3 x 7 by 13 in the host, plus the halo's 2 and the shadow's 3.
    EXPECT_EQ(control->getTextExtent(String::fromLatin1Literal("abc"), PFrail<IFont>(), 0), (CSize{23, 18}));
    EXPECT_EQ(host->take(), (std::vector<std::string>{"getTextExtent \"abc\" host font"}))
        << "the layer's own measure went straight to the host";
}

}
