// The sizes layers need for a control: a picture's size with margins and
// minimum sizes, pictures named by a control property, and one line of text
// with the room of halo and shadow.
#include "SkinTestSupport.h"

#include "korvo/gui/CWindow.h"
#include "korvo/gui/skinned/Skins.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::skin;

namespace {

// A front window without core whose text extent is 5 pixels a character by
// 12, and that can measure a text layer again from inside the measurement.
class CMeasuringWindow : public CWindow {
public:
    CMeasuringWindow() : CWindow(nullptr, nullptr) {}

    void createCore() override {}

    CSize getTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const override
    {
        lastFont = font.get();
        if (nested) {
            CTextLayer* layer = std::exchange(nested, nullptr);
            nestedSize = layer->measureText(*this, text, nullptr, false, flags);
        }
        return {text.length() * 5, 12};
    }

    mutable IFont* lastFont = nullptr;
    mutable CTextLayer* nested = nullptr;
    mutable CSize nestedSize;
};

class LayerMeasure : public skintest::SkinPackageFixture {
protected:
    LayerMeasure()
    {
        writePicture("images/icon.tga", 16, 16);
        writePicture("images/wide.tga", 30, 4);
    }
    void setProperty(const char* name, const String& value)
    {
        window->getValueList()->set(String::fromLatin1Literal(name), P<IBase>(value.get()));
    }
    P<CAnimationLayer> propertyLayer(const char* property)
    {
        const P<CAnimationLayer> layer = adopt(new CAnimationLayer(0));
        layer->propertyName = String::fromLatin1Literal(property);
        layer->animationCache = cache;
        return layer;
    }

    P<CAnimationCache> cache = [this] {
        P<CAnimationCache> made = adopt(new CAnimationCache);
        made->setBaseURI(folderURI().get());
        return made;
    }();
    P<CMeasuringWindow> window = adopt(new CMeasuringWindow);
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
        EXPECT_EQ(layer->getContentSize(*window), c.expected) << c.name;
    }
}

TEST_F(LayerMeasure, aPropertyNamesThePictureByURIOrText)
{
    const P<CAnimationLayer> layer = propertyLayer("_picture");

    setProperty("_picture", String::fromLatin1Literal("images/wide.tga"));
    EXPECT_EQ(layer->getContentSize(*window), (SLayoutSize{30, 4}));

    P<IURI> uri = createURI(String::fromLatin1Literal("images/icon.tga"));
    window->getValueList()->set(String::fromLatin1Literal("_picture"), P<IBase>(uri.get()));
    EXPECT_EQ(layer->getContentSize(*window), (SLayoutSize{16, 16}));
}

// A control without the property must measure 0 x 0, not fail.
TEST_F(LayerMeasure, aControlWithoutThePropertyMeasuresNothing)
{
    const P<CAnimationLayer> layer = propertyLayer("_picture");
    layer->contentMargins = {1, 2, 3, 4};

    EXPECT_FALSE(layer->getAnimation(*window));
    EXPECT_EQ(layer->getContentSize(*window), (SLayoutSize{4, 6}));
}

TEST_F(LayerMeasure, aPropertyPictureThatCannotLoadRaisesTheLoadersErrorWhenNeeded)
{
    const P<CAnimationLayer> layer = propertyLayer("_picture");
    setProperty("_picture", String::fromLatin1Literal("images/missing.tga"));

    EXPECT_THROW(layer->getContentSize(*window), CFileNotFoundError);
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
        EXPECT_EQ(layer->measureText(*window, text, nullptr, false, 0), c.expected) << c.name;
    }
}

TEST_F(LayerMeasure, measuringTextUsesTheLayersFontWhenAsked)
{
    const P<CTextLayer> layer = adopt(new CTextLayer(0));
    layer->font = fonts->createFont(String::fromLatin1Literal("Layer"), 10, 0, -1, 0, 1);
    const P<IFont> given = fonts->createFont(String::fromLatin1Literal("Given"), 10, 0, -1, 0, 1);

    layer->measureText(*window, String::fromLatin1Literal("a"), given.get(), true, 0);
    EXPECT_EQ(window->lastFont, layer->font.get());
    layer->measureText(*window, String::fromLatin1Literal("a"), given.get(), false, 0);
    EXPECT_EQ(window->lastFont, given.get());
}

TEST_F(LayerMeasure, aNestedMeasurementOfTheSameLayerGetsTheBareExtent)
{
    const P<CTextLayer> layer = adopt(new CTextLayer(0));
    layer->halo = true;
    window->nested = layer.get();

    const CSize outer = layer->measureText(*window, String::fromLatin1Literal("abcd"), nullptr, false, 0);

    EXPECT_EQ(window->nestedSize, (CSize{20, 12}));
    EXPECT_EQ(outer, (CSize{22, 14}));
    EXPECT_EQ(layer->measureText(*window, String::fromLatin1Literal("abcd"), nullptr, false, 0), (CSize{22, 14}));
}

}
