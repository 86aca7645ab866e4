// A fixture for the skinned text field and text area: the skinned window
// system over the fake one, with the two factories registered under their
// keys (each wrapped so that a test reaches the core it made), fronts on
// the recording host's panel, and field skins of a picture layer under a
// text layer.
#pragma once

#include "korvo/gui/skinned/CoreWindowTestSupport.h"

#include "korvo/gui/skinned/SkinnedWindowSystem.h"
#include "korvo/gui/skinned/controls/CoreTextArea.h"
#include "korvo/gui/skinned/controls/CoreTextField.h"
#include "korvo/gui/widgets/CTextArea.h"
#include "korvo/gui/widgets/CTextField.h"
#include "korvo/gui/window/GuiKeys.h"

#include "support/StringText.h"

#include <string>
#include <vector>

namespace skintest {

class CKeepingTextFieldFactory : public korvo::gui::skin::CCoreTextFieldFactory {
public:
    korvo::P<korvo::gui::ICoreTextField> create(korvo::gui::ITextField* front,
                                                const korvo::IValueList* properties) override
    {
        korvo::P<korvo::gui::ICoreTextField> core = CCoreTextFieldFactory::create(front, properties);
        made = dynamic_cast<korvo::gui::skin::CCoreTextField*>(core.get());
        return core;
    }

    korvo::gui::skin::CCoreTextField* made = nullptr;
};

class CKeepingTextAreaFactory : public korvo::gui::skin::CCoreTextAreaFactory {
public:
    korvo::P<korvo::gui::ICoreTextArea> create(korvo::gui::ITextArea* front,
                                               const korvo::IValueList* properties) override
    {
        korvo::P<korvo::gui::ICoreTextArea> core = CCoreTextAreaFactory::create(front, properties);
        made = dynamic_cast<korvo::gui::skin::CCoreTextArea*>(core.get());
        return core;
    }

    korvo::gui::skin::CCoreTextArea* made = nullptr;
};

class SkinnedTextCoreTest : public SkinnedCoreTest {
protected:
    SkinnedTextCoreTest()
    {
        skintest::replaceCoreFactory(
            *skinnedSystem, korvo::String::fromLatin1Literal(korvo::gui::coreTextFieldFactoryKey),
            korvo::P<korvo::IBase>(static_cast<korvo::gui::ICoreTextFieldFactory*>(fieldFactory.get())));
        skintest::replaceCoreFactory(
            *skinnedSystem, korvo::String::fromLatin1Literal(korvo::gui::coreTextAreaFactoryKey),
            korvo::P<korvo::IBase>(static_cast<korvo::gui::ICoreTextAreaFactory*>(areaFactory.get())));
    }

    // A front of the kind on the panel at (10, 20), its core made.
    template <class TFront>
    korvo::P<TFront> addText(const char* text, int32_t alignment, korvo::CSize size)
    {
        const korvo::P<TFront> front = korvo::adopt(new TFront(nullptr, skinnedSystem.get()));
        front->setText(korvo::String::fromLatin1(text));
        front->setTextAlignment(alignment);
        front->setRect({10, 20, size.width, size.height});
        panel->addChild(front.get(), nullptr);
        host->take();
        return front;
    }

    // A field skin of the set: a 4 x 4 picture under a text layer drawn in
    // the colour, which the test may shape further.
    korvo::P<korvo::gui::skin::CTextLayer> addFieldSkin(const char* setID, const char* skinID, korvo::CColor color)
    {
        korvo::P<korvo::gui::skin::CSkinSet>& set = package->sets[setID];
        if (!set)
            set = korvo::adopt(new korvo::gui::skin::CSkinSet(korvo::String::fromLatin1Literal(setID)));
        const auto skin = korvo::adopt(new korvo::gui::skin::CFieldSkin(korvo::String::fromLatin1Literal(skinID)));
        skin->addLayer(pictureLayer({4, 4}, 1));
        const auto text = korvo::adopt(new korvo::gui::skin::CTextLayer(2));
        text->textColor = color;
        skin->addLayer(text);
        set->addSkin(skin);
        return text;
    }

    // What a paint of the core draws: colours, fonts, texts, and "picture"
    // for each picture, in order; the text drawing's return to the starting
    // font is left out.
    template <class TCore>
    std::vector<std::string> painted(TCore& core)
    {
        draw->calls.clear();
        static_cast<korvo::gui::IVirtualWindow&>(core).paint(draw.get());
        std::vector<std::string> drawn;
        for (const std::string& call : draw->calls) {
            if (call.rfind("drawImage", 0) == 0)
                drawn.push_back("picture");
            else if (call.rfind("drawText", 0) == 0 || call.rfind("setColor", 0) == 0
                     || (call.rfind("setFont", 0) == 0 && call != "setFont null"))
                drawn.push_back(call);
        }
        return drawn;
    }

    korvo::P<korvo::gui::skin::CWindowSystem> skinnedSystem =
        korvo::adopt(new korvo::gui::skin::CWindowSystem(native.get()));
    korvo::P<CKeepingTextFieldFactory> fieldFactory = korvo::adopt(new CKeepingTextFieldFactory);
    korvo::P<CKeepingTextAreaFactory> areaFactory = korvo::adopt(new CKeepingTextAreaFactory);
    korvo::P<testsupport::CRecordingDraw> draw = korvo::adopt(new testsupport::CRecordingDraw);
};

inline void setValue(korvo::gui::IWindow& window, const char* name, const char* value)
{
    const korvo::String text = korvo::String::fromLatin1Literal(value);
    window.getValueList()->set(korvo::String::fromLatin1Literal(name), korvo::P<korvo::IBase>(text.get()));
}

}
