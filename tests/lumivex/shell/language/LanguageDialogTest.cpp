/*
 * Runs the language dialog and its chooser against a small layout and recording window fakes.
 * Packs are described in short form, written to temporary files and read back as descriptions,
 * from which the dialog fills its list. The tests then look at the rows, move the check mark
 * directly on the list and press the buttons from within the modal loop. For the chooser a small
 * manager supplies packs and a current index, and fails the test if it is asked to change
 * anything.
 */
#include "lumivex/shell/language/LanguageDialog.h"
#include "lumivex/shell/language/LanguageDialogChooser.h"

#include "LanguageTestSupport.h"
#include "lumivex/support/DialogTestSupport.h"

#include "korvo/Errors.h"
#include "korvo/gui/builder/CGUIBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using korvo::P;

// The dialog finds its parts by these ids: the frame itself, the parent that receives the list,
// and the two buttons. The chooser and dialog tests share this layout, so a changed id breaks them
// together.
constexpr const char* dialogLayout = R"(<root>
  <modalframe id="languageDialog" text="Language" layout="growvert">
    <canvas id="languageListParent" layout="growvert"/>
    <button id="okButton" text="OK"/>
    <button id="cancelButton" text="Cancel"/>
  </modalframe>
  <frame id="plainFrame"/>
</root>)";

// Short description of a pack. The names and the comment default to empty, so a test that cares
// only about tags can write just {u"de"}.
struct SPack {
    std::u16string tag;
    std::u16string nativeName{};
    std::u16string secondNativeName{};
    std::u16string comment{};
};

class LanguageDialog : public shelltest::LayoutFixture {
protected:
    LanguageDialog() { loadLayout("dialog.xml", dialogLayout); }

    // Writes each described pack to a file and reads it back, so the dialog gets descriptions that
    // went through the real reader. An empty field leaves in place whatever packSource supplied.
    std::vector<P<lvx::CLangDesc>> packs(const std::vector<SPack>& described)
    {
        std::vector<P<lvx::CLangDesc>> read;
        for (const SPack& each : described) {
            langpack::SPackSource source = langtest::packSource(each.tag);
            if (!each.nativeName.empty())
                source.nativeName = each.nativeName;
            if (!each.secondNativeName.empty())
                source.secondNativeName = each.secondNativeName;
            if (!each.comment.empty())
                source.comment = each.comment;
            // The number of packs read so far makes the file name unique: pack0, pack1 and so on.
            const std::string path = m_folder.file("pack" + std::to_string(read.size()) + ".quilLang");
            testsupport::writeText(path, langpack::writeLangPack(source));
            P<lvx::CLangDesc> pack = korvo::adopt(new lvx::CLangDesc);
            EXPECT_TRUE(pack->read(*korvo::nativePathToURI(testsupport::fromUtf8(path))));
            read.push_back(pack);
        }
        return read;
    }

    // The index is the row to mark at the start; -1 marks none. The fixture's frame becomes the
    // owner of the dialog.
    P<lvx::CLanguageDialog> makeDialog(const std::vector<P<lvx::CLangDesc>>& described, int32_t currentIndex)
    {
        return korvo::adopt(new lvx::CLanguageDialog(*builder, icon.get(), described, currentIndex, frame.get()));
    }

    static std::vector<std::string> rowTexts(const lvx::CLanguageDialog& dialog, int32_t index)
    {
        const P<korvo::gui::ITableViewRow> row = dialog.getLanguageList()->getRow(index);
        std::vector<std::string> texts;
        for (int32_t cell = 0; cell < 3; ++cell)
            texts.push_back(testsupport::utf8(row->getCellText(cell)));
        return texts;
    }

    // Changes state bit 4, the check mark, on the row itself and not through the dialog. The
    // dialog therefore has to learn of the change from its list, as it does when it clears the
    // mark of another row.
    static void setMark(const lvx::CLanguageDialog& dialog, int32_t index, bool marked)
    {
        dialog.getLanguageList()->getRow(index)->setState(marked ? 4 : 0, 4);
    }

    // Reads the marks from the rows rather than asking the dialog, so that a second mark left
    // behind would show up.
    static std::vector<int32_t> markedRows(const lvx::CLanguageDialog& dialog)
    {
        std::vector<int32_t> marked;
        for (int32_t index = 0; index < dialog.getLanguageList()->getRowCount(); ++index) {
            if (dialog.getLanguageList()->getRow(index)->getState(4) != 0)
                marked.push_back(index);
        }
        return marked;
    }

    testsupport::TemporaryFolder m_folder;
};

// The first cell holds the English name of the language and, if the tag has one, of the region:
// de-ch gives "German - Switzerland". Both en and eng give "English". A tag without a known name,
// such as x-klingon, is shown as it is, and an empty tag gives an empty cell. The second cell
// joins the two native names with a dash only when there is a second one.
TEST_F(LanguageDialog, showsARowPerPackWithTheLanguagesNamesAndTheComment)
{
    const std::vector<SPack> described = {
        {u"de-ch", u"Deutsch", u"Schweiz", u"Swiss texts"},
        {u"en-us", u"English", u"", u""},
        {u"en", u"", u"", u""},
        {u"eng", u"", u"", u""},
        {u"x-klingon", u"tlhIngan Hol", u"", u"Qapla'"},
        {u"", u"", u"", u""},
    };
    const P<lvx::CLanguageDialog> dialog = makeDialog(packs(described), -1);
    ASSERT_EQ(dialog->getLanguageList()->getRowCount(), 6);
    EXPECT_EQ(rowTexts(*dialog, 0),
              (std::vector<std::string>{"German - Switzerland", "Deutsch - Schweiz", "Swiss texts"}));
    EXPECT_EQ(rowTexts(*dialog, 1), (std::vector<std::string>{"English - United States of America", "English", ""}));
    EXPECT_EQ(rowTexts(*dialog, 2)[0], "English");
    EXPECT_EQ(rowTexts(*dialog, 3)[0], "English");
    EXPECT_EQ(rowTexts(*dialog, 4), (std::vector<std::string>{"x-klingon", "tlhIngan Hol", "Qapla'"}));
    EXPECT_EQ(rowTexts(*dialog, 5)[0], "");

    korvo::gui::ITableView& list = *dialog->getLanguageList();
    ASSERT_EQ(list.getColumnCount(), 3);
    EXPECT_EQ(testsupport::utf8(list.getColumn(0)->getCaption()), "Language");
    EXPECT_EQ(testsupport::utf8(list.getColumn(1)->getCaption()), "Native Name");
    EXPECT_EQ(testsupport::utf8(list.getColumn(2)->getCaption()), "Comment");
    EXPECT_EQ(list.getParent()->getID(), korvo::String::fromLatin1("languageListParent"));
    EXPECT_FALSE(dialog->getFrame()->isResizable());
    const korvo::IValueList* arguments = coreOf(dialog->getFrame())->creationProperties.get();
    ASSERT_NE(arguments, nullptr);
    EXPECT_EQ(testsupport::textOf(arguments->getURI(korvo::String::fromLatin1("iconURI"), nullptr).get()),
              testsupport::textOf(icon.get()));
    // The owner is held as a window interface, so the frame is converted to the same type before
    // the pointers are compared.
    EXPECT_EQ(dialog->getFrame()->getOwner().get(), static_cast<korvo::gui::IWindow*>(frame.get()));
}

TEST_F(LanguageDialog, keepsTheCheckMarkOnOneRowAtMost)
{
    const P<lvx::CLanguageDialog> dialog = makeDialog(packs({{u"de"}, {u"en-us"}, {u"fr"}}), 1);
    EXPECT_EQ(markedRows(*dialog), std::vector<int32_t>{1});
    EXPECT_EQ(dialog->getSelectedIndex(), 1);

    // Row 1 was marked by the constructor, so this also shows that the initial mark is cleared
    // like one set later.
    setMark(*dialog, 2, true);
    EXPECT_EQ(markedRows(*dialog), std::vector<int32_t>{2});
    setMark(*dialog, 0, true);
    EXPECT_EQ(markedRows(*dialog), std::vector<int32_t>{0});
    EXPECT_EQ(dialog->getSelectedIndex(), 0);

    // Taking the mark away without setting another leaves no selection, which the dialog reports
    // as -1.
    setMark(*dialog, 0, false);
    EXPECT_EQ(dialog->getSelectedIndex(), -1);
    // The cleared row is forgotten: marking another one leaves it alone.
    setMark(*dialog, 1, true);
    EXPECT_EQ(markedRows(*dialog), std::vector<int32_t>{1});
}

// An empty list together with the index -1 must build a working dialog, not fail on a missing row.
TEST_F(LanguageDialog, withoutPacksTheListIsEmptyAndNothingIsSelected)
{
    const P<lvx::CLanguageDialog> dialog = makeDialog({}, -1);
    EXPECT_EQ(dialog->getLanguageList()->getRowCount(), 0);
    EXPECT_EQ(dialog->getSelectedIndex(), -1);
}

TEST_F(LanguageDialog, okAndCancelEndTheDialogWithOneAndZero)
{
    for (const auto& [button, result] : {std::pair{"okButton", 1}, std::pair{"cancelButton", 0}}) {
        const P<lvx::CLanguageDialog> dialog = makeDialog(packs({{u"de"}}), 0);
        testsupport::CRecordingModalFrameCore* core = modalCoreOf(dialog->getFrame());
        ASSERT_NE(core, nullptr);
        // The press is queued and runs inside runModal, since the buttons can end the loop only
        // while it is running. The name is captured by copy under a new name because, before
        // C++20, a lambda could not capture a structured binding.
        core->script.push_back([&, name = button] { press(*dialog->getFrame(), name); });
        EXPECT_EQ(dialog->getFrame()->runModal(), result) << button;
    }
}

// The entry has the right id but is a plain frame, so the constructor must throw instead of going
// on with a frame that cannot run modally.
TEST_F(LanguageDialog, refusesALayoutEntryThatIsNoModalFrame)
{
    auto* other = new korvo::gui::CGUIBuilder;
    // A builder of its own keeps this layout apart from the fixture's, which uses the same id for
    // a proper modal frame.
    const P<korvo::gui::CGUIBuilder> plain = korvo::adopt(other);
    layouts->setFile("plain.xml", std::string("<root><frame id='languageDialog'/></root>"));
    plain->loadFile(layouts->uriOf("plain.xml").get());
    EXPECT_THROW(lvx::CLanguageDialog(*plain, nullptr, {}, -1, nullptr), korvo::CCastError);
}

// The packs and the current index of a language manager.
class CPackList : public korvo::CObject, public lvx::ILanguageManager {
public:
    CPackList(std::vector<P<lvx::CLangDesc>> packs, int32_t current) : m_packs(std::move(packs)), m_current(current)
    {
    }

    int32_t getLanguageCount() override { return static_cast<int32_t>(m_packs.size()); }
    // The checked access throws for a bad index; a negative one becomes a huge unsigned number and
    // is caught in the same way.
    P<lvx::CLangDesc> getLanguage(int32_t index) override { return m_packs.at(static_cast<size_t>(index)); }
    langid::CLanguageID getCurrentLanguageID() override { return {}; }
    int32_t getCurrentIndex() override { return m_current; }
    langid::CLanguageID getUserDefaultLanguageID() override { return {}; }
    // Storing the choice is the manager's work. The chooser may only report what was marked, so a
    // call to this method or to changeLanguage fails the test.
    void selectLanguage(int32_t) override { ADD_FAILURE() << "the chooser only chooses"; }
    void changeLanguage() override { ADD_FAILURE() << "the chooser only chooses"; }
    P<korvo::IStringLocalizer> getStringLocalizer() override { return nullptr; }
    P<korvo::IURI> findLocalizedFile(const korvo::IURI&, const korvo::String&, const korvo::String&,
                                     lvx::ELocalizedEntry) override
    {
        return nullptr;
    }

private:
    std::vector<P<lvx::CLangDesc>> m_packs;
    int32_t m_current;
};

TEST_F(LanguageDialog, theChooserRunsTheDialogCentredAndAnswersTheMarkedRow)
{
    const P<CPackList> manager = korvo::adopt(new CPackList(packs({{u"de"}, {u"en-us"}}), 1));
    const P<lvx::CLanguageDialogChooser> chooser =
        korvo::adopt(new lvx::CLanguageDialogChooser(*builder, nullptr, korvo::PFrail<korvo::gui::IWindow>()));
    EXPECT_EQ(chooser->getOwnerWindow(), nullptr);
    // Neither a row nor the value for no selection, so the 1 found afterwards must have been
    // written by the chooser.
    int32_t selected = -2;
    // The fake dialog loop ends without the user's OK.
    EXPECT_FALSE(chooser->chooseLanguage(*manager, selected));
    // The marked row is reported even though the dialog was not confirmed; here it is the current
    // index handed in by the manager.
    EXPECT_EQ(selected, 1);
    // The log is taken once and searched twice. The checks ask only that both calls were made, not
    // in which order.
    const std::vector<std::string> calls = log().take();
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [](const std::string& line) { return line.find("centerOnScreen") != std::string::npos; }),
              calls.end());
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [](const std::string& line) { return line.find("runModal") != std::string::npos; }),
              calls.end());
}

}
