/*
 * Builds split panels from XML and checks the orientation, the bar's images and size, and the
 * content of the two parts. The fixture stores two TGA pictures of different sizes and one text
 * file in the layout's folder, so a test can name either a readable or an unreadable image. The
 * bar takes its size from the back image when there is one and is otherwise 10. Unreadable images
 * are tolerated, but an unknown orientation or a malformed sub-panel colour fails the build.
 */
#include "GUIBuilderTestSupport.h"
#include "korvo/gui/image/ScopedTgaImages.h"
#include "korvo/gui/image/TGATestFiles.h"

#include "korvo/gui/layout/CGrowLayout.h"
#include "korvo/gui/widgets/CSplitPanel.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvo;
using namespace korvo::gui;
using guibuildertest::GUIBuilderTest;

namespace {

class SplitPanelBuild : public GUIBuilderTest {
protected:
    SplitPanelBuild()
    {
        // Width and height differ on purpose in both pictures, so a bar size taken from the wrong
        // side would show up.
        picture("back.tga", 6, 3);
        picture("grip.tga", 2, 4);
        m_files.files().setFile("/layout/notes.txt", "not a picture");
    }

    void picture(const std::string& name, uint16_t width, uint16_t height)
    {
        tgatest::STGAFile file;
        file.width = width;
        file.height = height;
        // Widening the first factor makes the whole product size_t; two uint16_t values would
        // otherwise be multiplied as int, which can overflow for large pictures. For back.tga this
        // is 6 * 3 * 4 = 72 bytes.
        file.pixelData.assign(size_t{width} * height * 4, 0xFF);
        m_files.files().setFile("/layout/" + name, file.bytes());
    }
    P<ISplitPanel> buildPanel(const char* id)
    {
        // The local pointer keeps the window alive until the returned pointer holds its own
        // reference to the panel.
        const P<IWindow> window = build(id, frame.get());
        return P<ISplitPanel>(mustCast<ISplitPanel>(window.get()));
    }

    const imagetest::ScopedTgaImages m_images;
};

TEST_F(SplitPanelBuild, aPlainElementMakesASplitPanelSideBySide)
{
    loadMain("<root><splitpanel id='split'/></root>");
    const P<ISplitPanel> panel = buildPanel("split");
    EXPECT_NE(dynamic_cast<CSplitPanel*>(panel.get()), nullptr);
    EXPECT_EQ(panel->getOrientation(), ISplitPanel::OrientHorz);
    EXPECT_EQ(panel->getBarSize(), 10);
    EXPECT_EQ(panel->getBackImage(), nullptr);
    EXPECT_EQ(panel->getCenterImage(), nullptr);
    EXPECT_TRUE(panel->hasCore());
}

TEST_F(SplitPanelBuild, theOrientationIsReadInAnyLetterCase)
{
    loadMain("<root><splitpanel id='vert' orient='VERT'/><splitpanel id='horz' orient='Horz'/></root>");
    EXPECT_EQ(buildPanel("vert")->getOrientation(), ISplitPanel::OrientVert);
    EXPECT_EQ(buildPanel("horz")->getOrientation(), ISplitPanel::OrientHorz);
}

TEST_F(SplitPanelBuild, anUnknownOrientationFailsTheBuild)
{
    loadMain("<root><splitpanel id='odd' orient='Diagonal'/></root>");
    // The message shows the value in lower case although the layout has a capital D, because the
    // text is lowered before it is compared.
    EXPECT_EQ(errorOf([&] { build("odd"); }), "Unknown split panel orientation: diagonal.");
}

TEST_F(SplitPanelBuild, aBackImageSetsTheBarSizeAlongTheSplitAndTheMargins)
{
    loadMain("<root>"
             "<splitpanel id='horz' backimage='back.tga' backscaleleft='1' backscaletop='2' backscaleright='3'"
             " backscalebottom='4' centerimage='grip.tga'/>"
             "<splitpanel id='vert' orient='vert' backimage='back.tga'/>"
             "</root>");
    const P<ISplitPanel> horz = buildPanel("horz");
    ASSERT_NE(horz->getBackImage(), nullptr);
    EXPECT_EQ(horz->getBackImage()->getSize(), (CSize{6, 3}));
    // Side by side, the bar's thickness runs along x, so it is the picture's width of 6. The
    // vertical panel below uses the same picture and gets its height of 3.
    EXPECT_EQ(horz->getBarSize(), 6);
    const SInsets margins = horz->getBackScaleMargins();
    EXPECT_EQ(margins.left, 1);
    EXPECT_EQ(margins.top, 2);
    EXPECT_EQ(margins.right, 3);
    EXPECT_EQ(margins.bottom, 4);
    ASSERT_NE(horz->getCenterImage(), nullptr);
    EXPECT_EQ(horz->getCenterImage()->getSize(), (CSize{2, 4}));

    const P<ISplitPanel> vert = buildPanel("vert");
    EXPECT_EQ(vert->getBarSize(), 3);
    // Without backscale attributes the margins stay 0, even though a back image was loaded.
    EXPECT_EQ(vert->getBackScaleMargins().left, 0);
    EXPECT_EQ(vert->getCenterImage(), nullptr);
}

TEST_F(SplitPanelBuild, imagesNoLoaderReadsLeaveThePlainBar)
{
    loadMain(
        "<root><splitpanel id='split' backimage='notes.txt' backscaleleft='3' centerimage='notes.txt'/></root>");
    const P<ISplitPanel> panel = buildPanel("split");
    EXPECT_EQ(panel->getBackImage(), nullptr);
    EXPECT_EQ(panel->getBarSize(), 10);
    // The layout asks for a left margin of 3, but scale margins are applied only together with a
    // back image that could be read.
    EXPECT_EQ(panel->getBackScaleMargins().left, 0);
    EXPECT_EQ(panel->getCenterImage(), nullptr);
}

TEST_F(SplitPanelBuild, theFirstTwoSubPanelsDescribeTheTwoParts)
{
    loadMain("<root><splitpanel id='split'><details>"
             "<subpanel id='left' text='Left' backcolor='#102030' textcolor='#405060' layout='growvert'>"
             "<textfield id='inLeft'/><textfield id='alsoLeft'/></subpanel>"
             "<subpanel id='right'><textfield id='inRight'/></subpanel>"
             "<subpanel id='third'><textfield id='ignored'/></subpanel>"
             "</details></splitpanel></root>");
    // The layout has three sub-panels: the first two fill the parts in document order, and the
    // third is dropped together with its children.
    const P<ISplitPanel> panel = buildPanel("split");
    const P<IWindow> first = panel->getFirstPanel();
    const P<IWindow> second = panel->getSecondPanel();
    EXPECT_EQ(testsupport::utf8(first->getID()), "left");
    EXPECT_EQ(testsupport::utf8(first->getText()), "Left");
    CColor color;
    // The getter's result tells whether a colour was set at all, so it is asserted before the
    // colour is compared.
    ASSERT_TRUE(first->getBackColor(color));
    EXPECT_EQ(color, CColor::parse(String::fromLatin1Literal("#102030")));
    ASSERT_TRUE(first->getTextColor(color));
    EXPECT_EQ(color, CColor::parse(String::fromLatin1Literal("#405060")));
    EXPECT_NE(dynamic_cast<const CGrowLayout*>(first->getLayoutConst().get()), nullptr);
    EXPECT_TRUE(first->findChildByID(String::fromLatin1Literal("inLeft"), false));
    EXPECT_TRUE(first->findChildByID(String::fromLatin1Literal("alsoLeft"), false));

    EXPECT_EQ(testsupport::utf8(second->getID()), "right");
    // No backcolor was given for this part, so the getter returns false; the first part's colour
    // does not carry over.
    EXPECT_FALSE(second->getBackColor(color));
    EXPECT_EQ(second->getLayoutConst(), nullptr);
    EXPECT_TRUE(second->findChildByID(String::fromLatin1Literal("inRight"), false));
    EXPECT_FALSE(panel->findChildByID(String::fromLatin1Literal("ignored"), true));
    // The counterpart to the check above: a recursive search does reach widgets inside the parts,
    // so not finding the third panel's field means that it was never added.
    EXPECT_TRUE(panel->findChildByID(String::fromLatin1Literal("inLeft"), true));
}

TEST_F(SplitPanelBuild, aBadSubPanelColourFailsTheBuild)
{
    loadMain("<root><splitpanel id='split'><details><subpanel backcolor='red'/></details></splitpanel></root>");
    // Colours must be in the # notation, so a colour name is rejected with an exception and is not
    // skipped.
    EXPECT_THROW(build("split"), CException);
}

}
