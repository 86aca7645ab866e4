// A fixture for the skinned slider: the skinned window system over the fake
// one with the slider factory registered (wrapped so that a test reaches
// the core it made), slider fronts on the recording host's panel, and a
// slider skin whose areas lie 10 pixels inside the control.
#pragma once

#include "korvo/gui/skinned/CoreWindowTestSupport.h"

#include "korvo/Callbacks.h"
#include "korvo/gui/skinned/SkinnedWindowSystem.h"
#include "korvo/gui/skinned/controls/CoreSliderBar.h"
#include "korvo/gui/widgets/CSliderBar.h"
#include "korvo/gui/window/GuiKeys.h"
#include "korvo/gui/window/MouseEvents.h"

#include <string>
#include <vector>

namespace skintest {

class CKeepingSliderBarFactory : public korvo::gui::skin::CCoreSliderBarFactory {
public:
    korvo::P<korvo::gui::ICoreSliderBar> create(korvo::gui::ISliderBar* front,
                                                const korvo::IValueList* properties) override
    {
        korvo::P<korvo::gui::ICoreSliderBar> core = CCoreSliderBarFactory::create(front, properties);
        made = dynamic_cast<korvo::gui::skin::CCoreSliderBar*>(core.get());
        return core;
    }

    korvo::gui::skin::CCoreSliderBar* made = nullptr;
};

// Counts the slider's callbacks and notes the position each one saw.
class CSliderWatcher : public korvo::CObject {
public:
    void onMoved(korvo::IBase* sender)
    {
        seen.push_back(dynamic_cast<korvo::gui::ISliderBar*>(sender)->getSliderPosition());
    }

    std::vector<double> seen;
};

class SkinnedSliderBarTest : public SkinnedCoreTest {
protected:
    SkinnedSliderBarTest()
    {
        skintest::replaceCoreFactory(
            *skinned, korvo::String::fromLatin1Literal(korvo::gui::coreSliderBarFactoryKey),
            korvo::P<korvo::IBase>(static_cast<korvo::gui::ICoreSliderBarFactory*>(factory.get())));
    }
    ~SkinnedSliderBarTest() override
    {
        if (slider)
            korvo::clearCallbacks(slider->getCallbacks());
    }

    // A slider of the orientation on the panel at (10, 20), maximum 100 at
    // the position, its core made and watched.
    korvo::gui::skin::CCoreSliderBar& addSlider(int32_t orientation, double position, korvo::CSize size)
    {
        slider = korvo::adopt(new korvo::gui::CSliderBar(nullptr, skinned.get()));
        slider->setOrientation(orientation);
        slider->setMaxPosition(100.0);
        slider->setSliderPosition(position);
        slider->setRect({10, 20, size.width, size.height});
        korvo::addCallback(slider->getCallbacks(),
                           korvo::makeMethodCallback(watcher.get(), &CSliderWatcher::onMoved));
        panel->addChild(slider.get(), nullptr);
        host->take();
        return *factory->made;
    }

    // The "sliderbar" skin of the set "blue", used by the frame: every part
    // a button skin whose four states show a picture of the part's size;
    // the slider area and the tick-mark area lie 10 pixels inside.
    korvo::P<korvo::gui::skin::CSliderBarSkin> addSliderSkin()
    {
        const auto skin =
            korvo::adopt(new korvo::gui::skin::CSliderBarSkin(korvo::String::fromLatin1Literal("sliderbar")));
        skin->sliderAreaMargins = {10, 10, 10, 10};
        skin->tickMarkAreaMargins = {10, 10, 10, 10};
        skin->background = partSkin({4, 4});
        skin->staticFiller = partSkin({4, 4});
        skin->scalingFiller = partSkin({4, 4});
        skin->tickMark = partSkin({1, 3});
        skin->slider = partSkin(thumbSize);
        korvo::P<korvo::gui::skin::CSkinSet>& set = package->sets["blue"];
        set = korvo::adopt(new korvo::gui::skin::CSkinSet(korvo::String::fromLatin1Literal("blue")));
        set->addSkin(skin);
        setSkinSet("blue");
        return skin;
    }

    void setSkinSet(const char* id)
    {
        const korvo::String text = korvo::String::fromLatin1Literal(id);
        frame->getValueList()->set(korvo::String::fromLatin1Literal("skinset"), korvo::P<korvo::IBase>(text.get()));
    }

    korvo::P<korvo::gui::skin::CButtonSkin> partSkin(korvo::CSize size)
    {
        const auto part = korvo::adopt(new korvo::gui::skin::CButtonSkin(korvo::String::fromLatin1Literal("part")));
        for (int32_t state = 0; state < 4; ++state)
            part->layers().addStateLayer(state, pictureLayer(size, 1));
        return part;
    }

    std::vector<std::string> paint(korvo::gui::skin::CCoreSliderBar& core)
    {
        draw->calls.clear();
        static_cast<korvo::gui::IVirtualWindow&>(core).paint(draw.get());
        return draw->calls;
    }

    // The tick marks' origins: every forward translation of a paint but the
    // last, which places the thumb.
    std::vector<std::string> tickOrigins(korvo::gui::skin::CCoreSliderBar& core)
    {
        std::vector<std::string> translations;
        bool forward = true;
        for (const std::string& call : paint(core)) {
            if (call.rfind("translate ", 0) != 0)
                continue;
            if (forward)
                translations.push_back(call.substr(10));
            forward = !forward;
        }
        if (!translations.empty())
            translations.pop_back();
        return translations;
    }

    void press(korvo::gui::skin::CCoreSliderBar& core, int32_t action, korvo::CPoint point, int32_t button = 0)
    {
        const auto event = korvo::adopt(new korvo::gui::CMouseButtonEvent(slider.get(), button, action, point));
        static_cast<korvo::gui::IVirtualWindow&>(core).mouseButton(event.get());
    }
    void move(korvo::gui::skin::CCoreSliderBar& core, korvo::CPoint point)
    {
        const auto event = korvo::adopt(new korvo::gui::CMouseMoveEvent(slider.get(), point));
        static_cast<korvo::gui::IVirtualWindow&>(core).mouseMoved(event.get());
    }
    void cross(korvo::gui::skin::CCoreSliderBar& core, int32_t kind)
    {
        const auto event = korvo::adopt(new korvo::gui::CMouseCrossEvent(slider.get(), kind));
        static_cast<korvo::gui::IVirtualWindow&>(core).mouseCrossed(event.get());
    }
    korvo::P<korvo::gui::CMouseDragEvent> dragEvent(korvo::CPoint point)
    {
        return korvo::adopt(new korvo::gui::CMouseDragEvent(slider.get(), {0, 0}, point, 0));
    }

    const korvo::CSize thumbSize{11, 8};
    korvo::P<korvo::gui::skin::CWindowSystem> skinned =
        korvo::adopt(new korvo::gui::skin::CWindowSystem(native.get()));
    korvo::P<CKeepingSliderBarFactory> factory = korvo::adopt(new CKeepingSliderBarFactory);
    korvo::P<CSliderWatcher> watcher = korvo::adopt(new CSliderWatcher);
    korvo::P<testsupport::CRecordingDraw> draw = korvo::adopt(new testsupport::CRecordingDraw);
    korvo::P<korvo::gui::CSliderBar> slider;
};

}
