// Reading skin sets into the model: sets and skins by id, positions, the
// slider-bar and tab-view parts, picture and text layers, fonts, and the
// errors of each, naming the line of the element concerned.
#include "SkinTestSupport.h"

#include "korvo/Cast.h"
#include "korvo/gui/skinned/Skins.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::skin;
using testsupport::utf8;

namespace {

String packageText(const char* latin1)
{
    return String::fromLatin1Literal(latin1);
}

// A package with one set "s" whose body starts on line 4.
std::string setWith(const std::string& body)
{
    return "<skinpackage>\n<skininfo name='t'/>\n<skinset id='s'>\n" + body + "</skinset></skinpackage>";
}

template <class T>
P<T> skinOf(const ISkinPackage& package, const char* id)
{
    // The set is used without a check, so the package must contain a set "s"; a test that asks for
    // a skin there writes one first.
    return cast<T>(package.getSkinSet(packageText("s"))->getSkin(packageText(id)).get());
}

// The layers of an enumeration as the class that made them.
template <class T>
std::vector<P<T>> layersOf(const P<IConstEnum>& layers)
{
    std::vector<P<T>> result;
    // The loop uses the enumeration up. A layer of another class than T becomes a null entry and
    // still counts in the size, so a test that reads a layer's fields relies on its description
    // having made that class.
    while (layers->hasMoreElements())
        result.push_back(P<T>(const_cast<T*>(dynamic_cast<const T*>(layers->next().get()))));
    return result;
}

using SkinPackage = skintest::SkinPackageFixture;

TEST_F(SkinPackage, readsSetsSkinsAndPositions)
{
    // The x value has a leading blank and a unit behind the digits, and both are tolerated: "
    // 12px" reads as 12. The second buttonskin has no id.
    writeSkin("<skinpackage><skininfo name='t'/>"
              "<skinset id='s'><buttonskin id='x'/><buttonskin/><objectpos id='close' x=' 12px' y='-3'/></skinset>"
              "<skinset id='other'><checkboxskin id='x'/></skinset>"
              "</skinpackage>");

    const P<ISkinPackage> package = loadPackage();
    const PC<ISkinSet> set = package->getSkinSet(packageText("s"));
    CPoint position;

    ASSERT_TRUE(set);
    EXPECT_EQ(utf8(set->getID()), "s");
    EXPECT_TRUE(skinOf<IButtonSkin>(*package, "x"));
    // A skin without an id is found under the null string.
    EXPECT_TRUE(set->getSkin(String()));
    EXPECT_FALSE(set->getSkin(packageText("missing")));
    ASSERT_TRUE(set->getObjectPosition(packageText("close"), position));
    EXPECT_EQ(position, (CPoint{12, -3}));
    EXPECT_FALSE(set->getObjectPosition(packageText("open"), position));
    // The id "x" names a button skin in the set "s" and a check box skin in the set "other", so
    // the look-up depends on the set.
    EXPECT_TRUE(cast<ICheckBoxSkin>(package->getSkinSet(packageText("other"))->getSkin(packageText("x")).get()));
    EXPECT_FALSE(package->getSkinSet(packageText("none")));
    EXPECT_EQ(package->getInfo()->getName(), packageText("t"));
}

TEST_F(SkinPackage, eachLoadGivesAnIndependentPackage)
{
    writeSkin(setWith("<buttonskin id='x'/>"));
    const P<CSkinPackageInfo> info = readInfo();

    const P<ISkinPackage> first = info->loadPackage();
    const P<ISkinPackage> second = info->loadPackage();

    // The info can be loaded more than once, and the packages do not share their sets.
    EXPECT_NE(first->getSkinSet(packageText("s")).get(), second->getSkinSet(packageText("s")).get());
}

TEST_F(SkinPackage, aPackageWithoutSetsHasNone)
{
    writeSkin("<skinpackage><skininfo name='t'/></skinpackage>");

    EXPECT_FALSE(loadPackage()->getSkinSet(packageText("s")));
}

TEST_F(SkinPackage, reportsObjectsDefinedTwice)
{
    struct SCase {
        const char* name;
        std::string text;
        const char* expected;
    };
    const char* const twice = "XML error in skin.xml, line 5: an object of type '";
    // Skins of different kinds share one range of ids within a set, and the message names the kind
    // of the second one. A skin without an id takes the empty id, so a set can hold one such skin
    // at most.
    const SCase cases[] = {
        {"skins of two kinds", setWith("<buttonskin id='x'/>\n<checkboxskin id='x'/>"),
         "checkboxskin' with the id 'x' has already been defined."},
        {"two skins without id", setWith("<fieldskin/>\n<buttonskin/>"),
         "buttonskin' with the id '' has already been defined."},
        {"positions", setWith("<objectpos id='p' x='1' y='1'/>\n<objectpos id='p' x='2' y='2'/>"),
         "objectpos' with the id 'p' has already been defined."},
        {"sets", "<skinpackage>\n<skininfo name='t'/>\n<skinset id='s'/>\n\n<skinset id='s'/></skinpackage>",
         "skinset' with the id 's' has already been defined."},
    };
    for (const SCase& c : cases) {
        writeSkin(c.text);
        // One operand has to be a std::string, because two character pointers cannot be added.
        EXPECT_EQ(packageError(), twice + std::string(c.expected)) << c.name;
    }
}

TEST_F(SkinPackage, skinIDsAreUniquePerSetOnly)
{
    writeSkin("<skinpackage><skininfo name='t'/><skinset id='a'><buttonskin id='x'/></skinset>"
              "<skinset id='b'><buttonskin id='x'/></skinset></skinpackage>");

    // Loading would already throw if ids had to be unique across the package, so reaching the set
    // "b" is the proof.
    EXPECT_TRUE(loadPackage()->getSkinSet(packageText("b")));
}

TEST_F(SkinPackage, reportsMissingElementsAndAttributesAtTheirLines)
{
    struct SCase {
        const char* name;
        std::string body;
        const char* expected;
    };
    const SCase cases[] = {
        {"slider background", "\n<sliderbarskin>\n<slider/></sliderbarskin>",
         "XML error in skin.xml, line 5: element background not defined"},
        {"tab area", "<tabviewskin><contentarea/></tabviewskin>",
         "XML error in skin.xml, line 4: element tabarea not defined"},
        {"content area", "<tabviewskin>\n<tabarea><background/></tabarea></tabviewskin>",
         "XML error in skin.xml, line 4: element contentarea not defined"},
        {"tab area background", "<tabviewskin>\n<tabarea><margins/></tabarea><contentarea/></tabviewskin>",
         "XML error in skin.xml, line 5: element background not defined"},
        {"picture file", "<fieldskin>\n\n<animlayer><noscale/></animlayer></fieldskin>",
         "XML error in skin.xml, line 6: element file not defined"},
        {"file names nothing", "<fieldskin><animlayer>\n<file uri='' uriprop=''/></animlayer></fieldskin>",
         "Missing XML attribute in skin.xml, line 5, element file: uri/uriprop"},
        {"position x", "<objectpos id='p' y='1'/>",
         "Missing XML attribute in skin.xml, line 4, element objectpos: x"},
        {"position id", "<objectpos x='1' y='1'/>",
         "Missing XML attribute in skin.xml, line 4, element objectpos: id"},
        {"opacity value", "<fieldskin><textlayer>\n<opacity/></textlayer></fieldskin>",
         "Missing XML attribute in skin.xml, line 5, element opacity: value"},
    };
    for (const SCase& c : cases) {
        writeSkin(setWith(c.body));
        EXPECT_EQ(packageError(), c.expected) << c.name;
    }
    // This case writes the whole package itself, because setWith gives its set an id.
    writeSkin("<skinpackage><skininfo name='t'/>\n<skinset/></skinpackage>");
    EXPECT_EQ(packageError(), "Missing XML attribute in skin.xml, line 2, element skinset: id");
}

TEST_F(SkinPackage, reportsValuesThatDoNotReadAsTheirType)
{
    struct SCase {
        const char* body;
        const char* expected;
    };
    const std::string prefix = "Invalid XML attribute in skin.xml, line 4, element ";
    // The second number does not fit into 32 bits, a colour needs its full six digits and cannot
    // be a name, and the alignment words are matched by case, so "Left" is refused. The two tab
    // cases also lack a background and a content area, which shows that the attributes of tabarea
    // are read before those elements are asked for.
    const SCase cases[] = {
        {"<objectpos id='p' x='twelve' y='1'/>", "objectpos: x"},
        {"<objectpos id='p' x='99999999999' y='1'/>", "objectpos: x"},
        {"<fieldskin><textlayer><opacity value='half'/></textlayer></fieldskin>", "opacity: value"},
        {"<fieldskin><textlayer><font bold='yes'/></textlayer></fieldskin>", "font: bold"},
        {"<fieldskin><textlayer><font color='#12345'/></textlayer></fieldskin>", "font: color"},
        {"<fieldskin><textlayer><halo color='red'/></textlayer></fieldskin>", "halo: color"},
        {"<fieldskin><textlayer><contentmargins leftfactor='x'/></textlayer></fieldskin>",
         "contentmargins: leftfactor"},
        {"<tabviewskin><tabarea placement='up'/></tabviewskin>", "tabarea: placement"},
        {"<tabviewskin><tabarea tabalign='Left'/></tabviewskin>", "tabarea: tabalign"},
    };
    for (const SCase& c : cases) {
        writeSkin(setWith(c.body));
        EXPECT_EQ(packageError(), prefix + c.expected) << c.body;
    }
}

TEST_F(SkinPackage, readsSliderBarParts)
{
    // The layers name their states by words, and the checks below ask for them by number: "drag"
    // is state 2 and "normal-drag" the transition from 0 to 2.
    writeSkin(setWith("<sliderbarskin id='sb'>"
                      "<sliderareamargins left='3' rightfactor='0.5'/>"
                      "<background><textlayer states='drag'/></background>"
                      "<slider id='knob'><textlayer transitions='normal-drag'/></slider>"
                      "</sliderbarskin>"));

    const P<ISliderBarSkin> skin = skinOf<ISliderBarSkin>(*loadPackage(), "sb");

    ASSERT_TRUE(skin);
    // The four pixel margins come first and the four factors after them, both in the order left,
    // top, right, bottom, so rightfactor is the seventh value.
    EXPECT_EQ(skin->getSliderAreaMargins(), (SFactorMargins{3, 0, 0, 0, 0, 0, 0.5, 0}));
    // Margins that are not in the description are all zero.
    EXPECT_EQ(skin->getTickMarkAreaMargins(), SFactorMargins{});
    EXPECT_EQ(layersOf<ILayer>(skin->getBackgroundSkin()->getStateLayers(2)).size(), 1u);
    ASSERT_TRUE(skin->getSliderSkin());
    EXPECT_EQ(utf8(skin->getSliderSkin()->getID()), "knob");
    EXPECT_EQ(layersOf<ILayer>(skin->getSliderSkin()->getTransitionLayers(0, 2)).size(), 1u);
    // The tick marks and the two fillers are optional: their absence gives null and no error,
    // unlike that of the background.
    EXPECT_FALSE(skin->getTickMarkSkin());
    EXPECT_FALSE(skin->getStaticFillerSkin());
    EXPECT_FALSE(skin->getScalingFillerSkin());
}

TEST_F(SkinPackage, readsTabViewAreasAndTabs)
{
    // The two areas give their margins and background in opposite order, and both orders are
    // accepted. The first tab serves two ids, separated by a comma and a blank.
    writeSkin(setWith("<tabviewskin id='tv'>"
                      "<tabarea placement='bottom'><margins left='1' bottom='4'/>"
                      "<background><textlayer states='hover'/></background></tabarea>"
                      "<contentarea><background/><margins top='2'/></contentarea>"
                      "<tab tabids='first, second'><coremargins topfactor='0.25'/>"
                      "<textlayer states='*'/></tab>"
                      "<tab id='default'/>"
                      "<tab id='again' tabids='second'/>"
                      "</tabviewskin>"));

    const P<ITabViewSkin> skin = skinOf<ITabViewSkin>(*loadPackage(), "tv");

    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->getTabPlacement(), tabSideBottom);
    // The description does not give tabalign, so this is the default.
    EXPECT_EQ(skin->getTabAlignment(), tabSideLeft);
    EXPECT_EQ(skin->getTabAreaMargins(), (SMargins{1, 0, 0, 4}));
    EXPECT_EQ(skin->getContentAreaMargins(), (SMargins{0, 2, 0, 0}));
    // The state "hover" has the number 1.
    EXPECT_EQ(layersOf<ILayer>(skin->getTabAreaBackground()->getStateLayers(1)).size(), 1u);
    const PC<ITabSkin> first = skin->getTabSkin(packageText("first"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getCoreMargins().topFactor, 0.25);
    // The states value "*" covers state 4 as well, so the layer is found there.
    EXPECT_EQ(layersOf<ILayer>(first->getStateLayers(4)).size(), 1u);
    // The id "second" is listed by two tabs, and the later one wins without an error, unlike two
    // skins with the same id in a set.
    EXPECT_EQ(utf8(skin->getTabSkin(packageText("second"))->getID()), "again");
    // A tab without tabids is the one found under the empty id. An unknown id such as "third"
    // gives null and does not fall back to that tab.
    EXPECT_EQ(utf8(skin->getTabSkin(String::emptyUTF8())->getID()), "default");
    EXPECT_FALSE(skin->getTabSkin(packageText("third")));
}

TEST_F(SkinPackage, readsTextLayersWithTheirDefaults)
{
    writeSkin(setWith("<fieldskin id='f'>"
                      "<textlayer/>"
                      "<textlayer><shadow/><halo color='#FF0000'/><multiline linespacing='1.5'/>"
                      "<opacity value='0.25'/><contentalign halign='0.5'/></textlayer>"
                      "<textlayer><shadow xoffset='-2' yoffset='0' color='#0000ff'/>"
                      "<contentmargins left='1'/><contentmargins top='2'/></textlayer>"
                      "</fieldskin>"));

    const auto layers = layersOf<CTextLayer>(skinOf<IFieldSkin>(*loadPackage(), "f")->getLayers());

    // The count is asserted, not just expected, because the lines below index into the vector.
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_FALSE(layers[0]->font);
    EXPECT_EQ(layers[0]->textColor.getValue(), 0u);
    // Without a shadow element the offset is 0, while an empty shadow element, as in the next
    // layer, gives a black shadow at 1, 1.
    EXPECT_EQ(layers[0]->shadowXOffset, 0);
    EXPECT_EQ(layers[0]->opacity, 1.0);
    EXPECT_FALSE(layers[0]->multiLine);
    EXPECT_EQ(layers[1]->shadowXOffset, 1);
    EXPECT_EQ(layers[1]->shadowYOffset, 1);
    EXPECT_EQ(layers[1]->shadowColor.getValue(), 0u);
    EXPECT_TRUE(layers[1]->halo);
    // The colour value keeps red in its lowest byte, so #FF0000 reads as 0x0000FF and #0000ff, in
    // small letters, as 0xFF0000.
    EXPECT_EQ(layers[1]->haloColor.getValue(), 0x0000FFu);
    EXPECT_TRUE(layers[1]->multiLine);
    EXPECT_EQ(layers[1]->lineSpacing, 1.5);
    EXPECT_EQ(layers[1]->opacity, 0.25);
    EXPECT_EQ(layers[1]->horizontalAlignment, 0.5);
    // The contentalign element gives halign alone, and the vertical alignment keeps its default of
    // 0.
    EXPECT_EQ(layers[1]->verticalAlignment, 0.0);
    EXPECT_EQ(layers[2]->shadowXOffset, -2);
    // A yoffset of 0 that is written out replaces the default of 1.
    EXPECT_EQ(layers[2]->shadowYOffset, 0);
    EXPECT_EQ(layers[2]->shadowColor.getValue(), 0xFF0000u);
    // A second margin element replaces the whole first one.
    EXPECT_EQ(layers[2]->contentMargins, (SFactorMargins{0, 2, 0, 0}));
}

TEST_F(SkinPackage, makesFontsWithTheDefaultFontsFallbacks)
{
    struct SCase {
        const char* attributes;
        const char* face;
        int32_t height;
        int32_t style;
        int32_t antialias;
    };
    // An empty name and a size of 0 count as not given, so the face and height of the default font
    // are used; a negative size is passed on unchanged. The style is a sum of bits: bold and
    // italics give 3, underline and strikeout 12. The antialias mode is -1 when not given, 0 for
    // false and 1 for true. "TRUE" shows that truth values ignore case.
    const SCase cases[] = {
        {"", "Fallback Sans", 13, 0, -1},
        {"name='' size='0'", "Fallback Sans", 13, 0, -1},
        {"name='Serif' size='20'", "Serif", 20, 0, -1},
        {"size='-11' bold='TRUE' italics='true' antialias='false'", "Fallback Sans", -11, 3, 0},
        {"underline='true' strikeout='true' antialias='true'", "Fallback Sans", 13, 12, 1},
    };
    for (const SCase& c : cases) {
        // The colour is the same in all the cases and is checked on the layer, since the font
        // itself does not carry it.
        writeSkin(setWith(std::string("<fieldskin id='f'><textlayer><font color='#102030' ") + c.attributes
                          + "/></textlayer></fieldskin>"));
        const auto layers = layersOf<CTextLayer>(skinOf<IFieldSkin>(*loadPackage(), "f")->getLayers());
        ASSERT_EQ(layers.size(), 1u) << c.attributes;
        ASSERT_TRUE(layers[0]->font) << c.attributes;
        EXPECT_EQ(utf8(layers[0]->font->getFaceName()), c.face) << c.attributes;
        EXPECT_EQ(layers[0]->font->getHeight(), c.height) << c.attributes;
        EXPECT_EQ(layers[0]->font->getStyle(), c.style) << c.attributes;
        EXPECT_EQ(layers[0]->font->getAntialiasMode(), c.antialias) << c.attributes;
        EXPECT_EQ(layers[0]->textColor, CColor::fromRGB(0x10, 0x20, 0x30)) << c.attributes;
    }
}

TEST_F(SkinPackage, loadsEachNamedPictureOnceWithTheDescription)
{
    // The picture must be on the disk before the package is loaded, because loading the package
    // loads the pictures it names.
    writePicture("images/button.tga", 16, 8);
    writeSkin(
        setWith("<fieldskin id='f'>"
                "<animlayer><file uri='images/button.tga' uriprop='ignored'/><scalemargins left='2' bottom='3'/>"
                "<noscale/><minsize width='40'/><minsize height='9'/></animlayer>"
                "<animlayer><file uri='images/button.tga'/></animlayer>"
                "<animlayer><file uriprop='_picture'/></animlayer>"
                "</fieldskin>"));

    const auto layers = layersOf<CAnimationLayer>(skinOf<IFieldSkin>(*loadPackage(), "f")->getLayers());

    ASSERT_EQ(layers.size(), 3u);
    ASSERT_TRUE(layers[0]->picture);
    EXPECT_EQ(layers[0]->picture->getSize(), (CSize{16, 8}));
    // Both layers name the same file and must share one animation object, so the pointers are
    // compared.
    EXPECT_EQ(layers[0]->picture, layers[1]->picture);
    // When uri is given, uriprop is ignored and no property name is kept.
    EXPECT_TRUE(layers[0]->propertyName.isEmpty());
    EXPECT_EQ(layers[0]->scaleMargins, (SMargins{2, 0, 0, 3}));
    EXPECT_FALSE(layers[0]->scaled);
    EXPECT_TRUE(layers[1]->scaled);
    // The later minsize starts again from "not set".
    EXPECT_EQ(layers[0]->minimumWidth, CAnimationLayer::sizeNotSet);
    EXPECT_EQ(layers[0]->minimumHeight, 9);
    // A layer that names only a property has no picture after loading; it keeps the property name
    // and an animation cache instead.
    EXPECT_FALSE(layers[2]->picture);
    EXPECT_EQ(utf8(layers[2]->propertyName), "_picture");
    EXPECT_TRUE(layers[2]->animationCache);
}

// A picture that could not be loaded must fail with the loader's error.
TEST_F(SkinPackage, aPictureThatCannotLoadGivesTheLoadersError)
{
    // One file exists but does not hold a picture and the other is not written at all, so two
    // different failures are covered.
    writeFile("images/broken.tga", "not a picture");
    const char* const names[] = {"images/missing.tga", "images/broken.tga"};
    for (const char* name : names) {
        std::string loaderError;
        try {
            // The expected error comes from loading the same file directly, with its name resolved
            // against the package folder.
            P<IURI> uri = createURI(packageText(name));
            uri->resolve(*folderURI());
            mustLoadAnimation(uri.get(), nullptr, true);
        } catch (const CException& error) {
            // The name of the thrown class is put in front of the description, so an error that
            // was caught and thrown again as another class would not match.
            loaderError = typeid(error).name() + utf8(error.getDescription());
        }
        writeSkin(setWith(std::string("<buttonskin><animlayer states='normal'><file uri='") + name
                          + "'/></animlayer></buttonskin>"));
        // The local string hides the fixture's method of the same name, which would not serve here
        // because it catches parse errors alone.
        std::string packageError;
        try {
            loadPackage();
        } catch (const CException& error) {
            packageError = typeid(error).name() + utf8(error.getDescription());
        }
        // Without this check the test would also pass if neither load failed, since two empty
        // strings are equal.
        EXPECT_FALSE(loaderError.empty()) << name;
        EXPECT_EQ(packageError, loaderError) << name;
    }
}

}
