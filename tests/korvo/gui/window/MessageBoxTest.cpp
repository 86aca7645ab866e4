/*
 * Tests that showMessageBox hands its arguments to the object in the global messageBoxFactory and
 * returns that object's answer, and that it throws a CError when the global is empty. One test
 * installs a recording factory for its own scope, and the other needs the global to be empty
 * again, so both depend on that shared state.
 */
#include "korvo/gui/window/MessageBox.h"

#include "korvo/Errors.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;

namespace {

// Answers every box with a fixed answer and remembers what it was asked.
class CAnsweringFactory : public CObject, public IMessageBoxFactory {
public:
    explicit CAnsweringFactory(int32_t answer) : m_answer(answer) {}

    P<IMessageBox> createMessageBox(const String&, const String&, int32_t, int32_t) override { return {}; }
    int32_t showMessageBox(IWindow* owner, const String& title, const String& text, int32_t iconKind,
                           int32_t buttonSet) override
    {
        // Both strings are kept as UTF-8, so the test can compare them with plain literals however
        // they were built.
        asked = {owner, testsupport::utf8(title), testsupport::utf8(text), iconKind, buttonSet};
        return m_answer;
    }

    struct SAsked {
        IWindow* owner = nullptr;
        std::string title;
        std::string text;
        int32_t iconKind = -1;
        int32_t buttonSet = -1;
    } asked;

private:
    int32_t m_answer;
};

// Fills the global for one scope. The destructor empties it and does not put back an earlier
// factory, so an inner scope would leave none for the outer one.
class ScopedMessageBoxFactory {
public:
    explicit ScopedMessageBoxFactory(IMessageBoxFactory* factory) { messageBoxFactory = factory; }
    ~ScopedMessageBoxFactory() { messageBoxFactory.reset(); }
};

}

TEST(ShowMessageBox, goesThroughTheFactoryAndAnswersItsAnswer)
{
    P<CAnsweringFactory> factory = adopt(new CAnsweringFactory(messageBoxAnswerNo));
    ScopedMessageBoxFactory scoped(factory.get());

    EXPECT_EQ(showMessageBox(nullptr, String::fromLatin1Literal("Cannot save"),
                             String::fromWide(u"Save to another location?"), messageBoxWarning,
                             messageBoxYesNoCancel),
              messageBoxAnswerNo);
    EXPECT_EQ(factory->asked.owner, nullptr);
    EXPECT_EQ(factory->asked.title, "Cannot save");
    EXPECT_EQ(factory->asked.text, "Save to another location?");
    EXPECT_EQ(factory->asked.iconKind, messageBoxWarning);
    EXPECT_EQ(factory->asked.buttonSet, messageBoxYesNoCancel);
}

TEST(ShowMessageBox, withoutAFactoryIsAClearError)
{
    ASSERT_FALSE(messageBoxFactory);
    // The catch block can check the description, which EXPECT_THROW would not; FAIL covers a call
    // that returns normally.
    try {
        showMessageBox(nullptr, String::fromLatin1Literal("Error"), String::fromLatin1Literal("text"),
                       messageBoxError, messageBoxOk);
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(testsupport::utf8(error.getDescription()), "Message boxes are not available.");
    }
}
