/*
 * Checks what the builder does with a layout whatever the kind of widget: reading names, texts and
 * colours, handing on properties, choosing layouts and their parameters, joining size links and
 * select groups, and setting up frames with their shapes. A test puts layout text into memory,
 * loads it and builds an entry by ID, with or without the frame as parent. The results are read
 * either from the windows or, for spaces and groups that are no windows, from the layout items.
 * Errors in an entry appear when it is built and not when its file is loaded, which the error
 * tests rely on.
 */
#include "GUIBuilderTestSupport.h"
#include "korvo/gui/image/ScopedTgaImages.h"
#include "korvo/gui/image/TGATestFiles.h"

#include "korvo/CStringLocalizer.h"
#include "korvo/CValueList.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/layout/CGrowLayout.h"
#include "korvo/gui/layout/CLayerLayout.h"
#include "korvo/gui/layout/GUISizeLimits.h"
#include "korvo/gui/layout/GrowLayoutParams.h"
#include "korvo/gui/widgets/CSelectField.h"
#include "korvo/gui/widgets/ScrollPanel.h"
#include "korvo/gui/window/CFrameWindow.h"
#include "korvo/gui/window/CModalFrameWindow.h"
#include "korvo/gui/window/WindowShapeMask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace guibuildertest;
using testsupport::utf8;

namespace {

using GUIBuilderBuilding = GUIBuilderTest;

// Searches the layout items and not the child windows, so it also finds spaces and layout groups,
// which findChildByID cannot return.
P<ILayoutItem> itemOf(ILayoutGroup* group, const char* id)
{
    return group->findItemByID(String::fromLatin1(id), true);
}

TEST_F(GUIBuilderBuilding, elementAndAttributeNamesMayBeWrittenInAnyCase)
{
    // An attribute that begins with an underscore goes into the window's value list, under its
    // lower-case name without the underscore: _Flavour is read back as flavour.
    loadMain("<root><TextField ID='field' TEXT='Hello' ToolTipText='Tip' _Flavour='sweet'/></root>");
    const P<IWindow> field = build("field", frame.get());
    EXPECT_EQ(utf8(field->getText()), "Hello");
    EXPECT_EQ(utf8(field->getToolTipText()), "Tip");
    EXPECT_EQ(utf8(field->getValueList()->getString(String("flavour"), String())), "sweet");
}

TEST_F(GUIBuilderBuilding, theEntryIsAddedToTheParentAndGetsTheProperties)
{
    loadMain("<root><textfield id='field'><textfield id='child'/></textfield></root>");
    // This list is handed to the build by the caller and has nothing to do with the attributes in
    // the file.
    const P<CValueList> properties = adopt(new CValueList(CValueList::ENameCase::sensitive));
    properties->setInt(String("marker"), 7);
    const P<IWindow> field = build("field", frame.get(), properties.get());
    // The cast brings both sides to the same interface pointer, as the frame's class and IWindow
    // are different types.
    EXPECT_EQ(field->getParent().get(), static_cast<IWindow*>(frame.get()));
    ASSERT_NE(coreOf(field.get())->creationProperties, nullptr);
    EXPECT_EQ(coreOf(field.get())->creationProperties->getInt(String("marker"), 0), 7);
    const P<IWindow> child = field->findChildByID(String("child"), false);
    ASSERT_NE(child, nullptr);
    // The properties are meant for the entry alone; a child built along with it gets none.
    EXPECT_EQ(coreOf(child.get())->creationProperties, nullptr);
}

TEST_F(GUIBuilderBuilding, textPairsPreferTheTranslationOfTheKey)
{
    const P<CStringLocalizer> localizer = adopt(new CStringLocalizer);
    localizer->setText(String("test.known"), String("Translated"));
    // The localizer is global to the program, so it is taken away again after the loop. Otherwise
    // it would still translate texts in tests that run later.
    IStringLocalizer::global = localizer;
    struct SCase {
        const char* attributes;
        const char* expected;
    };
    // The translation wins over the text, and the text is the fallback for an unknown key. With
    // neither attribute the text is a null string, which utf8 shows as <null>. In the last row the
    // pair of carriage return and line feed becomes one line feed, while the single carriage
    // return stays.
    const SCase cases[] = {
        {"textid='test.known' text='Default'", "Translated"},
        {"textid='test.unknown' text='Default'", "Default"},
        {"text='Plain'", "Plain"},
        {"", "<null>"},
        {"text='one&#13;&#10;two&#13;three'", "one\ntwo\rthree"},
    };
    int index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Each row has its own file and ID, file1.xml with f1 and so on, because the rows share
        // one builder.
        const std::string name = "file" + std::to_string(++index) + ".xml";
        file(name,
             std::string("<root><textfield id='f") + std::to_string(index) + "' " + c.attributes + "/></root>");
        load(name);
        EXPECT_EQ(utf8(build(("f" + std::to_string(index)).c_str(), frame.get())->getText()), c.expected);
    }
    IStringLocalizer::global = nullptr;
}

// Guards against reading children named Details, in any case, as windows,
// and against a second details element being read.
TEST_F(GUIBuilderBuilding, detailsAreNotBuiltAndOnlyTheFirstIsRead)
{
    loadMain("<root><textfield id='field'>"
             "<details><sizelimit limit='lower' widthadd='50'/></details>"
             "<details><sizelimit limit='upper' widthadd='10'/></details>"
             "<Details><textfield id='hidden'/></Details>"
             "<textfield id='shown'/></textfield></root>");
    const P<IWindow> field = build("field", frame.get());
    EXPECT_EQ(field->findChildByID(String("hidden"), true), nullptr);
    EXPECT_NE(field->findChildByID(String("shown"), true), nullptr);
    // One item is left, the shown field: neither the details elements nor what is inside them
    // takes a place in the layout.
    EXPECT_EQ(field->getItemCount(), 1);
    const P<IGUISizeLimits> limits = field->getSizeLimits(0);
    ASSERT_NE(limits, nullptr);
    // The lower limit comes from the first details element and the upper one stands only in the
    // second, so an upper limit here would mean that both were read.
    EXPECT_NE(limits->getLowerClientSize(), nullptr);
    EXPECT_EQ(limits->getUpperClientSize(), nullptr);
}

TEST_F(GUIBuilderBuilding, sizeLimitsGoToTheirSizeTypes)
{
    loadMain("<root><textfield id='field'><details>"
             "<sizelimit limit='lower' widthadd='100'/>"
             "<sizelimit limit='upper' sizetype='max' heightadd='40'/>"
             "<sizelimit limit='upper' sizetype='max' heightadd='60'/>"
             "</details></textfield></root>");
    const P<IWindow> field = build("field", frame.get());
    // A limit without a sizetype applies to the types 0 and 1 but not to 2, which is the one that
    // 'max' sets.
    for (int32_t type : {0, 1}) {
        const P<IGUISizeLimits> limits = field->getSizeLimits(type);
        ASSERT_NE(limits, nullptr);
        // Only widthadd was given, so the height comes back as -1, which marks a side without a
        // limit.
        EXPECT_EQ(limits->getLowerClientSize()->getSize(field.get()), CSize(100, -1));
        EXPECT_EQ(limits->getUpperClientSize(), nullptr);
    }
    const P<IGUISizeLimits> maximum = field->getSizeLimits(2);
    ASSERT_NE(maximum, nullptr);
    EXPECT_EQ(maximum->getLowerClientSize(), nullptr);
    // Two upper limits name the same type: the later one replaces the first, giving 60 and neither
    // 40 nor their sum.
    EXPECT_EQ(maximum->getUpperClientSize()->getSize(field.get()), CSize(-1, 60));
}

TEST_F(GUIBuilderBuilding, everyBuildErrorNamesWhatIsWrong)
{
    struct SCase {
        const char* entry;
        const char* expected;
    };
    // Component types, layout types and window system names are reported in lower case, whatever
    // the file says. The limit and sizetype values keep their spelling and must match exactly, so
    // 'Lower' and 'MIN' are errors.
    const SCase cases[] = {
        {"<textfield id='e'><Bogus/></textfield>", "Unknown component type: bogus."},
        {"<textfield id='e'><space layout='Bogus'/></textfield>", "Unknown layout type: 'bogus'."},
        {"<textfield id='e' windowsystem='Nowhere'/>", "Invalid window system id: 'nowhere'."},
        {"<textfield id='e' childwindowsystem='Nowhere'/>", "Invalid window system id: 'nowhere'."},
        {"<textfield id='e'><details><sizelimit widthadd='1'/></details></textfield>",
         "No size limit type provided."},
        {"<textfield id='e'><details><sizelimit limit='Lower'/></details></textfield>",
         "Unknown size limit type: Lower."},
        {"<textfield id='e'><details><sizelimit limit='lower' sizetype='MIN'/></details></textfield>",
         "Unknown size type: MIN."},
    };
    int index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string name = "file" + std::to_string(++index) + ".xml";
        file(name, std::string("<root>") + c.entry + "</root>");
        // Every row uses the ID "e", so the entry of the row before has to go first.
        builder->clear();
        load(name);
        // The load stands outside errorOf: a faulty entry loads without complaint, and the error
        // belongs to the build.
        EXPECT_EQ(errorOf<CError>([&] { build("e", frame.get()); }), c.expected);
    }
}

TEST_F(GUIBuilderBuilding, layoutElementsNeedAParent)
{
    loadMain("<root><layoutgroup id='group'/><space id='space'/></root>");
    EXPECT_EQ(errorOf<CError>([&] { build("group"); }), "Parent window is needed but not specified.");
    // A space is no window, so the build returns null although it succeeded. The proof is the item
    // that is now in the frame.
    EXPECT_EQ(build("space", frame.get()), nullptr);
    EXPECT_NE(itemOf(frame.get(), "space"), nullptr);
}

TEST_F(GUIBuilderBuilding, aBadColourIsAnError)
{
    loadMain("<root><textfield id='good' backcolor='#102030'/><textfield id='bad' textcolor='red'/></root>");
    CColor color;
    // The good entry builds although the same file holds a bad colour, since an entry's attributes
    // are read only when that entry is built.
    ASSERT_TRUE(build("good", frame.get())->getBackColor(color));
    EXPECT_EQ(color, CColor::fromRGB(0x10, 0x20, 0x30));
    // A colour name is not accepted in place of the # form.
    EXPECT_THROW(build("bad", frame.get()), CParseError);
}

TEST_F(GUIBuilderBuilding, windowSystemsAreLookedUpInLowerCase)
{
    loadMain("<root><textfield id='field' windowsystem='DEFAULT' childwindowsystem=''/></root>");
    const P<IWindow> field = build("field", frame.get());
    // Written as 'DEFAULT' in the file, it still finds the system registered in lower case.
    EXPECT_EQ(field->getWindowSystem().get(), static_cast<IWindowSystem*>(native.get()));
    EXPECT_EQ(field->getChildWindowSystem(), nullptr);
}

TEST_F(GUIBuilderBuilding, growLayoutsGiveGrowParametersOthersPlainOnes)
{
    loadMain("<root>"
             "<textfield id='grow' layout='GrowVert'><textfield id='a' horzgrow='2' vertgrow='0.5abc' "
             "horzalign='0.5'/><textfield id='negative' horzgrow='-1' vertgrow='-0.5'/></textfield>"
             "<textfield id='layer' layout='layer'><textfield id='b' horzgrow='2' horzalign='1' "
             "sizelink='x'/></textfield>"
             "<textfield id='top' horzgrow='3'/>"
             "</root>");
    const P<IWindow> grow = build("grow", frame.get());
    EXPECT_NE(dynamic_cast<const CGrowLayout*>(grow->getLayoutConst().get()), nullptr);
    const P<ILayoutParams> a = itemOf(grow.get(), "a")->getLayoutParams();
    // The result is a plain pointer into the parameters that the variable a keeps alive. It would
    // be null if they were not grow parameters.
    const IGrowLayoutParams* growParams = cast<IGrowLayoutParams>(a.get());
    ASSERT_NE(growParams, nullptr);
    EXPECT_EQ(growParams->getHorzGrow(), 2);
    // The number is read as far as it goes: '0.5abc' counts as 0.5.
    EXPECT_EQ(growParams->getVertGrow(), 0.5);
    EXPECT_EQ(growParams->getHorzAlign(), 0.5);
    // A negative factor, which the parameters refuse, is read as none along
    // the axis and as its size across it.
    const P<ILayoutParams> negative = itemOf(grow.get(), "negative")->getLayoutParams();
    EXPECT_EQ(cast<IGrowLayoutParams>(negative.get())->getHorzGrow(), 1);
    EXPECT_EQ(cast<IGrowLayoutParams>(negative.get())->getVertGrow(), 0);

    const P<IWindow> layer = build("layer", frame.get());
    EXPECT_NE(dynamic_cast<const CLayerLayout*>(layer->getLayoutConst().get()), nullptr);
    const P<ILayoutParams> b = itemOf(layer.get(), "b")->getLayoutParams();
    // The layer layout has no use for growing, so horzgrow and sizelink are dropped without an
    // error, while the alignment is kept.
    EXPECT_EQ(cast<IGrowLayoutParams>(b.get()), nullptr);
    EXPECT_EQ(b->getHorzAlign(), 1);

    // Without a parent window the entry counts as in a grow layout.
    const P<IWindow> top = build("top");
    const IGrowLayoutParams* topParams = cast<IGrowLayoutParams>(top->getLayoutParams().get());
    ASSERT_NE(topParams, nullptr);
    EXPECT_EQ(topParams->getHorzGrow(), 3);
}

// Guards the regression that read a layout file's negative factor as 0,
// which no longer stretched its item across the axis; along the axis it
// still takes no share of the room.
TEST_F(GUIBuilderBuilding, aNegativeFactorStretchesAcrossTheAxisAndTakesNoRoomAlongIt)
{
    loadMain("<root>"
             "<textfield id='column' layout='growvert'>"
             "<space id='across' width='5' height='7' horzgrow='-1'/>"
             "<space id='along' width='5' height='7' vertgrow='-2'/>"
             "<space id='grower' width='5' height='7' vertgrow='1'/>"
             "</textfield>"
             "<textfield id='row' layout='growhorz'>"
             "<space id='across' width='5' height='7' vertgrow='-0.5'/>"
             "<space id='along' width='5' height='7' horzgrow='-3'/>"
             "<space id='grower' width='5' height='7' horzgrow='2'/>"
             "</textfield>"
             "</root>");
    struct SCase {
        const char* group;
        CRect across;
        CRect along;
        CRect grower;
    };
    // The rectangles are x, y, width and height in an area of 200 by 100. In the column, across is
    // stretched to the full width of 200, along stays at 5 by 7, and grower starts at 7 + 7 = 14
    // and takes the remaining 86. In the row, across gets the full height of 100, and grower
    // starts at 5 + 5 = 10 and takes 190.
    const SCase cases[] = {
        {"column", {0, 0, 200, 7}, {0, 7, 5, 7}, {0, 14, 5, 86}},
        {"row", {0, 0, 5, 100}, {5, 0, 5, 7}, {10, 0, 190, 7}},
    };
    for (const SCase& entry : cases) {
        SCOPED_TRACE(entry.group);
        const P<IWindow> group = build(entry.group, frame.get());
        // The layout is run directly on a fixed area, so the numbers do not depend on the size of
        // the frame or on when it would lay itself out.
        group->getLayout()->layout(CRect{0, 0, 200, 100});
        // Both groups use the same three IDs, which is no clash because the search starts at the
        // group just built.
        EXPECT_EQ(itemOf(group.get(), "across")->getRect(), entry.across);
        EXPECT_EQ(itemOf(group.get(), "along")->getRect(), entry.along);
        EXPECT_EQ(itemOf(group.get(), "grower")->getRect(), entry.grower);
    }
}

// Gives -1 for an item without grow parameters, so that 0 clearly means an item that could have
// links but has none.
int32_t linkCount(ILayoutItem* item)
{
    const IGrowLayoutParams* params = cast<IGrowLayoutParams>(item->getLayoutParams().get());
    return params ? params->getSizeLinkCount() : -1;
}

TEST_F(GUIBuilderBuilding, sizeLinksJoinTheItemsOfOneBuildByName)
{
    loadMain("<root><textfield id='panel' layout='growhorz'>"
             "<button id='a' sizelink='Same'/><button id='b' sizelink='same'/><button id='c' sizelink='SAME'/>"
             "<button id='alone' sizelink='other'/>"
             "<button id='w1' widthlink='w'/><button id='w2' widthlink='w'/>"
             "</textfield></root>");
    const P<IWindow> panel = build("panel", frame.get());
    // Three items share the name in three spellings, and each has one link, not two: a link leads
    // to one other item of the group and not to all of them.
    for (const char* id : {"a", "b", "c"})
        EXPECT_EQ(linkCount(itemOf(panel.get(), id).get()), 1) << id;
    // A name used by one item only has nothing to join, so no link is made.
    EXPECT_EQ(linkCount(itemOf(panel.get(), "alone").get()), 0);
    const P<IGrowLayoutParams> w1 = mustCast<IGrowLayoutParams>(itemOf(panel.get(), "w1")->getLayoutParams().get());
    ASSERT_EQ(w1->getSizeLinkCount(), 1);
    EXPECT_EQ(w1->getSizeLink(0)->getDimensions(), 1);
    // The link must lead to the other item of the pair and not back to w1 itself.
    EXPECT_EQ(utf8(w1->getSizeLink(0)->getTarget()->getID()), "w2");

    // A second build makes its own groups.
    const P<IWindow> again = build("panel", frame.get());
    EXPECT_EQ(linkCount(itemOf(again.get(), "a").get()), 1);
    // Counted again after the second build: had the name groups outlived the first build, its
    // items could have been joined with the new ones.
    EXPECT_EQ(linkCount(itemOf(panel.get(), "a").get()), 1);
}

TEST_F(GUIBuilderBuilding, selectFieldsOfOneGroupNameShareASequence)
{
    loadMain("<root><textfield id='panel'>"
             "<selectfield id='a' selectgroup='Colour'/><selectfield id='b' selectgroup='colour'/>"
             "<selectfield id='lonely' selectgroup='size'/>"
             "<selectfield id='n1'/><selectfield id='n2' selectgroup=''/>"
             "</textfield></root>");
    const P<IWindow> panel = build("panel", frame.get());
    // Null when the item is missing or no CSelectField. The pointer is valid only as long as panel
    // holds the fields.
    auto field = [&](const char* id) { return dynamic_cast<CSelectField*>(itemOf(panel.get(), id).get()); };
    ASSERT_NE(field("a")->getSelectGroup(), nullptr);
    EXPECT_EQ(field("a")->getSelectGroup(), field("b")->getSelectGroup());
    EXPECT_TRUE(field("a")->getSelectGroup()->contains(field("b")));
    // A group that ends up with a single field is not kept, so the field has none at all.
    EXPECT_EQ(field("lonely")->getSelectGroup(), nullptr);
    ASSERT_NE(field("n1")->getSelectGroup(), nullptr);
    // Fields that name no group still belong together: n1 and n2 share a sequence, separate from
    // that of the named group.
    EXPECT_EQ(field("n1")->getSelectGroup(), field("n2")->getSelectGroup());
    EXPECT_NE(field("n1")->getSelectGroup(), field("a")->getSelectGroup());
}

TEST_F(GUIBuilderBuilding, aScrollPanelsContentTakesTheLayoutAndTheChildren)
{
    // The attributes are divided between two windows: text and parent belong to the outer panel,
    // while layout, child window system and children go to the content panel.
    loadMain("<root><scrollpanel id='scroll' scroll='both' layout='growvert' childwindowsystem='default'"
             " text='Panel'><textfield id='inside'/></scrollpanel></root>");
    const P<IWindow> scroll = build("scroll", frame.get());
    const P<IScrollPanel> panel = cast<IScrollPanel>(scroll.get());
    ASSERT_NE(panel, nullptr);
    const P<IScrollContentPanel> content = panel->getContentPanel();
    EXPECT_EQ(scroll->getParent().get(), static_cast<IWindow*>(frame.get()));
    EXPECT_EQ(utf8(scroll->getText()), "Panel");
    EXPECT_EQ(scroll->getLayoutConst(), nullptr);
    EXPECT_NE(dynamic_cast<const CGrowLayout*>(content->getLayoutConst().get()), nullptr);
    EXPECT_EQ(content->getChildWindowSystem().get(), static_cast<IWindowSystem*>(native.get()));
    EXPECT_NE(content->findChildByID(String("inside"), false), nullptr);
}

TEST_F(GUIBuilderBuilding, spacesAndPaddedGroupsTakeTheirRoom)
{
    loadMain("<root><textfield id='panel' layout='growvert'>"
             "<space id='empty'/><space id='fixed' width='5' height='7'/>"
             "<paddedlayoutgroup id='padded' width='3' height='4' innerid='inner' layout='growhorz'>"
             "<textfield id='content'/></paddedlayoutgroup>"
             "</textfield></root>");
    const P<IWindow> panel = build("panel", frame.get());
    // Without width and height a space takes no room, but it is an item all the same.
    EXPECT_EQ(itemOf(panel.get(), "empty")->getSizeLimit(0), (SLayoutSize{0, 0, true, true}));
    EXPECT_EQ(itemOf(panel.get(), "fixed")->getSizeLimit(1), (SLayoutSize{5, 7, true, true}));

    // The padding is made of nested groups. The outer one holds three items, with the middle group
    // between two others, and its first item is 4 high. The middle group is built the same way
    // sideways, its first item 3 wide, with the inner group in the centre.
    const P<ILayoutGroup> outer = mustCast<ILayoutGroup>(itemOf(panel.get(), "padded").get());
    ASSERT_EQ(outer->getItemCount(), 3);
    EXPECT_EQ(outer->getItem(0)->getSizeLimit(0), (SLayoutSize{0, 4, true, true}));
    const P<ILayoutGroup> middle = mustCast<ILayoutGroup>(outer->getItem(1).get());
    ASSERT_EQ(middle->getItemCount(), 3);
    EXPECT_EQ(middle->getItem(0)->getSizeLimit(0), (SLayoutSize{3, 0, true, true}));
    const P<ILayoutItem> inner = middle->getItem(1);
    // The id attribute names the outer group and innerid the one that holds the content, so the
    // two can be looked up separately.
    EXPECT_EQ(utf8(inner->getID()), "inner");
    const P<ILayoutGroup> innerGroup = mustCast<ILayoutGroup>(inner.get());
    // The layout attribute works on the inner group; the outer groups only make the padding.
    EXPECT_NE(dynamic_cast<const CGrowLayout*>(innerGroup->getLayoutConst().get()), nullptr);
    ASSERT_EQ(innerGroup->getItemCount(), 1);
    EXPECT_EQ(utf8(innerGroup->getItem(0)->getID()), "content");
    // The content window is a child of the panel, placed in the inner group.
    EXPECT_NE(panel->findChildByID(String("content"), false), nullptr);
}

TEST_F(GUIBuilderBuilding, framesTakeTheirSettings)
{
    // The main frame's values are written in mixed case to show that case does not matter, and
    // each differs from what the dialog, which leaves them out, ends up with.
    loadMain("<root><frame id='main' closeaction='EXIT' style='Blank' resizable='FALSE' opacity='0.5' text='Title'/>"
             "<modalframe id='dialog' opacity='many'/></root>");
    const P<CFrameWindow> main = mustCast<CFrameWindow>(build("main").get());
    EXPECT_EQ(main->getStyle(), frameStyleBlank);
    EXPECT_NE(main->getCloseAction(), nullptr);
    EXPECT_FALSE(main->isResizable());
    EXPECT_EQ(main->getOpacity(), 0.5);
    EXPECT_EQ(utf8(main->getText()), "Title");
    // A build does not show the frame; that is left to the caller.
    EXPECT_FALSE(main->isVisible());

    const P<IWindow> dialog = build("dialog");
    ASSERT_NE(dynamic_cast<CModalFrameWindow*>(dialog.get()), nullptr);
    const P<CFrameWindow> modal = mustCast<CFrameWindow>(dialog.get());
    EXPECT_EQ(modal->getStyle(), frameStyleNormal);
    EXPECT_EQ(modal->getCloseAction(), nullptr);
    EXPECT_TRUE(modal->isResizable());
    // The opacity 'many' is no number and is read as fully opaque, not as an error.
    EXPECT_EQ(modal->getOpacity(), 1.0);
}

// Guards the fault that the builder kept its references to a frame whose
// build failed, so the hidden frame stayed alive with its platform core.
TEST_F(GUIBuilderBuilding, aFrameWhoseBuildFailsGoesWithItsCore)
{
    // The order inside the frame matters: the frame and its text field have joined the size link
    // 's' by the time the unknown element makes the build fail, so the builder already refers to
    // both.
    loadMain("<root><frame id='main' sizelink='s'><textfield sizelink='s'/><bogus/></frame></root>");
    // Empties the log, so that the lines taken after the build come from this build alone.
    log().take();
    EXPECT_THROW(build("main"), CError);
    const std::vector<std::string> lines = log().take();
    ASSERT_FALSE(lines.empty());
    // Shows that the frame's core had been created before the error; without that the search for
    // its destruction would prove nothing.
    EXPECT_NE(lines.front().find("create by"), std::string::npos);
    bool destroyed = false;
    // The builder still exists at this point, so the core can be gone only if the builder gave up
    // its references when the build failed.
    for (const std::string& line : lines)
        destroyed = destroyed || line.find("destroy") != std::string::npos;
    EXPECT_TRUE(destroyed);
}

}

namespace {

TEST_F(GUIBuilderBuilding, aFramesShapeComesFromTheFirstShapeOfItsDetails)
{
    const imagetest::ScopedTgaImages images;
    tgatest::STGAFile mask;
    mask.width = 2;
    // Blue, green, red, alpha: one opaque pixel, one at a quarter.
    mask.pixelData = {0, 0, 0, 0xFF, 0, 0, 0, 0x40};
    m_files.files().setFile("/layout/mask.tga", mask.bytes());
    // The second shape of 'low' names a file that does not exist. That frame builds all the same,
    // so only its first shape is read, while 'broken' shows that a missing picture does raise an
    // error when it is read.
    loadMain("<root>"
             "<frame id='low'><details><shape image='mask.tga' alphathreshold='0.1'>"
             "<scaleMargins left='1'/></shape><shape image='missing.tga'/></details></frame>"
             "<frame id='plain'><details><shape image='mask.tga'/></details></frame>"
             "<frame id='broken'><details><shape image='missing.tga'/></details></frame>"
             "</root>");
    const P<IWindowShapeMask> low = mustCast<CFrameWindow>(build("low").get())->getShapeMask();
    const P<IWindowShapeMask> plain = mustCast<CFrameWindow>(build("plain").get())->getShapeMask();
    ASSERT_NE(low, nullptr);
    ASSERT_NE(plain, nullptr);
    // The size is asserted first because the two mask entries are read by index below.
    ASSERT_EQ(low->getMaskSize(), (CSize{2, 1}));
    ASSERT_EQ(plain->getMaskSize(), (CSize{2, 1}));
    // The quarter-opaque pixel lies inside only under the lower threshold.
    EXPECT_NE(low->getMaskBits()[0], 0);
    // The alpha value 0x40 is 64 of 255, about 0.25, which lies above the threshold of 0.1 given
    // for this frame. Without the attribute the same pixel falls outside.
    EXPECT_NE(low->getMaskBits()[1], 0);
    EXPECT_NE(plain->getMaskBits()[0], 0);
    EXPECT_EQ(plain->getMaskBits()[1], 0);
    EXPECT_THROW(build("broken"), CException);
}

}
