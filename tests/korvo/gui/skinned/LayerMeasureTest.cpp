// The sizes layers need for a control: a picture's size with margins and
// minimum sizes, pictures named by a control property, one line of text
// with the room of halo and shadow or measured run by run, and the lines of
// a multi-line text within a width limit.
#include "LayerTestSupport.h"
#include "SkinTestSupport.h"

#include "korvo/gui/skinned/LayerState.h"
#include "korvo/gui/skinned/Skins.h"
#include "korvo/gui/window/CWindow.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::skin;
using korvotest::CRunStyles;
using korvotest::CTextFont;

namespace {

// Gives the tests a picture cache and a test window. The expected text sizes rest on that window's
// measuring: 5 per character and 12 per line, unless a test supplies fonts of its own.
class LayerMeasure : public skintest::SkinPackageFixture {
protected:
    // The two pictures differ in both dimensions, so a measured size tells which of them was used.
    LayerMeasure()
    {
        writePicture("images/icon.tga", 16, 16);
        writePicture("images/wide.tga", 30, 4);
    }
    void setProperty(const char* name, const String& value)
    {
        // Setting the same name again replaces the value, which a layer is expected to notice at
        // its next measurement.
        window->getValueList()->set(String::fromLatin1Literal(name), P<IBase>(value.get()));
    }
    // The layer gets no picture of its own, only the name of the property to look up in the
    // control and the cache that loads what the property names.
    P<CAnimationLayer> propertyLayer(const char* property)
    {
        const P<CAnimationLayer> layer = adopt(new CAnimationLayer(0));
        layer->propertyName = String::fromLatin1Literal(property);
        layer->animationCache = cache;
        return layer;
    }

    // Runs before the constructor's body, so the cache exists before the picture files do. That
    // works because it gets only its base URI here and pictures are asked for later, inside the
    // tests. Relative names such as images/icon.tga are resolved against that base.
    P<CAnimationCache> cache = [this] {
        P<CAnimationCache> made = adopt(new CAnimationCache);
        made->setBaseURI(folderURI().get());
        return made;
    }();
    P<skintest::CLayerTestWindow> window = adopt(new skintest::CLayerTestWindow);
};

TEST_F(LayerMeasure, aPictureLayerMeasuresItsPictureWithMarginsAndMinimums)
{
    struct SCase {
        const char* name;
        SFactorMargins margins;
        int32_t minimumWidth;
        int32_t minimumHeight;
        SLayoutSize expected;
    };
    // The picture is 16 x 16, so margins of 2 on each side give 16 + 2 + 2 = 20. A minimum of -1
    // leaves the measured value alone. Any other value here stands in for the whole dimension,
    // margins included: 40 stays 40 rather than 44, and 3 gives a height of 3 although the picture
    // is 16 high.
    const SCase cases[] = {
        {"bare", {}, -1, -1, {16, 16}},
        {"margins of 2", {2, 2, 2, 2}, -1, -1, {20, 20}},
        {"factors take no part", {2, 2, 2, 2, 0.5, 0.5, 0.5, 0.5}, -1, -1, {20, 20}},
        {"minimum width", {2, 2, 2, 2}, 40, -1, {40, 20}},
        {"minimum height below the picture", {}, -1, 3, {16, 3}},
    };
    P<IURI> uri = createURI(String::fromLatin1Literal("images/icon.tga"));
    const P<IAnimation> picture = cache->getAnimation(uri.get());
    for (const SCase& c : cases) {
        const P<CAnimationLayer> layer = adopt(new CAnimationLayer(0));
        layer->picture = picture;
        layer->contentMargins = c.margins;
        layer->minimumWidth = c.minimumWidth;
        layer->minimumHeight = c.minimumHeight;
        EXPECT_EQ(layer->getContentSize(*window, nullptr, nullptr, false), c.expected) << c.name;
    }
}

TEST_F(LayerMeasure, aPropertyNamesThePictureByURIOrText)
{
    const P<CAnimationLayer> layer = propertyLayer("_picture");

    // Text is taken as a relative name and resolved through the cache, giving the 30 x 4 picture.
    setProperty("_picture", String::fromLatin1Literal("images/wide.tga"));
    EXPECT_EQ(layer->getContentSize(*window, nullptr, nullptr, false), (SLayoutSize{30, 4}));

    P<IURI> uri = createURI(String::fromLatin1Literal("images/icon.tga"));
    // The same property now holds a URI object instead of text. The same layer has to return the
    // new picture's size, so it can't hold on to the picture it found first.
    window->getValueList()->set(String::fromLatin1Literal("_picture"), P<IBase>(uri.get()));
    EXPECT_EQ(layer->getContentSize(*window, nullptr, nullptr, false), (SLayoutSize{16, 16}));
}

// A control without the property must measure 0 x 0, not fail.
TEST_F(LayerMeasure, aControlWithoutThePropertyMeasuresNothing)
{
    const P<CAnimationLayer> layer = propertyLayer("_picture");
    // Margins still count around a picture that isn't there: left 1 and right 3 make the width 4,
    // top 2 and bottom 4 make the height 6.
    layer->contentMargins = {1, 2, 3, 4};

    EXPECT_FALSE(layer->getAnimation(*window));
    EXPECT_EQ(layer->getContentSize(*window, nullptr, nullptr, false), (SLayoutSize{4, 6}));
}

TEST_F(LayerMeasure, aPropertyPictureThatCannotLoadRaisesTheLoadersErrorWhenNeeded)
{
    const P<CAnimationLayer> layer = propertyLayer("_picture");
    // Naming a file that doesn't exist must be accepted here. The error is expected only when a
    // size is asked for and the picture has to be loaded.
    setProperty("_picture", String::fromLatin1Literal("images/missing.tga"));

    EXPECT_THROW(layer->getContentSize(*window, nullptr, nullptr, false), CFileNotFoundError);
}

TEST_F(LayerMeasure, measuringTextAddsTheRoomOfHaloAndShadow)
{
    struct SCase {
        const char* name;
        bool halo;
        int32_t shadowX;
        int32_t shadowY;
        CSize expected;
    };
    // Ten characters of 5 make 50 x 12. A halo takes 1 on each side, so 2 per dimension. A shadow
    // adds the absolute value of its offset, so -2 widens by 2: 50 + 2 + 2 = 54, and 12 + 2 + 3 =
    // 17.
    const SCase cases[] = {
        {"plain", false, 0, 0, {50, 12}},
        {"halo", true, 0, 0, {52, 14}},
        {"shadow", false, 1, 1, {51, 13}},
        {"halo and shadow", true, -2, 3, {54, 17}},
    };
    const String text = String::fromLatin1Literal("0123456789");
    for (const SCase& c : cases) {
        const P<CTextLayer> layer = adopt(new CTextLayer(0));
        layer->halo = c.halo;
        layer->shadowXOffset = c.shadowX;
        layer->shadowYOffset = c.shadowY;
        EXPECT_EQ(layer->measureText(*window, text, nullptr, nullptr, false, 0), c.expected) << c.name;
    }
}

TEST_F(LayerMeasure, measuringTextUsesTheLayersFontWhenAsked)
{
    const P<CTextLayer> layer = adopt(new CTextLayer(0));
    layer->font = fonts->createFont(String::fromLatin1Literal("Layer"), 10, 0, -1, 0, 1);
    const P<IFont> given = fonts->createFont(String::fromLatin1Literal("Given"), 10, 0, -1, 0, 1);

    // Both calls pass the same given font; only the flag differs. When set, the layer's own font
    // wins over the one given, and when clear the given font is used.
    layer->measureText(*window, String::fromLatin1Literal("a"), nullptr, given.get(), true, 0);
    EXPECT_EQ(window->lastFont, layer->font.get());
    layer->measureText(*window, String::fromLatin1Literal("a"), nullptr, given.get(), false, 0);
    EXPECT_EQ(window->lastFont, given.get());
}

TEST_F(LayerMeasure, aNestedMeasurementOfTheSameLayerGetsTheBareExtent)
{
    const P<CTextLayer> layer = adopt(new CTextLayer(0));
    layer->halo = true;
    // Makes the window measure with the same layer again from inside its own measuring call, and
    // keep that result in nestedSize.
    window->nested = layer.get();

    const CSize outer = layer->measureText(*window, String::fromLatin1Literal("abcd"), nullptr, nullptr, false, 0);

    // The inner call gets 4 * 5 = 20 by 12 without the halo; otherwise the room would be counted
    // twice. The outer call adds it once, giving 22 x 14. Measuring again must give the same, so
    // whatever marks a running measurement has to end with the outer call.
    EXPECT_EQ(window->nestedSize, (CSize{20, 12}));
    EXPECT_EQ(outer, (CSize{22, 14}));
    EXPECT_EQ(layer->measureText(*window, String::fromLatin1Literal("abcd"), nullptr, nullptr, false, 0),
              (CSize{22, 14}));
}

TEST_F(LayerMeasure, aTextWithStylesMeasuresEachRunInItsFontWithoutHaloOrShadow)
{
    // Fonts: characters 3, 4 and 6 wide; ascent, descent and leading differ.
    const P<IFont> runFont = adopt(new CTextFont(3, 10, 2, 1));
    const P<IFont> givenFont = adopt(new CTextFont(4, 8, 4, 0));
    const P<IFont> windowFont = adopt(new CTextFont(6, 9, 1, 5));
    // Far higher than the other fonts, so falling back to it by mistake would change the height as
    // well as the width.
    const P<IFont> defaultFont = adopt(new CTextFont(2, 20, 0, 0));
    struct SCase {
        const char* name;
        IFont* given;
        IFont* ownFont;
        CSize expected;
    };
    // "ab" in the run's font, "cde" and "f" in the fallback.
    const SCase cases[] = {
        {"the given font", givenFont.get(), nullptr, {2 * 3 + 4 * 4, 10 + 4}},
        {"the window's font", nullptr, windowFont.get(), {2 * 3 + 4 * 6, 10 + 6}},
        {"the window's default font", nullptr, nullptr, {2 * 3 + 4 * 2, 20 + 3}},
    };
    const String text = String::fromLatin1Literal("abcdef");
    const P<CRunStyles> styles = adopt(new CRunStyles(text, {{0, 2, runFont}, {2, 3, nullptr}, {5, 1, nullptr}}));
    window->defaultFont = defaultFont;
    for (const SCase& c : cases) {
        const P<CTextLayer> layer = adopt(new CTextLayer(0));
        // Halo and shadow are set in each case only to show that they add nothing once styles are
        // given: the expected sizes are the bare sums.
        layer->halo = true;
        layer->shadowXOffset = -2;
        layer->shadowYOffset = 3;
        // The window is shared by the cases, so a null font must also undo the one set before.
        // Without that, the last case would never reach the default font.
        window->setFont(c.ownFont);
        EXPECT_EQ(layer->measureText(*window, text, styles.get(), c.given, false, 0), c.expected) << c.name;
    }
}

TEST_F(LayerMeasure, aNestedMeasurementWithStylesGetsTheBareExtentOfTheWholeText)
{
    const P<CTextLayer> layer = adopt(new CTextLayer(0));
    const String text = String::fromLatin1Literal("abcd");
    const P<CRunStyles> styles = adopt(new CRunStyles(text, {{0, 4, adopt<IFont>(new CTextFont(3, 10, 2, 1))}}));
    window->nested = layer.get();

    // The outer call measures by runs: 4 * 3 = 12 wide and 10 + 2 + 1 = 13 high. The nested one
    // leaves the styles aside and gets the window's own 20 x 12 for the whole text.
    EXPECT_EQ(layer->measureText(*window, text, styles.get(), nullptr, false, 0), (CSize{12, 13}));
    EXPECT_EQ(window->nestedSize, (CSize{20, 12}));
}

TEST_F(LayerMeasure, aSingleLineTextLayerMeasuresItsSourcesTextWithTheContentMargins)
{
    const P<CTextLayer> layer = adopt(new CTextLayer(0));
    // The width is 25 for the text, 2 for the halo and 1 + 3 for the margins; the factors of 0.5
    // add nothing.
    layer->halo = true;
    layer->contentMargins = {1, 2, 3, 4, 0.5, 0.5, 0.5, 0.5};
    window->setText(String::fromLatin1Literal("hello"));
    const P<ITextSource> source = adopt(new CWindowTextSource(PFrail<IWindow>(window.get(), false)));
    const SLayoutSize limit{100, 50, true, false};

    EXPECT_EQ(layer->getContentSize(*window, source.get(), &limit, false), (SLayoutSize{25 + 2 + 4, 12 + 2 + 6}));
    // Without a text source the text takes no width, but the height of a line stays, with halo and
    // margins around it.
    EXPECT_EQ(layer->getContentSize(*window, nullptr, nullptr, false), (SLayoutSize{2 + 4, 12 + 2 + 6}));
}

TEST_F(LayerMeasure, aMultiLineTextLayerBreaksItsTextWithinTheLimitLessMarginsHaloAndShadow)
{
    struct SCase {
        const char* name;
        double leftFactor;
        bool halo;
        int32_t shadowX;
        int32_t shadowY;
        bool limitWidthSet;
        SLayoutSize expected;
    };
    // 100 wide, less margins 4 and 6: 90 free; "aaaa bbbb ccccccc" is 85
    // wide, and lines are 12 high.
    const SCase cases[] = {
        {"one line", 0.0, true, -2, 3, true, {10, 12 + 2 + 3 + 3, true, true}},
        {"the factor takes 9 of the free width", 0.1, true, -2, 3, true, {10, 24 + 2 + 3 + 3, true, true}},
        {"the shadow takes its offset", 0.0, false, 8, 0, true, {10, 24 + 3, true, true}},
        {"the limit's width flag", 0.0, false, 0, 0, false, {10, 12 + 3, true, false}},
    };
    window->setText(String::fromLatin1Literal("aaaa bbbb ccccccc"));
    const P<ITextSource> source = adopt(new CWindowTextSource(PFrail<IWindow>(window.get(), false)));
    for (const SCase& c : cases) {
        const P<CTextLayer> layer = adopt(new CTextLayer(0));
        layer->multiLine = true;
        // Lines are 10 + 2 = 12 high and characters 5 wide, so the 17 characters of the text take
        // 85.
        layer->font = adopt(new CTextFont(5, 10, 2, 0));
        layer->contentMargins = {4, 1, 6, 2, c.leftFactor, 0.0, 0.0, 0.0};
        layer->halo = c.halo;
        layer->shadowXOffset = c.shadowX;
        layer->shadowYOffset = c.shadowY;
        const SLayoutSize limit{100, 50, c.limitWidthSet, true};
        EXPECT_EQ(layer->getContentSize(*window, source.get(), &limit, false), c.expected) << c.name;
    }
}

TEST_F(LayerMeasure, aMultiLineTextLayerWithoutLimitMeasuresOneLine)
{
    const P<CTextLayer> layer = adopt(new CTextLayer(0));
    layer->multiLine = true;
    window->setText(String::fromLatin1Literal("aaaa bbbb ccccccc"));
    const P<ITextSource> source = adopt(new CWindowTextSource(PFrail<IWindow>(window.get(), false)));

    // With no width to break at, even a multi-line layer gives its full width: 17 * 5 = 85 in a
    // single line.
    EXPECT_EQ(layer->getContentSize(*window, source.get(), nullptr, false), (SLayoutSize{85, 12}));
}

TEST_F(LayerMeasure, aNullTextMeasuresAsAnEmptyText)
{
    const P<ITextSource> source = adopt(new skintest::CFixedTextSource(String()));
    const SLayoutSize limit{100, 50, true, true};
    // Both ways of measuring must keep the height of one line for a text that is null, not only
    // the single-line one.
    for (const bool multiLine : {false, true}) {
        const P<CTextLayer> layer = adopt(new CTextLayer(0));
        layer->multiLine = multiLine;
        layer->font = adopt(new CTextFont(5, 10, 2, 0));
        EXPECT_EQ(layer->getContentSize(*window, source.get(), &limit, false).height, 12) << multiLine;
    }
}

}
