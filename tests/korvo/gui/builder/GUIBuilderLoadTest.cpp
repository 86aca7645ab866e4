/*
 * Checks what the GUI builder keeps from the layout files it loads, how it expands includes and
 * which errors bad input raises. A test writes text into the in-memory folder, loads it by a name
 * relative to the builder's base, and then builds elements by ID into the frame or compares an
 * error's description. The suite name is an alias of the shared fixture, so each test starts with
 * a builder that has loaded nothing. Some failures belong to loading and others appear only when
 * an element is built, so the tests wrap just the call that should raise.
 */
#include "GUIBuilderTestSupport.h"

#include "korvo/gui/window/CFrameWindow.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvo;
using namespace korvo::gui;
using namespace guibuildertest;
using testsupport::textOf;
using testsupport::utf8;

namespace {

using GUIBuilderLoading = GUIBuilderTest;

TEST_F(GUIBuilderLoading, findsEntriesByIDInLoadingOrderOnly)
{
    // Only the direct children of a root can be built by ID, so 'nested', which sits inside a text
    // field, is not found although its file is loaded. Where both files define 'same', the file
    // loaded first wins.
    file("a.xml", "<a><textfield id='same' text='from a'><textfield id='nested'/></textfield></a>");
    file("b.xml", "<b><textfield id='same' text='from b'/><textfield id='other'/></b>");
    load("a.xml");
    load("b.xml");
    EXPECT_EQ(utf8(build("same", frame.get())->getText()), "from a");
    EXPECT_NE(build("other", frame.get()), nullptr);
    EXPECT_EQ(errorOf([&] { build("nested", frame.get()); }),
              "Cannot build component with the ID 'nested': component not found.");
}

TEST_F(GUIBuilderLoading, clearForgetsTheFilesButNotTheBase)
{
    loadMain("<root><textfield id='field'/></root>");
    builder->clear();
    EXPECT_EQ(errorOf([&] { build("field", frame.get()); }),
              "Cannot build component with the ID 'field': component not found.");
    EXPECT_EQ(textOf(builder->getBaseURI().get()), "memory:/layout/");
}

TEST_F(GUIBuilderLoading, aFileLoadedTwiceIsParsedOnce)
{
    loadMain("<root><textfield id='field' text='first'/></root>");
    // The same path now holds other text, yet after the second load the field still builds with
    // the text of the first.
    file("main.xml", "<root><textfield id='field' text='changed'/></root>");
    load("main.xml");
    EXPECT_EQ(utf8(build("field", frame.get())->getText()), "first");
}

TEST_F(GUIBuilderLoading, includesStandInPlaceOfTheirElementAtEveryLevel)
{
    // The included file's root and its attributes are dropped and its children take the include's
    // place, so a root without children adds nothing.
    file("parts.inc.xml", "<anything ignored='1'><textfield id='b'/><textfield id='c'/></anything>");
    file("empty.inc.xml", "<nothing/>");
    loadMain("<root><textfield id='a'/><include uri='parts.inc.xml'/><include uri='empty.inc.xml'/>"
             "<layoutgroup id='group'><include uri='parts.inc.xml'/><textfield id='d'/></layoutgroup></root>");
    // The include directly under the root makes 'b' an entry of its own, just like an element
    // written there.
    EXPECT_NE(build("b", frame.get()), nullptr);
    build("group", frame.get());
    const P<ILayoutItem> group = frame->findItemByID(String("group"), false);
    ASSERT_NE(group, nullptr);
    const P<ILayoutGroup> items = mustCast<ILayoutGroup>(group.get());
    // Two fields come from the include and one is the group's own. Their order shows that the
    // children go in where the include stood and not at the end.
    ASSERT_EQ(items->getItemCount(), 3);
    EXPECT_EQ(utf8(items->getItem(0)->getID()), "b");
    EXPECT_EQ(utf8(items->getItem(1)->getID()), "c");
    EXPECT_EQ(utf8(items->getItem(2)->getID()), "d");
}

// Guards the fault that an include's attribute written in capitals was not
// found, as includes were expanded before their names were lowered.
TEST_F(GUIBuilderLoading, theIncludeAttributeIsReadInAnyCase)
{
    file("part.inc.xml", "<part><textfield id='inner'/></part>");
    loadMain("<root><include URI='part.inc.xml'/></root>");
    EXPECT_NE(build("inner", frame.get()), nullptr);
}

TEST_F(GUIBuilderLoading, includesAreResolvedAgainstTheIncludingFile)
{
    // The inner name has to resolve to "/layout/sub/leaf.inc.xml". Resolved against the builder's
    // base it would be "/layout/leaf.inc.xml", which does not exist here.
    file("sub/part.inc.xml", "<part><include uri='leaf.inc.xml'/></part>");
    file("sub/leaf.inc.xml", "<leaf><textfield id='leaf'/></leaf>");
    loadMain("<root><include uri='sub/part.inc.xml'/></root>");
    EXPECT_NE(build("leaf", frame.get()), nullptr);
}

// Guards the fault that a file including itself recursed without end.
TEST_F(GUIBuilderLoading, includeCyclesAreErrors)
{
    struct SCase {
        const char* name;
        // Two pairs of file name and text. The case that needs one file fills the second pair with
        // a file that nothing includes.
        const char* files[2][2];
        const char* expected;
    };
    const SCase cases[] = {
        {"itself",
         {{"self.xml", "<r><include uri='self.xml'/></r>"}, {"unused.xml", "<r/>"}},
         "The layout file 'memory:/layout/self.xml' includes itself."},
        {"through another",
         {{"self.xml", "<r><x><include uri='b.xml'/></x></r>"}, {"b.xml", "<r><include uri='self.xml'/></r>"}},
         "The layout file 'memory:/layout/self.xml' includes itself."},
    };
    // Both cases load "self.xml" with the same builder, so a load that failed must not count as
    // loaded, or the second case would end in "no error".
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, text] : c.files)
            file(name, text);
        EXPECT_EQ(errorOf<CError>([&] { load("self.xml"); }), c.expected);
    }
}

TEST_F(GUIBuilderLoading, aFileIncludedTwiceIsNoCycle)
{
    // A check for cycles may count only the files still being expanded. The first include is
    // finished when the second starts, so the file is expanded again and the group gets one field
    // from each.
    file("part.inc.xml", "<part><textfield/></part>");
    loadMain(
        "<root><layoutgroup id='g'><include uri='part.inc.xml'/><include uri='part.inc.xml'/></layoutgroup></root>");
    build("g", frame.get());
    EXPECT_EQ(mustCast<ILayoutGroup>(frame->findItemByID(String("g"), false).get())->getItemCount(), 2);
}

TEST_F(GUIBuilderLoading, loadErrorsNameTheFileAndLine)
{
    struct SCase {
        const char* name;
        const char* text;
        const char* expected;
    };
    const SCase cases[] = {
        {"bad XML", "<root>\n<a>\n</b>\n</root>", "XML Parse Error in file 'main.xml', line 3."},
        {"truncated", "<root>\n<textfield id='a'", "XML Parse Error in file 'main.xml', line 2."},
        {"include without uri", "<root>\n\n<include path='x'/></root>",
         "Error parsing GUI file (file 'memory:/layout/main.xml', line 3). No attribute 'uri' was found."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        file("main.xml", c.text);
        EXPECT_EQ(errorOf<CParseError>([&] { load("main.xml"); }), c.expected);
    }
}

TEST_F(GUIBuilderLoading, errorsWithoutALineNameNone)
{
    // Text that is empty, or that ends after a complete tag with the element still open, gives no
    // line. Text that breaks off inside a tag does, as the "truncated" case above shows.
    for (const char* text : {"", "<root>"}) {
        SCOPED_TRACE(text);
        file("main.xml", text);
        EXPECT_EQ(errorOf<CParseError>([&] { load("main.xml"); }), "XML Parse Error in file 'main.xml', line ?.");
    }
}

TEST_F(GUIBuilderLoading, aBrokenIncludedFileFailsTheLoadAndIsNamed)
{
    file("part.inc.xml", "<part>\n<a></b></part>");
    file("main.xml", "<root><include uri='part.inc.xml'/><textfield id='a'/></root>");
    // The error names the included file and the line within it, not the include in "main.xml".
    EXPECT_EQ(errorOf<CParseError>([&] { load("main.xml"); }), "XML Parse Error in file 'part.inc.xml', line 2.");
    // 'a' is well formed and stands in the outer file, but the failed load leaves none of that
    // file's entries behind.
    EXPECT_EQ(errorOf([&] { build("a", frame.get()); }),
              "Cannot build component with the ID 'a': component not found.");
}

TEST_F(GUIBuilderLoading, aMissingFileIsTheStreamLayersError)
{
    EXPECT_THROW(load("missing.xml"), CFileNotFoundError);
}

// Guards against the parser's recursion running out of stack on a file that
// nests its elements without end.
TEST_F(GUIBuilderLoading, elementsNestedTooDeepAreAParseError)
{
    std::string deep = "<root>\n";
    for (int i = 0; i < 100000; ++i)
        deep += "<a x='/>'>";
    file("main.xml", deep);
    EXPECT_EQ(errorOf<CParseError>([&] { load("main.xml"); }), "XML Parse Error in file 'main.xml', line 2.");
}

TEST_F(GUIBuilderLoading, nestingWithinTheLimitLoads)
{
    // Root, group and 100 inner groups make 102 levels. If the tags inside the comments and CDATA
    // sections were counted as open elements, it would be 302.
    std::string text = "<root><layoutgroup id='deep'>";
    for (int i = 0; i < 100; ++i)
        text += "<layoutgroup><!-- <a> --><![CDATA[<b>]]>";
    for (int i = 0; i < 100; ++i)
        text += "</layoutgroup>";
    text += "</layoutgroup></root>";
    loadMain(text);
    build("deep", frame.get());
    EXPECT_NE(frame->findItemByID(String("deep"), false), nullptr);
}

// Guards against the builder's recursion running out of stack on includes
// that nest within nesting, each file within the limit.
TEST_F(GUIBuilderLoading, elementsNestedTooDeepThroughIncludesAreAnError)
{
    // Wraps the text in 200 groups, which a single file may nest.
    auto nested = [](const std::string& inside) {
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "<layoutgroup>";
        text += inside;
        for (int i = 0; i < 200; ++i)
            text += "</layoutgroup>";
        return text;
    };
    file("part.inc.xml", "<root>" + nested("") + "</root>");
    // This load must pass, as neither file is too deep by itself. Building 'deep' then goes
    // through 1 + 200 + 200 groups, and the error names the included file, where the limit is
    // crossed.
    loadMain("<root><layoutgroup id='deep'>" + nested("<include uri='part.inc.xml'/>") + "</layoutgroup></root>");
    EXPECT_EQ(errorOf<CParseError>([&] { build("deep", frame.get()); }),
              "XML Parse Error in file 'part.inc.xml', line 1.");
}

}
