/*
 * Follows a skin from its folder on the disk to the user's choice. CSkinInfoList reads the folders
 * and sorts them, CSkinDialog shows one select field for each listed skin, and chooseStartSkin
 * picks the skin for the program start from the stored name, the installation's default and the
 * list. Folder names identify skins throughout, while display names are only for sorting and
 * showing. The fixture writes real skin folders, records log entries in order and scripts the
 * modal loop, so that the dialog runs without a user.
 */
#include "lumivex/program/StartSkin.h"
#include "lumivex/shell/dialogs/SkinDialog.h"
#include "lumivex/shell/dialogs/SkinInfoList.h"

#include "lumivex/support/DialogTestSupport.h"
#include "lumivex/support/HistoryTestSupport.h"

#include "korvo/Errors.h"
#include "korvo/Log.h"
#include "korvo/LogManager.h"
#include "korvo/gui/layout/GrowLayoutParams.h"
#include "korvo/windows/DiskStreamFactory.h"
#include "support/ErrorText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using korvo::P;
using testsupport::utf8;

// The smallest layout the dialog works with. The fields go into selectFieldGroup, which lies
// inside the canvas and before the two buttons; both the parent and the Tab order are checked
// against that place.
constexpr const char* skinDialogLayout = R"(<root>
  <modalframe id="skinDialog" text="Appearance" layout="growvert">
    <canvas id="selectFieldParent" layout="growvert">
      <space id="above" width="0" height="5"/>
      <layoutgroup id="selectFieldGroup" layout="growhorz"/>
    </canvas>
    <button id="okButton" text="OK"/>
    <button id="cancelButton" text="Cancel"/>
  </modalframe>
</root>)";

// Keeps every entry as "<level> <channel>: <text>".
class CLevelLog : public korvo::CObject, public korvo::ILogManager {
public:
    void setMinLevel(int32_t) override {}
    int32_t getMinLevel() override { return korvo::ILog::levelDebug; }
    // Entries logged with a numeric level keep the number, while those of the four named methods
    // get the level's name. The expected texts in the tests have the second form.
    void log(int32_t level, const korvo::String& channel, const korvo::String& text, int64_t) override
    {
        entries.push_back(std::to_string(level) + " " + utf8(channel) + ": " + utf8(text));
    }
    void debug(const korvo::String& channel, const korvo::String& text) override { add("debug", channel, text); }
    void info(const korvo::String& channel, const korvo::String& text) override { add("info", channel, text); }
    void warning(const korvo::String& channel, const korvo::String& text) override { add("warning", channel, text); }
    void error(const korvo::String& channel, const korvo::String& text) override { add("error", channel, text); }
    void addLog(const korvo::String&, P<korvo::ILog>) override {}
    bool removeLog(const korvo::String&, korvo::ILog*) override { return false; }

    std::vector<std::string> entries;

private:
    void add(const char* level, const korvo::String& channel, const korvo::String& text)
    {
        // All levels share one list, so a test can compare the order of entries across levels.
        entries.push_back(std::string(level) + " " + utf8(channel) + ": " + utf8(text));
    }
};

// A skins folder on the disk, read through the disk's system service,
// file-system manager and streams.
class SkinChoice : public shelltest::AppDialogFixture {
protected:
    // fileSystem and skinLog are declared above the two previous managers, so they already exist
    // when they are exchanged into the global pointers.
    SkinChoice()
        : m_previousFileSystem(std::exchange(korvo::IFileSystemManager::global, fileSystem))
        , m_previousLog(std::exchange(korvo::ILogManager::global, skinLog))
    {
        // The disk factory is added to the stream manager already in place, since this fixture
        // replaces only the file-system and log managers.
        korvo::IStreamManager::global->addStreamFactory(korvo::adopt(new korvo::win32::CDiskStreamFactory));
        loadLayout("skinDialog.xml", skinDialogLayout);
    }
    ~SkinChoice() override
    {
        korvo::ILogManager::global = m_previousLog;
        korvo::IFileSystemManager::global = m_previousFileSystem;
    }

    void writeFile(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path path = m_skins.path() / name;
        // A name may contain folders, such as "one/skin.xml", so they are created first.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A skin folder with its description and, when asked, its thumbnail.
    void writeSkin(const std::string& folder, const std::string& name, bool withThumbnail = true) const
    {
        // The folder's name and the display name are separate arguments, so a test can give them
        // different orders and see which one a method uses.
        writeFile(folder + "/skin.xml", "<skinpackage><skininfo name=\"" + name + "\"/></skinpackage>");
        if (withThumbnail)
            writeFile(folder + "/thumbnail.png", "picture");
    }
    P<korvo::IURI> skinsURI() const
    {
        // The closing slash marks the URI as a folder, and skin folder names are then appended to
        // it.
        return korvo::nativePathToURI(testsupport::fromUtf8(m_skins.path().string() + "/"));
    }
    std::string skinURIText(const std::string& folder) const { return utf8(skinsURI()->getText()) + folder + "/"; }
    // Reads the disk anew at each call, so skins have to be written before it.
    P<lvx::CSkinInfoList> listSkins() const { return korvo::adopt(new lvx::CSkinInfoList(*skinsURI())); }

    // Gives texts such as "Beta in one", so one comparison covers the order as well as the pairing
    // of display name and folder.
    static std::vector<std::string> namesOf(const lvx::CSkinInfoList& skins)
    {
        std::vector<std::string> names;
        for (int32_t index = 0; index < skins.getCount(); ++index)
            names.push_back(utf8(skins.getSkinInfo(index)->getName()) + " in " + utf8(skins.getFolderName(index)));
        return names;
    }

    testsupport::ScopedGlobalSystem m_diskSystem{korvo::adopt(new historytest::CDiskTestSystem)};
    const P<historytest::CDiskFileSystemManager> fileSystem = korvo::adopt(new historytest::CDiskFileSystemManager);
    const P<CLevelLog> skinLog = korvo::adopt(new CLevelLog);
    testsupport::TemporaryFolder m_skins;

private:
    P<korvo::IFileSystemManager> m_previousFileSystem;
    P<korvo::ILogManager> m_previousLog;
};

TEST_F(SkinChoice, listsTheFoldersWithAThumbnailSortedByNameIgnoringCase)
{
    // The folder order (one, two) is the reverse of the name order (alpha, Beta), so sorting by
    // folder would show. A sort that minds case would fail as well, as capital letters come before
    // small ones.
    writeSkin("one", "Beta");
    writeSkin("two", "alpha");
    // Has a description but no thumbnail, so it is left out with an error in the log.
    writeSkin("Blue", "Blue", false);
    // A loose file beside the folders is passed over without a log entry.
    writeFile("notes.txt", "not a skin");

    const P<lvx::CSkinInfoList> skins = listSkins();

    EXPECT_EQ(namesOf(*skins), (std::vector<std::string>{"alpha in two", "Beta in one"}));
    // Index 1 is Beta after sorting, and its files lie in folder "one": the URI is built from the
    // folder's name, not the display name.
    EXPECT_EQ(testsupport::textOf(skins->getThumbnailURI(1).get()), skinURIText("one") + "thumbnail.png");
    EXPECT_EQ(
        skinLog->entries,
        std::vector<std::string>{"error skinInfoList: No thumbnail found for skin 'Blue'. Ignoring the skin."});
    // A missing thumbnail is an ordinary log entry and not an exception, unlike a description that
    // cannot be read.
    EXPECT_TRUE(app->loggedExceptions.empty());
}

TEST_F(SkinChoice, aSkinWhoseDescriptionFailsIsLoggedAndLeftOut)
{
    writeSkin("good", "Good");
    // The description is there but lacks the name.
    writeFile("broken/skin.xml", "<skinpackage><skininfo/></skinpackage>");
    writeFile("broken/thumbnail.png", "picture");
    // This folder has no description at all. Both bad folders have a thumbnail, so they are not
    // left out for lack of one.
    writeFile("empty/thumbnail.png", "picture");

    const P<lvx::CSkinInfoList> skins = listSkins();

    EXPECT_EQ(namesOf(*skins), std::vector<std::string>{"Good in good"});
    ASSERT_EQ(app->loggedExceptions.size(), 2u);
    std::vector<std::string> labels{app->loggedExceptions[0].label, app->loggedExceptions[1].label};
    // Sorted first, because the order in which the folders are read from the disk is not fixed.
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels,
              (std::vector<std::string>{"loading skin information from '" + skinURIText("broken") + "'",
                                        "loading skin information from '" + skinURIText("empty") + "'"}));
}

TEST_F(SkinChoice, findsAFolderNameIgnoringCase)
{
    writeSkin("Blue", "Blue");
    writeSkin("Red", "Red");
    const P<lvx::CSkinInfoList> skins = listSkins();
    EXPECT_EQ(skins->indexOfFolderName(korvo::String::fromLatin1("BLUE")), 0);
    EXPECT_EQ(skins->indexOfFolderName(korvo::String::fromLatin1("red")), 1);
    EXPECT_EQ(skins->indexOfFolderName(korvo::String::fromLatin1("Green")), -1);
    // A null name, as with no stored choice, is answered like an unknown one and needs no check by
    // the caller.
    EXPECT_EQ(skins->indexOfFolderName(korvo::String()), -1);
}

// Two skin folders whose names differ only in case are two skins: the exact
// name finds its own, whichever is listed first.
TEST_F(SkinChoice, findsTheFolderOfTheExactNameBeforeOneDifferingInCase)
{
    writeSkin("blue", "Alpha");
    writeSkin("Blue", "Beta");
    const P<lvx::CSkinInfoList> skins = listSkins();
    // The indexes below rest on both folders being listed with "blue" first, so the test stops
    // here if they are not.
    ASSERT_EQ(namesOf(*skins), (std::vector<std::string>{"Alpha in blue", "Beta in Blue"}));
    const struct {
        const char* name;
        int32_t index;
    } cases[] = {{"Blue", 1}, {"blue", 0}, {"BLUE", 0}, {"Green", -1}};
    // "Blue" must pass over index 0, which matches only when case is ignored, and take the exact
    // name at 1. "BLUE" has no exact match and gets the first that fits without case, index 0.
    for (const auto& each : cases)
        EXPECT_EQ(skins->indexOfFolderName(korvo::String::fromLatin1(each.name)), each.index) << each.name;
    EXPECT_EQ(utf8(skins->firstListedOf({korvo::String::fromLatin1("Blue")})), "Blue");
}

// The dialog starts on the user's skin, else on the skin in use: the first
// start, with no choice stored, showed nothing chosen.
TEST_F(SkinChoice, theFirstListedOfTheNamesIsGivenAsListed)
{
    writeSkin("Blue", "Blue");
    writeSkin("Red", "Red");
    const P<lvx::CSkinInfoList> skins = listSkins();
    const korvo::String none;
    const struct {
        korvo::String stored;
        korvo::String inUse;
        const char* expected;
    } cases[] = {
        {korvo::String::fromLatin1("red"), korvo::String::fromLatin1("Blue"), "Red"},
        {none, korvo::String::fromLatin1("blue"), "Blue"},
        {korvo::String::fromLatin1("Green"), korvo::String::fromLatin1("Red"), "Red"},
    };
    // The answer has the spelling of the folder, not of the request: "red" gives "Red". A null
    // name and the unlisted "Green" are skipped, and the next name is tried.
    for (const auto& each : cases)
        EXPECT_EQ(utf8(skins->firstListedOf({each.stored, each.inUse})), each.expected) << each.expected;
    // With no usable name the answer is null, not the first skin of the list; that last resort
    // belongs to chooseStartSkin.
    EXPECT_TRUE(skins->firstListedOf({korvo::String::fromLatin1("Green"), none}).isNull());
}

TEST_F(SkinChoice, theDialogShowsASelectFieldPerSkinInListOrder)
{
    // Written in the reverse of the expected order, so the fields must follow the sorted list:
    // Daylight before Nightfall.
    writeSkin("Night", "Nightfall");
    writeSkin("Day", "Daylight");
    const P<lvx::CSkinInfoList> skins = listSkins();
    const P<lvx::CSkinDialog> dialog = korvo::adopt(new lvx::CSkinDialog(*skins, korvo::String(), frame.get()));

    const auto& fields = dialog->getSelectFields();
    ASSERT_EQ(fields.size(), 2u);
    const P<korvo::gui::IWindow> fieldParent =
        dialog->getFrame()->findChildByID(korvo::String::fromLatin1("selectFieldParent"), true);
    // The group is a layout item and not a window, so it is looked up through the canvas with
    // findItemByID.
    const P<korvo::gui::ILayoutItem> fieldGroup =
        fieldParent->findItemByID(korvo::String::fromLatin1("selectFieldGroup"), true);
    const char* folders[] = {"Day", "Night"};
    const char* names[] = {"Daylight", "Nightfall"};
    for (size_t index = 0; index < fields.size(); ++index) {
        SCOPED_TRACE(names[index]);
        korvo::gui::CSelectField& field = *fields[index];
        EXPECT_EQ(utf8(field.getText()), names[index]);
        const P<korvo::IValueList> values = field.getValueList();
        EXPECT_EQ(utf8(values->getString(korvo::String::fromLatin1("skin"), korvo::String())),
                  "skinDialog.skinSelectField");
        EXPECT_EQ(utf8(values->getString(korvo::String::fromLatin1("image"), korvo::String())),
                  skinURIText(folders[index]) + "thumbnail.png");
        // The user data holds the folder's name, because the display name "Daylight" would not
        // lead back to the folder "Day".
        EXPECT_EQ(utf8(korvo::String(korvo::cast<korvo::IString>(field.getUserData().get()))), folders[index]);
        // A field has two parents: the canvas is its window parent, while the layout group
        // arranges it. Both must be set for it to be shown in the right place.
        EXPECT_EQ(field.getParent().get(), fieldParent.get());
        EXPECT_EQ(korvo::cast<korvo::gui::ILayoutItem>(field.getParentGroup().get()), fieldGroup.get());
        const P<korvo::gui::IGrowLayoutParams> params(
            korvo::cast<korvo::gui::IGrowLayoutParams>(field.getLayoutParams().get()));
        ASSERT_TRUE(params);
        // Without growth a field keeps its own size, and 0.5 centres it in the space it gets.
        EXPECT_EQ(params->getHorzGrow(), 0);
        EXPECT_EQ(params->getVertGrow(), 0);
        EXPECT_EQ(params->getHorzAlign(), 0.5);
        EXPECT_EQ(params->getVertAlign(), 0.5);
        // The dialog was made with a null skin in use, so no field starts selected.
        EXPECT_FALSE(field.isSelected());
    }
    // One ring is the select group; the fields join the frame's Tab order
    // where the layout shows them, before the buttons.
    EXPECT_EQ(fields[0]->getSelectGroup(), fields[1]->getSelectGroup());
    const P<korvo::gui::IWindow> ok = dialog->getFrame()->findChildByID(korvo::String::fromLatin1("okButton"), true);
    const P<korvo::gui::IWindow> cancel =
        dialog->getFrame()->findChildByID(korvo::String::fromLatin1("cancelButton"), true);
    // The fields are created after the layout was built, so they have to be put into the frame's
    // sequence; otherwise Tab would not reach them.
    for (const auto& field : fields)
        EXPECT_EQ(field->getWindowSequence(), dialog->getFrame()->getWindowSequence());
    EXPECT_EQ(fields[0]->getNextInSequence().get(), static_cast<korvo::gui::IWindow*>(fields[1].get()));
    EXPECT_EQ(fields[1]->getNextInSequence(), ok);
    EXPECT_EQ(ok->getNextInSequence(), cancel);
    // The order is a ring: from Cancel, Tab goes back to the first field.
    EXPECT_EQ(cancel->getNextInSequence().get(), static_cast<korvo::gui::IWindow*>(fields[0].get()));
    // Selecting the second field and then the first must clear the second, which shows that the
    // shared select group keeps the choice single.
    fields[1]->setSelected(true);
    fields[0]->setSelected(true);
    EXPECT_FALSE(fields[1]->isSelected());
    EXPECT_EQ(utf8(dialog->getSelectedFolderName()), "Day");
    EXPECT_FALSE(dialog->getFrame()->isResizable());
    EXPECT_EQ(dialog->getFrame()->getOwner().get(), static_cast<korvo::gui::IWindow*>(frame.get()));
}

TEST_F(SkinChoice, theSkinInUseIsPreselectedByItsExactFolderName)
{
    writeSkin("Blue", "Blue");
    writeSkin("Red", "Red");
    const P<lvx::CSkinInfoList> skins = listSkins();
    const struct {
        const char* inUse;
        const char* selected;
    } cases[] = {{"Blue", "Blue"}, {"Red", "Red"}, {"BLUE", nullptr}, {nullptr, nullptr}};
    for (const auto& each : cases) {
        const korvo::String inUse = each.inUse ? korvo::String::fromLatin1(each.inUse) : korvo::String();
        const P<lvx::CSkinDialog> dialog = korvo::adopt(new lvx::CSkinDialog(*skins, inUse, frame.get()));
        const korvo::String selected = dialog->getSelectedFolderName();
        if (each.selected)
            EXPECT_EQ(utf8(selected), each.selected);
        else
            EXPECT_TRUE(selected.isNull()) << (each.inUse ? each.inUse : "null");
    }
}

TEST_F(SkinChoice, okWithNothingSelectedSaysSoAndKeepsTheDialogOpen)
{
    writeSkin("Blue", "Blue");
    const P<lvx::CSkinInfoList> skins = listSkins();
    // The name in use differs in case from the folder, so the dialog opens with nothing selected.
    const P<lvx::CSkinDialog> dialog =
        korvo::adopt(new lvx::CSkinDialog(*skins, korvo::String::fromLatin1("BLUE"), frame.get()));
    testsupport::CRecordingModalFrameCore* core = modalCoreOf(dialog->getFrame());
    ASSERT_NE(core, nullptr);
    // Each script entry is one step that the fake modal loop runs in place of the user.
    core->script.push_back([&] { press(*dialog->getFrame(), "okButton"); });
    // The loop ends because the script has no more steps and not because OK closed the dialog,
    // which shows that the dialog stayed open.
    EXPECT_EQ(dialog->getFrame()->runModal(), testsupport::CRecordingModalFrameCore::loopRanDry);
    ASSERT_EQ(messageBoxes->shown.size(), 1u);
    const shelltest::CScriptedMessageBoxes::SShown& box = messageBoxes->shown[0];
    EXPECT_EQ(box.owner, static_cast<korvo::gui::IWindow*>(dialog->getFrame()));
    EXPECT_EQ(box.title, "Nothing selected");
    EXPECT_EQ(box.text, "Please select an appearance from the list.");
    EXPECT_EQ(box.iconKind, korvo::gui::messageBoxInformation);
    EXPECT_EQ(box.buttonSet, korvo::gui::messageBoxOk);

    // The same dialog runs a second time, now with a field selected before OK is pressed.
    core->script.push_back([&] {
        dialog->getSelectFields()[0]->setSelected(true);
        press(*dialog->getFrame(), "okButton");
    });
    EXPECT_TRUE(dialog->showModal());
    // The choice can still be read after the dialog has closed, which is when a caller needs it.
    EXPECT_EQ(utf8(dialog->getSelectedFolderName()), "Blue");
    // Still only the box from the first run.
    EXPECT_EQ(messageBoxes->shown.size(), 1u);
}

TEST_F(SkinChoice, cancelAnswersFalse)
{
    writeSkin("Blue", "Blue");
    const P<lvx::CSkinInfoList> skins = listSkins();
    // A skin is preselected, so the false answer comes from Cancel and not from a missing
    // selection.
    const P<lvx::CSkinDialog> dialog =
        korvo::adopt(new lvx::CSkinDialog(*skins, korvo::String::fromLatin1("Blue"), frame.get()));
    modalCoreOf(dialog->getFrame())->script.push_back([&] { press(*dialog->getFrame(), "cancelButton"); });
    EXPECT_FALSE(dialog->showModal());
}

TEST_F(SkinChoice, showModalMakesTheDialog600PixelsWideCentredOnItsParent)
{
    writeSkin("Blue", "Blue");
    // Position 10, 20 and size 1000 x 700. The dialog's left edge is therefore expected at 10 +
    // 400 / 2 = 210, counted from the parent's corner and not from the screen's.
    frame->setRect({10, 20, 1000, 700});
    const P<lvx::CSkinInfoList> skins = listSkins();
    const P<lvx::CSkinDialog> dialog = korvo::adopt(new lvx::CSkinDialog(*skins, korvo::String(), frame.get()));
    // No step is scripted, so the loop ends by itself and the answer does not matter; size and
    // place are set by showModal, not by the constructor.
    dialog->showModal();
    const korvo::CRect box = dialog->getFrame()->getRect();
    EXPECT_EQ(box.width, 600);
    EXPECT_EQ(box.x, 10 + (1000 - 600) / 2);
    // Only the width is fixed. The height follows from the layout, so it is read back from the
    // dialog.
    EXPECT_EQ(box.y, 20 + (700 - box.height) / 2);
}

TEST_F(SkinChoice, refusesASkinDialogThatIsNoModalFrame)
{
    const P<korvo::gui::CGUIBuilder> plain = korvo::adopt(new korvo::gui::CGUIBuilder);
    // The id is right, but the element is an ordinary frame, which cannot be run modally.
    layouts->setFile("plain.xml", std::string("<root><frame id='skinDialog'/></root>"));
    plain->loadFile(layouts->uriOf("plain.xml").get());
    // Puts another application with the plain builder in place for this test, since the dialog
    // takes its layout from the application and not from an argument.
    const shelltest::ScopedApp otherApp(korvo::adopt<lvx::IApp>(new shelltest::CFakeApp(plain, icon)));
    const P<lvx::CSkinInfoList> skins = listSkins();
    // The mismatch shows when the dialog is constructed, before anyone can try to run it.
    EXPECT_THROW(lvx::CSkinDialog(*skins, korvo::String(), nullptr), korvo::CCastError);
}

struct SStartCase {
    // Null means that no choice is stored, which the test passes on as a null string.
    const char* stored;
    const char* installationDefault;
    // The skin folders that exist on the disk in this case.
    std::vector<std::string> folders;
    std::string started;
    // Whether the user should be asked to choose a skin after this start.
    bool askUser;
    // The installation's choice is asked for only without a usable own one.
    bool defaultAsked;
};

TEST_F(SkinChoice, theStartSkinIsTheUsersThenTheInstallationsThenTheFirst)
{
    const SStartCase cases[] = {
        {"Night", "Day", {"Day", "Night"}, "Night", false, false},
        // Settings keep folder names in any case; the folder's own spelling
        // is what the file system finds.
        {"NIGHT", nullptr, {"Day", "Night"}, "Night", false, false},
        {"Gone", "Night", {"Day", "Night"}, "Night", true, true},
        {nullptr, nullptr, {"Day", "Night"}, "Day", true, true},
        {"", "Gone", {"Day", "Night"}, "Day", true, true},
        {nullptr, nullptr, {"Night"}, "Night", false, true},
    };
    for (const SStartCase& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " / "
                     + (c.installationDefault ? c.installationDefault : "(none)"));
        // Removes the skins of the case before, together with their root folder; writeSkin creates
        // the root again with the first file.
        std::filesystem::remove_all(m_skins.path());
        for (const std::string& folder : c.folders)
            writeSkin(folder, folder + " skin");
        // Set inside the callback, so the test sees not only which default was used but whether it
        // was asked for at all.
        bool defaultRead = false;
        // The default is passed as a function and not as a value, so that looking it up can be
        // left out when the stored name is usable.
        const lvx::SStartSkin start =
            lvx::chooseStartSkin(*listSkins(), c.stored ? korvo::String(c.stored) : korvo::String(), [&] {
                defaultRead = true;
                return c.installationDefault ? korvo::String(c.installationDefault) : korvo::String();
            });
        // "Gone" is stored but not listed, so the default "Night" is used. When the default is
        // missing or gone as well, the first listed skin, "Day", is taken.
        EXPECT_EQ(utf8(start.folderName), c.started);
        // The user is asked when the own choice is unusable, even if the installation's default
        // was found, but not with a single skin, as there is nothing to choose from.
        EXPECT_EQ(start.askUser, c.askUser);
        EXPECT_EQ(defaultRead, c.defaultAsked);
    }
}

TEST_F(SkinChoice, theStartIsLoggedStepByStep)
{
    writeSkin("Day", "Daylight");
    writeSkin("Night", "Nightfall");
    // Neither a stored name nor a default, so the choice passes through each fallback and logs it.
    lvx::chooseStartSkin(*listSkins(), korvo::String(), [] { return korvo::String(); });
    // The whole list is compared, so an extra entry or a changed order fails too. Skins are logged
    // by folder name, "Day", and not by the display name "Daylight".
    EXPECT_EQ(skinLog->entries,
              (std::vector<std::string>{
                  "info lvx: Found skin 'Day'.",
                  "info lvx: Found skin 'Night'.",
                  "info lvx: No skin configured or skin does not exist anymore.",
                  "info lvx: No default skin configured. Using first available skin as default (Day)",
                  "info lvx: Using skin 'Day'.",
              }));
}

TEST_F(SkinChoice, noSkinsEndTheStart)
{
    // The skins folder is empty, so even the last fallback has nothing to take. The error's text
    // is written for the user, with the advice to reinstall.
    EXPECT_EQ(testsupport::errorText<korvo::CError>(
                  [&] { lvx::chooseStartSkin(*listSkins(), korvo::String(), [] { return korvo::String(); }); }),
              "No skins were found.\n\nPlease reinstall the program!");
}

}
