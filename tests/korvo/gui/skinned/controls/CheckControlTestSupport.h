// A fixture for the skinned check box and select field: fronts made by a
// skinned window system whose own factories are the two kinds', mouse
// input fed through the panel's host the way the host's window hands it
// on, and skins whose layers name their state or transition.
//
// In the skin set "blue" every state s shows a picture of s + 10 by 1
// pixels (order 1), every transition from f to t one of 100 + 10f + t by 2
// pixels (order 2); shownLayers decodes the pictures a paint draws back to
// "state s" and "f>t".
#pragma once

#include "korvo/gui/skinned/SkinnedWindowSystem.h"
#include "korvo/gui/skinned/controls/CoreCheckBox.h"
#include "korvo/gui/skinned/controls/CoreSelectField.h"
#include "korvo/gui/widgets/CCheckBox.h"
#include "korvo/gui/widgets/CSelectField.h"
#include "korvo/gui/window/GuiKeys.h"
#include "korvo/gui/window/MouseEvents.h"

#include "korvo/gui/skinned/CoreWindowTestSupport.h"

#include <sstream>
#include <string>
#include <vector>

namespace skintest {

// The kind's factory, remembering the last core it made.
template <class Factory, class Front, class Core, class CoreInterface>
class TKeepingFactory : public Factory {
public:
    korvo::P<CoreInterface> create(Front* front, const korvo::IValueList* properties) override
    {
        korvo::P<CoreInterface> core = Factory::create(front, properties);
        last = dynamic_cast<Core*>(core.get());
        return core;
    }

    Core* last = nullptr;
};

using CKeepingCheckBoxFactory = TKeepingFactory<korvo::gui::skin::CCoreCheckBoxFactory, korvo::gui::ICheckBox,
                                                korvo::gui::skin::CCoreCheckBox, korvo::gui::ICoreCheckBox>;
using CKeepingSelectFieldFactory =
    TKeepingFactory<korvo::gui::skin::CCoreSelectFieldFactory, korvo::gui::ISelectField,
                    korvo::gui::skin::CCoreSelectField, korvo::gui::ICoreSelectField>;

class CheckControlTest : public SkinnedCoreTest {
protected:
    CheckControlTest()
    {
        skintest::replaceCoreFactory(*skinned, korvo::String::fromLatin1Literal(korvo::gui::coreCheckBoxFactoryKey),
                                     checkBoxFactory);
        skintest::replaceCoreFactory(
            *skinned, korvo::String::fromLatin1Literal(korvo::gui::coreSelectFieldFactoryKey), selectFieldFactory);
    }

    // A check box on the panel at (10, 20), 40 x 30.
    korvo::P<korvo::gui::CCheckBox> addCheckBox(bool checked = false)
    {
        const auto box = korvo::adopt(new korvo::gui::CCheckBox(nullptr, skinned.get()));
        box->setChecked(checked);
        box->setRect(controlRect);
        panel->addChild(box.get(), nullptr);
        return box;
    }

    // A select field on the panel at the rectangle.
    korvo::P<korvo::gui::CSelectField> addSelectField(korvo::CRect rect = controlRect)
    {
        const auto field = korvo::adopt(new korvo::gui::CSelectField(nullptr, skinned.get()));
        field->setRect(rect);
        panel->addChild(field.get(), nullptr);
        return field;
    }

    // Mouse input at a point of the panel.
    void moveTo(korvo::CPoint point)
    {
        const auto event = korvo::adopt(new korvo::gui::CMouseMoveEvent(panel.get(), point));
        host->mouseMoved(event.get());
    }
    void button(int32_t action, korvo::CPoint point, int32_t which = korvo::gui::mouseButtonLeft)
    {
        const auto event = korvo::adopt(new korvo::gui::CMouseButtonEvent(panel.get(), which, action, point));
        host->mouseButton(event.get());
    }
    void press(korvo::CPoint point) { button(korvo::gui::mouseButtonDown, point); }
    void release(korvo::CPoint point) { button(korvo::gui::mouseButtonUp, point); }

    // Skins of both kinds, and the other kind's under each id when asked.
    void useSkins(bool swapped = false)
    {
        korvo::P<korvo::gui::skin::CSkinSet>& set = package->sets["blue"];
        set = korvo::adopt(new korvo::gui::skin::CSkinSet(korvo::String::fromLatin1Literal("blue")));
        const auto checkBoxSkin = korvo::adopt(new korvo::gui::skin::CCheckBoxSkin(
            korvo::String::fromLatin1Literal(swapped ? "selectfield" : "checkbox")));
        const auto selectFieldSkin = korvo::adopt(new korvo::gui::skin::CSelectFieldSkin(
            korvo::String::fromLatin1Literal(swapped ? "checkbox" : "selectfield")));
        fillLayers(checkBoxSkin->layers());
        fillLayers(selectFieldSkin->layers());
        set->addSkin(checkBoxSkin);
        set->addSkin(selectFieldSkin);
        const korvo::String blue = korvo::String::fromLatin1Literal("blue");
        frame->getValueList()->set(korvo::String::fromLatin1Literal("skinset"), korvo::P<korvo::IBase>(blue.get()));
    }

    // The layers a paint of the core draws, in order.
    std::vector<std::string> shownLayers(korvo::gui::skin::CCoreWindow& core)
    {
        const auto draw = korvo::adopt(new testsupport::CRecordingDraw);
        core.paintSkin(draw.get());
        std::vector<std::string> shown;
        for (const std::string& call : draw->calls) {
            std::istringstream words(call);
            std::string operation, destination, picture, source;
            char comma = 0;
            int32_t x = 0, y = 0, width = 0, height = 0;
            words >> operation >> destination >> picture >> source >> x >> comma >> y >> comma >> width >> comma
                >> height;
            if (operation != "drawImageScaled")
                continue;
            if (height == 1)
                shown.push_back("state " + std::to_string(width - 10));
            else
                shown.push_back(std::to_string((width - 100) / 10) + ">" + std::to_string((width - 100) % 10));
        }
        return shown;
    }

    static constexpr korvo::CRect controlRect{10, 20, 40, 30};
    static constexpr korvo::CPoint inside{20, 30};
    static constexpr korvo::CPoint outside{200, 150};

    korvo::P<korvo::gui::skin::CWindowSystem> skinned =
        korvo::adopt(new korvo::gui::skin::CWindowSystem(native.get()));
    korvo::P<CKeepingCheckBoxFactory> checkBoxFactory = korvo::adopt(new CKeepingCheckBoxFactory);
    korvo::P<CKeepingSelectFieldFactory> selectFieldFactory = korvo::adopt(new CKeepingSelectFieldFactory);

private:
    void fillLayers(korvo::gui::skin::CStateLayers& layers)
    {
        for (int32_t state = 0; state < korvo::gui::skin::checkStateCount; ++state) {
            layers.addStateLayer(state, pictureLayer({state + 10, 1}, 1));
            for (int32_t to = 0; to < korvo::gui::skin::checkStateCount; ++to)
                if (to != state)
                    layers.addTransitionLayer(state, to, pictureLayer({100 + 10 * state + to, 2}, 2));
        }
    }
};

}
