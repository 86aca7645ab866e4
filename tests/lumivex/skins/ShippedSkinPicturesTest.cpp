// The shipped skins' descriptions and pictures as the program reads them:
// each skin.xml through the package reader; every picture that it, the
// layouts and the main window name through the image loaders; the program
// icon through the layer's icon resources.
#include "ShippedSkinPackages.h"

#include "korvo/Enumerations.h"
#include "korvo/gui/image/Animation.h"
#include "korvo/gui/image/ImageManager.h"
#include "korvo/gui/skinned/Layer.h"
#include "korvo/gui/skinned/Skin.h"
#include "lumivex/shell/ProgramIcon.h"
#include "winapi/kernel32.h"
#include "winapi/linux.h"
#include "winapi/user32.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::skin;

namespace {

// Each name is used twice: as the folder below LUMIVEX_SKINS_FOLDER and as the name the package
// must report, which loadSkinSet compares. A skin added here runs through each test below except
// the one for the program icon.
const std::vector<std::string> shippedSkins{"Daylight", "Nightfall"};

// The pictures the main window and the image list look up by name.
const std::vector<std::string> namedPictures{
    "imageDisplayBorder", "imageAreaBackground", "fileListBackground", "fileList_itemImageAreaBackground_normal",
    "fileList_itemImageAreaBackground_selected", "fileList_itemBackground_normal",
    "fileList_itemBackground_selected", "selection",
    // The main window's picture buttons.
    "maximizeImageButton", "unMaximizeImageButton", "saveButton", "enhanceButton", "undoEnhanceButton",
    "showOriginalButton", "showResultButton", "imageRotateLeftButton", "imageRotateRightButton",
    "barRotateLeftButton", "barRotateRightButton", "nextButton", "prevButton", "removeRedEyesButton",
    "effectsButton", "advancedButton", "zoomPlusImageButton", "zoomMinusImageButton", "zoomAllImageButton",
    "printButton", "saveGillportButton"};

std::filesystem::path skinFolder(const std::string& skinName)
{
    return std::filesystem::path(LUMIVEX_SKINS_FOLDER) / skinName;
}

// Reads in binary so the bytes arrive unchanged. A file that can't be opened gives an empty text
// rather than an error, so the tests also check that the search for names in it found something.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // The stream buffer iterators keep white space, which attributeValues needs to tell where an
    // attribute name starts.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The values of the attribute in the text, in order; every attribute's
// value when the name is empty.
std::vector<std::string> attributeValues(const std::string& text, const std::string& name)
{
    std::vector<std::string> values;
    // This is a plain text search, not XML parsing: it sees only values in double quotes with no
    // space around the equals sign, and it also finds those inside XML comments. An empty name
    // leaves just the equals sign and quote, which end every attribute name written that way.
    const std::string opening = name + "=\"";
    for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
        // White space must come before the name, so a search for uri skips the tail of a longer
        // name such as baseuri. The cast is needed because isspace is undefined for negative char
        // values.
        if (!name.empty() && (at == 0 || !std::isspace(static_cast<unsigned char>(text[at - 1]))))
            continue;
        const size_t begin = at + opening.size();
        const size_t end = text.find('"', begin);
        // A value without a closing quote ends the search, and the values found so far are
        // returned.
        if (end == std::string::npos)
            break;
        values.push_back(text.substr(begin, end - begin));
        // Moves to the closing quote so that the value itself is not searched. In <img
        // uri="a.png"/> the match is at 5, the value runs from 10 up to the quote at 15, and the
        // next search starts at 16.
        at = end;
    }
    return values;
}

P<IImage> loadPicture(const std::filesystem::path& path)
{
    // Layouts name pictures relative to their own folder, so a path may contain "..". Normalising
    // is done on the text alone: layout/../images/x.png becomes images/x.png before the URI is
    // made.
    const P<IURI> uri = nativePathToURI(testsupport::fromUtf8(path.lexically_normal().string()));
    return getImageManager()->mustLoadImage(uri.get(), nullptr, false);
}

// Loads the picture; the test fails when it does not load or is empty.
CSize expectPictureLoads(const std::filesystem::path& path)
{
    SCOPED_TRACE(path.string());
    P<IImage> picture;
    // A load that throws is recorded as a failure but does not stop the test, so the caller's loop
    // still reaches the remaining pictures.
    EXPECT_NO_THROW(picture = loadPicture(path));
    // After a throw the pointer is still null, so the size must not be read.
    if (!picture)
        return {};
    const CSize size = picture->getSize();
    EXPECT_GT(size.width, 0);
    EXPECT_GT(size.height, 0);
    return size;
}

// Uses the enumeration up while copying it, so a second pass over the same layers needs either the
// returned vector or a new enumeration.
std::vector<P<ILayer>> layersOf(P<IConstEnum> layers)
{
    std::vector<P<ILayer>> result;
    while (layers->hasMoreElements())
        result.push_back(nextAs<ILayer>(layers));
    return result;
}

// Every layer a skin uses, in its states, its transitions and its parts.
void collectLayers(const ISkin* skin, std::vector<P<ILayer>>& layers)
{
    // Null is accepted because the recursion below passes on parts without checking that the skin
    // has them.
    if (!skin)
        return;
    const auto add = [&](P<IConstEnum> enumeration) {
        for (const P<ILayer>& layer : layersOf(std::move(enumeration)))
            layers.push_back(layer);
    };
    // The four casts are independent, not alternatives: a skin that implements several of these
    // interfaces adds its layers through each. A layer may therefore be listed twice, which only
    // repeats a check.
    if (const auto* stateSkin = dynamic_cast<const IStateSkin*>(skin)) {
        const int32_t count = stateSkin->getStateCount();
        for (int32_t from = 0; from < count; ++from) {
            add(stateSkin->getStateLayers(from));
            // Takes every ordered pair, including a state to itself, so a skin with 4 states is
            // asked for 4 sets of state layers and 16 of transition layers.
            for (int32_t to = 0; to < count; ++to)
                add(stateSkin->getTransitionLayers(from, to));
        }
    }
    if (const auto* fieldSkin = dynamic_cast<const IFieldSkin*>(skin))
        add(fieldSkin->getLayers());
    if (const auto* slider = dynamic_cast<const ISliderBarSkin*>(skin)) {
        // The braces copy the five handles into a list that lives as long as the loop, so each
        // part stays valid while its layers are collected.
        for (const P<IButtonSkin>& part :
             {slider->getBackgroundSkin(), slider->getSliderSkin(), slider->getTickMarkSkin(),
              slider->getStaticFillerSkin(), slider->getScalingFillerSkin()})
            collectLayers(part.get(), layers);
    }
    if (const auto* tabView = dynamic_cast<const ITabViewSkin*>(skin)) {
        collectLayers(tabView->getTabAreaBackground().get(), layers);
        collectLayers(tabView->getContentAreaBackground().get(), layers);
        collectLayers(tabView->getTabSkin(String::emptyUTF8()).get(), layers);
    }
}

String text(const char* latin1)
{
    return String::fromLatin1(latin1);
}

// The skin as one of the kind interfaces; null when it is another kind.
template <class T>
P<T> skinAs(const P<ISkin>& skin)
{
    // dynamic_cast can cross from one interface of an object to another, so one skin can be seen
    // as several kinds: skinDialog.skinSelectField is read as ISelectFieldSkin in one test and as
    // IStateSkin in others.
    return P<T>(dynamic_cast<T*>(skin.get()));
}

class ShippedSkinPictures : public testing::Test {
protected:
    // Goes from the package description to the loaded package and then to its set "lumivex". The
    // checks are EXPECTs because googletest's ASSERT macros can't be used in a function that
    // returns a value. A missing set therefore comes back as null, and callers must test the
    // result before using it.
    PC<ISkinSet> loadSkinSet(const std::string& skinName)
    {
        const P<CSkinPackageInfo> info = adopt(new CSkinPackageInfo);
        loadSkinPackageInfo(*info, *lvxskintest::CShippedSkinPackages::skinFolderURI(skinName));
        EXPECT_EQ(testsupport::utf8(info->getName()), skinName);
        EXPECT_TRUE(info->getImage());
        const P<ISkinPackage> package = info->loadPackage();
        PC<ISkinSet> set = package->getSkinSet(text("lumivex"));
        EXPECT_TRUE(set) << skinName << " has no skin set \"lumivex\"";
        return set;
    }

    // googletest makes a new fixture object for each test, so this is built before each test body
    // and destroyed after it.
    lvxskintest::CShippedSkinPackages packages;
};

TEST_F(ShippedSkinPictures, describeEveryControlKindInTheLumivexSet)
{
    for (const std::string& skinName : shippedSkins) {
        SCOPED_TRACE(skinName);
        PC<ISkinSet> set;
        // Loading may throw, and an ASSERT that fails leaves the whole test, so the skins later in
        // the list are then not looked at.
        ASSERT_NO_THROW(set = loadSkinSet(skinName));
        ASSERT_TRUE(set);
        // dynamic_cast of a null pointer gives null, so a kind missing from the set fails here
        // just like one of the wrong type.
        EXPECT_TRUE(dynamic_cast<IButtonSkin*>(set->getSkin(text("button")).get()));
        EXPECT_TRUE(dynamic_cast<IFieldSkin*>(set->getSkin(text("textfield")).get()));
        EXPECT_TRUE(dynamic_cast<IFieldSkin*>(set->getSkin(text("textarea")).get()));
        EXPECT_TRUE(dynamic_cast<ICheckBoxSkin*>(set->getSkin(text("checkbox")).get()));
        EXPECT_TRUE(dynamic_cast<ISelectFieldSkin*>(set->getSkin(text("selectfield")).get()));
        EXPECT_TRUE(dynamic_cast<ISliderBarSkin*>(set->getSkin(text("sliderbar")).get()));
        EXPECT_TRUE(dynamic_cast<ITabViewSkin*>(set->getSkin(text("tabview")).get()));
        EXPECT_TRUE(dynamic_cast<ISelectFieldSkin*>(set->getSkin(text("skinDialog.skinSelectField")).get()));
    }
}

// Every state of a framed kind draws its frame or box, not the text alone;
// tabs show at least their text.
TEST_F(ShippedSkinPictures, drawEveryStateOfEveryKind)
{
    for (const std::string& skinName : shippedSkins) {
        PC<ISkinSet> set;
        ASSERT_NO_THROW(set = loadSkinSet(skinName));
        ASSERT_TRUE(set);
        const auto slider = skinAs<ISliderBarSkin>(set->getSkin(text("sliderbar")));
        const auto tabView = skinAs<ITabViewSkin>(set->getSkin(text("tabview")));
        // Must hold before the table below is built, because its rows call through both pointers.
        ASSERT_TRUE(slider && tabView);
        // The table brings skins fetched in different ways to the one type IStateSkin, so a single
        // loop can check them. The tab row casts const away only to fit that type; the loop just
        // reads from it.
        const struct {
            const char* name;
            P<IStateSkin> skin;
            bool pictureInEveryState;
        } stateSkins[] = {
            {"button", skinAs<IStateSkin>(set->getSkin(text("button"))), true},
            {"checkbox", skinAs<IStateSkin>(set->getSkin(text("checkbox"))), true},
            {"selectfield", skinAs<IStateSkin>(set->getSkin(text("selectfield"))), true},
            {"skinDialog.skinSelectField", skinAs<IStateSkin>(set->getSkin(text("skinDialog.skinSelectField"))),
             true},
            {"slider background", slider->getBackgroundSkin(), true},
            {"slider thumb", slider->getSliderSkin(), true},
            {"slider filler", slider->getScalingFillerSkin(), true},
            {"tab area", tabView->getTabAreaBackground(), true},
            {"content area", tabView->getContentAreaBackground(), true},
            {"tab", P<IStateSkin>(const_cast<ITabSkin*>(tabView->getTabSkin(String::emptyUTF8()).get())), false},
        };
        for (const auto& [name, skin, pictureInEveryState] : stateSkins) {
            SCOPED_TRACE(skinName + " " + name);
            ASSERT_TRUE(skin);
            for (int32_t state = 0; state < skin->getStateCount(); ++state) {
                const std::vector<P<ILayer>> layers = layersOf(skin->getStateLayers(state));
                EXPECT_FALSE(layers.empty()) << "state " << state;
                if (pictureInEveryState) {
                    // Only the layer's type counts here. Its picture may still be null, a case the
                    // stretching test below skips.
                    EXPECT_TRUE(std::any_of(layers.begin(), layers.end(),
                                            [](const P<ILayer>& layer) {
                                                return dynamic_cast<const CAnimationLayer*>(layer.get()) != nullptr;
                                            }))
                        << "state " << state;
                }
            }
        }
    }
}

TEST_F(ShippedSkinPictures, stretchPicturesOnlyBetweenBordersThatFitThem)
{
    for (const std::string& skinName : shippedSkins) {
        PC<ISkinSet> set;
        ASSERT_NO_THROW(set = loadSkinSet(skinName));
        ASSERT_TRUE(set);
        // Gathers the layers of all eight kinds first, so the picture count further down covers
        // the whole skin and not each kind.
        std::vector<P<ILayer>> layers;
        for (const char* kind : {"button", "textfield", "textarea", "checkbox", "selectfield", "sliderbar",
                                 "tabview", "skinDialog.skinSelectField"})
            collectLayers(set->getSkin(text(kind)).get(), layers);
        int pictures = 0;
        for (const P<ILayer>& layer : layers) {
            const auto* picture = dynamic_cast<const CAnimationLayer*>(layer.get());
            // Text layers and picture layers without a picture of their own have no size to
            // compare.
            if (!picture || !picture->picture)
                continue;
            ++pictures;
            const CSize size = picture->picture->getSize();
            const SMargins& borders = picture->scaleMargins;
            SCOPED_TRACE(skinName + ", a picture of " + std::to_string(size.width) + " x "
                         + std::to_string(size.height));
            if (picture->scaled) {
                // The comparison is strict because at least one pixel must remain between the
                // borders to be stretched. With borders of 6 and 6, a width of 13 passes and 12
                // fails.
                EXPECT_GT(size.width, borders.left + borders.right);
                EXPECT_GT(size.height, borders.top + borders.bottom);
            }
        }
        // Without this the test would pass for a skin whose layers hold no pictures, since the
        // loop would then check nothing.
        EXPECT_GT(pictures, 0);
    }
}

TEST_F(ShippedSkinPictures, skinChoiceShowsThePictureOfTheImagePropertyAtItsSize)
{
    for (const std::string& skinName : shippedSkins) {
        SCOPED_TRACE(skinName);
        PC<ISkinSet> set;
        ASSERT_NO_THROW(set = loadSkinSet(skinName));
        ASSERT_TRUE(set);
        const auto skin = skinAs<IStateSkin>(set->getSkin(text("skinDialog.skinSelectField")));
        ASSERT_TRUE(skin);
        for (int32_t state = 0; state < skin->getStateCount(); ++state) {
            // Both flags start afresh for each state, so every state must show picture and text by
            // itself, in whatever order its layers come.
            bool thumbnail = false;
            bool name = false;
            for (const P<ILayer>& layer : layersOf(skin->getStateLayers(state))) {
                const auto* picture = dynamic_cast<const CAnimationLayer*>(layer.get());
                // Only an unscaled layer bound to the property "image" counts; a scaled one would
                // not show the picture at its own size.
                thumbnail = thumbnail
                    || (picture && testsupport::utf8(picture->propertyName) == "image" && !picture->scaled);
                // Any text layer is enough; which text it shows is not checked.
                name = name || dynamic_cast<const ITextLayer*>(layer.get());
            }
            EXPECT_TRUE(thumbnail) << "state " << state;
            EXPECT_TRUE(name) << "state " << state;
        }
    }
}

TEST_F(ShippedSkinPictures, loadEveryPictureTheDescriptionNames)
{
    for (const std::string& skinName : shippedSkins) {
        const std::vector<std::string> uris = attributeValues(fileText(skinFolder(skinName) / "skin.xml"), "uri");
        // A missing or unreadable skin.xml gives no names, and the loop below would then pass
        // without loading a picture.
        EXPECT_FALSE(uris.empty());
        for (const std::string& uri : uris)
            expectPictureLoads(skinFolder(skinName) / uri);
    }
}

TEST_F(ShippedSkinPictures, loadEveryNamedApplicationPicture)
{
    for (const std::string& skinName : shippedSkins) {
        for (const std::string& name : namedPictures)
            expectPictureLoads(skinFolder(skinName) / "images" / (name + ".png"));
    }
}

TEST_F(ShippedSkinPictures, namedPicturesAreLargerThanTheBordersTheyArePaintedWith)
{
    // The insets with which the main window, the file list and the red-eye
    // tool paint these pictures into larger rectangles.
    const struct {
        const char* name;
        // The order matters, as the rows below are filled by position: 8, 8, 5, 5 means 8 at the
        // left and top, 5 at the right and bottom.
        int32_t left, top, right, bottom;
    } bordered[] = {
        {"imageDisplayBorder", 20, 20, 20, 20},
        {"fileList_itemImageAreaBackground_normal", 8, 8, 5, 5},
        {"fileList_itemImageAreaBackground_selected", 8, 8, 5, 5},
        {"fileList_itemBackground_normal", 6, 6, 6, 6},
        {"fileList_itemBackground_selected", 6, 6, 6, 6},
        {"selection", 34, 34, 34, 34},
    };
    for (const std::string& skinName : shippedSkins) {
        for (const auto& picture : bordered) {
            SCOPED_TRACE(skinName + " " + picture.name);
            const CSize size =
                expectPictureLoads(skinFolder(skinName) / "images" / (std::string(picture.name) + ".png"));
            // The two insets across must leave at least one pixel. For "selection" 34 + 34 = 68,
            // so the picture must be at least 69 wide, and likewise 69 high.
            EXPECT_GT(size.width, picture.left + picture.right);
            EXPECT_GT(size.height, picture.top + picture.bottom);
        }
    }
}

TEST_F(ShippedSkinPictures, loadEveryPictureTheLayoutsName)
{
    for (const std::string& skinName : shippedSkins) {
        const std::filesystem::path layoutFolder = skinFolder(skinName) / "layout";
        // A set, so a picture named by several layouts is loaded and reported once.
        std::set<std::string> named;
        // Looks at the folder's direct entries only, not at subfolders, and throws if the folder
        // does not exist.
        for (const auto& entry : std::filesystem::directory_iterator(layoutFolder)) {
            // The empty name asks for every attribute's value, because a layout may name a picture
            // under any attribute; the ending then picks out the pictures.
            for (const std::string& value : attributeValues(fileText(entry.path()), "")) {
                // The size is tested first so that the subtraction can't wrap below zero. "a.png"
                // has 5 characters and is compared from position 1; a bare ".png" is left out, and
                // so is an ending in capitals.
                if (value.size() > 4 && value.compare(value.size() - 4, 4, ".png") == 0)
                    named.insert(value);
            }
        }
        EXPECT_FALSE(named.empty()) << skinName;
        for (const std::string& picture : named)
            expectPictureLoads(layoutFolder / picture);
    }
}

TEST_F(ShippedSkinPictures, loadTheThumbnailAtTheSizeOfTheSkinChoice)
{
    for (const std::string& skinName : shippedSkins) {
        // The skin choice draws its picture unscaled, as
        // skinChoiceShowsThePictureOfTheImagePropertyAtItsSize checks, so the file itself must
        // have the right size.
        const CSize size = expectPictureLoads(skinFolder(skinName) / "thumbnail.png");
        EXPECT_EQ(size.width, 160) << skinName;
        EXPECT_EQ(size.height, 120) << skinName;
    }
}

TEST_F(ShippedSkinPictures, programIconHoldsAPictureOfEverySize)
{
    ASSERT_TRUE(lvx::registerProgramIcon());
    // Declared outside the loop so that the folder outlives each file written to it and read back.
    const testsupport::TemporaryFolder folder;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        // Loaded without LR_SHARED, so the handle belongs to this test and has to be destroyed
        // below.
        const auto icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr);
        winapi::IconImage image;
        ASSERT_TRUE(winapi::getIconImage(icon, image));
        // The icon is no longer needed once its image has been fetched; everything below works on
        // image alone.
        DestroyIcon(icon);
        EXPECT_EQ(image.bitCount, 32);
        // The entry chosen for the size is a picture of that very size.
        const std::filesystem::path file = folder.path() / ("icon" + std::to_string(size) + ".png");
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before expectPictureLoads opens it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.bytes.data()),
                   static_cast<std::streamsize>(image.bytes.size()));
        const CSize decoded = expectPictureLoads(file);
        EXPECT_EQ(decoded.width, size);
        EXPECT_EQ(decoded.height, size);
    }
}

}
