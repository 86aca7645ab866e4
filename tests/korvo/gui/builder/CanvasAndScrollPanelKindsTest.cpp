/*
 * Builds canvas and scroll panel elements from layout text and checks how their attributes are
 * read and where a scroll panel's children and layout end up. The table tests go through buildOne,
 * which writes, loads and builds a fresh file for each case; those that succeed take the window
 * out of the frame again before the next case. The two kinds treat bad values differently: a
 * canvas falls back to no double buffering, while a scroll panel raises an error.
 */
#include "GUIBuilderTestSupport.h"

#include "korvo/Errors.h"
#include "korvo/gui/widgets/CCanvasWindow.h"
#include "korvo/gui/widgets/CScrollPanel.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvo;
using namespace korvo::gui;
using namespace guibuildertest;
using testsupport::utf8;

namespace {

class CanvasAndScrollPanelKinds : public GUIBuilderTest {
protected:
    // Builds an element of the kind with the attributes into the frame,
    // from a layout file of its own, under an ID of its own.
    P<IWindow> buildOne(const std::string& kind, const std::string& attributes)
    {
        // The first call gives e1 in e1.xml, the second e2 in e2.xml. Since the builder is the
        // same for all cases of a test, a repeated name or ID would mix up their entries.
        const std::string id = "e" + std::to_string(++m_count);
        file(id + ".xml", "<root><" + kind + " id='" + id + "' " + attributes + "/></root>");
        load(id + ".xml");
        return build(id.c_str(), frame.get());
    }

private:
    int m_count = 0;
};

// Anything but the exact 'true' leaves double buffering off, without an error. Upper case is not
// accepted here, unlike in the scroll attribute.
TEST_F(CanvasAndScrollPanelKinds, aCanvasTakesOnlyTheExactDoubleBufferKeywords)
{
    struct SCase {
        const char* attribute;
        bool doubleBuffered;
    };
    for (const SCase& c :
         {SCase{"", false}, SCase{" doublebuffer='true'", true}, SCase{" doublebuffer='false'", false},
          SCase{" doublebuffer='TRUE'", false}, SCase{" doublebuffer='yes'", false}}) {
        SCOPED_TRACE(c.attribute);
        // The table's attributes begin with a blank, because they are appended directly after the
        // closing quote of the text attribute.
        const P<IWindow> window = buildOne("canvas", std::string("text='Drawn'") + c.attribute);
        const P<ICanvasWindow> canvas = cast<ICanvasWindow>(window.get());
        ASSERT_NE(canvas, nullptr);
        EXPECT_NE(dynamic_cast<CCanvasWindow*>(window.get()), nullptr);
        EXPECT_EQ(canvas->isDoubleBuffered(), c.doubleBuffered);
        EXPECT_EQ(utf8(canvas->getText()), "Drawn");
        EXPECT_TRUE(canvas->hasCore());
        // Takes this case's window out of the shared frame before the next is built.
        window->removeFromParent();
    }
}

TEST_F(CanvasAndScrollPanelKinds, aScrollPanelTakesItsModeFromScroll)
{
    struct SCase {
        const char* scroll;
        int32_t mode;
    };
    // The values are written in different cases on purpose: "Vert" and "BOTH" must work as well as
    // the lower-case words.
    for (const SCase& c : {SCase{"none", scrollModeNone}, SCase{"horz", scrollModeHorizontal},
                           SCase{"Vert", scrollModeVertical}, SCase{"BOTH", scrollModeBoth}}) {
        SCOPED_TRACE(c.scroll);
        const P<IWindow> window = buildOne("scrollpanel", std::string("scroll='") + c.scroll + "'");
        const P<IScrollPanel> panel = cast<IScrollPanel>(window.get());
        ASSERT_NE(panel, nullptr);
        EXPECT_NE(dynamic_cast<CScrollPanel*>(window.get()), nullptr);
        EXPECT_EQ(panel->getScrollMode(), c.mode);
        window->removeFromParent();
    }
}

TEST_F(CanvasAndScrollPanelKinds, aScrollPanelsChildrenAndLayoutGoIntoItsContentPanel)
{
    loadMain("<root><scrollpanel id='scroll' scroll='vert' layout='growhorz'>"
             "<canvas id='inside'/><canvas id='beside'/></scrollpanel></root>");
    const P<IWindow> window = build("scroll", frame.get());
    const P<IScrollPanel> panel = cast<IScrollPanel>(window.get());
    ASSERT_NE(panel, nullptr);
    // Both children are looked up in the content panel, since that is the window that scrolls.
    const P<IScrollContentPanel> content = panel->getContentPanel();
    EXPECT_NE(content->findChildByID(String::fromLatin1Literal("inside"), false), nullptr);
    EXPECT_NE(content->findChildByID(String::fromLatin1Literal("beside"), false), nullptr);
    EXPECT_NE(content->getLayoutConst(), nullptr);
    // The panel itself stays without a layout; one set there would arrange the panel's own parts
    // and not the children.
    EXPECT_EQ(window->getLayoutConst(), nullptr);
    // The top panel is the place where misplaced children might go unnoticed, so it must be empty.
    EXPECT_EQ(panel->getTopPanel()->enumChildren()->hasMoreElements(), false);
}

TEST_F(CanvasAndScrollPanelKinds, aScrollPanelWithoutAKnownScrollIsAnError)
{
    struct SCase {
        const char* attributes;
        const char* expected;
    };
    // The value appears in the message in lower case, 'Diagonal' as diagonal. A missing attribute
    // is an error too, with nothing between the colon and the full stop.
    for (const SCase& c :
         {SCase{"scroll='Diagonal'", "Unknown scroll type: diagonal."}, SCase{"", "Unknown scroll type: ."}}) {
        SCOPED_TRACE(c.attributes);
        // Only a CError is turned into text here; an exception of another type leaves errorOf and
        // fails the test.
        EXPECT_EQ(errorOf<CError>([&] { buildOne("scrollpanel", c.attributes); }), c.expected);
    }
}

}
