// Doubles for the text tools' tests: a font with chosen metrics and
// per-character widths, a recording context that measures in its current
// font, and text styles made of explicit runs.
#pragma once

#include "korvo/Errors.h"
#include "korvo/gui/draw/TextStyles.h"
#include "support/gui/MeasuringFont.h"
#include "support/gui/RecordingDraw.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace korvotest {

// Every character is characterWidth wide unless it has a width of its own;
// the window cores of the fake window system measure with the plain
// characterWidth, so only contexts see the other widths.
class CTextFont : public testsupport::CMeasuringFont {
public:
    CTextFont(int32_t characterWidth, int32_t ascent, int32_t descent, int32_t externalLeading,
              std::map<char16_t, int32_t> ownWidths = {})
        : CMeasuringFont(characterWidth, ascent + descent + externalLeading)
        , m_ascent(ascent)
        , m_descent(descent)
        , m_externalLeading(externalLeading)
        , m_ownWidths(std::move(ownWidths))
    {
    }

    int32_t getAscent() const override { return m_ascent; }
    int32_t getDescent() const override { return m_descent; }
    int32_t getExternalLeading() const override { return m_externalLeading; }

    int32_t widthOf(const korvo::String& text) const
    {
        int32_t width = 0;
        for (int32_t index = 0; index < text.length(); ++index) {
            const auto character = static_cast<char16_t>(text->charAt(index));
            const auto own = m_ownWidths.find(character);
            width += own == m_ownWidths.end() ? getCharacterWidth() : own->second;
        }
        return width;
    }

private:
    int32_t m_ascent;
    int32_t m_descent;
    int32_t m_externalLeading;
    std::map<char16_t, int32_t> m_ownWidths;
};

// Measures in its current font when that is a CTextFont (else as the
// recording context does) and counts the measurements; can be told to fail
// drawing or measuring with a CError.
class CTextDraw : public testsupport::CRecordingDraw {
public:
    mutable int32_t measurements = 0;
    bool failMeasuring = false;
    bool failDrawing = false;

    int32_t getTextWidth(const korvo::String& text) const override { return getTextExtent(text).width; }
    korvo::CSize getTextExtent(const korvo::String& text) const override
    {
        ++measurements;
        if (failMeasuring)
            throw korvo::CError(korvo::String("measuring failed"), korvo::String());
        if (const auto* textFont = dynamic_cast<const CTextFont*>(font.get()))
            return {textFont->widthOf(text), textFont->getHeight()};
        return {characterWidth * text.length(), lineHeight};
    }
    void drawText(korvo::CPoint topLeft, const korvo::String& text) override
    {
        CRecordingDraw::drawText(topLeft, text);
        if (failDrawing)
            throw korvo::CError(korvo::String("drawing failed"), korvo::String());
    }
    void drawTextInRect(const korvo::CRect& rect, const korvo::String& text, double horizontal, double vertical,
                        bool clipToRect) override
    {
        CRecordingDraw::drawTextInRect(rect, text, horizontal, vertical, clipToRect);
        if (failDrawing)
            throw korvo::CError(korvo::String("drawing failed"), korvo::String());
    }
};

struct STextRun {
    int32_t start;
    int32_t length;
    korvo::P<korvo::gui::IFont> font;
};

// Styles of one text: runs in order, which getStylesForRange cuts to the
// range and moves to its start.
class CRunStyles : public korvo::CObject, public korvo::gui::ITextStyles {
public:
    CRunStyles(korvo::String text, std::vector<STextRun> runs) : m_text(std::move(text)), m_runs(std::move(runs)) {}

    korvo::P<korvo::gui::ITextStyleRuns> getRuns() const override
    {
        return korvo::adopt<korvo::gui::ITextStyleRuns>(new CRuns(m_runs));
    }
    korvo::P<korvo::gui::ITextStyles> getStylesForRange(int32_t start, int32_t end) const override
    {
        const int32_t stop = end == -1 ? m_text.length() : end;
        std::vector<STextRun> cut;
        for (const STextRun& run : m_runs) {
            const int32_t from = std::max(run.start, start);
            const int32_t to = std::min(run.start + run.length, stop);
            if (from < to)
                cut.push_back({from - start, to - from, run.font});
        }
        return korvo::adopt<korvo::gui::ITextStyles>(new CRunStyles(m_text.substring(start, stop), std::move(cut)));
    }
    bool isCompatibleWithText(const korvo::String& text) const override { return text.equals(m_text); }

private:
    class CRuns : public korvo::CObject, public korvo::gui::ITextStyleRuns {
    public:
        explicit CRuns(std::vector<STextRun> runs) : m_runs(std::move(runs)) {}

        bool next() override { return ++m_current < static_cast<int32_t>(m_runs.size()); }
        int32_t getStart() const override { return run().start; }
        int32_t getLength() const override { return run().length; }
        korvo::P<korvo::gui::IFont> getFont() const override { return run().font; }

    private:
        const STextRun& run() const { return m_runs.at(static_cast<size_t>(m_current)); }

        std::vector<STextRun> m_runs;
        int32_t m_current = -1;
    };

    korvo::String m_text;
    std::vector<STextRun> m_runs;
};

}
