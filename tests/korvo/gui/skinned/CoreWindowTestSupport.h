// Doubles and a fixture for the tests of the skinned core's base:
//
//   frame (fake window system)
//     '-- panel: its recording core hands out `host`, a recording virtual
//         window parent, under virtualWindowParentKey
//           '-- controls: CSkinnedTestWindow fronts, each with a CTestCore
//
// CTestCore is a small kind of its own: states from an IStateSkin, a plain
// rectangle when it has no skin, and counters for its hooks. The global
// skin manager holds a package of the skin sets a test adds.
#pragma once

#include "korvo/gui/skinned/CoreWindow.h"
#include "korvo/gui/skinned/SkinManager.h"
#include "korvo/gui/skinned/Skins.h"
#include "korvo/gui/window/CVirtualWindowParent.h"

#include "LayerTestSupport.h"
#include "support/FakeTimerManager.h"
#include "support/gui/FakeWindowSystemTest.h"
#include "support/gui/RecordingDraw.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace skintest {

// Puts the test's factory in place of the system's own ones under the key.
inline void replaceCoreFactory(korvo::gui::IWindowSystem& system, const korvo::String& key,
                               const korvo::P<korvo::IBase>& factory)
{
    while (const korvo::P<korvo::IBase> own = system.findCoreWindowFactory(key)) {
        if (!system.removeCoreWindowFactory(key, own.get()))
            break;
    }
    system.addCoreWindowFactory(key, factory);
}

// A host that notes what its children ask of it, then does it.
class CRecordingHost : public korvo::gui::CVirtualWindowParent {
public:
    explicit CRecordingHost(korvo::IBase* hostWindow) : CVirtualWindowParent(hostWindow) {}

    void setChildFlags(korvo::gui::IVirtualWindow* child, uint32_t eventMask) override
    {
        calls.push_back("setChildFlags " + std::to_string(eventMask));
        CVirtualWindowParent::setChildFlags(child, eventMask);
    }
    void setFocusChild(korvo::gui::IVirtualWindow* child) override
    {
        calls.push_back("setFocusChild");
        if (failFocus)
            throw korvo::CError(korvo::String::fromLatin1Literal("focus failed"));
        CVirtualWindowParent::setFocusChild(child);
    }
    void redrawChild(korvo::gui::IVirtualWindow* child, const korvo::CRect* rect) override
    {
        calls.push_back("redrawChild " + (rect ? testsupport::recording::text(*rect) : std::string("all")));
        CVirtualWindowParent::redrawChild(child, rect);
    }
    void invalidateChild(korvo::gui::IVirtualWindow* child, const korvo::CRect* rect) override
    {
        calls.push_back("invalidateChild " + (rect ? testsupport::recording::text(*rect) : std::string("all")));
        CVirtualWindowParent::invalidateChild(child, rect);
    }
    void raiseChild(korvo::gui::IVirtualWindow* child) override
    {
        calls.push_back("raiseChild");
        CVirtualWindowParent::raiseChild(child);
    }
    void invalidateRects(korvo::gui::IVirtualWindow* child, const korvo::CRect& first,
                         const korvo::CRect& second) override
    {
        calls.push_back("invalidateRects " + testsupport::recording::text(first) + " "
                        + testsupport::recording::text(second));
        CVirtualWindowParent::invalidateRects(child, first, second);
    }
    korvo::CSize getTextExtent(const korvo::String& text, const korvo::PFrail<korvo::gui::IFont>& font,
                               int32_t flags) const override
    {
        calls.push_back("getTextExtent " + testsupport::recording::quoted(text)
                        + (font ? " own font" : " host font"));
        return CVirtualWindowParent::getTextExtent(text, font, flags);
    }

    std::vector<std::string> take() { return std::exchange(calls, {}); }

    mutable std::vector<std::string> calls;
    bool failFocus = false;
};

class CTestSkinPackage : public korvo::CObject, public korvo::gui::skin::ISkinPackage {
public:
    korvo::PC<korvo::gui::skin::ISkinPackageInfo> getInfo() const override { return {}; }
    korvo::PC<korvo::gui::skin::ISkinSet> getSkinSet(const korvo::String& id) const override
    {
        if (id.isNull())
            return {};
        const auto found = sets.find(testsupport::utf8(id));
        return found == sets.end() ? korvo::PC<korvo::gui::skin::ISkinSet>() : found->second;
    }

    std::map<std::string, korvo::P<korvo::gui::skin::CSkinSet>> sets;
};

// A kind with states: it shows the layers of `state` from a state skin.
// Like a kind that always takes some events, it adds kindFlags to the
// flags its listeners ask for.
class CTestCore : public korvo::gui::skin::CCoreWindow {
public:
    CTestCore(korvo::gui::IWindow* outerWindow, uint32_t flags) : CCoreWindow(outerWindow), kindFlags(flags)
    {
        setDefaultSkinID(korvo::String::fromLatin1Literal("testkind"));
        lookupSkin(false);
        updateEventFlags();
    }

    uint32_t computeEventFlags() const override { return CCoreWindow::computeEventFlags() | kindFlags; }

    void moveTo(int32_t next)
    {
        const int32_t previous = std::exchange(state, next);
        switchState(stateSkin().get(), getLayerManager(), previous, next, true);
    }

    void loadSkinLayers() override
    {
        ++layerLoads;
        korvo::gui::skin::CLayerManager& layers = getLayerManager();
        layers.clearLayers();
        const korvo::P<korvo::gui::skin::IStateSkin> skin = stateSkin();
        if (!skin)
            return;
        for (int32_t from = 0; from < skin->getStateCount(); ++from) {
            addLayers(layers, skin->getStateLayers(from));
            for (int32_t to = 0; to < skin->getStateCount(); ++to)
                addLayers(layers, skin->getTransitionLayers(from, to));
        }
    }
    void showState(bool redraw) override { switchState(stateSkin().get(), getLayerManager(), state, state, redraw); }
    void paintWithoutSkin(korvo::gui::IDraw* draw) override { draw->fillRect(getClientRect()); }
    korvo::gui::SLayoutSize computeDefaultSizeLimit(int32_t type) override
    {
        ++defaultLimitComputations;
        return CCoreWindow::computeDefaultSizeLimit(type);
    }

    korvo::String skinSetID() const { return getSkinSet() ? getSkinSet()->getID() : korvo::String(); }
    korvo::String skinID() const { return getSkin() ? getSkin()->getID() : korvo::String(); }
    uint32_t toldEventFlags() const { return getToldEventFlags(); }
    void cycle(bool backwards) { cycleFocus(backwards); }

    const uint32_t kindFlags;
    int32_t state = 0;
    int32_t layerLoads = 0;
    int32_t defaultLimitComputations = 0;

private:
    korvo::P<korvo::gui::skin::IStateSkin> stateSkin() const
    {
        return korvo::P<korvo::gui::skin::IStateSkin>(korvo::cast<korvo::gui::skin::IStateSkin>(getSkin().get()));
    }
    static void addLayers(korvo::gui::skin::CLayerManager& layers, const korvo::P<korvo::IConstEnum>& enumeration)
    {
        while (enumeration->hasMoreElements())
            layers.addLayer(korvo::nextAs<korvo::gui::skin::ILayer>(enumeration));
    }
};

// A front whose core is a CTestCore.
class CSkinnedTestWindow : public korvo::gui::CWindow {
public:
    CSkinnedTestWindow() : CWindow(nullptr, nullptr) {}

    CTestCore* core() { return dynamic_cast<CTestCore*>(m_testCore); }

    // For the cores made from now on.
    uint32_t kindFlags = 0;

protected:
    void createCore() override
    {
        const korvo::P<CTestCore> core = korvo::adopt(new CTestCore(this, kindFlags));
        m_testCore = core.get();
        setCore(core.get());
    }

private:
    korvo::gui::skin::CCoreWindow* m_testCore = nullptr;
};

class SkinnedCoreTest : public testsupport::FakeWindowSystemTest {
protected:
    SkinnedCoreTest()
    {
        frame->setRect({0, 0, 300, 200});
        frame->addChild(panel.get(), nullptr);
        panel->setRect({0, 0, 300, 200});
        coreOf(panel.get())->objects[korvo::gui::virtualWindowParentKey] =
            korvo::P<korvo::IBase>(static_cast<korvo::gui::IVirtualWindowParent*>(host.get()));
        korvo::gui::skin::ISkinManager::global = skinManager;
        skinManager->setSkinPackage(package.get());
        log().take();
    }
    ~SkinnedCoreTest() override { korvo::gui::skin::ISkinManager::global = nullptr; }

    // A control with the ID on the panel (or another parent), its core made.
    korvo::P<CSkinnedTestWindow> addControl(const char* id, korvo::gui::IWindow* parent = nullptr,
                                            uint32_t kindFlags = 0)
    {
        korvo::P<CSkinnedTestWindow> control = korvo::adopt(new CSkinnedTestWindow);
        control->kindFlags = kindFlags;
        control->setID(korvo::String::fromLatin1Literal(id));
        control->setRect({10, 20, 40, 30});
        (parent ? parent : panel.get())->addChild(control.get(), nullptr);
        return control;
    }

    // A set of the package with a skin of the id whose state 0 shows a
    // picture layer of the size.
    korvo::P<korvo::gui::skin::CButtonSkin> addSkin(const char* setID, const char* skinID, korvo::CSize pictureSize)
    {
        korvo::P<korvo::gui::skin::CSkinSet>& set = package->sets[setID];
        if (!set)
            set = korvo::adopt(new korvo::gui::skin::CSkinSet(korvo::String::fromLatin1Literal(setID)));
        const auto skin = korvo::adopt(new korvo::gui::skin::CButtonSkin(korvo::String::fromLatin1Literal(skinID)));
        skin->layers().addStateLayer(0, pictureLayer(pictureSize, 1));
        set->addSkin(skin);
        return skin;
    }

    korvo::P<korvo::gui::skin::ILayer> pictureLayer(korvo::CSize size, int32_t order)
    {
        const auto layer = korvo::adopt(new korvo::gui::skin::CAnimationLayer(order));
        const auto picture = korvo::adopt(new CScriptedAnimation(size, {}));
        layer->picture = picture;
        pictures.push_back(picture);
        return layer;
    }

    testsupport::ScopedTimerManager timers;
    korvo::P<testsupport::CTestWindow> panel = testsupport::makeWindow("panel");
    korvo::P<CRecordingHost> host = korvo::adopt(new CRecordingHost(panel.get()));
    korvo::P<korvo::gui::skin::ISkinManager> skinManager =
        korvo::adopt<korvo::gui::skin::ISkinManager>(new korvo::gui::skin::CSkinManager);
    korvo::P<CTestSkinPackage> package = korvo::adopt(new CTestSkinPackage);
    std::vector<korvo::P<CScriptedAnimation>> pictures;
};

}
