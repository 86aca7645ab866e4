// Measures, breaks into lines and draws the texts of controls that draw
// their own text, plain or with text styles (one font per run). The tools
// measure through a window (its getTextExtent, in the tools' font) or
// through a drawing context (in its current font), and draw through a
// drawing context. Make one for one measuring or painting job; GUI thread
// only.
//
// Lines break after blanks and TABs so that each fits a width; CR and LF
// always end a line; a word wider than the width stands alone on its line.
// The separator at which a line ends belongs to neither line. A line's
// height is its font's ascent plus descent, the descent counting the
// external leading.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/draw/Font.h"
#include "korvo/gui/draw/TextStyles.h"
#include "korvo/gui/window/Window.h"

#include <cstdint>

namespace korvo::gui {

class CTextTools : public CObject {
public:
    // Window mode: measures with the window in the font (null: the window's
    // own, else its default one). The window is required.
    CTextTools(IWindow* window, IFont* font);
    // Draw mode: measures with the context in its current font. Required.
    explicit CTextTools(IDraw* draw);
    ~CTextTools() override;

    // The size of the text as one line; the metrics are those of its fonts
    // (the largest ones with styles).
    CSize measureLine(const String& text, ITextStyles* styles, int32_t* ascent, int32_t* descent);
    // The next line from the position, which moves to the start of the line
    // after it; the null string when the position is at the end. Out
    // arguments may be null.
    String nextLine(SStringPosition& position, const String& text, ITextStyles* styles, int32_t maxWidth,
                    P<ITextStyles>* lineStyles, int32_t* width, int32_t* ascent, int32_t* descent);
    // The number of lines of the text broken at the width, with the widest
    // line's width and the lines' height, each line counting
    // (ascent + descent) * line spacing + 0.5, truncated. A width of 0 or
    // less gives one line of an empty text's height and width 0.
    int32_t measureText(ITextStyles* styles, const String& text, int32_t maxWidth, int32_t* width, int32_t* height,
                        double lineSpacing);
    // The text without styles broken into the rectangle's width, each line
    // placed by the horizontal factor (0 left, 0.5 centred, 1 right) and the
    // block by the vertical one. The context's font and clip stack are left
    // as they were.
    void drawText(IDraw* draw, const CRect& rect, const String& text, double lineSpacing, double horizontalAlignment,
                  double verticalAlignment);
    // One line with its top-left corner at the point; all runs share the top
    // edge. The context's font is left as it was.
    void drawLine(ITextStyles* styles, IDraw* draw, CPoint point, const String& text);

private:
    struct SLineSize {
        int32_t width;
        int32_t height;
        int32_t ascent;
        int32_t descent;
    };
    struct SMeasuredLine;

    SMeasuredLine measureCandidate(const String& text, ITextStyles* styles, SStringPosition start,
                                   SStringPosition end, int32_t characters);
    // Where the search for a line's end starts: the characters that the
    // width holds at the pixels per character measured so far.
    int32_t estimatedCharacters(int32_t maxWidth) const;
    SLineSize measurePlain(const String& text) const;
    SLineSize measureStyled(const String& text, ITextStyles* styles) const;
    int32_t measureRun(const String& part, P<IFont>& runFont) const;
    // The font in which the window measures without a font of its own.
    P<IFont> windowMetricsFont() const;
    // The font that lines drawn without styles use.
    P<IFont> drawingFont() const;
    int32_t emptyTextHeight() const;

    P<IWindow> m_window;
    P<IFont> m_font;
    P<IDraw> m_draw;
    // Pixels per character of the lines measured so far: where the search
    // for the next line's end starts.
    int64_t m_measuredWidth = 0;
    int64_t m_measuredCharacters = 0;
};

}
