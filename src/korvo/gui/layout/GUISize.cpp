/*
 * Works out a size from a text measured in the window's font plus fixed amounts. In the result, -1
 * marks a dimension that is not given.
 */
#include "korvo/gui/layout/GUISize.h"

#include "korvo/PFrail.h"
#include "korvo/gui/draw/Font.h"
#include "korvo/gui/window/Window.h"

namespace korvo::gui {

namespace {

// The window's text measure: its own font, flags 1.
constexpr int32_t measureFlags = 1;

}

CTextGUISize::CTextGUISize(double heightChars, int32_t widthAdd, int32_t heightAdd, const String& text)
    : m_text(text)
    , m_heightChars(heightChars)
    , m_widthAdd(widthAdd)
    , m_heightAdd(heightAdd)
{
}

CSize CTextGUISize::getSize(IWindow* window)
{
    const CSize measured = window->getTextExtent(m_text, PFrail<IFont>(), measureFlags);
    int32_t width = m_text.isNull() ? -1 : measured.width;
    // Adding 0.5 before the cut rounds to the nearest pixel: 1.5 lines of height 13 are 19.5 and
    // give 20.
    int32_t height =
        m_heightChars == noHeightChars ? -1 : static_cast<int32_t>(m_heightChars * measured.height + 0.5);
    // If the text gives no width, the added amount stands as the width by itself; the height
    // follows the same rule.
    if (m_widthAdd != unsetAdd)
        width = width == -1 ? m_widthAdd : width + m_widthAdd;
    if (m_heightAdd != unsetAdd)
        height = height == -1 ? m_heightAdd : height + m_heightAdd;
    return {width, height};
}

}
