// The native file, folder and message-box dialogs on the display: what they
// pass to the layer's dialogs and what they read back. Each dialog is
// answered from our own queue through DialogAnswers.
#include "NativeWindowFixture.h"

#include "korvo/CStringLocalizer.h"
#include "korvo/gui/native/Dialogs.h"
#include "korvo/gui/window/CFileDialogFilter.h"
#include "korvo/windows/System.h"
#include "support/TemporaryFolder.h"
#include "support/display/DialogAnswers.h"
#include "winapi/display/NativeWindows.h"

#include <filesystem>
#include <fstream>

using korvo::adopt;
using korvo::P;
using korvo::String;
using namespace displaytest;
using namespace nativetest;
using testsupport::fromUtf8;
using testsupport::utf8;

namespace {

std::string pathOf(const korvo::IURI* uri)
{
    // A missing URI becomes a readable word, so a comparison fails with a message and does not run
    // into a null pointer.
    return uri ? utf8(korvo::uriToNativePath(uri, false)) : "<null>";
}

std::vector<std::string> selectedPathsOf(korvo::gui::IFileDialog& dialog)
{
    std::vector<std::string> paths;
    // Each call asks for a new enumeration and drains it, so the helper can be called repeatedly
    // on one dialog. The order is the dialog's own.
    const P<korvo::IEnum> files = dialog.enumSelectedFiles();
    while (files->hasMoreElements())
        paths.push_back(pathOf(korvo::nextAs<korvo::IURI>(files).get()));
    return paths;
}

std::vector<std::string> filterNamesOf(GtkDialog* dialog)
{
    std::vector<std::string> names;
    GSList* list = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(dialog));
    for (GSList* entry = list; entry; entry = entry->next)
        names.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(entry->data)));
    // Frees the list cells only; the filters in them still belong to the chooser. The names were
    // copied into strings before.
    g_slist_free(list);
    return names;
}

std::string currentFolderOf(GtkDialog* dialog)
{
    // GTK returns a newly allocated string that the caller has to free, or null if there is no
    // current folder. The text is copied before the release, and null becomes an empty string.
    gchar* current = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
    const std::string result = current ? current : "";
    g_free(current);
    return result;
}

std::string currentNameOf(GtkDialog* dialog)
{
    // Allocated for the caller as well. This is the text in the name entry, which a chooser has
    // only when saving.
    gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
    const std::string result = name ? name : "";
    g_free(name);
    return result;
}

class NativeDialogs : public NativeWindowTest {
protected:
    NativeDialogs()
    {
        // The members are initialised before this body runs, so `folder` already exists. The three
        // files are made anew for each test.
        for (const char* name : {"a.jpg", "b.jpg", "c.png"})
            std::ofstream(folder.file(name)) << "x";
    }

    P<korvo::IURI> uriOfPath(const std::string& path) const { return korvo::nativePathToURI(fromUtf8(path)); }
    P<korvo::gui::IFileDialog> newFileDialog(int32_t mode, int32_t options, const char* extension = "") const
    {
        // No file and no starting folder are given. Mode 0 is the open dialog, and fileDialogSave
        // the other one used here.
        return factory->createFileDialog(mode, options, nullptr, String(extension), nullptr);
    }
    static P<korvo::gui::IFileDialogFilter> filter(const char* description, const char* pattern)
    {
        return adopt<korvo::gui::IFileDialogFilter>(
            new korvo::gui::CFileDialogFilter(String(description), String(pattern)));
    }

    // Has to stay above `folderPath`, which is initialised from it, as members are initialised in
    // the order of their declaration.
    testsupport::TemporaryFolder folder;
    std::string folderPath = folder.path().string();
    P<korvo::gui::IFileDialogFactory> factory = adopt(new korvo::gui::win32::CFileDialogFactory);
};

TEST_F(NativeDialogs, fileDialogPassesTheFilterIndexAndReadsTheOneLeftSelected)
{
    const P<korvo::gui::IFileDialog> dialog = newFileDialog(0, 0);
    dialog->addFilter(filter("Pictures", "*.jpg").get());
    dialog->addFilter(filter("Others", "*.png").get());
    // Filter indexes count from zero, so 1 is the second filter, "Others".
    dialog->setFilterIndex(1);
    std::vector<std::string> shownFilters;
    std::string shownFirst;
    // The first step records what the chooser shows and then selects the first filter in its list,
    // "Pictures". The next steps pick a file and accept.
    DialogAnswers answers({[&](GtkDialog* chooser) {
                               shownFilters = filterNamesOf(chooser);
                               shownFirst =
                                   gtk_file_filter_get_name(gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(chooser)));
                               GSList* list = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
                               gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(chooser), GTK_FILE_FILTER(list->data));
                               g_slist_free(list);
                               return true;
                           },
                           selectFiles({folder.file("a.jpg")}), respond(GTK_RESPONSE_ACCEPT)});
    ASSERT_TRUE(dialog->show());
    EXPECT_EQ(shownFilters, (std::vector<std::string>{"Pictures", "Others"}));
    EXPECT_EQ(shownFirst, "Others");
    // The index was 1 before the dialog and is 0 now, so it was read back from the chooser and not
    // just kept.
    EXPECT_EQ(dialog->getFilterIndex(), 0);
    EXPECT_EQ(pathOf(dialog->getFile().get()), folder.file("a.jpg"));
    EXPECT_EQ(selectedPathsOf(*dialog), std::vector<std::string>{folder.file("a.jpg")});
}

TEST_F(NativeDialogs, fileDialogWithoutFiltersShowsNone)
{
    const P<korvo::gui::IFileDialog> dialog = newFileDialog(0, 0);
    // Starts with an entry, so an empty list at the end proves that the step ran and found no
    // filters.
    std::vector<std::string> shownFilters{"not looked at"};
    DialogAnswers answers({[&](GtkDialog* chooser) {
                               shownFilters = filterNamesOf(chooser);
                               return true;
                           },
                           selectFiles({folder.file("c.png")}), respond(GTK_RESPONSE_ACCEPT)});
    ASSERT_TRUE(dialog->show());
    EXPECT_TRUE(shownFilters.empty());
    EXPECT_EQ(pathOf(dialog->getFile().get()), folder.file("c.png"));
}

TEST_F(NativeDialogs, saveDialogAppendsTheDefaultExtensionToANameWithoutDot)
{
    struct SCase {
        const char* typed;
        const char* saved;
    };
    // "photo" has no dot and gets ".jpg"; "photo.png" has one and keeps its own ending, even
    // though that differs from the default extension.
    const SCase cases[] = {{"photo", "photo.jpg"}, {"photo.png", "photo.png"}};
    for (const SCase& test : cases) {
        // A new dialog for each row, because a dialog keeps its chosen file and folder for the
        // next show.
        const P<korvo::gui::IFileDialog> dialog =
            newFileDialog(korvo::gui::fileDialogSave, korvo::gui::fileDialogNoOverwritePrompt, ".jpg");
        DialogAnswers answers({typeName(folderPath, test.typed), respond(GTK_RESPONSE_ACCEPT)});
        ASSERT_TRUE(dialog->show());
        EXPECT_EQ(pathOf(dialog->getFile().get()), folder.file(test.saved));
        EXPECT_EQ(selectedPathsOf(*dialog), std::vector<std::string>{folder.file(test.saved)});
    }
}

TEST_F(NativeDialogs, saveDialogAsksBeforeReplacingUnlessTheOptionSaysNot)
{
    struct SCase {
        int32_t options;
        bool asked;
    };
    // "b" becomes "b.jpg", which the fixture has created, so there is something to replace. Plain
    // "b" does not exist, and a check made before adding the extension would find nothing to ask
    // about.
    const SCase cases[] = {{0, true}, {korvo::gui::fileDialogNoOverwritePrompt, false}};
    for (const SCase& test : cases) {
        const P<korvo::gui::IFileDialog> dialog = newFileDialog(korvo::gui::fileDialogSave, test.options, ".jpg");
        bool asked = false;
        // The typed name gets its extension before the question.
        DialogAnswers answers({typeName(folderPath, "b"), respond(GTK_RESPONSE_ACCEPT), [&](GtkDialog* shown) {
                                   // The step may also meet the chooser itself, which is no
                                   // message dialog. It must leave that alone and respond only to
                                   // the question.
                                   if (!GTK_IS_MESSAGE_DIALOG(shown))
                                       return false;
                                   asked = true;
                                   gtk_dialog_response(shown, GTK_RESPONSE_ACCEPT);
                                   return true;
                               }});
        ASSERT_TRUE(dialog->show());
        EXPECT_EQ(asked, test.asked) << "options " << test.options;
        EXPECT_EQ(pathOf(dialog->getFile().get()), folder.file("b.jpg"));
    }
}

TEST_F(NativeDialogs, multipleSelectionGivesOneUriPerFile)
{
    const P<korvo::gui::IFileDialog> dialog = newFileDialog(0, korvo::gui::fileDialogMultipleSelection);
    DialogAnswers answers({selectFiles({folder.file("a.jpg"), folder.file("b.jpg"), folder.file("c.png")}),
                           respond(GTK_RESPONSE_ACCEPT)});
    ASSERT_TRUE(dialog->show());
    std::vector<std::string> chosen = selectedPathsOf(*dialog);
    // The order in which the chooser lists its selection is not fixed, so it is sorted for the
    // comparison.
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (std::vector<std::string>{folder.file("a.jpg"), folder.file("b.jpg"), folder.file("c.png")}));
    // The single file is the first of the selection in the dialog's own order, which is why the
    // unsorted list is read again here.
    EXPECT_EQ(pathOf(dialog->getFile().get()), selectedPathsOf(*dialog).front());
    // Accepting also moves the starting folder to where the files were chosen, now with a closing
    // "/".
    EXPECT_EQ(pathOf(dialog->getInitialFolder().get()), folderPath + "/");
}

TEST_F(NativeDialogs, cancelLeavesEveryMemberAsItWas)
{
    const P<korvo::IURI> file = uriOfPath(folder.file("a.jpg"));
    // Given without a closing "/". An accepted choice would store it with one, so the comparison
    // below also notices a folder that was merely rewritten.
    const P<korvo::IURI> start = uriOfPath(folderPath);
    const P<korvo::gui::IFileDialog> dialog =
        factory->createFileDialog(korvo::gui::fileDialogSave, korvo::gui::fileDialogMultipleSelection, file.get(),
                                  String(".png"), start.get());
    dialog->addFilter(filter("Pictures", "*.jpg").get());
    dialog->addFilter(filter("Others", "*.png").get());
    dialog->setFilterIndex(1);
    // A name is typed before the cancel, so the chooser does hold something that must not get into
    // the dialog's members.
    DialogAnswers answers({typeName(folderPath, "other.png"), respond(GTK_RESPONSE_CANCEL)});
    EXPECT_FALSE(dialog->show());
    EXPECT_EQ(pathOf(dialog->getFile().get()), folder.file("a.jpg"));
    EXPECT_EQ(pathOf(dialog->getInitialFolder().get()), folderPath);
    EXPECT_EQ(dialog->getFilterIndex(), 1);
    EXPECT_EQ(dialog->getFilterCount(), 2);
    EXPECT_EQ(utf8(dialog->getDefaultExtension()), ".png");
    // The file passed at creation is not a selection: the list stays empty although getFile still
    // gives "a.jpg".
    EXPECT_TRUE(selectedPathsOf(*dialog).empty());
}

TEST_F(NativeDialogs, aSecondShowStartsInTheFolderOfTheFirstChoice)
{
    const std::string sub = folder.file("sub");
    std::filesystem::create_directory(sub);
    std::ofstream(sub + "/d.jpg") << "x";
    const P<korvo::gui::IFileDialog> dialog = newFileDialog(0, 0);
    DialogAnswers first({selectFiles({sub + "/d.jpg"}), respond(GTK_RESPONSE_ACCEPT)});
    ASSERT_TRUE(dialog->show());
    EXPECT_EQ(pathOf(dialog->getInitialFolder().get()), sub + "/");

    // The file of the first choice would point to the same folder. With it cleared, only the
    // remembered starting folder can lead the second show there.
    dialog->setFile(nullptr);
    std::string startedIn;
    DialogAnswers second({[&](GtkDialog* chooser) {
        startedIn = currentFolderOf(chooser);
        gtk_dialog_response(chooser, GTK_RESPONSE_CANCEL);
        return true;
    }});
    EXPECT_FALSE(dialog->show());
    // GTK names its current folder without a closing "/", so this compares with `sub` while the
    // dialog's own member has the slash.
    EXPECT_EQ(startedIn, sub);
}

// Guards the initial name copied into the name buffer without a bound.
TEST_F(NativeDialogs, anOverlongInitialNameIsCutToTheBuffer)
{
    // One path component of 40000 characters, longer than the whole name buffer. Such a file need
    // not exist, as the dialog only proposes the name.
    const std::string longPath = folderPath + "/" + std::string(40000, 'n');
    const P<korvo::gui::IFileDialog> dialog =
        factory->createFileDialog(korvo::gui::fileDialogSave, 0, uriOfPath(longPath).get(), String(), nullptr);
    std::string shownName;
    std::string shownFolder;
    DialogAnswers answers({[&](GtkDialog* chooser) {
        shownName = currentNameOf(chooser);
        shownFolder = currentFolderOf(chooser);
        gtk_dialog_response(chooser, GTK_RESPONSE_CANCEL);
        return true;
    }});
    EXPECT_FALSE(dialog->show());
    // The folder stands at the front of the path, so cutting the end must leave it whole.
    EXPECT_EQ(shownFolder, folderPath);
    // 32765 units of the path: the folder, its "/" and the rest of the name.
    EXPECT_EQ(shownName, std::string(32765 - folderPath.size() - 1, 'n'));
}

// Guards the "\" appended to the chosen folder: "\" is a character of a name
// here, and "/" is the separator.
TEST_F(NativeDialogs, theChosenFolderGetsASlashUnlessItEndsInOne)
{
    // A folder whose name really ends in a backslash. Code that took the backslash for a separator
    // would think the path already closed and add nothing.
    const std::string back = folder.file("back\\");
    std::filesystem::create_directory(back);
    for (const char* name : {"x.jpg", "y.jpg"})
        std::ofstream(back + "/" + name) << "x";
    struct SCase {
        std::vector<std::string> chosen;
    };
    // Two files and one file are both tried with multiple selection on, because both kinds of
    // answer have to end in the same folder.
    const SCase cases[] = {{{back + "/x.jpg", back + "/y.jpg"}}, {{back + "/x.jpg"}}};
    for (const SCase& test : cases) {
        const P<korvo::gui::IFileDialog> dialog = newFileDialog(0, korvo::gui::fileDialogMultipleSelection);
        DialogAnswers answers({selectFiles(test.chosen), respond(GTK_RESPONSE_ACCEPT)});
        ASSERT_TRUE(dialog->show());
        std::vector<std::string> chosen = selectedPathsOf(*dialog);
        std::sort(chosen.begin(), chosen.end());
        EXPECT_EQ(chosen, test.chosen);
        // The full ending is a backslash followed by "/": the first belongs to the name, the
        // second closes the folder.
        EXPECT_EQ(pathOf(dialog->getInitialFolder().get()), back + "/");
    }
}

TEST_F(NativeDialogs, folderDialogOpensAtItsFolderAndKeepsItWhenCancelled)
{
    testsupport::ScopedGlobalSystem platformSystem{adopt<korvo::ISystem>(new korvo::win32::CSystem)};
    const std::string start = folder.file("start");
    std::filesystem::create_directory(start);
    const P<korvo::gui::IFolderDialog> dialog =
        adopt(new korvo::gui::win32::CFolderDialogFactory)->createFolderDialog(String("Backups"));
    dialog->setOwnerFrail(frame.get());
    // The folder is given without a closing "/", and after the accept it comes back with one.
    dialog->setFolder(uriOfPath(start).get());
    std::string openedAt;
    GtkWindow* parent = nullptr;
    DialogAnswers answers({[&](GtkDialog* chooser) {
        openedAt = currentFolderOf(chooser);
        parent = gtk_window_get_transient_for(GTK_WINDOW(chooser));
        // The chooser may not report its folder right away. Returning false without a response
        // leaves it open, where accepting at once would record an empty folder.
        if (openedAt.empty())
            return false;
        gtk_dialog_response(chooser, GTK_RESPONSE_ACCEPT);
        return true;
    }});
    ASSERT_TRUE(dialog->show());
    EXPECT_EQ(openedAt, start);
    // The chooser has to stand over the top-level window behind the owner, or it could disappear
    // behind the frame.
    EXPECT_EQ(parent, GTK_WINDOW(winapi::display::nativeOf(windowOf(frame.get()))->toplevel));
    EXPECT_EQ(pathOf(dialog->getFolder().get()), start + "/");
    EXPECT_EQ(utf8(dialog->getTitle()), "Backups");

    // The second show is cancelled, and the folder of the first accept has to stay.
    DialogAnswers cancel({respond(GTK_RESPONSE_CANCEL)});
    EXPECT_FALSE(dialog->show());
    EXPECT_EQ(pathOf(dialog->getFolder().get()), start + "/");
}

// The choosers' titles read the running language's texts (as the German
// pack gives them); English without a language. They were English always.
TEST_F(NativeDialogs, fileAndFolderDialogsAreTitledInTheRunningLanguage)
{
    testsupport::ScopedGlobalSystem platformSystem{adopt<korvo::ISystem>(new korvo::win32::CSystem)};
    // The localizer is a process-wide global, so the one in place is kept here and put back after
    // the loop for the tests that follow.
    const P<korvo::IStringLocalizer> previous = korvo::IStringLocalizer::global;
    const P<korvo::CStringLocalizer> german = adopt(new korvo::CStringLocalizer);
    // The table holds only the ends of the keys; the common prefix is added below. The texts have
    // characters outside ASCII and therefore go through fromUtf8.
    for (const auto& [key, text] : {std::pair{"CFileDialog.openTitle", "\u00D6ffnen"},
                                    {"CFileDialog.saveTitle", "Speichern unter"},
                                    {"CFolderDialog.title", "Ordner ausw\u00E4hlen"}})
        german->setText(fromUtf8(std::string("korvo.gui.win32.") + key), fromUtf8(text));
    enum class EChooser { openFile, saveFile, chooseFolder };
    struct SCase {
        const char* name;
        korvo::P<korvo::IStringLocalizer> localizer;
        EChooser chooser;
        const char* title;
    };
    // Each chooser appears once with the German localizer and once with none. The null rows follow
    // the German ones, so a title kept from an earlier show would be noticed.
    const SCase cases[] = {
        {"German open", german, EChooser::openFile, "\u00D6ffnen"},
        {"German save", german, EChooser::saveFile, "Speichern unter"},
        {"German folder", german, EChooser::chooseFolder, "Ordner ausw\u00E4hlen"},
        {"English open", nullptr, EChooser::openFile, "Open"},
        {"English save", nullptr, EChooser::saveFile, "Save As"},
        {"English folder", nullptr, EChooser::chooseFolder, "Select Folder"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Set before the dialog is created, so the row holds no matter whether the title is read
        // at creation or at show.
        korvo::IStringLocalizer::global = test.localizer;
        std::string title;
        DialogAnswers answers({[&](GtkDialog* chooser) {
            title = gtk_window_get_title(GTK_WINDOW(chooser));
            // The title is all that is needed, so the chooser is cancelled and show() has to
            // answer false.
            gtk_dialog_response(chooser, GTK_RESPONSE_CANCEL);
            return true;
        }});
        if (test.chooser == EChooser::chooseFolder) {
            const P<korvo::gui::IFolderDialog> dialog =
                adopt(new korvo::gui::win32::CFolderDialogFactory)->createFolderDialog(String("Backups"));
            // "Backups" is the dialog's own title, but the chooser window carries the localized
            // "Select Folder" text.
            EXPECT_FALSE(dialog->show());
        } else {
            EXPECT_FALSE(
                newFileDialog(test.chooser == EChooser::saveFile ? korvo::gui::fileDialogSave : 0, 0)->show());
        }
        EXPECT_EQ(title, test.title);
    }
    korvo::IStringLocalizer::global = previous;
}

TEST_F(NativeDialogs, messageBoxAnswersForEachButtonSetAndClosing)
{
    struct SCase {
        int32_t buttonSet;
        int response;
        int32_t answer;
    };
    // Closing the window without a button answers OK where OK is the sole button, and Cancel for
    // the yes-no-cancel set. Abort has no answer of its own and comes back as Cancel.
    const SCase cases[] = {
        {korvo::gui::messageBoxOk, IDOK, korvo::gui::messageBoxAnswerOk},
        {korvo::gui::messageBoxOk, GTK_RESPONSE_DELETE_EVENT, korvo::gui::messageBoxAnswerOk},
        {korvo::gui::messageBoxOkCancel, IDCANCEL, korvo::gui::messageBoxAnswerCancel},
        {korvo::gui::messageBoxYesNo, IDYES, korvo::gui::messageBoxAnswerYes},
        {korvo::gui::messageBoxYesNo, IDNO, korvo::gui::messageBoxAnswerNo},
        {korvo::gui::messageBoxYesNoCancel, GTK_RESPONSE_DELETE_EVENT, korvo::gui::messageBoxAnswerCancel},
        {korvo::gui::messageBoxRetryCancel, IDRETRY, korvo::gui::messageBoxAnswerRetry},
        {korvo::gui::messageBoxAbortRetryIgnore, IDABORT, korvo::gui::messageBoxAnswerCancel},
        {korvo::gui::messageBoxAbortRetryIgnore, IDIGNORE, korvo::gui::messageBoxAnswerIgnore},
        // Not a set: OK alone.
        {9, IDOK, korvo::gui::messageBoxAnswerOk},
    };
    const P<korvo::gui::IMessageBoxFactory> boxes = adopt(new korvo::gui::win32::CMessageBoxFactory);
    for (const SCase& test : cases) {
        const P<korvo::gui::IMessageBox> box =
            boxes->createMessageBox(String("Title"), String("Text"), korvo::gui::messageBoxQuestion, test.buttonSet);
        // -1 stands for "not shown yet"; it must not be confused with an answer.
        EXPECT_EQ(box->getResult(), -1);
        // The buttons carry the Windows ids as their GTK response numbers, so an id such as IDYES
        // can be given as the response directly.
        DialogAnswers answers({respond(test.response)});
        EXPECT_EQ(box->show(), test.answer) << test.buttonSet << " " << test.response;
        EXPECT_EQ(box->getResult(), test.answer);
    }
}

TEST_F(NativeDialogs, messageBoxShowsItsIconOverItsOwner)
{
    struct SCase {
        int32_t icon;
        GtkMessageType shown;
    };
    // The last row takes a number that is none of the icons and has to fall back to the
    // information icon.
    const SCase cases[] = {
        {korvo::gui::messageBoxInformation, GTK_MESSAGE_INFO},
        {korvo::gui::messageBoxQuestion, GTK_MESSAGE_QUESTION},
        {korvo::gui::messageBoxWarning, GTK_MESSAGE_WARNING},
        {korvo::gui::messageBoxError, GTK_MESSAGE_ERROR},
        {9, GTK_MESSAGE_INFO},
    };
    const P<korvo::gui::IMessageBoxFactory> boxes = adopt(new korvo::gui::win32::CMessageBoxFactory);
    const P<testsupport::CTestWindow> child = addChild("child");
    for (const SCase& test : cases) {
        // No row expects this type, so a box whose icon was never read fails the comparison.
        GtkMessageType shown = GTK_MESSAGE_OTHER;
        GtkWindow* parent = nullptr;
        DialogAnswers answers({[&](GtkDialog* box) {
            g_object_get(box, "message-type", &shown, nullptr);
            parent = gtk_window_get_transient_for(GTK_WINDOW(box));
            gtk_dialog_response(box, IDOK);
            return true;
        }});
        // The button set 9 is not a set either and gives the single OK button, which is why IDOK
        // is a valid response in each row.
        EXPECT_EQ(boxes->showMessageBox(child.get(), String("Title"), String("Text"), test.icon, 9),
                  korvo::gui::messageBoxAnswerOk);
        EXPECT_EQ(shown, test.shown) << "icon " << test.icon;
        // The owner passed in is a child window, but a box can only stand over a top-level one, so
        // it has to find its way up to the frame's.
        EXPECT_EQ(parent, GTK_WINDOW(winapi::display::nativeOf(windowOf(frame.get()))->toplevel));
    }
}

// The buttons read the running language's labels (as the German pack gives
// them), whatever the process's locale; English without a language.
TEST_F(NativeDialogs, messageBoxButtonsReadTheRunningLanguage)
{
    // Kept for the end of the test, since the loop replaces the process-wide localizer.
    const P<korvo::IStringLocalizer> previous = korvo::IStringLocalizer::global;
    const P<korvo::CStringLocalizer> german = adopt(new korvo::CStringLocalizer);
    // The underscore marks the letter GTK uses as the keyboard shortcut; it is part of the label
    // text and is therefore expected in the comparisons too.
    for (const auto& [key, text] : {std::pair{"yesButton", "_Ja"},
                                    {"noButton", "_Nein"},
                                    {"cancelButton", "_Abbrechen"},
                                    {"okButton", "_OK"},
                                    {"retryButton", "_Wiederholen"}})
        german->setText(String::fromLatin1((std::string("korvo.gui.win32.CMessageBox.") + key).c_str()),
                        String::fromLatin1(text));
    struct SCase {
        korvo::P<korvo::IStringLocalizer> localizer;
        int32_t buttonSet;
        std::vector<std::string> labels;
    };
    const SCase cases[] = {
        {german, korvo::gui::messageBoxYesNoCancel, {"_Ja", "_Nein", "_Abbrechen"}},
        {german, korvo::gui::messageBoxRetryCancel, {"_Wiederholen", "_Abbrechen"}},
        {nullptr, korvo::gui::messageBoxYesNo, {"_Yes", "_No"}},
    };
    const P<korvo::gui::IMessageBoxFactory> boxes = adopt(new korvo::gui::win32::CMessageBoxFactory);
    for (const SCase& test : cases) {
        korvo::IStringLocalizer::global = test.localizer;
        std::vector<std::string> labels;
        DialogAnswers answers({[&](GtkDialog* box) {
            // Ends up as the last button found, so the box is closed with a response it really
            // offers: IDNO for the yes-no set, IDCANCEL for the sets that have Cancel.
            int shown = IDOK;
            // The order of this list, not the layout of the box, decides the order of `labels`.
            // For the yes-no-cancel set it finds Yes, No and Cancel, which gives "_Ja", "_Nein",
            // "_Abbrechen".
            for (const int answer : {IDOK, IDYES, IDNO, IDRETRY, IDCANCEL}) {
                // GTK answers null for a response without a button, so ids outside the set are
                // skipped.
                if (GtkWidget* button = gtk_dialog_get_widget_for_response(box, answer)) {
                    labels.emplace_back(gtk_button_get_label(GTK_BUTTON(button)));
                    shown = answer;
                }
            }
            gtk_dialog_response(box, shown);
            return true;
        }});
        boxes->showMessageBox(nullptr, String("Title"), String("Text"), korvo::gui::messageBoxQuestion,
                              test.buttonSet);
        EXPECT_EQ(labels, test.labels) << test.buttonSet;
    }
    // Puts the former localizer back; otherwise later tests would run with the last row's null
    // one.
    korvo::IStringLocalizer::global = previous;
}

}
