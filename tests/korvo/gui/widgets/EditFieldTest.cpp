/*
 * Runs the edit field and the edit area through one table of kinds, so that both have to keep the
 * same promises. A test makes a field, adds it to the fixture's frame, which gives it a recording
 * core, and compares three things: what the field (the front) answers, what the core holds and
 * which calls the core logged. The front owns the read-only state and the listener list, so a core
 * can be released and made anew without losing them. Text typed at the core reaches the listeners,
 * which write into one list shared by the whole fixture, so a test that types in a loop empties
 * that list between rounds.
 */
#include "korvo/gui/widgets/CEditArea.h"
#include "korvo/gui/widgets/CEditField.h"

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

// Writes "<name> heard <field id>" into the lines it shares.
class CTextChangeRecorder : public CObject, public IEditFieldTextChangeListener {
public:
    CTextChangeRecorder(const char* name, Lines& heard) : m_name(name), m_heard(heard) {}
    void editFieldTextChanged(IEditField* field) override
    {
        // The field is used without a null check, and its ID ends the line, so a field named
        // "field" gives "kept heard field".
        m_heard.push_back(m_name + " heard " + utf8(field->getID()));
    }

private:
    std::string m_name;
    // Refers to the fixture's list instead of copying it, so the lines of several recorders stand
    // in the order of the calls.
    Lines& m_heard;
};

// The edit field and the edit area, made by their first constructor form.
struct SEditFieldKind {
    const char* name;
    // Gives a field without parent, ID or core; the core comes when the field joins the frame.
    std::function<P<CEditField>()> make;
    // Whether the window's core is the kind's own.
    std::function<bool(IWindow*)> hasOwnCore;
};

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. The edit field has to stay first, because a test takes it with front().
const std::vector<SEditFieldKind>& editFieldKinds()
{
    static const std::vector<SEditFieldKind> all{
        {"edit field", [] { return adopt(new CEditField(nullptr, nullptr)); },
         [](IWindow* window) {
             return dynamic_cast<CRecordingEditFieldCore*>(window->getPlatformCore().get()) != nullptr;
         }},
        {"edit area", [] { return P<CEditField>(adopt(new CEditArea(nullptr, nullptr))); },
         [](IWindow* window) {
             // editCoreOf casts an area's core to CRecordingEditFieldCore as well, so only this
             // narrower cast shows that the area got a core of its own kind.
             return dynamic_cast<CRecordingEditAreaCore*>(window->getPlatformCore().get()) != nullptr;
         }},
    };
    return all;
}

class EditField : public FakeWindowSystemTest {
protected:
    // Gives null when the core is of another kind. The pointer doesn't own the core, so it has to
    // be fetched again after releaseCore and ensureCore.
    static CRecordingEditFieldCore* editCoreOf(IWindow* window)
    {
        return dynamic_cast<CRecordingEditFieldCore*>(window->getPlatformCore().get());
    }
    static P<CEditField> named(const SEditFieldKind& kind)
    {
        const P<CEditField> field = kind.make();
        // The recorded lines, both of the log and of the listeners, carry this ID, and the
        // expected texts depend on it.
        field->setID(String::fromLatin1Literal("field"));
        return field;
    }
    // The field in the frame, with its core; the log starts empty.
    P<CEditField> shown(const SEditFieldKind& kind)
    {
        const P<CEditField> field = named(kind);
        frame->addChild(field.get(), nullptr);
        log().take();
        return field;
    }
    // The caller has to hold the result unless the field does so itself, as it does for a listener
    // added with addKeptTextChangeListener.
    P<CTextChangeRecorder> recorder(const char* name) { return adopt(new CTextChangeRecorder(name, heard)); }

    Lines heard;
};

TEST_F(EditField, aNewFieldIsWritableWithoutListenersOrCore)
{
    for (const SEditFieldKind& kind : editFieldKinds()) {
        SCOPED_TRACE(kind.name);
        const P<CEditField> field = kind.make();
        EXPECT_FALSE(field->isReadOnly());
        EXPECT_FALSE(field->getTextChangeListeners()->hasMoreElements());
        EXPECT_FALSE(field->hasCore());
    }
}

TEST_F(EditField, theSetUpFormSetsTheTextAndJoinsTheParent)
{
    const P<CEditField> field =
        adopt(new CEditField(String::fromLatin1Literal("typed"), frame.get(), nullptr, nullptr, nullptr, nullptr));
    // Stops the test here if there is no core, since the core is dereferenced below.
    ASSERT_TRUE(field->hasCore());
    EXPECT_EQ(field->getParent().get(), static_cast<IWindow*>(frame.get()));
    // Reads the text from the core and not from the field, which shows that it got that far.
    EXPECT_EQ(utf8(editCoreOf(field.get())->text), "typed");
}

TEST_F(EditField, aNewCoreTakesTheStateSetBeforeIt)
{
    for (const SEditFieldKind& kind : editFieldKinds()) {
        SCOPED_TRACE(kind.name);
        const P<CEditField> field = named(kind);
        const P<CTextChangeRecorder> frail = recorder("frail");
        field->setReadOnly(true);
        field->addTextChangeListener(frail.get());
        // No variable holds this recorder, so its line further down can only appear if the field
        // keeps it alive.
        field->addKeptTextChangeListener(recorder("kept").get());
        // Joining the frame makes the core, so all state has to be set above this line for the
        // test to mean anything.
        frame->addChild(field.get(), nullptr);
        ASSERT_TRUE(kind.hasOwnCore(field.get()));
        CRecordingEditFieldCore* const core = editCoreOf(field.get());
        EXPECT_TRUE(core->readOnly);
        // Nothing is pushed: the core read the front.
        EXPECT_EQ(log().take("field set"), Lines{});
        EXPECT_EQ(log().take("field add"), Lines{});

        core->userType(String::fromLatin1Literal("abc"));
        // The kept listener is heard first although it was added second, so the order of adding
        // doesn't decide between the two sorts.
        EXPECT_EQ(heard, (Lines{"kept heard field", "frail heard field"}));
        heard.clear();
        // The recorder is declared after the field and therefore destroyed before it, so it is
        // taken off the list while it still exists.
        field->removeTextChangeListener(frail.get());
    }
}

TEST_F(EditField, theReadOnlySetterPassesEveryValueToTheCoreAndKeepsIt)
{
    for (const SEditFieldKind& kind : editFieldKinds()) {
        SCOPED_TRACE(kind.name);
        const P<CEditField> field = shown(kind);
        field->setReadOnly(true);
        // The repeated value has to show up in the log too: the setter doesn't compare with what
        // it already holds.
        field->setReadOnly(true);
        EXPECT_TRUE(field->isReadOnly());
        // Changes the core behind the field's back. A getter that asked the core would now answer
        // false.
        editCoreOf(field.get())->readOnly = false;
        EXPECT_TRUE(field->isReadOnly());
        field->setReadOnly(false);
        EXPECT_EQ(log().take(),
                  (Lines{"field setReadOnly true", "field setReadOnly true", "field setReadOnly false"}));
        EXPECT_FALSE(field->isReadOnly());
    }
}

TEST_F(EditField, addsReachTheFrontBeforeTheCoreAndRemovalsTheCoreFirst)
{
    for (const SEditFieldKind& kind : editFieldKinds()) {
        SCOPED_TRACE(kind.name);
        const P<CEditField> field = shown(kind);
        const P<CTextChangeRecorder> listener = recorder("listener");
        CRecordingEditFieldCore* const core = editCoreOf(field.get());
        field->addTextChangeListener(listener.get());
        // The same listener goes in a second time, now as a kept one, and counts as a second entry
        // instead of replacing the first.
        field->addKeptTextChangeListener(listener.get());
        EXPECT_EQ(core->textChangeListeners.getCount(), 2);
        // Each removal takes out one entry, so two succeed and the third finds nothing. The third
        // still reaches the core, as the log shows.
        EXPECT_TRUE(field->removeTextChangeListener(listener.get()));
        EXPECT_TRUE(field->removeTextChangeListener(listener.get()));
        EXPECT_FALSE(field->removeTextChangeListener(listener.get()));
        EXPECT_EQ(core->textChangeListeners.getCount(), 0);
        EXPECT_EQ(log().take(),
                  (Lines{"field addTextChangeListener", "field addTextChangeListener kept",
                         "field removeTextChangeListener", "field removeTextChangeListener",
                         "field removeTextChangeListener"}));
        // What the front's list held when the core was called.
        EXPECT_EQ(core->frontListenerCounts, (std::vector<int32_t>{1, 2, 2, 1, 0}));
    }
}

TEST_F(EditField, theRemovalAnswersFromTheFrontsList)
{
    const P<CEditField> field = shown(editFieldKinds().front());
    const P<CTextChangeRecorder> listener = recorder("listener");
    // Only the core knows it: the front's answer counts.
    editCoreOf(field.get())->addTextChangeListener(listener.get());
    EXPECT_FALSE(field->removeTextChangeListener(listener.get()));
    // The core is told of the removal even though the front answers false, so its own entry is
    // gone.
    EXPECT_EQ(editCoreOf(field.get())->textChangeListeners.getCount(), 0);
}

TEST_F(EditField, aRemovedListenerIsNoLongerCalledByTheCore)
{
    for (const SEditFieldKind& kind : editFieldKinds()) {
        SCOPED_TRACE(kind.name);
        const P<CEditField> field = shown(kind);
        const P<CTextChangeRecorder> first = recorder("first");
        const P<CTextChangeRecorder> second = recorder("second");
        field->addTextChangeListener(first.get());
        field->addTextChangeListener(second.get());
        // The core already knew both listeners, so this removal has to reach it, or "second" would
        // still be heard below.
        field->removeTextChangeListener(second.get());
        editCoreOf(field.get())->userType(String::fromLatin1Literal("x"));
        EXPECT_EQ(heard, Lines{"first heard field"});
        heard.clear();
        field->removeTextChangeListener(first.get());
    }
}

TEST_F(EditField, theTypedTextAndTheStateOutliveTheCore)
{
    for (const SEditFieldKind& kind : editFieldKinds()) {
        SCOPED_TRACE(kind.name);
        const P<CEditField> field = shown(kind);
        const P<CTextChangeRecorder> listener = recorder("listener");
        field->addTextChangeListener(listener.get());
        field->setReadOnly(true);
        // The core's userType works on a read-only field too, so the flag set above doesn't get in
        // the way of the text.
        editCoreOf(field.get())->userType(String::fromLatin1Literal("typed"));
        EXPECT_EQ(utf8(field->getText()), "typed");
        field->releaseCore();
        EXPECT_FALSE(field->hasCore());
        // With the core gone, the answer can only come from the front, which must have taken over
        // the typed text by the time of the release.
        EXPECT_EQ(utf8(field->getText()), "typed");

        field->ensureCore();
        // This is a new core, so everything it holds below was read from the front.
        CRecordingEditFieldCore* const core = editCoreOf(field.get());
        ASSERT_NE(core, nullptr);
        EXPECT_TRUE(core->readOnly);
        EXPECT_EQ(utf8(core->text), "typed");
        // The first typing already left a line here; without this the check below would find two.
        heard.clear();
        core->userType(String::fromLatin1Literal("again"));
        EXPECT_EQ(heard, Lines{"listener heard field"});
        heard.clear();
        field->removeTextChangeListener(listener.get());
    }
}

}
