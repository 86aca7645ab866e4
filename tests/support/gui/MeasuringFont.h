// A font whose text measure is plain arithmetic, for tests of sizes made from
// text: every character is characterWidth pixels wide and every text one
// line of the font's height, the null and the empty text included (0 wide).
// The recording core measures with it.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/Object.h"
#include "korvo/String.h"
#include "korvo/gui/draw/Font.h"

#include <cstdint>

namespace testsupport {

class CMeasuringFont : public korvo::CObject, public korvo::gui::IFont {
public:
    CMeasuringFont(int32_t characterWidth, int32_t height) : m_characterWidth(characterWidth), m_height(height) {}

    korvo::CSize measure(const korvo::String& text) const
    {
        return {text.isNull() ? 0 : m_characterWidth * text.length(), m_height};
    }

    int32_t getCharacterWidth() const { return m_characterWidth; }

    korvo::String getFaceName() const override { return korvo::String::fromLatin1Literal("Measuring"); }
    int32_t getStyle() const override { return korvo::gui::fontStylePlain; }
    int32_t getAntialiasMode() const override { return korvo::gui::fontAntialiasSystemDefault; }
    int32_t getHeight() const override { return m_height; }
    // A fifth of the height lies below the base line.
    int32_t getAscent() const override { return m_height - getDescent(); }
    int32_t getDescent() const override { return m_height / 5; }
    int32_t getExternalLeading() const override { return 0; }
    korvo::P<korvo::gui::IFont> createDerivedFont(int32_t height, int32_t, int32_t, int32_t) const override
    {
        return korvo::adopt<korvo::gui::IFont>(
            new CMeasuringFont(m_characterWidth, height == -1 ? m_height : height));
    }

private:
    int32_t m_characterWidth;
    int32_t m_height;
};

}
