// The skinned window system over a fake fallback: factories of its own
// first, everything else from the fallback.
#include "korvo/gui/skinned/SkinnedWindowSystem.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/widgets/CheckBox.h"
#include "korvo/gui/widgets/SelectField.h"
#include "korvo/gui/widgets/SliderBar.h"
#include "korvo/gui/widgets/TabView.h"
#include "korvo/gui/widgets/TextField.h"
#include "korvo/gui/window/GuiKeys.h"
#include "korvo/gui/window/WindowSystemTable.h"

#include "support/ErrorText.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/gui/FakeWindowSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;

namespace {

// A factory of the system's own, under a key the fallback has too.
class COwnFactory : public CObject {};

String key(const char* latin1)
{
    return String::fromLatin1(latin1);
}

// Drains the enumeration, so an enumeration can be read only once this way. The pointers returned
// hold no reference and serve only for comparing identity; the registries or the test must keep
// the factories alive meanwhile.
std::vector<IBase*> elementsOf(const P<IEnum>& factories)
{
    std::vector<IBase*> elements;
    while (factories->hasMoreElements())
        elements.push_back(factories->nextElement().get());
    return elements;
}

class SkinnedWindowSystem : public testing::Test {
protected:
    // The fallback has an image button factory too, so each test starts with one key that both
    // systems answer. The body runs after the member initialisers, so ownFactory is already set
    // although it is declared last.
    SkinnedWindowSystem() { skinned->addCoreWindowFactory(key(coreImageButtonFactoryKey), ownFactory); }

    // Members are built in this order and destroyed in reverse: the mutex factory is in place
    // before the window systems and outlives them, and the fallback exists before the system that
    // takes it.
    testsupport::ScopedMutexFactory mutexFactory;
    P<testsupport::CFakeWindowSystem> fallback = adopt(new testsupport::CFakeWindowSystem("native"));
    P<skin::CWindowSystem> skinned = adopt(new skin::CWindowSystem(fallback.get()));
    P<IBase> ownFactory = adopt<IBase>(new COwnFactory);
};

// With none, the find call gives null and the get call throws.
enum class EAnswer { own, fallback, none };

struct SFactoryCase {
    const char* key;
    EAnswer answer;
};

const SFactoryCase factoryCases[] = {
    // Both have one: the own factory wins.
    {coreImageButtonFactoryKey, EAnswer::own},
    {coreDropListFactoryKey, EAnswer::fallback},
    {"korvo.gui.NoSuchFactory", EAnswer::none},
};

TEST_F(SkinnedWindowSystem, looksFactoriesUpInItsOwnRegistryThenInTheFallback)
{
    for (const SFactoryCase& factoryCase : factoryCases) {
        SCOPED_TRACE(factoryCase.key);
        const String id = key(factoryCase.key);
        // The fallback's answer is looked up here, so the comparison below is by identity: the
        // skinned system must hand out the very same object.
        const P<IBase> expected = factoryCase.answer == EAnswer::own ? ownFactory
            : factoryCase.answer == EAnswer::fallback                ? fallback->findCoreWindowFactory(id)
                                                                     : P<IBase>();
        // Checks the table against the fake. If the fake had no drop list factory, expected would
        // be null and the look-up below could pass by comparing null with null.
        ASSERT_EQ(static_cast<bool>(expected), factoryCase.answer != EAnswer::none);

        EXPECT_EQ(skinned->findCoreWindowFactory(id).get(), expected.get());
        if (expected) {
            EXPECT_EQ(skinned->getCoreWindowFactory(id).get(), expected.get());
        } else {
            // The message names the key that was asked for. It is written out for the one row
            // without a factory, so a further such row would need its own text.
            EXPECT_EQ(testsupport::errorText<CNoSuchObjectError>([&] { skinned->getCoreWindowFactory(id); }),
                      "No core window factory of type korvo.gui.NoSuchFactory was found.");
        }
    }
}

// The two registries are never merged: once the system has a factory of its own under a key, the
// fallback's factories under that key are not listed.
TEST_F(SkinnedWindowSystem, enumeratesItsOwnFactoriesElseTheFallbacks)
{
    // A second factory under the same key is kept beside the first, and the enumeration gives them
    // in the order they were added.
    const P<IBase> second = adopt<IBase>(new COwnFactory);
    skinned->addCoreWindowFactory(key(coreImageButtonFactoryKey), second);

    EXPECT_EQ(elementsOf(skinned->enumCoreWindowFactories(key(coreImageButtonFactoryKey))),
              (std::vector<IBase*>{ownFactory.get(), second.get()}));
    const std::vector<IBase*> nativeDropLists =
        elementsOf(fallback->enumCoreWindowFactories(key(coreDropListFactoryKey)));
    // Without this check two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(nativeDropLists.empty());
    EXPECT_EQ(elementsOf(skinned->enumCoreWindowFactories(key(coreDropListFactoryKey))), nativeDropLists);
    // An unknown key gives an empty enumeration, not null, so callers may use the result without a
    // check.
    EXPECT_FALSE(skinned->enumCoreWindowFactories(key("korvo.gui.NoSuchFactory"))->hasMoreElements());
}

TEST_F(SkinnedWindowSystem, removesFactoriesFromItsOwnRegistryOnly)
{
    const P<IBase> nativeDropList = fallback->findCoreWindowFactory(key(coreDropListFactoryKey));

    EXPECT_TRUE(skinned->removeCoreWindowFactory(key(coreImageButtonFactoryKey), ownFactory.get()));
    // The answer is false although a look-up through the skinned system finds this very factory,
    // since removing does not reach through to the fallback.
    EXPECT_FALSE(skinned->removeCoreWindowFactory(key(coreDropListFactoryKey), nativeDropList.get()));

    // With the own factory gone, the fallback's factory under the same key shows through again.
    EXPECT_EQ(skinned->findCoreWindowFactory(key(coreImageButtonFactoryKey)).get(),
              fallback->findCoreWindowFactory(key(coreImageButtonFactoryKey)).get());
    EXPECT_EQ(fallback->findCoreWindowFactory(key(coreDropListFactoryKey)).get(), nativeDropList.get());
}

// The skinned kinds' cores come from the system itself; the rest from the
// fallback.
TEST(SkinnedWindowSystemFactories, areTheSevenSkinnedKindsOnly)
{
    // The fixture is not used here because it registers an image button factory of the system's
    // own, while the second loop below expects that key to be answered by the fallback.
    testsupport::ScopedMutexFactory mutexFactory;
    const P<testsupport::CFakeWindowSystem> fallback = adopt(new testsupport::CFakeWindowSystem("native"));
    const P<skin::CWindowSystem> skinned = adopt(new skin::CWindowSystem(fallback.get()));
    const struct {
        const char* key;
        bool (*isKind)(IBase*);
    } kinds[] = {
        {coreTextFieldFactoryKey, [](IBase* f) { return cast<ICoreTextFieldFactory>(f) != nullptr; }},
        {coreTextAreaFactoryKey, [](IBase* f) { return cast<ICoreTextAreaFactory>(f) != nullptr; }},
        {coreButtonFactoryKey, [](IBase* f) { return cast<ICoreButtonFactory>(f) != nullptr; }},
        {coreSliderBarFactoryKey, [](IBase* f) { return cast<ICoreSliderBarFactory>(f) != nullptr; }},
        {coreTabViewFactoryKey, [](IBase* f) { return cast<ICoreTabViewFactory>(f) != nullptr; }},
        {coreCheckBoxFactoryKey, [](IBase* f) { return cast<ICoreCheckBoxFactory>(f) != nullptr; }},
        {coreSelectFieldFactoryKey, [](IBase* f) { return cast<ICoreSelectFieldFactory>(f) != nullptr; }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.key);
        // Enumerating, unlike a single look-up, also shows a factory registered twice. The
        // assertion on the size ends the test before own[0] is read from an empty list.
        const std::vector<IBase*> own = elementsOf(skinned->enumCoreWindowFactories(key(kind.key)));
        ASSERT_EQ(own.size(), 1u);
        EXPECT_TRUE(kind.isKind(own[0]));
        // An enumeration falls back when the system has nothing of its own, so a fallback factory
        // of the right kind could pass the two checks above. Only the differing identity shows
        // that this one is the system's.
        EXPECT_NE(own[0], fallback->findCoreWindowFactory(key(kind.key)).get());
    }
    for (const char* fallbackKey : {coreDropListFactoryKey, coreImageButtonFactoryKey, coreEditFieldFactoryKey}) {
        SCOPED_TRACE(fallbackKey);
        EXPECT_EQ(skinned->findCoreWindowFactory(key(fallbackKey)).get(),
                  fallback->findCoreWindowFactory(key(fallbackKey)).get());
    }
}

TEST_F(SkinnedWindowSystem, takesEveryOtherServiceFromTheFallback)
{
    // These values are set after the skinned system was built over the fallback, so it must ask at
    // the time of the call; values copied at construction would fail the comparisons.
    fallback->screenSize = CSize{1920, 1080};
    fallback->cursorPosition = CPoint{17, 23};
    fallback->workArea = CRect{0, 30, 1920, 1050};

    EXPECT_EQ(skinned->getStandardCursor(3).get(), fallback->getStandardCursor(3).get());
    EXPECT_EQ(skinned->getDefaultFont().get(), fallback->defaultFont.get());
    EXPECT_EQ(skinned->getScreenSize(), (CSize{1920, 1080}));
    EXPECT_EQ(skinned->getCursorPosition(), (CPoint{17, 23}));
    EXPECT_EQ(skinned->getWorkArea(), (CRect{0, 30, 1920, 1050}));
    const P<IImageDraw> drawing = skinned->createImageDraw(CSize{5, 4});
    // Drawings and drag operations are made anew for the caller, so their fake type, not their
    // identity, tells that the fallback made them.
    ASSERT_TRUE(dynamic_cast<testsupport::CFakeImageDraw*>(drawing.get()));
    const P<IDragDropOperation> drag = skinned->createDragDropOperation(nullptr, 1, dropEffectCopy);
    const auto* fakeDrag = dynamic_cast<testsupport::CFakeDragDropOperation*>(drag.get());
    ASSERT_TRUE(fakeDrag);
    // The button and the allowed effects must arrive at the fallback unchanged.
    EXPECT_EQ(fakeDrag->button, 1);
    EXPECT_EQ(fakeDrag->getAllowedEffects(), dropEffectCopy);
}

TEST(SkinnedWindowSystemFallback, isTheDefaultAtConstructionWhenNoneIsGiven)
{
    const testsupport::ScopedMutexFactory mutexFactory;
    const P<testsupport::CFakeWindowSystem> first = adopt(new testsupport::CFakeWindowSystem("first"));
    const P<testsupport::CFakeWindowSystem> second = adopt(new testsupport::CFakeWindowSystem("second"));
    // Declared outside the block so that it outlives the time in which the first system is the
    // default.
    P<skin::CWindowSystem> skinned;
    {
        const testsupport::ScopedDefaultWindowSystem firstDefault(first.get());
        skinned = adopt(new skin::CWindowSystem);
    }
    // A different default is now in force. A system that looked up the default at each call would
    // answer with the second one below.
    const testsupport::ScopedDefaultWindowSystem secondDefault(second.get());

    EXPECT_EQ(skinned->getFallback().get(), first.get());
    EXPECT_EQ(skinned->getDefaultFont().get(), first->defaultFont.get());
}

// Guards against a skinned system without a fallback, which crashed on its
// first look-up.
TEST(SkinnedWindowSystemFallback, isRequired)
{
    const testsupport::ScopedMutexFactory mutexFactory;
    // Takes away any default, so the constructor has neither an argument nor a default to fall
    // back on and must throw.
    const testsupport::ScopedDefaultWindowSystem noDefault(nullptr);

    EXPECT_THROW(adopt(new skin::CWindowSystem), CError);
}

}
