// The program's dialogs answered from the keyboard alone, with each shipped
// skin: real keys (XTEST) from the dialog's modal loop, each pressed once
// the dialog holds the keyboard and the control the key is meant for has
// the focus.
#include <gtest/gtest.h>

#include "ShippedSkinPackages.h"

#include "lumivex/support/FakeApp.h"

#include "lumivex/shell/ProgramIcon.h"
#include "lumivex/shell/dialogs/AboutDialog.h"
#include "lumivex/shell/dialogs/JPEGQualityDialog.h"
#include "lumivex/shell/dialogs/SkinDialog.h"
#include "lumivex/shell/dialogs/SkinInfoList.h"
#include "lumivex/shell/language/LangDesc.h"
#include "lumivex/shell/language/LanguageDialog.h"

#include "korvo/gui/builder/CGUIBuilder.h"
#include "korvo/gui/widgets/TableViewRow.h"
#include "korvo/windows/ResourceAddress.h"
#include "support/display/DialogAnswers.h"

// Xlib's macros last, after the layer's headers.
#include "ModalKeyScript.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using korvo::P;
using lvxskintest::CModalKeyScript;
using lvxskintest::SKeyStep;

// The skin in use is the test's parameter.
class DialogKeys : public testing::TestWithParam<const char*> {
protected:
    // The members exist by now, so the builder the app was given receives the skin's layouts here,
    // before a test's body creates its first dialog.
    DialogKeys()
    {
        lvx::registerProgramIcon();
        packages.useSkin(GetParam());
        packages.loadLayouts(*builder, GetParam());
    }

    // The order is part of the contract: German is index 0 and English index 1. languageDialog()
    // and the tests' row numbers count on it.
    static std::vector<P<lvx::CLangDesc>> shippedLanguages()
    {
        std::vector<P<lvx::CLangDesc>> packs;
        // The packs lie in "lang" beside the skins folder, so LUMIVEX_SKINS_FOLDER has to come
        // without a slash at its end: "x/skins" gives "x/lang", but "x/skins/" would give
        // "x/skins/lang".
        const std::filesystem::path folder = std::filesystem::path(LUMIVEX_SKINS_FOLDER).parent_path() / "lang";
        for (const char* file : {"Lumivex-de.quilLang", "Lumivex-en-us.quilLang"}) {
            const P<lvx::CLangDesc> pack = korvo::adopt(new lvx::CLangDesc);
            // An ASSERT cannot stand in a function that returns a value. A pack that fails to read
            // fails the test but is still added, so the indices of the others hold.
            EXPECT_TRUE(pack->read(*korvo::nativePathToURI(testsupport::fromUtf8((folder / file).string()))));
            packs.push_back(pack);
        }
        return packs;
    }

    // Over the shipped packs with English in use, sized as the program's
    // chooser does.
    P<lvx::CLanguageDialog> languageDialog() const
    {
        // The 1 is the index of English in shippedLanguages(), the language the dialog opens on.
        const P<lvx::CLanguageDialog> dialog = korvo::adopt(new lvx::CLanguageDialog(
            *builder, korvo::win32::getApplicationIconURI().get(), shippedLanguages(), 1, nullptr));
        dialog->getFrame()->fitAspectRatio(0, 4.0 / 3.0);
        dialog->getFrame()->centerOn(nullptr);
        return dialog;
    }

    static P<lvx::CSkinInfoList> shippedSkins()
    {
        return korvo::adopt(new lvx::CSkinInfoList(
            *korvo::nativePathToURI(testsupport::fromUtf8(std::string(LUMIVEX_SKINS_FOLDER) + "/"))));
    }

    // A test that keeps the result in a variable asserts that it is set before the script's
    // conditions use it.
    static P<korvo::gui::IWindow> child(korvo::gui::IWindow& frame, const char* id)
    {
        return frame.findChildByID(korvo::String::fromLatin1(id), true);
    }

    lvxskintest::CShippedSkinPackages packages;
    const P<korvo::gui::CGUIBuilder> builder = korvo::adopt(new korvo::gui::CGUIBuilder);
    const P<shelltest::CFakeApp> app =
        korvo::adopt(new shelltest::CFakeApp(builder, korvo::win32::getApplicationIconURI()));
    // Declared last and so destroyed first: the app is taken out of use while it, its builder and
    // the skin packages still exist. The app in turn has to follow the builder, which its
    // initialiser passes on.
    const shelltest::ScopedApp installed{app};
};

// Escape acts as Cancel, and closes the about box, which has none.
TEST_P(DialogKeys, escapeCancelsEveryDialog)
{
    struct SDialog {
        const char* name;
        korvo::gui::IModalFrameWindow* frame;
        // Runs the dialog; 1 for OK, 0 for Cancel.
        std::function<int32_t()> run;
    };
    const P<lvx::CAboutDialog> about = korvo::adopt(new lvx::CAboutDialog(nullptr));
    const P<lvx::CJPEGQualityDialog> quality = korvo::adopt(new lvx::CJPEGQualityDialog(nullptr, 0.9));
    const P<lvx::CSkinInfoList> skins = shippedSkins();
    const P<lvx::CSkinDialog> appearance = korvo::adopt(new lvx::CSkinDialog(*skins, GetParam(), nullptr));
    const P<lvx::CLanguageDialog> language = languageDialog();
    // Two dialogs answer with a bool from showModal, two with the number from runModal. The
    // functions bring both to one number, so that a single loop can check them all.
    const SDialog dialogs[] = {
        {"about", about->getFrame(), [&] { return about->getFrame()->runModal(); }},
        {"JPEG quality", quality->getFrame(), [&] { return quality->showModal() ? 1 : 0; }},
        {"appearance", appearance->getFrame(), [&] { return appearance->showModal() ? 1 : 0; }},
        {"language", language->getFrame(), [&] { return language->getFrame()->runModal(); }},
    };
    for (const SDialog& each : dialogs) {
        SCOPED_TRACE(each.name);
        // The condition is true from the start, as Escape is not meant for a particular control;
        // it is enough that the dialog holds the keyboard.
        CModalKeyScript script(*each.frame, {{"the dialog shows", [] { return true; }, {XK_Escape}}});
        // Neither OK nor Cancel, so a dialog that never ran is not taken for a cancelled one.
        int32_t result = -1;
        // The modal loop blocks inside the function until the dialog closes, so the script has to
        // send its keys while that call is running.
        script.typeWhile([&] { result = each.run(); });
        // Checked apart from the result: a dialog that closed by itself could also give 0, with
        // the key never sent.
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(result, 0);
    }
}

// The dialog opens with the slider focused; the arrows move it a step,
// Page Down a tick mark, Home and End to the ends; Tab goes on to OK.
TEST_P(DialogKeys, theJpegQualitySliderHasTheFocusAndFollowsTheKeys)
{
    const P<lvx::CJPEGQualityDialog> dialog = korvo::adopt(new lvx::CJPEGQualityDialog(nullptr, 0.9));
    korvo::gui::IModalFrameWindow& frame = *dialog->getFrame();
    const P<korvo::gui::IWindow> slider = child(frame, "qualitySlider");
    const P<korvo::gui::IWindow> shown = child(frame, "qualityText");
    const P<korvo::gui::IWindow> ok = child(frame, "okButton");
    ASSERT_TRUE(slider && shown && ok);
    // The number beside the slider: the slider ran its callbacks.
    const auto shows = [&](const char* number) {
        // Focus and number are checked together, so a key that changed the value but lost the
        // focus would hold up the script.
        return slider->hasFocus() && testsupport::utf8(shown->getText()) == number;
    };
    // Each step waits for its condition and then presses its keys, so a label tells what the key
    // of the step before has done. A tick mark is 10, as Page Down from 0 to 10 shows; from 91 it
    // would lead to 101 and is held at 100. Right raises the value while Up lowers it, from 10 to
    // 9.
    CModalKeyScript script(frame,
                           {
                               {"the slider has the focus at 90", [&] { return shows("90"); }, {XK_Right}},
                               {"Right: 91", [&] { return shows("91"); }, {XK_Right}},
                               {"Right: 92", [&] { return shows("92"); }, {XK_Left}},
                               {"Left: 91", [&] { return shows("91"); }, {XK_Page_Down}},
                               {"Page Down, at the end: 100", [&] { return shows("100"); }, {XK_Home}},
                               {"Home: 0", [&] { return shows("0"); }, {XK_Page_Down}},
                               {"Page Down: 10", [&] { return shows("10"); }, {XK_Up}},
                               {"Up: 9", [&] { return shows("9"); }, {XK_End}},
                               {"End: 100", [&] { return shows("100"); }, {XK_Tab}},
                               {"OK has the focus", [&] { return ok->hasFocus(); }, {XK_space}},
                           });
    bool accepted = false;
    script.typeWhile([&] { accepted = dialog->showModal(); });
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(accepted);
    // The quality is the shown number as a fraction: the 100 that End left is exactly 1.0, so no
    // tolerance is needed.
    EXPECT_EQ(dialog->getQuality(), 1.0);
}

// Tab reaches the skins as one stop, at the chosen one; the arrows move
// round them and choose as they go, as in a desktop radio group.
TEST_P(DialogKeys, theAppearanceDialogIsAnsweredFromTheKeyboard)
{
    const P<lvx::CSkinInfoList> skins = shippedSkins();
    const P<lvx::CSkinDialog> dialog = korvo::adopt(new lvx::CSkinDialog(*skins, GetParam(), nullptr));
    korvo::gui::IModalFrameWindow& frame = *dialog->getFrame();
    const auto& fields = dialog->getSelectFields();
    ASSERT_EQ(fields.size(), 2u);
    // Which field belongs to the skin in use depends on the test's parameter, so it is found by
    // its selection and not by its place.
    const bool firstInUse = fields[0]->isSelected();
    korvo::gui::CSelectField& inUse = *fields[firstInUse ? 0 : 1];
    korvo::gui::CSelectField& other = *fields[firstInUse ? 1 : 0];
    // With nothing selected, the choice above would fall on the second field; this stops the test
    // in that case.
    ASSERT_TRUE(inUse.isSelected());
    const P<korvo::gui::IWindow> ok = child(frame, "okButton");
    const P<korvo::gui::IWindow> cancel = child(frame, "cancelButton");
    ASSERT_TRUE(ok && cancel);
    const auto chosen = [](const korvo::gui::CSelectField& field) { return field.isSelected(); };
    // The two skins count as one stop, so Tab goes round three: skins, OK, Cancel. Focus and
    // choice are checked separately, since Right and Left change both, Space has to leave the
    // choice as it is, and Tab in either direction has to come back to the chosen skin, not to the
    // first. Shift and Tab stand in one step because they make one key combination. The last arrow
    // is Right, so the other skin is the one accepted.
    CModalKeyScript script(
        frame,
        {
            {"the dialog opens on the skin in use", [&] { return inUse.hasFocus(); }, {XK_Right}},
            {"Right moved to the other skin and chose it",
             [&] { return other.hasFocus() && chosen(other) && !chosen(inUse); },
             {XK_space}},
            {"Space kept it", [&] { return chosen(other) && !chosen(inUse); }, {XK_Tab}},
            {"Tab left the skins for OK", [&] { return ok->hasFocus(); }, {XK_Tab}},
            {"Tab on to Cancel", [&] { return cancel->hasFocus(); }, {XK_Tab}},
            {"Tab round to the chosen skin", [&] { return other.hasFocus(); }, {XK_Left}},
            {"Left moved back and chose the skin in use",
             [&] { return inUse.hasFocus() && chosen(inUse) && !chosen(other); },
             {XK_Right}},
            {"Right chose the other skin again",
             [&] { return other.hasFocus() && chosen(other); },
             {XK_Shift_L, XK_Tab}},
            {"Shift+Tab left the skins back to Cancel", [&] { return cancel->hasFocus(); }, {XK_Shift_L, XK_Tab}},
            {"Shift+Tab to OK", [&] { return ok->hasFocus(); }, {XK_Shift_L, XK_Tab}},
            {"Shift+Tab entered the skins at the chosen one", [&] { return other.hasFocus(); }, {XK_Tab}},
            {"Tab to OK again", [&] { return ok->hasFocus(); }, {XK_space}},
        });
    bool accepted = false;
    script.typeWhile([&] { accepted = dialog->showModal(); });
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(accepted);
    // The parameter is made a std::string because == on two char pointers would compare addresses,
    // not text.
    EXPECT_EQ(testsupport::utf8(dialog->getSelectedFolderName()),
              std::string(GetParam()) == "Daylight" ? "Nightfall" : "Daylight");
}

// Guards the fault of the box about nothing chosen leaving no control with
// the focus, so that the keyboard could no longer choose.
TEST_P(DialogKeys, afterTheBoxAboutNothingChosenTheArrowsChooseASkin)
{
    const P<lvx::CSkinInfoList> skins = shippedSkins();
    // An empty folder name matches no shipped skin, so the dialog opens with no field selected;
    // the script's first condition checks this.
    const P<lvx::CSkinDialog> dialog = korvo::adopt(new lvx::CSkinDialog(*skins, korvo::String(), nullptr));
    const auto& fields = dialog->getSelectFields();
    ASSERT_EQ(fields.size(), 2u);
    const auto noneChosen = [&] { return !fields[0]->isSelected() && !fields[1]->isSelected(); };
    // The answer has to be ready before the dialog runs, as the box comes up in the middle of the
    // script, in response to its first Return.
    displaytest::DialogAnswers box({displaytest::respond(IDOK)});
    // The first Return finds nothing chosen, so it brings up the box and the dialog stays open.
    // The second step waits until the box is answered and the focus is on the first field; without
    // a focused field, Right would have nothing to move from. Right then selects the second field,
    // and the same Return now closes the dialog.
    CModalKeyScript script(*dialog->getFrame(),
                           {
                               {"the dialog opens with nothing chosen", noneChosen, {XK_Return}},
                               {"the box was answered and the first skin has the focus",
                                [&] { return box.finished() && noneChosen() && fields[0]->hasFocus(); },
                                {XK_Right}},
                               {"Right chose the second skin",
                                [&] { return fields[1]->hasFocus() && fields[1]->isSelected(); },
                                {XK_Return}},
                           });
    bool accepted = false;
    script.typeWhile([&] { accepted = dialog->showModal(); });
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(accepted);
    // The fields follow the order of the skin list, so the second field stands for the folder at
    // index 1.
    EXPECT_EQ(testsupport::utf8(dialog->getSelectedFolderName()), testsupport::utf8(skins->getFolderName(1)));
}

// The index of the row that has the list's focus; -1 when none has.
int32_t focusedRowOf(const korvo::gui::ITableView& list)
{
    for (int32_t index = 0; index < list.getRowCount(); ++index) {
        // Focus is a state of the row, apart from its checked state: a row can have the focus
        // without being the chosen language.
        if (list.getRow(index)->getState(korvo::gui::rowStateFocused) != 0)
            return index;
    }
    return -1;
}

// The list of languages is the first stop: the arrows move round the
// languages without choosing, Space chooses; Tab goes on to the buttons
// and round to the list.
TEST_P(DialogKeys, theLanguageListIsAnsweredFromTheKeyboard)
{
    const P<lvx::CLanguageDialog> dialog = languageDialog();
    korvo::gui::IModalFrameWindow& frame = *dialog->getFrame();
    const korvo::gui::ITableView& list = *dialog->getLanguageList();
    ASSERT_EQ(list.getRowCount(), 2);
    const P<korvo::gui::IWindow> ok = child(frame, "okButton");
    const P<korvo::gui::IWindow> cancel = child(frame, "cancelButton");
    ASSERT_TRUE(ok && cancel);
    // Compares three things that change independently: the keyboard focus of the list, its focused
    // row and the chosen language. at(0, 1) means that the list is on German while English is
    // still chosen.
    const auto at = [&](int32_t focused, int32_t chosen) {
        return list.hasFocus() && focusedRowOf(list) == focused && dialog->getSelectedIndex() == chosen;
    };
    // Focused row and choice go from (1, 1) by Up to (0, 1), by Space to (0, 0) and by Down to (1,
    // 0). The list keeps this pair while the focus is on the buttons, so Tab round returns to (1,
    // 0) and not to the first row.
    CModalKeyScript script(
        frame,
        {
            {"the dialog opens with the list focused on the language in use", [&] { return at(1, 1); }, {XK_Up}},
            {"Up moved to German, choosing nothing", [&] { return at(0, 1); }, {XK_space}},
            {"Space chose German alone",
             [&] { return at(0, 0) && list.getRow(1)->getState(korvo::gui::rowStateChecked) == 0; },
             {XK_Down}},
            {"Down moved to English", [&] { return at(1, 0); }, {XK_Tab}},
            {"Tab left the list for OK", [&] { return ok->hasFocus(); }, {XK_Tab}},
            {"Tab on to Cancel", [&] { return cancel->hasFocus(); }, {XK_Tab}},
            {"Tab round to the list", [&] { return at(1, 0); }, {XK_Shift_L, XK_Tab}},
            {"Shift+Tab back to Cancel", [&] { return cancel->hasFocus(); }, {XK_Shift_L, XK_Tab}},
            {"Shift+Tab to OK", [&] { return ok->hasFocus(); }, {XK_space}},
        });
    int32_t result = -1;
    script.typeWhile([&] { result = frame.runModal(); });
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(result, 1);
    // German is the answer although the focused row was English when OK was pressed: the choice
    // counts, not the focus.
    EXPECT_EQ(dialog->getSelectedIndex(), 0);
}

// Return accepts a dialog as its default button OK does, from a choice or
// the slider; on another button it presses that one.
TEST_P(DialogKeys, returnPressesOkUnlessAnotherButtonHasTheFocus)
{
    const P<lvx::CSkinInfoList> skins = shippedSkins();
    const P<lvx::CSkinDialog> appearance = korvo::adopt(new lvx::CSkinDialog(*skins, GetParam(), nullptr));
    const P<lvx::CLanguageDialog> language = languageDialog();
    const P<lvx::CJPEGQualityDialog> quality = korvo::adopt(new lvx::CJPEGQualityDialog(nullptr, 0.9));
    // A dialog of its own for the Cancel case, so that its run does not start from the value and
    // focus the accepted one ended with.
    const P<lvx::CJPEGQualityDialog> cancelled = korvo::adopt(new lvx::CJPEGQualityDialog(nullptr, 0.9));
    const auto& skinFields = appearance->getSelectFields();
    ASSERT_EQ(skinFields.size(), 2u);
    // Found by selection, as the place of the skin in use differs between the two parameters.
    const korvo::gui::CSelectField& skinInUse = *skinFields[skinFields[0]->isSelected() ? 0 : 1];
    const korvo::gui::CSelectField& otherSkin = *skinFields[skinFields[0]->isSelected() ? 1 : 0];
    const korvo::gui::ITableView& languages = *language->getLanguageList();
    const P<korvo::gui::IWindow> cancelButton = child(*cancelled->getFrame(), "cancelButton");
    ASSERT_TRUE(cancelButton);
    // The steps lead up to Return, run shows the dialog, and answered looks at the dialog's value
    // once run has come back.
    struct SDialog {
        const char* name;
        korvo::gui::IModalFrameWindow* frame;
        std::vector<SKeyStep> steps;
        std::function<bool()> run;
        int32_t expectedResult;
        std::function<bool()> answered;
    };
    const std::string otherFolder = std::string(GetParam()) == "Daylight" ? "Nightfall" : "Daylight";
    // The table is built before a dialog is shown. Its functions hold references and read the
    // controls only when called, so the dialogs and pointers above have to outlive the loop. In
    // the first three cases Return is pressed with the focus on a choice or the slider, never on
    // OK, and has to give 1. In the last, two Tabs lead to Cancel, and the same key has to give 0.
    // The limits 0.905 and 0.915 enclose the values that round to the shown 91.
    const SDialog dialogs[] = {
        {"appearance",
         appearance->getFrame(),
         {{"the skin in use has the focus", [&] { return skinInUse.hasFocus(); }, {XK_Right}},
          {"the other skin has the focus", [&] { return otherSkin.hasFocus(); }, {XK_space}},
          {"Space chose it", [&] { return otherSkin.isSelected(); }, {XK_Return}}},
         [&] { return appearance->showModal(); },
         1,
         [&] { return testsupport::utf8(appearance->getSelectedFolderName()) == otherFolder; }},
        {"language",
         language->getFrame(),
         {{"the list has the focus", [&] { return languages.hasFocus(); }, {XK_Up}},
          {"Up moved to German", [&] { return focusedRowOf(languages) == 0; }, {XK_space}},
          {"Space chose German", [&] { return language->getSelectedIndex() == 0; }, {XK_Return}}},
         [&] { return language->getFrame()->runModal() != 0; },
         1,
         [&] { return language->getSelectedIndex() == 0; }},
        {"JPEG quality",
         quality->getFrame(),
         {{"the slider has the focus at 90",
           [&] { return testsupport::utf8(child(*quality->getFrame(), "qualityText")->getText()) == "90"; },
           {XK_Right}},
          {"Right: 91",
           [&] { return testsupport::utf8(child(*quality->getFrame(), "qualityText")->getText()) == "91"; },
           {XK_Return}}},
         [&] { return quality->showModal(); },
         1,
         [&] { return quality->getQuality() > 0.905 && quality->getQuality() < 0.915; }},
        {"JPEG quality on Cancel",
         cancelled->getFrame(),
         {{"the slider has the focus", [] { return true; }, {XK_Tab}},
          {"Tab to OK", [&] { return child(*cancelled->getFrame(), "okButton")->hasFocus(); }, {XK_Tab}},
          {"Tab to Cancel", [&] { return cancelButton->hasFocus(); }, {XK_Return}}},
         [&] { return cancelled->showModal(); },
         0,
         [] { return true; }},
    };
    for (const SDialog& each : dialogs) {
        SCOPED_TRACE(each.name);
        // One script for each dialog, gone before the next dialog is shown.
        CModalKeyScript script(*each.frame, each.steps);
        int32_t result = -1;
        script.typeWhile([&] { result = each.run() ? 1 : 0; });
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(result, each.expectedResult);
        // Asked after the run, when the dialog has closed; a result of 1 alone would not show that
        // the right choice was accepted.
        EXPECT_TRUE(each.answered());
    }
}

// Each test runs once with either skin. The tests take "Daylight" and "Nightfall" as each other's
// opposite and expect exactly two skin fields, so a third skin needs changes there as well as
// here.
INSTANTIATE_TEST_SUITE_P(Skins, DialogKeys, testing::Values("Daylight", "Nightfall"));

}
