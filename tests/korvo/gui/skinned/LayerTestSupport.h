// Doubles for the tests of layers and layer states: a front window without
// core that measures text by arithmetic and notes its redraws, a text source
// of a fixed text, and an animation that plays frames at scripted delays.
#pragma once

#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/gui/image/Animation.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/skinned/Layer.h"
#include "korvo/gui/skinned/LayerState.h"
#include "korvo/gui/window/CWindow.h"

#include "korvo/gui/widgets/TextTestDoubles.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace skintest {

// Text is 5 pixels a character by 12, or as a korvotest::CTextFont measures
// it when that font is given. A text layer set in `nested` is measured again
// from inside the next measurement, its result kept in nestedSize.
class CLayerTestWindow : public korvo::gui::CWindow {
public:
    CLayerTestWindow() : CWindow(nullptr, nullptr) {}

    void createCore() override {}

    korvo::CSize getTextExtent(const korvo::String& text, const korvo::PFrail<korvo::gui::IFont>& font,
                               int32_t flags) const override
    {
        lastFont = font.get();
        if (nested) {
            korvo::gui::skin::CTextLayer* layer = std::exchange(nested, nullptr);
            nestedSize = layer->measureText(*this, text, nullptr, nullptr, false, flags);
        }
        if (const auto* textFont = dynamic_cast<const korvotest::CTextFont*>(font.get()))
            return {textFont->widthOf(text), textFont->getHeight()};
        return {text.length() * 5, 12};
    }

    korvo::P<korvo::gui::IFont> getDefaultFont() const override { return defaultFont; }

    void redraw(const korvo::CRect* rect, bool erase) override
    {
        redraws.push_back(rect ? std::to_string(rect->x) + "," + std::to_string(rect->y) + ","
                                  + std::to_string(rect->width) + "," + std::to_string(rect->height)
                                  + (erase ? " erase" : "")
                               : std::string("all"));
    }

    korvo::P<korvo::gui::IFont> defaultFont;
    mutable korvo::gui::IFont* lastFont = nullptr;
    mutable korvo::gui::skin::CTextLayer* nested = nullptr;
    mutable korvo::CSize nestedSize;
    std::vector<std::string> redraws;
};

// A text source that gives one text, the null string included, without
// styles.
class CFixedTextSource : public korvo::CObject, public korvo::gui::skin::ITextSource {
public:
    explicit CFixedTextSource(korvo::String text) : m_text(std::move(text)) {}

    korvo::String getText(const korvo::String&, const korvo::String&,
                          korvo::P<korvo::gui::ITextStyles>* styles) override
    {
        if (styles)
            *styles = nullptr;
        return m_text;
    }

private:
    korvo::String m_text;
};

// Frames of a size that change after the given delays: a state starts at
// frame 0, advance moves to the next frame while delays remain, and the
// time to the next frame is the next delay (-1 after the last). Drawing
// draws image(), a picture of the frame size, which getImage also gives
// unless a test calls separateStill: from then on getImage gives still(),
// another picture of that size, so the test sees which one a painter used.
class CScriptedAnimation : public korvo::CObject, public korvo::gui::IAnimation {
public:
    CScriptedAnimation(korvo::CSize size, std::vector<int64_t> delays)
        : m_size(size)
        , m_delays(std::move(delays))
        , m_image(korvo::adopt(new korvo::gui::CRGBAImage(pixelFormat(), size)))
        , m_still(korvo::adopt(new korvo::gui::CRGBAImage(pixelFormat(), size)))
    {
    }

    korvo::CSize getSize() const override { return m_size; }
    bool isOpaque() const override { return true; }
    korvo::P<korvo::gui::IAnimationState> createState() override
    {
        ++statesMade;
        return korvo::adopt<korvo::gui::IAnimationState>(new CState(this));
    }

    korvo::gui::IImage* image() const { return m_image.get(); }
    korvo::gui::IImage* still() const { return m_still.get(); }
    void separateStill() { m_stillApart = true; }

    int32_t statesMade = 0;

private:
    class CState : public korvo::CObject, public korvo::gui::IAnimationState {
    public:
        explicit CState(CScriptedAnimation* animation) : m_animation(animation) {}

        korvo::P<korvo::gui::IAnimation> getAnimation() const override { return m_animation; }
        void rewind() override { m_frame = 0; }
        bool advance() override
        {
            if (m_frame >= static_cast<int32_t>(m_animation->m_delays.size()))
                return false;
            ++m_frame;
            return true;
        }
        int64_t getTimeToNextFrame() const override
        {
            const auto& delays = m_animation->m_delays;
            return m_frame < static_cast<int32_t>(delays.size()) ? delays[static_cast<size_t>(m_frame)] : -1;
        }
        void draw(korvo::gui::IDraw* draw, korvo::CPoint topLeft, const korvo::CRect* source) override
        {
            draw->drawImage(topLeft, m_animation->m_image.get(), source);
        }
        korvo::P<korvo::gui::IImage> getImage() const override
        {
            return m_animation->m_stillApart ? m_animation->m_still : m_animation->m_image;
        }

    private:
        korvo::P<CScriptedAnimation> m_animation;
        int32_t m_frame = 0;
    };

    static const korvo::gui::CRGBAPixelFormat& pixelFormat()
    {
        static const korvo::gui::CRGBAPixelFormat format(32, 8, 16, 8, 8, 8, 0, 8, 24);
        return format;
    }

    korvo::CSize m_size;
    std::vector<int64_t> m_delays;
    korvo::P<korvo::gui::IImage> m_image;
    korvo::P<korvo::gui::IImage> m_still;
    bool m_stillApart = false;
};

}
