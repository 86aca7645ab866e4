// The layout files of the shipped skins, built on the display with the
// native and the skinned window systems and the skin made current: every
// window the program builds comes out of the kind the program expects, and
// every element it looks up is there, of the kind it casts it to.
#include "ShippedSkinPackages.h"

#include "korvo/CValueList.h"
#include "korvo/Cast.h"
#include "korvo/gui/builder/CGUIBuilder.h"
#include "korvo/gui/cellview/CellView.h"
#include "korvo/gui/layout/LayoutGroup.h"
#include "korvo/gui/widgets/Button.h"
#include "korvo/gui/widgets/CanvasWindow.h"
#include "korvo/gui/widgets/CheckBox.h"
#include "korvo/gui/widgets/ImageButton.h"
#include "korvo/gui/widgets/SliderBar.h"
#include "korvo/gui/widgets/SplitPanel.h"
#include "korvo/gui/widgets/TextField.h"
#include "korvo/gui/window/FrameWindow.h"
#include "korvo/gui/window/ModalFrameWindow.h"
#include "korvo/gui/window/WindowSystemTable.h"
#include "korvo/windows/ResourceAddress.h"
#include "support/StringText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using korvo::P;
using korvo::String;

namespace {

// The tables keep ids as plain char pointers, while the builder and the lookups take a String;
// each id passes through here on its way to them. The ids are all ASCII, so they come through
// unchanged.
String latin1(const char* text)
{
    return String::fromLatin1(text);
}

// These values pick both the lookup and the check. layoutGroup and space are searched for with
// findItemByID and told apart by casts in the element test; the others are windows and go through
// isWindowOfKind. A new value needs a case in nameOf and one in isWindowOfKind, or it is printed
// as "?" and matches no window.
enum class EKind {
    frame,
    modalFrame,
    button,
    imageButton,
    checkBox,
    sliderBar,
    textField,
    textArea,
    canvas,
    cellView,
    splitPanel,
    window,
    layoutGroup,
    space,
};

// Gives the wording for failure messages only; no check depends on the text.
const char* nameOf(EKind kind)
{
    switch (kind) {
    case EKind::frame:
        return "frame";
    case EKind::modalFrame:
        return "modal frame";
    case EKind::button:
        return "button";
    case EKind::imageButton:
        return "image button";
    case EKind::checkBox:
        return "check box";
    case EKind::sliderBar:
        return "slider bar";
    case EKind::textField:
        return "text field";
    case EKind::textArea:
        return "text area";
    case EKind::canvas:
        return "canvas";
    case EKind::cellView:
        return "cell view";
    case EKind::splitPanel:
        return "split panel";
    case EKind::window:
        return "window";
    case EKind::layoutGroup:
        return "layout group";
    case EKind::space:
        return "space";
    }
    // Reached only with a value that is not one of the enumerators. It also gives the function a
    // return on every path, since the switch has no default.
    return "?";
}

// Whether the window is of the kind (a window of a derived kind counts).
bool isWindowOfKind(korvo::gui::IWindow* window, EKind kind)
{
    using namespace korvo::gui;
    switch (kind) {
    case EKind::frame:
        // A modal frame also casts to IFrameWindow, as the entry test relies on for the dialogs,
        // so the first cast alone would accept a dialog where the main window is expected. The
        // second cast makes the two kinds exclude each other.
        return korvo::cast<IFrameWindow>(window) && !korvo::cast<IModalFrameWindow>(window);
    case EKind::modalFrame:
        return korvo::cast<IModalFrameWindow>(window) != nullptr;
    case EKind::button:
        return korvo::cast<IButton>(window) != nullptr;
    case EKind::imageButton:
        return korvo::cast<IImageButton>(window) != nullptr;
    case EKind::checkBox:
        return korvo::cast<ICheckBox>(window) != nullptr;
    case EKind::sliderBar:
        return korvo::cast<ISliderBar>(window) != nullptr;
    case EKind::textField:
        return korvo::cast<ITextField>(window) != nullptr;
    case EKind::textArea:
        return korvo::cast<ITextArea>(window) != nullptr;
    case EKind::canvas:
        return korvo::cast<ICanvasWindow>(window) != nullptr;
    case EKind::cellView:
        return korvo::cast<ICellView>(window) != nullptr;
    case EKind::splitPanel:
        return korvo::cast<ISplitPanel>(window) != nullptr;
    case EKind::window:
        // Any window passes, whatever its class. The rows with this kind ask only that a window
        // with the id exists, for instance "folderTreeParent".
        return window != nullptr;
    case EKind::layoutGroup:
    // These two are not windows, so no window can match them. The element test handles them before
    // it would call this function.
    case EKind::space:
        return false;
    }
    return false;
}

// One lookup: `entry` is the component that build() makes, `id` the element searched for inside
// it, and `kind` decides how it is searched and checked. The pointers refer to string literals, so
// nothing has to be freed.
struct SElement {
    const char* entry;
    const char* id;
    EKind kind;
};

// Every element the program looks up by its id, with the kind it casts it
// to. Layout groups and spaces are looked up among the layout items, every
// other element among the windows.
const SElement expectedElements[] = {
    {"aboutBox", "okButton", EKind::button},
    {"aboutBox", "boldText", EKind::textField},
    {"aboutBox", "normalText", EKind::textField},
    {"languageDialog", "languageListParent", EKind::window},
    {"languageDialog", "okButton", EKind::button},
    {"languageDialog", "cancelButton", EKind::button},
    {"skinDialog", "selectFieldParent", EKind::window},
    {"skinDialog", "selectFieldGroup", EKind::layoutGroup},
    {"skinDialog", "okButton", EKind::button},
    {"skinDialog", "cancelButton", EKind::button},
    {"jpegQualityDialog", "qualitySlider", EKind::sliderBar},
    {"jpegQualityDialog", "qualityText", EKind::textField},
    {"jpegQualityDialog", "okButton", EKind::button},
    {"jpegQualityDialog", "cancelButton", EKind::button},
    // The browser panes and the picture area.
    {"mainWindow", "splitPanelLeftRight", EKind::splitPanel},
    {"mainWindow", "splitPanelUpDown", EKind::splitPanel},
    {"mainWindow", "folderTreeParent", EKind::window},
    {"mainWindow", "placesList", EKind::cellView},
    {"mainWindow", "fileListParent", EKind::window},
    {"mainWindow", "imageCanvas", EKind::canvas},
    {"mainWindow", "imageScrollPanelParent", EKind::window},
    {"mainWindow", "imageGroup", EKind::layoutGroup},
    // The picture buttons.
    {"mainWindow", "maximizeImageButton", EKind::imageButton},
    {"mainWindow", "unMaximizeImageButton", EKind::imageButton},
    {"mainWindow", "saveButton", EKind::imageButton},
    {"mainWindow", "enhanceButton", EKind::imageButton},
    {"mainWindow", "undoEnhanceButton", EKind::imageButton},
    {"mainWindow", "showOriginalButton", EKind::imageButton},
    {"mainWindow", "showResultButton", EKind::imageButton},
    {"mainWindow", "imageRotateLeftButton", EKind::imageButton},
    {"mainWindow", "imageRotateRightButton", EKind::imageButton},
    {"mainWindow", "barRotateLeftButton", EKind::imageButton},
    {"mainWindow", "barRotateRightButton", EKind::imageButton},
    {"mainWindow", "nextButton", EKind::imageButton},
    {"mainWindow", "prevButton", EKind::imageButton},
    {"mainWindow", "removeRedEyesButton", EKind::imageButton},
    {"mainWindow", "effectsButton", EKind::imageButton},
    {"mainWindow", "advancedButton", EKind::imageButton},
    {"mainWindow", "zoomPlusImageButton", EKind::imageButton},
    {"mainWindow", "zoomMinusImageButton", EKind::imageButton},
    {"mainWindow", "zoomAllImageButton", EKind::imageButton},
    {"mainWindow", "printButton", EKind::imageButton},
    {"mainWindow", "saveGillportButton", EKind::imageButton},
    {"mainWindow", "enhanceAllButton", EKind::button},
    {"mainWindow", "undoEnhanceAllButton", EKind::button},
    // The tool groups.
    {"mainWindow", "toolParent", EKind::layoutGroup},
    {"mainWindow", "toolStandard", EKind::layoutGroup},
    {"mainWindow", "toolRedEyeRemover", EKind::layoutGroup},
    {"mainWindow", "toolEffects", EKind::layoutGroup},
    {"mainWindow", "toolAdvanced", EKind::layoutGroup},
    // The red-eye tool.
    {"mainWindow", "redEyeInfoGroup", EKind::layoutGroup},
    {"mainWindow", "space1", EKind::space},
    {"mainWindow", "redEyeUndoButton", EKind::button},
    {"mainWindow", "redEyeFinishButton", EKind::button},
    {"mainWindow", "redEyeCancelButton", EKind::button},
    {"mainWindow", "redEyeStateText", EKind::textArea},
    {"mainWindow", "red_eye_sketch_01", EKind::textField},
    {"mainWindow", "red_eye_sketch_02", EKind::textField},
    // The effects tool.
    {"mainWindow", "effectsUndoButton", EKind::button},
    {"mainWindow", "effectsFinishButton", EKind::button},
    {"mainWindow", "effectsSepiaButton", EKind::button},
    {"mainWindow", "effectsInverseButton", EKind::button},
    {"mainWindow", "effectsGreyScaleButton", EKind::button},
    {"mainWindow", "effectsCancelButton", EKind::button},
    // The colour correction tool and its variant without the tool.
    {"mainWindow", "advancedFinishButton", EKind::button},
    {"mainWindow", "colorTuneResetButton", EKind::button},
    {"mainWindow", "brightnessSlider", EKind::sliderBar},
    {"mainWindow", "contrastSlider", EKind::sliderBar},
    {"mainWindow", "gammaSlider", EKind::sliderBar},
    {"mainWindow", "advancedCheckbox", EKind::checkBox},
    {"mainWindow", "colorTuneGroup", EKind::layoutGroup},
    {"mainWindow", "colorTuneGroupParent", EKind::layoutGroup},
};

// One component that is built as a whole. `resizable` is compared with the frame's isResizable(),
// so it must be exact in both directions.
struct SEntry {
    const char* id;
    EKind kind;
    bool resizable;
};

// The element test walks this table and picks the matching rows of expectedElements for each
// entry. A row there is therefore checked only if its entry is also listed here with the same
// spelling.
const SEntry expectedEntries[] = {
    {"mainWindow", EKind::frame, true},
    {"aboutBox", EKind::modalFrame, false},
    {"languageDialog", EKind::modalFrame, false},
    {"skinDialog", EKind::modalFrame, false},
    {"jpegQualityDialog", EKind::modalFrame, false},
};

// Sliders whose position the program reads as a fraction from 0 to 1.
const SElement fractionSliders[] = {
    {"jpegQualityDialog", "qualitySlider", EKind::sliderBar},
    {"mainWindow", "brightnessSlider", EKind::sliderBar},
    {"mainWindow", "contrastSlider", EKind::sliderBar},
    {"mainWindow", "gammaSlider", EKind::sliderBar},
};

// The parameter is the skin's name. The test framework makes a new fixture object for each test,
// so the packages start, the layouts load and the packages stop again around every single one, and
// no test sees windows or builder state of another.
class ShippedLayouts : public testing::TestWithParam<const char*> {
protected:
    ShippedLayouts()
    {
        // Both members exist by the time the body runs, so the packages are already started. The
        // same name selects the current skin and the layout folder, which keeps a test from mixing
        // the layouts of one skin with the package of the other.
        packages.useSkin(GetParam());
        packages.loadLayouts(*builder, GetParam());
    }

    // The entry built as the program builds it, with the program's icon.
    P<korvo::gui::IWindow> build(const char* id)
    {
        // The local pointer holds the list until buildComponent has returned. Names in it are case
        // sensitive, so "iconURI" has to keep this exact spelling.
        const P<korvo::CValueList> arguments =
            korvo::adopt(new korvo::CValueList(korvo::CValueList::ENameCase::sensitive));
        arguments->setObject(latin1("iconURI"), P<korvo::IBase>(korvo::win32::getApplicationIconURI().get()));
        return builder->buildComponent(latin1(id), nullptr,
                                       korvo::PFrail<korvo::IValueList>(arguments.get(), false));
    }

    // Must stay declared before `builder`: members are made in order and destroyed in reverse. The
    // builder is thus created after the packages have started and lets go of its reference before
    // they are stopped.
    lvxskintest::CShippedSkinPackages packages;
    const P<korvo::gui::CGUIBuilder> builder = korvo::adopt(new korvo::gui::CGUIBuilder);
};

TEST_P(ShippedLayouts, holdTheFiveEntriesAndNoOtherMainFiles)
{
    // The whole list is compared, so an extra main file fails just as a missing one does.
    // layoutFileNames sorts the names and leaves out ".inc.xml" files, so the expected names must
    // be in sorted order and an included file may be added freely.
    EXPECT_EQ(packages.layoutFileNames(GetParam()),
              (std::vector<std::string>{"aboutBox.xml", "jpegQualityDialog.xml", "languageDialog.xml",
                                        "mainWindow.xml", "skinDialog.xml"}));
}

TEST_P(ShippedLayouts, buildEveryEntryAsAFrameOfItsKind)
{
    for (const SEntry& entry : expectedEntries) {
        SCOPED_TRACE(entry.id);
        P<korvo::gui::IWindow> window;
        // An exception while building is reported as a failure under the entry's name. As with the
        // other ASSERT checks, the test body ends there and the remaining entries are not tried.
        ASSERT_NO_THROW(window = build(entry.id));
        ASSERT_TRUE(window);
        EXPECT_TRUE(isWindowOfKind(window.get(), entry.kind)) << "not a " << nameOf(entry.kind);
        // Modal frames are expected to pass this cast too, so the checks below serve all entries.
        // The raw pointer is valid as long as `window` holds the object.
        const auto* frame = korvo::cast<korvo::gui::IFrameWindow>(window.get());
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->isResizable(), entry.resizable);
        EXPECT_FALSE(testsupport::utf8(window->getText()).empty()) << "the frame has a title";
    }
}

TEST_P(ShippedLayouts, holdEveryElementTheProgramLooksUpOfItsKind)
{
    // Each entry is built once and all its elements are searched in that one frame.
    for (const SEntry& entry : expectedEntries) {
        const P<korvo::gui::IWindow> frame = build(entry.id);
        ASSERT_TRUE(frame) << entry.id;
        for (const SElement& element : expectedElements) {
            // Making one side a std::string compares the characters. With two char pointers the
            // comparison would be of addresses, and equal literals need not share one.
            if (std::string(element.entry) != entry.id)
                continue;
            SCOPED_TRACE(std::string(element.entry) + " " + element.id);
            if (element.kind == EKind::layoutGroup || element.kind == EKind::space) {
                // Layout groups and spaces are not windows, so they are searched among the layout
                // items.
                const P<korvo::gui::ILayoutItem> item = frame->findItemByID(latin1(element.id), true);
                ASSERT_TRUE(item) << "missing";
                const bool isGroup = korvo::cast<korvo::gui::ILayoutGroup>(item.get()) != nullptr;
                // One comparison covers both kinds: "toolStandard" must cast to a group, and
                // "space1" must not. Together with the next check, a space is recognised by being
                // neither a group nor a window.
                EXPECT_EQ(isGroup, element.kind == EKind::layoutGroup) << "not a " << nameOf(element.kind);
                EXPECT_FALSE(korvo::cast<korvo::gui::IWindow>(item.get()))
                    << "a window, not a " << nameOf(element.kind);
            } else {
                const P<korvo::gui::IWindow> window = frame->findChildByID(latin1(element.id), true);
                ASSERT_TRUE(window) << "missing";
                EXPECT_TRUE(isWindowOfKind(window.get(), element.kind)) << "not a " << nameOf(element.kind);
            }
        }
    }
}

TEST_P(ShippedLayouts, giveEveryPictureButtonItsPicture)
{
    const P<korvo::gui::IWindow> frame = build("mainWindow");
    // All rows with an image button belong to "mainWindow", so the single frame built above is
    // enough. An image button added for another entry would need that entry built here as well.
    for (const SElement& element : expectedElements) {
        if (element.kind != EKind::imageButton)
            continue;
        SCOPED_TRACE(element.id);
        const P<korvo::gui::IWindow> window = frame->findChildByID(latin1(element.id), true);
        const auto* button = korvo::cast<korvo::gui::IImageButton>(window.get());
        ASSERT_TRUE(button);
        // The file name in the message is formed from the id, so "saveButton" is reported as
        // images/saveButton.png. The check itself only asks that the button has an image.
        EXPECT_TRUE(button->getImage()) << "images/" << element.id << ".png did not load";
    }
}

TEST_P(ShippedLayouts, slidersRunFromZeroToOne)
{
    for (const SElement& element : fractionSliders) {
        SCOPED_TRACE(element.id);
        const P<korvo::gui::IWindow> frame = build(element.entry);
        const P<korvo::gui::IWindow> window = frame->findChildByID(latin1(element.id), true);
        auto* slider = korvo::cast<korvo::gui::ISliderBar>(window.get());
        ASSERT_TRUE(slider);
        EXPECT_DOUBLE_EQ(slider->getMaxPosition(), 1.0);
        // The step has to lie above 0 and at most at 0.01, which gives at least 1.0 / 0.01 = 100
        // steps up to the maximum. A step of 0.02 would give only 50 and fail the upper bound.
        EXPECT_GT(slider->getStepSize(), 0.0);
        EXPECT_LE(slider->getStepSize(), 0.01);
    }
}

// The kinds that the skin set covers come out skinned in every entry.
TEST_P(ShippedLayouts, makeTheControlsWithTheSkinnedWindowSystem)
{
    // The window system is found by its registered name, and the assertion stops the test if there
    // is none. Otherwise a null here could equal a null from a control and let the comparison
    // below pass.
    const P<korvo::gui::IWindowSystem> skinned = korvo::gui::getWindowSystem(latin1("skin"));
    ASSERT_TRUE(skinned);
    // A sample with at least one control from each of the five entries, covering buttons, sliders,
    // text fields, a text area and a check box. The loop reads only the entry and the id; the kind
    // is there because the struct has it.
    const SElement controls[] = {
        {"aboutBox", "okButton", EKind::button},
        {"languageDialog", "cancelButton", EKind::button},
        {"skinDialog", "okButton", EKind::button},
        {"jpegQualityDialog", "qualitySlider", EKind::sliderBar},
        {"jpegQualityDialog", "qualityText", EKind::textField},
        {"mainWindow", "enhanceAllButton", EKind::button},
        {"mainWindow", "redEyeStateText", EKind::textArea},
        {"mainWindow", "advancedCheckbox", EKind::checkBox},
        {"mainWindow", "gammaSlider", EKind::sliderBar},
    };
    for (const SElement& control : controls) {
        SCOPED_TRACE(std::string(control.entry) + " " + control.id);
        const P<korvo::gui::IWindow> frame = build(control.entry);
        const P<korvo::gui::IWindow> window = frame->findChildByID(latin1(control.id), true);
        ASSERT_TRUE(window);
        // Compares the objects themselves: the control must report the very window system that was
        // looked up above.
        EXPECT_EQ(window->getEffectiveWindowSystem().get(), skinned.get());
    }
}

// The values must match the skins' folder names, because the fixture builds paths from them. The
// last argument ends each test's name with the skin, as in slidersRunFromZeroToOne/Daylight,
// instead of an index. Such a suffix has to be unique and may hold only letters, digits and
// underscores, so a skin name with a space or a hyphen would need converting here.
INSTANTIATE_TEST_SUITE_P(EachSkin, ShippedLayouts, testing::Values("Daylight", "Nightfall"),
                         [](const testing::TestParamInfo<const char*>& skin) { return std::string(skin.param); });

}
