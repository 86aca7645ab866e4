// Drawing a text layer: where the text, its shadow and its halo go on one
// line and on several, and the clip and opacity around the drawing, also
// when drawing fails.
#include "LayerTestSupport.h"

#include "korvo/Errors.h"
#include "korvo/gui/skinned/LayerState.h"
#include "korvo/gui/widgets/TextTestDoubles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::skin;
using korvotest::CTextDraw;
using korvotest::CTextFont;

namespace {

using Lines = std::vector<std::string>;

// The three colours differ in their red part alone and are recorded as #110000, #220000 and
// #330000. colourName turns these strings back into names, so a value changed here must be changed
// there too.
constexpr CColor textColor = CColor::fromRGB(0x11, 0, 0);
constexpr CColor haloColor = CColor::fromRGB(0x22, 0, 0);
constexpr CColor shadowColor = CColor::fromRGB(0x33, 0, 0);

// Reads the two numbers right after the word drawText; transcript passes only calls that begin
// with it.
CPoint pointOf(const std::string& drawText)
{
    CPoint point;
    std::sscanf(drawText.c_str(), "drawText %d,%d", &point.x, &point.y);
    return point;
}

// A colour that is none of the three is returned as recorded, so a stray one shows up in the
// failed comparison.
std::string colourName(const std::string& setColor)
{
    const std::string value = setColor.substr(std::string("setColor ").size());
    return value == "#110000" ? "text" : value == "#220000" ? "halo" : value == "#330000" ? "shadow" : value;
}

// The draws around a centre: the eight neighbours row by row ("ring"), or
// the nine points with the centre ("block"); else the points one by one.
std::string shapeOf(const std::vector<CPoint>& points)
{
    // Derives the centre from one point, rebuilds the whole shape around it and gives the centre
    // only if every point matches in order, else an empty string. In row order the centre is the
    // fifth of nine points; without it the fourth point is the left neighbour, so the centre lies
    // one to the right. For a ring starting at 0,0 the fourth point is 0,1 and the centre 1,1.
    const auto around = [&](bool withCentre) {
        std::vector<CPoint> expected;
        const CPoint centre{points[withCentre ? 4 : 3].x + (withCentre ? 0 : 1), points[withCentre ? 4 : 3].y};
        for (int32_t j = -1; j <= 1; ++j) {
            for (int32_t i = -1; i <= 1; ++i) {
                if (withCentre || i != 0 || j != 0)
                    expected.push_back({centre.x + i, centre.y + j});
            }
        }
        return expected == points ? std::to_string(centre.x) + "," + std::to_string(centre.y) : std::string();
    };
    // The size is tested first because around reads the fourth or fifth point without checking
    // that it exists.
    if (points.size() == 8 && !around(false).empty())
        return "ring " + around(false);
    if (points.size() == 9 && !around(true).empty())
        return "block " + around(true);
    std::string text;
    for (const CPoint& point : points)
        text += (text.empty() ? "" : " ") + std::to_string(point.x) + "," + std::to_string(point.y);
    return text;
}

// The drawing's calls without font changes, each run of drawText calls in
// one colour and one text summed up as "colour text shape".
Lines transcript(const std::vector<std::string>& calls)
{
    Lines lines;
    std::string colour = "none";
    std::string text;
    std::vector<CPoint> points;
    // Writes the run gathered so far with the colour and text still in force, so it must be called
    // before either is changed. Without points it writes nothing.
    const auto flush = [&] {
        if (!points.empty())
            lines.push_back(colour + " " + text + " " + shapeOf(points));
        points.clear();
    };
    for (const std::string& call : calls) {
        // Font changes do not end a run; they are dropped before the flush below.
        if (call.rfind("setFont", 0) == 0)
            continue;
        if (call.rfind("drawText ", 0) == 0) {
            // Keeps the quotes, which is why the expected lines have them around the text.
            const std::string drawn = call.substr(call.find('"'));
            if (drawn != text)
                flush();
            text = drawn;
            points.push_back(pointOf(call));
            continue;
        }
        // Any call other than drawText or setFont ends the run, and the flush comes before the
        // colour changes so that the run is reported in the colour it was drawn in.
        flush();
        if (call.rfind("setColor ", 0) == 0)
            colour = colourName(call);
        else
            lines.push_back(call);
    }
    // Writes a run that no further call has ended.
    flush();
    return lines;
}

class TextLayerState : public testing::Test {
protected:
    TextLayerState()
    {
        layer->font = adopt(new CTextFont(5, 10, 2, 0));
        layer->textColor = textColor;
        layer->haloColor = haloColor;
        layer->shadowColor = shadowColor;
        // Differs from the opacity of 1 that the drawing returns to, so both the setting and the
        // restoring can be told apart in the record.
        layer->opacity = 0.5;
    }

    // Does not clear the recorded calls: the result covers everything since the last clearing, so
    // a test that paints several times clears them before each paint. The state is made anew,
    // after the caller has changed the layer.
    Lines paint(const char* text, CSize size = {100, 40})
    {
        window->setText(String::fromLatin1(text));
        const P<ILayerState> state = layer->createState(*window, source.get(), size);
        state->paint(*draw);
        return transcript(draw->calls);
    }

    P<skintest::CLayerTestWindow> window = adopt(new skintest::CLayerTestWindow);
    P<ITextSource> source = adopt(new CWindowTextSource(PFrail<IWindow>(window.get(), false)));
    P<CTextLayer> layer = adopt(new CTextLayer(0));
    P<CTextDraw> draw = adopt(new CTextDraw);
};

TEST_F(TextLayerState, drawsOneLineWithItsShadowAndHaloInPlace)
{
    struct SCase {
        const char* name;
        bool halo;
        int32_t shadowX;
        int32_t shadowY;
        Lines drawn;
    };
    // "Hi" is 10 x 12 in a 100 x 40 content rectangle, left and top aligned.
    const SCase cases[] = {
        {"plain", false, 0, 0, {"text \"Hi\" 0,0"}},
        {"shadow left and down", false, -2, 3, {"shadow \"Hi\" 0,3", "text \"Hi\" 2,0"}},
        {"shadow right and up", false, 4, -1, {"shadow \"Hi\" 4,0", "text \"Hi\" 0,1"}},
        {"halo", true, 0, 0, {"halo \"Hi\" ring 1,1", "text \"Hi\" 1,1"}},
        {"halo and shadow", true, -2, 3, {"shadow \"Hi\" block 1,4", "halo \"Hi\" ring 3,1", "text \"Hi\" 3,1"}},
    };
    for (const SCase& c : cases) {
        layer->halo = c.halo;
        layer->shadowXOffset = c.shadowX;
        layer->shadowYOffset = c.shadowY;
        draw->calls.clear();
        // The clip and opacity calls are the same for every case; the clip is taken back before
        // the opacity.
        Lines expected{"pushClipRect 0,0,100,40", "setOpacity 0.5"};
        expected.insert(expected.end(), c.drawn.begin(), c.drawn.end());
        expected.insert(expected.end(), {"popClipRect", "setOpacity 1"});
        EXPECT_EQ(paint("Hi"), expected) << c.name;
    }
}

TEST_F(TextLayerState, placesOneLineByTheAlignmentWithinTheContentRectangle)
{
    struct SCase {
        const char* name;
        double horizontal;
        double vertical;
        int32_t shadowX;
        int32_t shadowY;
        Lines drawn;
    };
    // Content rectangle 10,5,90,35 (margins 10 left, 5 top); "Hi" 10 x 12.
    const SCase cases[] = {
        {"centred", 0.5, 0.5, 0, 0, {"text \"Hi\" 50,16"}},
        {"right and bottom", 1.0, 1.0, 0, 0, {"text \"Hi\" 90,28"}},
        {"right and bottom with a shadow", 1.0, 1.0, -2, 3, {"shadow \"Hi\" 88,28", "text \"Hi\" 90,25"}},
        {"a third, truncated", 1.0 / 3.0, 0.0, 0, 0, {"text \"Hi\" 36,5"}},
    };
    layer->contentMargins = {10, 5, 0, 0};
    for (const SCase& c : cases) {
        layer->horizontalAlignment = c.horizontal;
        layer->verticalAlignment = c.vertical;
        layer->shadowXOffset = c.shadowX;
        layer->shadowYOffset = c.shadowY;
        draw->calls.clear();
        const Lines drawn = paint("Hi");
        // Cuts off the two calls before the drawing and the two after it, which the first test
        // compares in full.
        EXPECT_EQ(Lines(drawn.begin() + 2, drawn.end() - 2), c.drawn) << c.name;
        EXPECT_EQ(drawn.front(), "pushClipRect 10,5,90,35") << c.name;
    }
}

TEST_F(TextLayerState, drawsSeveralLinesWithShadowsFirstThenHaloAndText)
{
    struct SCase {
        const char* name;
        bool halo;
        int32_t shadowX;
        int32_t shadowY;
        double lineSpacing;
        double horizontal;
        double vertical;
        Lines drawn;
    };
    // 50 wide: "aaaa bbbb" (45) and "cccc" (20), each 12 high.
    const SCase cases[] = {
        {"plain", false, 0, 0, 1.0, 0.0, 0.0, {"text \"aaaa bbbb\" 0,0", "text \"cccc\" 0,12"}},
        {"spaced", false, 0, 0, 1.5, 0.0, 0.0, {"text \"aaaa bbbb\" 0,0", "text \"cccc\" 0,18"}},
        {"halo steps 2 less",
         true,
         0,
         0,
         1.0,
         0.0,
         0.0,
         {"halo \"aaaa bbbb\" ring 1,1", "text \"aaaa bbbb\" 1,1", "halo \"cccc\" ring 1,11", "text \"cccc\" 1,11"}},
        {"shadow",
         false,
         -2,
         3,
         1.0,
         0.0,
         0.0,
         {"shadow \"aaaa bbbb\" 0,3", "shadow \"cccc\" 0,15", "text \"aaaa bbbb\" 2,0", "text \"cccc\" 2,12"}},
        {"halo and shadow",
         true,
         -2,
         3,
         1.0,
         0.0,
         0.0,
         {"shadow \"aaaa bbbb\" block 1,4", "shadow \"cccc\" block 1,14", "halo \"aaaa bbbb\" ring 3,1",
          "text \"aaaa bbbb\" 3,1", "halo \"cccc\" ring 3,11", "text \"cccc\" 3,11"}},
        {"shadow up",
         false,
         0,
         -4,
         1.0,
         0.0,
         0.0,
         {"shadow \"aaaa bbbb\" 0,0", "shadow \"cccc\" 0,12", "text \"aaaa bbbb\" 0,4", "text \"cccc\" 0,16"}},
        {"right and bottom", false, 0, 0, 1.0, 1.0, 1.0, {"text \"aaaa bbbb\" 5,16", "text \"cccc\" 30,28"}},
    };
    layer->multiLine = true;
    for (const SCase& c : cases) {
        layer->halo = c.halo;
        layer->shadowXOffset = c.shadowX;
        layer->shadowYOffset = c.shadowY;
        layer->lineSpacing = c.lineSpacing;
        layer->horizontalAlignment = c.horizontal;
        layer->verticalAlignment = c.vertical;
        draw->calls.clear();
        // The whole text would be 14 * 5 = 70 wide, so at 50 it breaks before "cccc".
        const Lines drawn = paint("aaaa bbbb cccc", {50, 40});
        EXPECT_EQ(Lines(drawn.begin() + 2, drawn.end() - 2), c.drawn) << c.name;
    }
}

TEST_F(TextLayerState, aLayerWithoutFontDrawsInTheDrawingsFont)
{
    layer->font = nullptr;
    const P<IFont> current = adopt(new CTextFont(3, 8, 2, 0));
    draw->setFont(current);
    // Removes the test's own setFont from the record, so that what remains comes from the layer.
    draw->calls.clear();

    paint("Hi");

    Lines fontsSet;
    for (const std::string& call : draw->calls) {
        // Setting the font that is already current is allowed; a call with any other font is
        // collected and shown if the comparison fails.
        if (call.rfind("setFont", 0) == 0 && call != "setFont font#1")
            fontsSet.push_back(call);
    }
    EXPECT_EQ(fontsSet, Lines{});
    EXPECT_EQ(draw->font, current);
}

TEST_F(TextLayerState, drawsTheWindowsTextWithItsStyles)
{
    const P<IFont> bold = adopt(new CTextFont(8, 10, 2, 0));
    draw->name(bold.get(), "bold");
    window->setText(String::fromLatin1Literal("Hi you"));
    // The runs are given as start, length and font, and cover all six characters; the second has
    // no font of its own.
    window->setTextStyles(
        adopt(new korvotest::CRunStyles(String::fromLatin1Literal("Hi you"), {{0, 3, bold}, {3, 3, nullptr}}))
            .get());
    // The helper paint is not used because it would set the window's text again after the styles.
    const P<ILayerState> state = layer->createState(*window, source.get(), {100, 40});

    state->paint(*draw);

    const Lines drawn = transcript(draw->calls);
    // The first run is 3 * 8 = 24 wide in the bold font, so "you" starts at 24; in the layer's
    // font it would start at 15.
    EXPECT_EQ(Lines(drawn.begin() + 2, drawn.end() - 2), (Lines{"text \"Hi \" 0,0", "text \"you\" 24,0"}));
}

// A failing draw must not leave the clip pushed or the opacity changed.
TEST_F(TextLayerState, restoresClipAndOpacityWhenDrawingFails)
{
    // One line and several lines are drawn differently, so the restoring is checked for both.
    for (const bool multiLine : {false, true}) {
        layer->multiLine = multiLine;
        draw->failDrawing = true;
        draw->calls.clear();
        window->setText(String::fromLatin1Literal("Hi"));
        const P<ILayerState> state = layer->createState(*window, source.get(), {100, 40});

        EXPECT_THROW(state->paint(*draw), CError);

        const Lines drawn = transcript(draw->calls);
        // Ends the test before the last two lines are taken from a shorter list.
        ASSERT_GE(drawn.size(), 2u);
        EXPECT_EQ(Lines(drawn.end() - 2, drawn.end()), (Lines{"popClipRect", "setOpacity 1"})) << multiLine;
        // Checks the drawing's actual opacity besides the recorded call.
        EXPECT_EQ(draw->opacity, 1.0);
    }
}

TEST_F(TextLayerState, followsTheSizeItIsGiven)
{
    const P<ILayerState> state = layer->createState(*window, source.get(), {100, 40});
    EXPECT_EQ(state->getSize(), (CSize{100, 40}));
    EXPECT_EQ(state->getLayer().get(), static_cast<ILayer*>(layer.get()));

    // A state is not bound to the size it was created with: the next paint must clip to the new
    // one.
    state->setSize({60, 20});
    state->paint(*draw);

    EXPECT_EQ(state->getSize(), (CSize{60, 20}));
    EXPECT_EQ(transcript(draw->calls).front(), "pushClipRect 0,0,60,20");
}

TEST_F(TextLayerState, drawsANullTextAsAnEmptyOne)
{
    // A default-made String is null, which a source may hand out when there is no text.
    const P<ITextSource> nullSource = adopt(new skintest::CFixedTextSource(String()));
    for (const bool multiLine : {false, true}) {
        layer->multiLine = multiLine;
        draw->calls.clear();
        const P<ILayerState> state = layer->createState(*window, nullSource.get(), {100, 40});

        state->paint(*draw);

        const Lines drawn = transcript(draw->calls);
        // Only the first and last calls are compared: the paint must get through and still set up
        // and restore the drawing, whatever it draws between.
        EXPECT_EQ(drawn.front(), "pushClipRect 0,0,100,40") << multiLine;
        EXPECT_EQ(drawn.back(), "setOpacity 1") << multiLine;
    }
}

}
