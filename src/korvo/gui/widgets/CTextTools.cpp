/*
 * Measures, breaks and draws text, either through a window with an optional font or through a draw
 * object with its current font. nextLine is the centre: it cuts one line off the text, moves the
 * caller's position past it and returns a null String once the text is used up. measureText and
 * drawText call it in a loop, so both break the text at the same places for the same width. The
 * object also sums up the widths it has measured, which lets later lines start from a better guess
 * of how much fits.
 */
#include "korvo/gui/widgets/CTextTools.h"

#include "LineCandidates.h"
#include "korvo/ScopeExit.h"
#include "korvo/gui/image/RequiredArgument.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <optional>
#include <vector>

namespace korvo::gui {

namespace {

// The flags of a window's getTextExtent for one line.
constexpr int32_t singleLineExtent = 1;

int32_t ascentOf(const IFont* font)
{
    return font ? font->getAscent() : 0;
}

int32_t descentOf(const IFont* font)
{
    // The external leading counts as descent, so heights built from ascent plus descent include
    // it.
    return font ? font->getExternalLeading() + font->getDescent() : 0;
}

// The pixels one line takes at the spacing.
int32_t spacedHeight(int32_t ascent, int32_t descent, double lineSpacing)
{
    // Adding 0.5 rounds to the nearest pixel: ascent 10 and descent 3 at spacing 1.5 give 19.5,
    // which becomes 20.
    return static_cast<int32_t>((ascent + descent) * lineSpacing + 0.5);
}

// A position on the last character's far side is the end.
SStringPosition normalized(SStringPosition position, const String& text)
{
    // This keeps a closing separator from producing one more empty line: after "ab" in "ab\n" the
    // position is 3, equal to the length, and so becomes END.
    return !position.isEnd() && position.m_nIndex >= text.length() ? SStringPosition::END : position;
}

}

// One candidate line as nextLine remembers it: its text, the styles cut down to that text (null
// for plain text) and its size.
struct CTextTools::SMeasuredLine {
    String text;
    P<ITextStyles> styles;
    SLineSize size;
};

// The font may be null; the window's own or default font then supplies the ascent and descent.
CTextTools::CTextTools(IWindow* window, IFont* font)
    : m_window(&requireArgument(window, "window", "CTextTools"))
    , m_font(font)
{
}

CTextTools::CTextTools(IDraw* draw) : m_draw(&requireArgument(draw, "draw", "CTextTools"))
{
}

CTextTools::~CTextTools() = default;

CSize CTextTools::measureLine(const String& text, ITextStyles* styles, int32_t* ascent, int32_t* descent)
{
    const SLineSize size = styles ? measureStyled(text, styles) : measurePlain(text);
    if (ascent)
        *ascent = size.ascent;
    if (descent)
        *descent = size.descent;
    return {size.width, size.height};
}

// The height is the one the extent reports, not ascent plus descent as for styled text.
CTextTools::SLineSize CTextTools::measurePlain(const String& text) const
{
    CSize measured;
    P<IFont> metricsFont;
    if (m_window) {
        measured = m_window->getTextExtent(text, PFrail<IFont>(m_font.get(), false), singleLineExtent);
        metricsFont = windowMetricsFont();
    } else {
        measured = m_draw->getTextExtent(text);
        metricsFont = m_draw->getFont();
    }
    return {measured.width, measured.height, ascentOf(metricsFont.get()), descentOf(metricsFont.get())};
}

CTextTools::SLineSize CTextTools::measureStyled(const String& text, ITextStyles* styles) const
{
    assert(styles->isCompatibleWithText(text) && "measureLine: the styles do not describe the text");
    const P<ITextStyleRuns> runs = styles->getRuns();
    SLineSize size{0, 0, 0, 0};
    bool anyRun = false;
    while (runs->next()) {
        anyRun = true;
        const int32_t start = runs->getStart();
        const String part = text.substring(start, start + runs->getLength());
        P<IFont> runFont = runs->getFont();
        if (!runFont)
            runFont = m_font;
        size.width += measureRun(part, runFont);
        // Ascent and descent take their maximum separately, because the runs share a line. Runs of
        // 10 + 4 and 8 + 6 are each 14 high, but together they need 10 + 6 = 16.
        size.ascent = std::max(size.ascent, ascentOf(runFont.get()));
        size.descent = std::max(size.descent, descentOf(runFont.get()));
    }
    // Styles of an empty text may have no run: the line still has a height.
    if (!anyRun)
        return measurePlain(text);
    size.height = size.ascent + size.descent;
    return size;
}

// The width of one run's part; a null font becomes the one measured in.
int32_t CTextTools::measureRun(const String& part, P<IFont>& runFont) const
{
    // A window takes the font as an argument, so nothing has to be restored. The null font is
    // passed on as it is and only afterwards replaced by the font whose ascent and descent
    // measureStyled reads.
    if (m_window) {
        const int32_t width =
            m_window->getTextExtent(part, PFrail<IFont>(runFont.get(), false), singleLineExtent).width;
        if (!runFont)
            runFont = windowMetricsFont();
        return width;
    }
    if (!runFont) {
        runFont = m_draw->getFont();
        return m_draw->getTextExtent(part).width;
    }
    const P<IFont> remembered = m_draw->getFont();
    // A draw object measures in its current font, so the run's font is set for the measurement and
    // the caller's font comes back on every way out.
    const TScopeExit restore([&] { m_draw->setFont(remembered); });
    m_draw->setFont(runFont);
    return m_draw->getTextExtent(part).width;
}

P<IFont> CTextTools::windowMetricsFont() const
{
    // The order is the given font, then the window's own, then its default.
    if (m_font)
        return m_font;
    if (P<IFont> own = m_window->getFont())
        return own;
    return m_window->getDefaultFont();
}

P<IFont> CTextTools::drawingFont() const
{
    // Null is possible with a window that was given no font; callers then leave the target's own
    // font in place.
    return m_window ? m_font : m_draw->getFont();
}

int32_t CTextTools::emptyTextHeight() const
{
    const String empty = String::emptyUTF8();
    return m_window ? m_window->getTextExtent(empty, PFrail<IFont>(m_font.get(), false), singleLineExtent).height
                    : m_draw->getTextExtent(empty).height;
}

// The line ends where the longest candidate that fits ends. The search
// starts at the candidate that the width should hold, so a line costs about
// two measurements rather than one per candidate.
String CTextTools::nextLine(SStringPosition& position, const String& text, ITextStyles* styles, int32_t maxWidth,
                            P<ITextStyles>* lineStyles, int32_t* width, int32_t* ascent, int32_t* descent)
{
    // END is stored back into the caller's position too. The null String returned for it differs
    // from the empty String of an empty line, and callers loop until they see the null one.
    position = normalized(position, text);
    if (position.isEnd())
        return String();
    assert((!styles || styles->isCompatibleWithText(text)) && "nextLine: the styles do not describe the text");

    const SStringPosition start = position;
    CLineCandidates candidates(text, start);
    std::vector<std::optional<SMeasuredLine>> measured;
    // Measures a candidate on first use and keeps the result, as the search and the final read may
    // ask for the same index. Growing the vector moves its elements, so a returned reference holds
    // only until the next call with a new index.
    const auto lineOf = [&](int32_t index) -> const SMeasuredLine& {
        if (measured.size() <= static_cast<size_t>(index))
            measured.resize(static_cast<size_t>(index) + 1);
        std::optional<SMeasuredLine>& slot = measured[static_cast<size_t>(index)];
        if (!slot) {
            const SLineCandidate& candidate = candidates.at(index);
            slot = measureCandidate(text, styles, start, candidate.end, candidate.characters);
        }
        return *slot;
    };
    const auto fits = [&](int32_t index) { return lineOf(index).size.width <= maxWidth; };

    // The guess comes from lastWithin, which returns an index that is already in the list, as
    // findLongestFitting needs.
    const int32_t chosen =
        findLongestFitting(candidates, candidates.lastWithin(estimatedCharacters(maxWidth)), fits);
    const SStringPosition end = candidates.at(chosen).end;
    // Steps over the separator, which belongs to neither this line nor the next.
    position = end.isEnd() ? end : normalized(text.positionAt(end, 1), text);
    const SMeasuredLine& line = lineOf(chosen);
    if (lineStyles)
        *lineStyles = line.styles;
    if (width)
        *width = line.size.width;
    if (ascent)
        *ascent = line.size.ascent;
    if (descent)
        *descent = line.size.descent;
    return line.text;
}

CTextTools::SMeasuredLine CTextTools::measureCandidate(const String& text, ITextStyles* styles,
                                                       SStringPosition start, SStringPosition end,
                                                       int32_t characters)
{
    SMeasuredLine line{text.substringBetween(start, end), P<ITextStyles>(), {}};
    if (styles) {
        // The end position is passed as -1, since END has no index of its own to give here.
        line.styles = styles->getStylesForRange(start.m_nIndex, end.isEnd() ? -1 : end.m_nIndex);
        assert(line.styles->isCompatibleWithText(line.text) && "nextLine: the line's styles do not describe it");
    }
    line.size = line.styles ? measureStyled(line.text, line.styles.get()) : measurePlain(line.text);
    // Candidates that turn out too wide count towards the average as well. Those without
    // characters or width are left out, as they say nothing about how wide a character is.
    if (characters > 0 && line.size.width > 0) {
        m_measuredWidth += line.size.width;
        m_measuredCharacters += characters;
    }
    return line;
}

int32_t CTextTools::estimatedCharacters(int32_t maxWidth) const
{
    // Before the first measurement there is no average, and 0 makes the search start at the first
    // candidate.
    if (m_measuredWidth <= 0 || maxWidth <= 0)
        return 0;
    // Width divided by the average character width: if 20 characters measured 140 pixels, a line
    // of 100 pixels should hold 100 * 20 / 140, cut to 14.
    const double characters = static_cast<double>(maxWidth) * static_cast<double>(m_measuredCharacters)
        / static_cast<double>(m_measuredWidth);
    // A double beyond the int32_t range must not be cast, so it is capped first.
    return static_cast<int32_t>(std::min(characters, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// Returns the number of lines. The width reported is that of the widest line and can exceed
// maxWidth, because a first word that does not fit still becomes a line. Each line is rounded on
// its own: two lines of 10 + 4 at spacing 1.5 give 21 + 21 = 42.
int32_t CTextTools::measureText(ITextStyles* styles, const String& text, int32_t maxWidth, int32_t* width,
                                int32_t* height, double lineSpacing)
{
    assert((!styles || styles->isCompatibleWithText(text)) && "measureText: the styles do not describe the text");
    int32_t count = 0;
    int32_t widest = 0;
    int32_t total = 0;
    if (maxWidth > 0) {
        SStringPosition position = SStringPosition::START;
        int32_t lineWidth = 0;
        int32_t ascent = 0;
        int32_t descent = 0;
        while (nextLine(position, text, styles, maxWidth, nullptr, &lineWidth, &ascent, &descent).isNotNull()) {
            ++count;
            widest = std::max(widest, lineWidth);
            total += spacedHeight(ascent, descent, lineSpacing);
        }
    }
    // An empty text, or a maxWidth of 0 or less, counts as one line of width 0. Its height is that
    // of an empty text, without the line spacing applied.
    if (count == 0) {
        count = 1;
        widest = 0;
        total = emptyTextHeight();
    }
    if (width)
        *width = widest;
    if (height)
        *height = total;
    return count;
}

void CTextTools::drawText(IDraw* draw, const CRect& rect, const String& text, double lineSpacing,
                          double horizontalAlignment, double verticalAlignment)
{
    draw->pushClipRect(rect);
    const P<IFont> remembered = draw->getFont();
    // Undoes both the clip and the font however the function is left.
    const TScopeExit restore([&] {
        draw->setFont(remembered);
        draw->popClipRect();
    });
    int32_t y = rect.y;
    if (verticalAlignment != 0) {
        int32_t textHeight = 0;
        measureText(nullptr, text, rect.width, nullptr, &textHeight, lineSpacing);
        // The free height is shared out by the factor: 100 pixels with a text of 40 at 0.5 start
        // 30 down. A text taller than the rectangle gives a negative offset, and the clip cuts off
        // what sticks out.
        y = rect.y + static_cast<int32_t>((rect.height - textHeight) * verticalAlignment);
    }
    if (const P<IFont> lineFont = drawingFont())
        draw->setFont(lineFont);
    SStringPosition position = SStringPosition::START;
    int32_t ascent = 0;
    int32_t descent = 0;
    // An empty line is not null, so it passes the test and still moves y down.
    for (String line = nextLine(position, text, nullptr, rect.width, nullptr, nullptr, &ascent, &descent);
         line.isNotNull();
         line = nextLine(position, text, nullptr, rect.width, nullptr, nullptr, &ascent, &descent)) {
        draw->drawTextInRect({rect.x, y, rect.width, rect.height}, line, horizontalAlignment, 0, false);
        y += spacedHeight(ascent, descent, lineSpacing);
    }
}

void CTextTools::drawLine(ITextStyles* styles, IDraw* draw, CPoint point, const String& text)
{
    const P<IFont> remembered = draw->getFont();
    const TScopeExit restore([&] { draw->setFont(remembered); });
    if (!styles) {
        if (const P<IFont> lineFont = drawingFont())
            draw->setFont(lineFont);
        draw->drawText(point, text);
        return;
    }
    assert(styles->isCompatibleWithText(text) && "drawLine: the styles do not describe the text");
    const P<ITextStyleRuns> runs = styles->getRuns();
    int32_t x = point.x;
    while (runs->next()) {
        const int32_t start = runs->getStart();
        const String part = text.substring(start, start + runs->getLength());
        P<IFont> runFont = runs->getFont();
        if (!runFont)
            runFont = drawingFont();
        // The font is set for each run, even to the remembered one, because the run before may
        // have left another in place.
        draw->setFont(runFont ? runFont : remembered);
        draw->drawText({x, point.y}, part);
        // The next run starts where this one ends, measured by the target itself in the font just
        // used.
        x += draw->getTextExtent(part).width;
    }
}

}
