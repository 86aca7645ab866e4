// What the button, image button, check box and select field fronts share:
// how they get, lose and refuse their cores.
#include "ButtonFamilyFixture.h"

#include "korvo/Errors.h"
#include "korvo/gui/widgets/CButton.h"
#include "korvo/gui/widgets/CCheckBox.h"
#include "korvo/gui/widgets/CImageButton.h"
#include "korvo/gui/widgets/CSelectField.h"
#include "korvo/gui/window/GuiKeys.h"
#include "support/gui/RecordingButtonCores.h"
#include "support/gui/RecordingChoiceCores.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace buttontest;
using namespace testsupport;

namespace {

// One row for each kind of front, so that every test below runs the same steps on all four. The
// name only labels failures.
struct SButtonKind {
    const char* name;
    const char* factoryKey;
    // Makes a front without a parent; a null system leaves the choice of window system to the
    // front.
    std::function<P<IWindow>(IWindowSystem*)> make;
    // Tells whether a core is of exactly the kind expected, and is false for a null core.
    std::function<bool(ICoreWindow*)> isOwnCore;
};

template <class TCore>
bool isA(ICoreWindow* core)
{
    // The cast also succeeds for derived classes, which is why the plain button's row must rule
    // out the image button's core itself.
    return dynamic_cast<TCore*>(core) != nullptr;
}

const std::vector<SButtonKind>& buttonKinds()
{
    // Built on the first call and kept for the whole run, so references to its rows stay valid.
    static const std::vector<SButtonKind> table{
        {"button", coreButtonFactoryKey,
         [](IWindowSystem* system) { return P<IWindow>(adopt(new CButton(nullptr, system)).get()); },
         // The image button's core is a button core too.
         [](ICoreWindow* core) { return isA<CRecordingButtonCore>(core) && !isA<CRecordingImageButtonCore>(core); }},
        {"imagebutton", coreImageButtonFactoryKey,
         [](IWindowSystem* system) {
             // The pointer from adopt is a temporary that ends with this statement; the returned
             // P<IWindow> keeps the new front alive.
             return P<IWindow>(
                 adopt(new CImageButton(String(), nullptr, nullptr, nullptr, nullptr, nullptr, system)).get());
         },
         isA<CRecordingImageButtonCore>},
        {"checkbox", coreCheckBoxFactoryKey,
         [](IWindowSystem* system) { return P<IWindow>(adopt(new CCheckBox(nullptr, system)).get()); },
         isA<CRecordingCheckBoxCore>},
        {"selectfield", coreSelectFieldFactoryKey,
         [](IWindowSystem* system) { return P<IWindow>(adopt(new CSelectField(nullptr, system)).get()); },
         isA<CRecordingSelectFieldCore>},
    };
    return table;
}

using ButtonFamilyCores = ButtonFamilyTest;

TEST_F(ButtonFamilyCores, eachKindGetsItsCoreFromTheFactoryUnderItsKey)
{
    for (const SButtonKind& kind : buttonKinds()) {
        const P<IWindow> front = kind.make(nullptr);
        // Making the front alone creates no core; joining the frame does.
        EXPECT_FALSE(front->hasCore()) << kind.name;
        frame->addChild(front.get(), nullptr);
        EXPECT_TRUE(kind.isOwnCore(coreOf(front.get()))) << kind.name;
    }
}

TEST_F(ButtonFamilyCores, theTextTypedIntoTheCoreOutlivesIt)
{
    for (const SButtonKind& kind : buttonKinds()) {
        const P<IWindow> front = kind.make(nullptr);
        front->setText(String("Before"));
        frame->addChild(front.get(), nullptr);
        EXPECT_EQ(utf8(coreOf(front.get())->text), "Before") << kind.name;
        // Changes the text in the core alone, without a setText on the front. The front must
        // therefore fetch it while the core still exists, or it would answer "Before" after the
        // release.
        coreOf(front.get())->typeText(String("Typed"));
        front->releaseCore();
        EXPECT_FALSE(front->hasCore()) << kind.name;
        EXPECT_EQ(utf8(front->getText()), "Typed") << kind.name;
    }
}

TEST_F(ButtonFamilyCores, aCoreIsMadeAgainAfterItWasReleased)
{
    for (const SButtonKind& kind : buttonKinds()) {
        const P<IWindow> front = kind.make(nullptr);
        frame->addChild(front.get(), nullptr);
        front->releaseCore();
        // The front is still the frame's child, so the core can be made again without another
        // addChild.
        front->ensureCore();
        EXPECT_TRUE(kind.isOwnCore(coreOf(front.get()))) << kind.name;
    }
}

TEST_F(ButtonFamilyCores, aFactoryOfAnotherKindIsACastErrorAndLeavesNoCore)
{
    for (size_t index = 0; index < buttonKinds().size(); ++index) {
        const SButtonKind& kind = buttonKinds()[index];
        // The next row, wrapping at the end: the button gets the image button's factory and the
        // select field gets the button's. The first pair shows that a factory of image buttons
        // does not pass for one of buttons, although its cores are button cores.
        const SButtonKind& other = buttonKinds()[(index + 1) % buttonKinds().size()];
        // A window system of its own for each round, so the swapped registration does not reach
        // the fixture's system or the next kind.
        const P<CFakeWindowSystem> odd = adopt(new CFakeWindowSystem("odd"));
        const String key = String::fromLatin1(kind.factoryKey);
        // The rightful factory is taken out first, so that the key is free for the other kind's.
        odd->removeCoreWindowFactory(key, odd->findCoreWindowFactory(key).get());
        odd->addCoreWindowFactory(key, odd->findCoreWindowFactory(String::fromLatin1(other.factoryKey)));
        const P<IWindow> front = kind.make(odd.get());

        EXPECT_THROW(frame->addChild(front.get(), nullptr), CCastError) << kind.name;
        EXPECT_FALSE(front->hasCore()) << kind.name;
        // An empty log shows that the wrong factory was refused before it made any core.
        EXPECT_EQ(odd->log->take(), Lines{}) << kind.name;
    }
}

TEST_F(ButtonFamilyCores, aMissingFactoryIsNoSuchObjectAndLeavesNoCore)
{
    for (const SButtonKind& kind : buttonKinds()) {
        const P<CFakeWindowSystem> bare = adopt(new CFakeWindowSystem("bare"));
        const String key = String::fromLatin1(kind.factoryKey);
        // Removal takes the key together with the factory registered there, hence the lookup in
        // the same call.
        bare->removeCoreWindowFactory(key, bare->findCoreWindowFactory(key).get());
        const P<IWindow> front = kind.make(bare.get());
        // The front was given this system, so the search fails here even though the frame's own
        // system has the factory.
        EXPECT_THROW(frame->addChild(front.get(), nullptr), CNoSuchObjectError) << kind.name;
        EXPECT_FALSE(front->hasCore()) << kind.name;
    }
}

}
