#include "GUIBuilderTestSupport.h"
#include "korvo/gui/builder/WidgetKinds.h"
#include "korvo/gui/widgets/CEditArea.h"
#include "korvo/gui/widgets/CEditField.h"
#include "korvo/gui/widgets/CProgressBar.h"
#include "korvo/gui/widgets/CTextArea.h"
#include "korvo/gui/widgets/CTextField.h"
#include "support/gui/RecordingProgressBarCore.h"
#include "support/gui/RecordingTextCores.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;
using guibuildertest::GUIBuilderTest;

namespace {

// A label of the application's own: a text field made by a kind that sets
// no alignment itself.
SMadeElement makeLabel(IComponentBuild& build)
{
    // No attribute is read here, so a label that follows "textalign" shows that the alignment
    // works without any code for it in the maker.
    return SMadeElement::component(adopt(new CTextField(build.getProperties(), nullptr)));
}

class GUIBuilderTextKinds : public GUIBuilderTest {
protected:
    GUIBuilderTextKinds()
    {
        // The real text field in place of the builder tests' stand-in.
        registerComponentKind(String::fromLatin1Literal("textfield"), makeTextFieldElement);
        registerComponentKind(String::fromLatin1Literal("label"), makeLabel);
    }
    // The base restores only the kinds it replaced itself, so "label" has to be removed here or it
    // would stay registered for later tests.
    ~GUIBuilderTextKinds() override { unregisterComponentKind(String::fromLatin1Literal("label")); }

    // Builds an element of the kind with the attributes into the frame,
    // from a document and with an ID of its own.
    P<IWindow> buildOne(const std::string& kind, const std::string& attributes)
    {
        // The first call gives "it1" and "it1.xml", the next "it2" and "it2.xml". A repeated name
        // would not be parsed again, and a repeated ID would find the earlier element.
        const std::string id = "it" + std::to_string(++m_built);
        const std::string name = id + ".xml";
        file(name, "<root><" + kind + " id='" + id + "' " + attributes + "/></root>");
        load(name);
        return build(id.c_str(), frame.get());
    }

private:
    int m_built = 0;
};

TEST_F(GUIBuilderTextKinds, eachKindBuildsItsWidgetWithItsCore)
{
    struct SCase {
        const char* kind;
        const std::type_info& front;
        const std::type_info& core;
    };
    const SCase cases[] = {
        {"textfield", typeid(CTextField), typeid(CRecordingTextFieldCore)},
        {"textarea", typeid(CTextArea), typeid(CRecordingTextAreaCore)},
        {"editfield", typeid(CEditField), typeid(CRecordingEditFieldCore)},
        {"editarea", typeid(CEditArea), typeid(CRecordingEditAreaCore)},
        {"progressbar", typeid(CProgressBar), typeid(CRecordingProgressBarCore)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const P<IWindow> window = buildOne(c.kind, "text='Name'");
        ASSERT_NE(window, nullptr);
        // Compares the exact dynamic type, so a class derived from the expected one would fail as
        // well.
        EXPECT_EQ(typeid(*window), c.front);
        const P<ICoreWindow> core = window->getPlatformCore();
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(typeid(*core), c.core);
        EXPECT_EQ(utf8(window->getText()), "Name");
        EXPECT_EQ(window->getParent().get(), static_cast<IWindow*>(frame.get()));
    }
}

TEST_F(GUIBuilderTextKinds, textAlignNamesTheAlignmentOfEveryTextField)
{
    struct SCase {
        const char* attribute;
        int32_t alignment;
    };
    // Attribute names and values are read in any case. An unknown word such as 'centre', or an
    // empty value, gives left alignment and no error.
    const SCase cases[] = {
        {"", textAlignLeft},
        {"textalign='left'", textAlignLeft},
        {"textalign='Center'", textAlignCenter},
        {"TextAlign='RIGHT'", textAlignRight},
        {"textalign='centre'", textAlignLeft},
        {"textalign=''", textAlignLeft},
    };
    for (const char* kind : {"textfield", "textarea", "label"}) {
        for (const SCase& c : cases) {
            SCOPED_TRACE(std::string(kind) + " " + c.attribute);
            const P<IWindow> window = buildOne(kind, c.attribute);
            const P<ITextField> field(cast<ITextField>(window.get()));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->getTextAlignment(), c.alignment);
            // The text area's core is checked through the text field's core type, so it has to
            // derive from that type.
            EXPECT_EQ(dynamic_cast<CRecordingTextFieldCore*>(window->getPlatformCore().get())->alignment,
                      c.alignment);
        }
    }
}

TEST_F(GUIBuilderTextKinds, readOnlyIsReadForTheEditAreaOnly)
{
    struct SCase {
        const char* kind;
        const char* attribute;
        bool readOnly;
    };
    // Only 'true', in any case, switches the flag on, and 'yes' leaves it off. The edit field
    // shows that the same attribute has no effect on its kind.
    const SCase cases[] = {
        {"editarea", "", false},
        {"editarea", "readonly='true'", true},
        {"editarea", "ReadOnly='TRUE'", true},
        {"editarea", "readonly='False'", false},
        {"editarea", "readonly='yes'", false},
        {"editfield", "readonly='true'", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.attribute);
        const P<IWindow> window = buildOne(c.kind, c.attribute);
        const P<IEditField> field(cast<IEditField>(window.get()));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->isReadOnly(), c.readOnly);
        EXPECT_EQ(dynamic_cast<CRecordingEditFieldCore*>(window->getPlatformCore().get())->readOnly, c.readOnly);
    }
}

TEST_F(GUIBuilderTextKinds, barHeightFactorIsSetWhenItReads)
{
    struct SCase {
        const char* attribute;
        double factor;
    };
    // A number at the start is enough: ' 0.5x' reads as 0.5 despite the space and the trailing
    // letter. 'abc' holds no number and keeps the default 1.0, while '0' is a valid number, so
    // zero must not be taken for a failed read.
    const SCase cases[] = {
        {"", 1.0},
        {"barheightfactor='2.5'", 2.5},
        {"barheightfactor=' 0.5x'", 0.5},
        {"barheightfactor='abc'", 1.0},
        {"barheightfactor='0'", 0.0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.attribute);
        const P<IWindow> window = buildOne("progressbar", c.attribute);
        const P<IProgressBar> bar(cast<IProgressBar>(window.get()));
        ASSERT_NE(bar, nullptr);
        // Exact comparison works because every factor in the table has an exact binary form.
        EXPECT_EQ(bar->getBarHeightFactor(), c.factor);
        EXPECT_EQ(bar->getProgressPosition(), 0.0);
        EXPECT_EQ(bar->getMaximum(), 1.0);
    }
}

// Guards against the stand-in kinds of the builder tests taking the real
// text field kind out of the table when their scope ends.
TEST(GUIBuilderStandInKinds, theRealKindsComeBackAfterTheirScope)
{
    {
        // The constructor records the maker it finds for "textfield" before replacing it, and the
        // end of the block registers that maker again.
        const guibuildertest::ScopedStandInKinds standIns;
    }
    const std::string key = "textfield";
    // Holds only if the real maker was in the table before the block, as nothing in this test
    // registers it.
    EXPECT_EQ(findComponentKindByKey(key), &makeTextFieldElement);
}

}
