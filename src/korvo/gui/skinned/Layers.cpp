/*
 * Measures animation and text layers and creates the states that draw them. An animation layer
 * finds its picture first, either fixed by the skin or named by a property of the window, and both
 * its size and its state depend on the result. A text layer takes its text and styles from the
 * text source and measures wrapped lines, styled runs or plain text. Halo and shadow offsets widen
 * the plain measure and narrow the room for wrapped lines. The layer object is shared, so whatever
 * belongs to one control comes in as an argument.
 */
#include "korvo/gui/skinned/Layer.h"

#include "korvo/Errors.h"
#include "korvo/ScopedFlag.h"
#include "korvo/ValueList.h"
#include "korvo/gui/skinned/LayerState.h"
#include "korvo/gui/skinned/LayerStates.h"
#include "korvo/gui/widgets/CTextTools.h"

#include <algorithm>
#include <cstdlib>

namespace korvo::gui::skin {

namespace {

// The flags of a window's getTextExtent for one line.
constexpr int32_t singleLineExtent = 1;

// The URI the control's property gives: a URI value as it is, a text value
// parsed; null when there is none or the text is no URI.
P<IURI> propertyURI(const IWindow& window, const String& name)
{
    const PC<IValueList> values = window.getValueListConst();
    if (!values)
        return {};
    // A value stored as a URI wins; only without one is the text form tried.
    if (P<IURI> uri = values->getURI(name, nullptr))
        return uri;
    const String text = values->getString(name, String());
    if (text.isNull())
        return {};
    try {
        return createURI(text);
    } catch (const CException&) {
        return {};
    }
}

}

// The fixed picture comes first; otherwise the window's property is read anew at each call, so a
// changed value counts the next time. Null when neither source gives a picture.
P<IAnimation> CAnimationLayer::getAnimation(IWindow& window) const
{
    if (picture)
        return picture;
    if (propertyName.isEmpty() || !animationCache)
        return {};
    const P<IURI> uri = propertyURI(window, propertyName);
    return uri ? animationCache->getAnimation(uri.get()) : nullptr;
}

SLayoutSize CAnimationLayer::getContentSize(IWindow& window, ITextSource*, const SLayoutSize*, bool)
{
    const P<IAnimation> animation = getAnimation(window);
    const CSize pictureSize = animation ? animation->getSize() : CSize{};
    SLayoutSize size;
    // A minimum that is set replaces the measured width even when it is smaller: a picture 40 wide
    // with margins of 5 and 5 gives 50, but with a minimumWidth of 20 the result is 20. The height
    // follows the same rule.
    size.width =
        minimumWidth != sizeNotSet ? minimumWidth : pictureSize.width + contentMargins.left + contentMargins.right;
    size.height = minimumHeight != sizeNotSet ? minimumHeight
                                              : pictureSize.height + contentMargins.top + contentMargins.bottom;
    return size;
}

// A control without a picture gets a state that draws nothing.
P<ILayerState> CAnimationLayer::createState(IWindow& window, ITextSource* textSource, CSize size)
{
    const P<IAnimation> animation = getAnimation(window);
    const P<CAnimationLayer> self(this);
    if (!animation)
        return adopt<ILayerState>(new CLayerState(self, window, P<ITextSource>(textSource), size));
    return adopt<ILayerState>(new CAnimationLayerState(self, window, P<ITextSource>(textSource), size, animation));
}

// Multi-line text with a limit is wrapped to the width left inside the margins, and only its
// height is reported; other text is measured as a single line. The fixed margins are added in both
// cases.
SLayoutSize CTextLayer::getContentSize(IWindow& window, ITextSource* textSource, const SLayoutSize* limit, bool)
{
    P<ITextStyles> styles;
    const String text = textSource ? textSource->getText(String(), String(), &styles) : String();
    SLayoutSize size;
    if (multiLine && limit) {
        const SMargins margins = effectiveMargins(contentMargins, CSize{limit->width, limit->height});
        size.height = measureLines(window, text, styles.get(), limit->width - margins.left - margins.right);
        // Wrapped text asks for no width of its own, because the lines adapt to the width they
        // get.
        size.width = 0;
        // The height follows from the wrapping width, so it is settled only once that width is.
        size.heightSet = limit->widthSet;
    } else {
        const CSize line = measureText(window, text, styles.get(), font.get(), true, singleLineExtent);
        size.width = line.width;
        size.height = line.height;
    }
    size.width += contentMargins.left + contentMargins.right;
    size.height += contentMargins.top + contentMargins.bottom;
    return size;
}

// Halo and shadow take room from the lines and add to the height. A width of 80 with a halo and a
// shadowXOffset of -1 leaves 77 for the text; a text height of 30 with a shadowYOffset of 1 gives
// 33.
int32_t CTextLayer::measureLines(IWindow& window, const String& text, ITextStyles* styles, int32_t width)
{
    const int32_t lineWidth = width - std::abs(shadowXOffset) - (halo ? 2 : 0);
    const P<CTextTools> tools = adopt(new CTextTools(&window, font.get()));
    int32_t height = 0;
    tools->measureText(styles, text, lineWidth, nullptr, &height, lineSpacing);
    return height + (halo ? 2 : 0) + std::abs(shadowYOffset);
}

P<ILayerState> CTextLayer::createState(IWindow& window, ITextSource* textSource, CSize size)
{
    return adopt<ILayerState>(new CTextLayerState(P<CTextLayer>(this), window, P<ITextSource>(textSource), size));
}

CSize CTextLayer::measureText(const IWindow& window, const String& text, ITextStyles* styles, IFont* givenFont,
                              bool useLayerFont, int32_t extentFlags)
{
    IFont* const measuringFont = useLayerFont ? font.get() : givenFont;
    // The window's getTextExtent may come back to this layer through the core's computeTextExtent.
    // The inner call then measures without halo and shadow, which ends the recursion and keeps
    // them from being added twice.
    if (m_busy)
        return window.getTextExtent(text, PFrail<IFont>(measuringFont, false), extentFlags);
    const CScopedFlag busy(m_busy);
    if (styles)
        return measureRuns(window, text, *styles, measuringFont, extentFlags);
    CSize size = window.getTextExtent(text, PFrail<IFont>(measuringFont, false), extentFlags);
    if (halo) {
        size.width += 2;
        size.height += 2;
    }
    size.width += std::abs(shadowXOffset);
    size.height += std::abs(shadowYOffset);
    return size;
}

// Adds up the widths of the runs and takes the height from a shared baseline: the largest ascent
// plus the largest descent with leading. Runs of 10 + 3 and 8 + 5 give a height of 15, more than
// either alone.
CSize CTextLayer::measureRuns(const IWindow& window, const String& text, ITextStyles& styles, IFont* givenFont,
                              int32_t extentFlags)
{
    const P<ITextStyleRuns> runs = styles.getRuns();
    CSize size;
    int32_t ascent = 0;
    int32_t descent = 0;
    while (runs->next()) {
        const int32_t start = runs->getStart();
        const String part = text.substring(start, start + runs->getLength());
        // The font falls back in steps: the run's own, the one given, the window's, then the
        // default. If all are null the run still adds its width but no height.
        P<IFont> runFont = runs->getFont();
        if (!runFont)
            runFont = givenFont;
        if (!runFont)
            runFont = window.getFont();
        if (!runFont)
            runFont = window.getDefaultFont();
        size.width += window.getTextExtent(part, PFrail<IFont>(runFont.get(), false), extentFlags).width;
        if (runFont) {
            ascent = std::max(ascent, runFont->getAscent());
            descent = std::max(descent, runFont->getDescent() + runFont->getExternalLeading());
        }
    }
    size.height = ascent + descent;
    return size;
}

}
