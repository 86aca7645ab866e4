/*
 * Checks how text fields, text areas, edit fields, edit areas and progress bars get their cores
 * from the factories registered under their keys. Tests loop over coreKinds(), swap the entry with
 * replaceFactory, build a window with make() and add it to the frame. The swap has to come before
 * addChild, because that call finds the factory, casts it to the kind's interface and calls
 * create. A missing factory, one of another interface and a failing create each raise their own
 * error, and the window is left without a core.
 */
#include "korvo/Errors.h"
#include "korvo/gui/widgets/CEditArea.h"
#include "korvo/gui/widgets/CEditField.h"
#include "korvo/gui/widgets/CProgressBar.h"
#include "korvo/gui/widgets/CTextArea.h"
#include "korvo/gui/widgets/CTextField.h"
#include "korvo/gui/window/GuiKeys.h"
#include "support/PlainObject.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystemTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace testsupport;

namespace {

// A factory of the kind whose create fails.
template <class TFactory, class TFront, class TCore>
class TFailingFactory : public CObject, public virtual TFactory {
public:
    // The error text is matched word for word by the test of failing creates, so the two have to
    // change together.
    P<TCore> create(TFront*, const IValueList*) override
    {
        throw CError(String::fromLatin1Literal("no core today"));
    }
};

// The new object derives from both CObject and the factory interface. The cast picks the interface
// as the way to IBase, and the result can be stored in SCoreKind whatever the kind.
template <class TFactory, class TFront, class TCore>
P<IBase> failingFactory()
{
    return adopt<IBase>(static_cast<TFactory*>(new TFailingFactory<TFactory, TFront, TCore>));
}

// One row of the table the tests loop over. The two functions build a new window or factory at
// each call, so no test gets an object that another has used.
struct SCoreKind {
    const char* name;
    const char* key;
    std::function<P<IWindow>()> make;
    std::function<P<IBase>()> failing;
};

// The table is built on the first call and shared afterwards. In each row the key and the types
// given to failingFactory must belong to the same kind; otherwise the cast would fail first and
// create would never be reached.
const std::vector<SCoreKind>& coreKinds()
{
    static const std::vector<SCoreKind> all{
        {"text field", coreTextFieldFactoryKey, [] { return P<IWindow>(adopt(new CTextField(nullptr, nullptr))); },
         failingFactory<ICoreTextFieldFactory, ITextField, ICoreTextField>},
        {"text area", coreTextAreaFactoryKey, [] { return P<IWindow>(adopt(new CTextArea(nullptr, nullptr))); },
         failingFactory<ICoreTextAreaFactory, ITextArea, ICoreTextArea>},
        {"edit field", coreEditFieldFactoryKey, [] { return P<IWindow>(adopt(new CEditField(nullptr, nullptr))); },
         failingFactory<ICoreEditFieldFactory, IEditField, ICoreEditField>},
        {"edit area", coreEditAreaFactoryKey, [] { return P<IWindow>(adopt(new CEditArea(nullptr, nullptr))); },
         failingFactory<ICoreEditAreaFactory, IEditArea, ICoreEditArea>},
        {"progress bar", coreProgressBarFactoryKey,
         [] { return P<IWindow>(adopt(new CProgressBar(nullptr, nullptr))); },
         failingFactory<ICoreProgressBarFactory, IProgressBar, ICoreProgressBar>},
    };
    return all;
}

class TextAndProgressCoreFactory : public FakeWindowSystemTest {
protected:
    // Puts the factory under the key in place of the recording one; null
    // leaves none.
    void replaceFactory(const char* key, const P<IBase>& factory)
    {
        const String name = String::fromLatin1(key);
        // The old factory is removed first, so that the key holds at most the new one. The lookup
        // supplies the factory that the removal has to be given.
        native->removeCoreWindowFactory(name, native->findCoreWindowFactory(name).get());
        if (factory)
            native->addCoreWindowFactory(name, factory);
    }
    // The description of the error that adding the window to the frame
    // raises; "no error" when it raises none.
    std::string errorOfJoining(IWindow* window)
    {
        try {
            frame->addChild(window, nullptr);
        } catch (const CException& error) {
            return utf8(error.getDescription());
        }
        return "no error";
    }
};

TEST_F(TextAndProgressCoreFactory, eachKindGetsItsCoreFromItsOwnKey)
{
    for (const SCoreKind& kind : coreKinds()) {
        // All kinds share one loop body, so the name is added to a failure message to show which
        // kind it came from.
        SCOPED_TRACE(kind.name);
        const P<IWindow> window = kind.make();
        frame->addChild(window.get(), nullptr);
        EXPECT_TRUE(window->hasCore());
    }
}

TEST_F(TextAndProgressCoreFactory, aFactoryOfAnotherInterfaceIsACastErrorAndLeavesNoCore)
{
    for (const SCoreKind& kind : coreKinds()) {
        SCOPED_TRACE(kind.name);
        replaceFactory(kind.key, adopt<IBase>(new CForeignFactory));
        const P<IWindow> window = kind.make();
        // The factory is found but lacks the kind's interface, so the cast fails before any create
        // call.
        EXPECT_THROW(frame->addChild(window.get(), nullptr), CCastError);
        EXPECT_FALSE(window->hasCore());
        EXPECT_FALSE(window->getPlatformCore());
    }
}

TEST_F(TextAndProgressCoreFactory, theCastErrorNamesTheObjectAndTheFactoryInterface)
{
    replaceFactory(coreEditAreaFactoryKey, adopt<IBase>(new CForeignFactory));
    const P<IWindow> area = adopt(new CEditArea(nullptr, nullptr));
    const std::string error = errorOfJoining(area.get());
    // Only three fragments are looked for: the opening words, the class of the object and the
    // interface it was cast to. The words between them are left open.
    EXPECT_NE(error.find("Error casting a '"), std::string::npos) << error;
    EXPECT_NE(error.find("CForeignFactory"), std::string::npos) << error;
    EXPECT_NE(error.find("ICoreEditAreaFactory"), std::string::npos) << error;
}

TEST_F(TextAndProgressCoreFactory, aMissingFactoryLeavesNoCore)
{
    for (const SCoreKind& kind : coreKinds()) {
        SCOPED_TRACE(kind.name);
        replaceFactory(kind.key, nullptr);
        const P<IWindow> window = kind.make();
        // An empty key raises a different error from a wrong factory, so a caller can tell the two
        // cases apart.
        EXPECT_THROW(frame->addChild(window.get(), nullptr), CNoSuchObjectError);
        EXPECT_FALSE(window->hasCore());
    }
}

TEST_F(TextAndProgressCoreFactory, aFailingCreatePassesThroughAndLeavesNoCore)
{
    for (const SCoreKind& kind : coreKinds()) {
        SCOPED_TRACE(kind.name);
        replaceFactory(kind.key, kind.failing());
        const P<IWindow> window = kind.make();
        // The text is exactly the one thrown in create, so the error reaches the caller of
        // addChild without being replaced on the way.
        EXPECT_EQ(errorOfJoining(window.get()), "no core today");
        EXPECT_FALSE(window->hasCore());
        // Dropping a core that never came changes nothing.
        window->releaseCore();
        EXPECT_FALSE(window->hasCore());
    }
}

}
