/*
 * Runs the text field and the text area through the same alignment and text checks on the fake
 * window system. Tests loop over textFieldKinds, make a widget of each kind and, where they need a
 * core, add it to the frame, which creates one. They then compare what the front answers, what the
 * recording core holds and which calls the log recorded. The front is expected to own the
 * alignment: it keeps the value with or without a core, and a new core starts from it.
 */
#include "korvo/gui/widgets/CTextArea.h"
#include "korvo/gui/widgets/CTextField.h"

#include "korvo/CValueList.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingTextCores.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

using Lines = std::vector<std::string>;

// The text field and the text area, made by their first constructor form.
struct STextFieldKind {
    const char* name;
    // Both kinds come back as a CTextField, so one loop body serves both. Each call makes a new
    // widget without a parent, and so without a core.
    std::function<P<CTextField>()> make;
    // Whether the window's core is the kind's own.
    std::function<bool(IWindow*)> hasOwnCore;
};

// The table is built once, on the first call, and handed out by reference. Tests call textCoreOf
// on both kinds, so the area's core has to cast to CRecordingTextFieldCore as well.
const std::vector<STextFieldKind>& textFieldKinds()
{
    static const std::vector<STextFieldKind> all{
        {"text field", [] { return adopt(new CTextField(nullptr, nullptr)); },
         [](IWindow* window) {
             return dynamic_cast<CRecordingTextFieldCore*>(window->getPlatformCore().get()) != nullptr;
         }},
        {"text area", [] { return P<CTextField>(adopt(new CTextArea(nullptr, nullptr))); },
         [](IWindow* window) {
             return dynamic_cast<CRecordingTextAreaCore*>(window->getPlatformCore().get()) != nullptr;
         }},
    };
    return all;
}

// The list compares names case-sensitively, so the key has to be spelled exactly as the
// constructor looks it up.
P<CValueList> alignmentProperties(int32_t alignment)
{
    const P<CValueList> properties = adopt(new CValueList(CValueList::ENameCase::sensitive));
    properties->setInt(String::fromLatin1Literal("textAlign"), alignment);
    return properties;
}

class TextField : public FakeWindowSystemTest {
protected:
    // Gives null when the core is of another type. Callers dereference the result, so the window
    // must have its core by then, from a parent or from ensureCore.
    static CRecordingTextFieldCore* textCoreOf(IWindow* window)
    {
        return dynamic_cast<CRecordingTextFieldCore*>(window->getPlatformCore().get());
    }
    // The field in the frame, with its core; the log starts empty.
    P<CTextField> shown(const STextFieldKind& kind)
    {
        const P<CTextField> field = kind.make();
        // The ID starts the widget's log entries, as in "field setTextAlignment 2", so it is set
        // before addChild brings the core to life.
        field->setID(String::fromLatin1Literal("field"));
        frame->addChild(field.get(), nullptr);
        // Entries logged while the core was created would otherwise stand in front of the ones a
        // test compares with the whole log.
        log().take();
        return field;
    }
};

TEST_F(TextField, aNewFieldIsLeftAlignedWithoutACore)
{
    for (const STextFieldKind& kind : textFieldKinds()) {
        SCOPED_TRACE(kind.name);
        const P<CTextField> field = kind.make();
        EXPECT_EQ(field->getTextAlignment(), textAlignLeft);
        EXPECT_FALSE(field->hasCore());
    }
}

TEST_F(TextField, theSetUpFormTakesTheAlignmentFromTheProperties)
{
    struct SCase {
        const char* name;
        P<CValueList> properties;
        int32_t alignment;
    };
    // Without a textAlign value the alignment falls back to left. The 7 has to come back as 7: the
    // constructor neither clamps nor rejects a number.
    const SCase cases[] = {
        {"no properties", nullptr, textAlignLeft},
        {"properties without textAlign", adopt(new CValueList(CValueList::ENameCase::sensitive)), textAlignLeft},
        {"textAlign 2", alignmentProperties(textAlignRight), textAlignRight},
        {"textAlign out of range", alignmentProperties(7), 7},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const String text = String::fromLatin1Literal("Label");
        const P<CTextField> field =
            adopt(new CTextField(text, nullptr, nullptr, nullptr, c.properties.get(), nullptr));
        const P<CTextField> area =
            adopt(new CTextArea(text, nullptr, nullptr, nullptr, c.properties.get(), nullptr));
        for (const P<CTextField>& made : {field, area}) {
            EXPECT_EQ(made->getTextAlignment(), c.alignment);
            EXPECT_EQ(utf8(made->getText()), "Label");
            EXPECT_FALSE(made->hasCore());
        }
    }
}

TEST_F(TextField, theSetUpFormJoinsTheParentWithItsAlignment)
{
    // With the frame as parent the constructor itself attaches the area, without an addChild call.
    // The alignment and the text must therefore have reached the new core by the time the
    // constructor returns.
    const P<CValueList> properties = alignmentProperties(textAlignCenter);
    const P<CTextArea> area = adopt(
        new CTextArea(String::fromLatin1Literal("Notes"), frame.get(), nullptr, nullptr, properties.get(), nullptr));
    ASSERT_TRUE(area->hasCore());
    EXPECT_EQ(area->getParent().get(), static_cast<IWindow*>(frame.get()));
    EXPECT_EQ(textCoreOf(area.get())->alignment, textAlignCenter);
    EXPECT_EQ(utf8(textCoreOf(area.get())->text), "Notes");
}

TEST_F(TextField, aNewCoreShowsTheAlignmentSetBeforeIt)
{
    for (const STextFieldKind& kind : textFieldKinds()) {
        SCOPED_TRACE(kind.name);
        const P<CTextField> field = kind.make();
        field->setID(String::fromLatin1Literal("field"));
        // There is no core yet to pass the value to, so it has to wait in the front until addChild
        // creates one.
        field->setTextAlignment(textAlignCenter);
        frame->addChild(field.get(), nullptr);
        ASSERT_TRUE(kind.hasOwnCore(field.get()));
        EXPECT_EQ(textCoreOf(field.get())->alignment, textAlignCenter);
        // Nothing is pushed: the core read the front.
        EXPECT_EQ(log().take("field setTextAlignment"), Lines{});
    }
}

TEST_F(TextField, theSetterPassesEveryValueToTheCoreAndKeepsIt)
{
    for (const STextFieldKind& kind : textFieldKinds()) {
        SCOPED_TRACE(kind.name);
        const P<CTextField> field = shown(kind);
        field->setTextAlignment(textAlignRight);
        // The same value again must reach the core a second time: the setter does not compare it
        // with the one it holds. The 5 below is likewise passed on and stored unchanged.
        field->setTextAlignment(textAlignRight);
        field->setTextAlignment(5);
        EXPECT_EQ(log().take(),
                  (Lines{"field setTextAlignment 2", "field setTextAlignment 2", "field setTextAlignment 5"}));
        EXPECT_EQ(field->getTextAlignment(), 5);
        EXPECT_EQ(textCoreOf(field.get())->alignment, 5);
    }
}

TEST_F(TextField, theGetterAnswersFromTheFront)
{
    for (const STextFieldKind& kind : textFieldKinds()) {
        SCOPED_TRACE(kind.name);
        const P<CTextField> field = shown(kind);
        field->setTextAlignment(textAlignCenter);
        CRecordingTextFieldCore* const core = textCoreOf(field.get());
        // Changing the core behind the front's back makes the two disagree, so the getter's answer
        // shows which one it read. The query count of 0 proves that the core was not even asked.
        core->alignment = textAlignRight;
        EXPECT_EQ(field->getTextAlignment(), textAlignCenter);
        EXPECT_EQ(core->queries["getTextAlignment"], 0);
    }
}

TEST_F(TextField, theAlignmentAndTheTypedTextOutliveTheCore)
{
    for (const STextFieldKind& kind : textFieldKinds()) {
        SCOPED_TRACE(kind.name);
        const P<CTextField> field = shown(kind);
        field->setTextAlignment(textAlignRight);
        // The text is typed into the core and not set through the front, so the front must hold it
        // by the time releaseCore has destroyed that core.
        textCoreOf(field.get())->typeText(String::fromLatin1Literal("shown last"));
        field->releaseCore();
        EXPECT_FALSE(field->hasCore());
        // The filtered take returns the matching entry but has to empty the whole log: the earlier
        // "field setTextAlignment 2" would otherwise turn up in the take() below.
        EXPECT_EQ(log().take("field destroy"), Lines{"field destroy"});
        EXPECT_EQ(utf8(field->getText()), "shown last");
        EXPECT_EQ(field->getTextAlignment(), textAlignRight);

        // Set while no core exists, this logs nothing. The core made by ensureCore must show this
        // centre value, not the right alignment the destroyed core had.
        field->setTextAlignment(textAlignCenter);
        EXPECT_EQ(log().take(), Lines{});
        field->ensureCore();
        ASSERT_TRUE(kind.hasOwnCore(field.get()));
        EXPECT_EQ(textCoreOf(field.get())->alignment, textAlignCenter);
        EXPECT_EQ(utf8(textCoreOf(field.get())->text), "shown last");
    }
}

}
