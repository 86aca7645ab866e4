// GetOpenFileNameW, GetSaveFileNameW and SHBrowseForFolderW on the display:
// filters and the filter index, the buffer form of the chosen files, the
// default extension and the overwrite question, the starting folder and
// name, cancelling, and the folder browser's callback. Each dialog is
// answered from our own queue through DialogAnswers.
#include <gtest/gtest.h>

#include "support/TemporaryFolder.h"
#include "support/Utf16.h"
#include "support/display/DialogAnswers.h"
#include "support/display/TestWindows.h"

#include "winapi/comdlg32.h"
#include "winapi/linux.h"
#include "winapi/shell32.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Xlib's macros last, after the layer's headers.
#include "support/display/DialogClicks.h"

using namespace displaytest;
using testsupport::utf16;
using testsupport::utf8;

namespace {

// Pairs of a name and its patterns, each ended by a null. The literal's own terminator follows the
// last one and makes the empty text that ends the list. nFilterIndex counts the pairs from 1, so 2
// means Texts.
constexpr char16_t twoFilters[] = u"Pictures\0*.JPG;*.png\0Texts\0*.txt\0";

// A dialog structure over its own name buffer.
struct SFileDialog {
    // The dialog structure points into this object's own buffer, so a copy would still write to
    // the original's. Tests make one in place and pass the address of its dialog member.
    explicit SFileDialog(const std::u16string& initial = u"", DWORD size = 4096) : buffer(size, u'\0')
    {
        // Replaces as many units as it puts in, so the buffer keeps its size: "start.jpg" takes
        // the first nine of 4096 and the rest stay null, which also terminates the name.
        buffer.replace(0, initial.size(), initial);
        dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
        dialog.lpstrFile = buffer.data();
        dialog.nMaxFile = size;
        dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    }
    // The terminated texts from nFileOffset on.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        // Stops at the first empty text. One chosen file gives one name, as the offset points past
        // its folder; several give every name up to the double null.
        for (size_t at = dialog.nFileOffset; at < buffer.size() && buffer[at]; at = buffer.find(u'\0', at) + 1)
            found.push_back(utf8(buffer.c_str() + at));
        return found;
    }
    // Reads up to the first null: the whole path of a single file, but only the folder when
    // several were chosen.
    std::string text() const { return utf8(buffer.c_str()); }

    std::u16string buffer;
    std::u16string initialFolder;
    // Value-initialised, so whatever a test leaves alone is null or zero: no owner, no filter, no
    // starting folder.
    OPENFILENAMEW dialog{};
};

class FileDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        // GoogleTest builds the fixture anew for every test, so files that one test adds or saves
        // over are not there for the next. The extension in capitals is for the filters that
        // ignore case.
        for (const char* name : {"a.jpg", "b.JPG", "c.png", "notes.txt"})
            std::ofstream(folder.file(name)) << "x";
    }

    std::string path(const char* name) const { return folder.file(name); }

    testsupport::TemporaryFolder folder;
};

// In the chooser's order, so element 0 is the filter that nFilterIndex calls 1. The filters still
// belong to the chooser and may be used only while it exists.
std::vector<GtkFileFilter*> filtersOf(GtkDialog* dialog)
{
    std::vector<GtkFileFilter*> filters;
    GSList* list = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(dialog));
    for (GSList* entry = list; entry; entry = entry->next)
        filters.push_back(GTK_FILE_FILTER(entry->data));
    // Frees the list's links alone; the filters in it are not ours to release.
    g_slist_free(list);
    return filters;
}

std::string currentFolderOf(GtkDialog* dialog)
{
    // GTK returns null while the chooser shows no folder, as in its recent files. That becomes an
    // empty text, which callers take as not there yet. The string is ours to free.
    gchar* current = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
    const std::string result = current ? current : "";
    g_free(current);
    return result;
}

TEST_F(FileDialogs, showTheFilterOfTheIndexAndReportTheOneLeftSelected)
{
    SFileDialog open;
    open.dialog.lpstrFilter = twoFilters;
    open.dialog.nFilterIndex = 2;
    std::string shownFirst;
    // The answers have to be in place before the call, which returns only when the dialog has
    // ended. They run in order: look at the filter and change it, choose the file, accept.
    DialogAnswers answers({[&](GtkDialog* dialog) {
                               shownFirst =
                                   gtk_file_filter_get_name(gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog)));
                               gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(dialog), filtersOf(dialog).at(0));
                               return true;
                           },
                           selectFiles({path("a.jpg")}), respond(GTK_RESPONSE_ACCEPT)});
    ASSERT_TRUE(GetOpenFileNameW(&open.dialog));
    EXPECT_EQ(shownFirst, "Texts");
    // The program asked for 2 and the first filter was selected meanwhile, so the index written
    // back is 1.
    EXPECT_EQ(open.dialog.nFilterIndex, 1u);
    EXPECT_EQ(open.text(), path("a.jpg"));
}

TEST_F(FileDialogs, matchPatternsIgnoringCase)
{
    struct SCase {
        size_t filter;
        const char* name;
        bool shown;
    };
    // The filter here counts from 0. "d.jpeg" and "jpg" are near misses: the one has another
    // extension, the other lacks the dot that *.jpg demands. "c.Png" matches neither spelling in
    // the list letter for letter.
    const SCase cases[] = {
        {0, "a.jpg", true}, {0, "b.JPG", true},     {0, "c.Png", true},  {0, "d.jpeg", false},
        {0, "jpg", false},  {1, "NOTES.TXT", true}, {1, "a.jpg", false},
    };
    SFileDialog open;
    open.dialog.lpstrFilter = twoFilters;
    std::vector<GtkFileFilter*> filters;
    std::vector<bool> shown;
    DialogAnswers answers({[&](GtkDialog* dialog) {
        filters = filtersOf(dialog);
        for (const SCase& test : cases) {
            GtkFileFilterInfo info{};
            // The filter reads only the fields named here, so the names need no files on disk.
            info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
            info.display_name = test.name;
            // A filter that is missing counts as not shown and reads nothing beyond the vector;
            // the check of the size below then reports it.
            shown.push_back(test.filter < filters.size() && gtk_file_filter_filter(filters[test.filter], &info));
        }
        gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
        return true;
    }});
    EXPECT_FALSE(GetOpenFileNameW(&open.dialog));
    // After the dialog only the count is used, since the pointers were the chooser's.
    ASSERT_EQ(filters.size(), 2u);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shown.at(i), cases[i].shown) << cases[i].name;
}

TEST_F(FileDialogs, writeSeveralChosenFilesAsFolderAndNames)
{
    SFileDialog open;
    open.dialog.Flags |= OFN_ALLOWMULTISELECT;
    // Shows the three files to choose.
    open.dialog.lpstrFilter = u"Pictures\0*.jpg;*.png\0";
    bool multiple = false;
    DialogAnswers answers({[&](GtkDialog* dialog) {
                               multiple = gtk_file_chooser_get_select_multiple(GTK_FILE_CHOOSER(dialog));
                               return true;
                           },
                           selectFiles({path("a.jpg"), path("b.JPG"), path("c.png")}),
                           respond(GTK_RESPONSE_ACCEPT)});
    ASSERT_TRUE(GetOpenFileNameW(&open.dialog));
    EXPECT_TRUE(multiple);
    EXPECT_EQ(open.text(), folder.path().string());
    // With several files the buffer holds folder, null, name, null, name and so on. The first name
    // starts one past the folder's terminator: for a folder of 12 characters, at 13.
    EXPECT_EQ(open.dialog.nFileOffset, folder.path().string().size() + 1);
    std::vector<std::string> names = open.names();
    // The order in which the chooser returns a selection is not part of what is tested.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "b.JPG", "c.png"}));
}

TEST_F(FileDialogs, leaveEverythingAsItWasWhenCancelled)
{
    SFileDialog open(u"start.jpg");
    open.dialog.lpstrFilter = twoFilters;
    open.dialog.nFilterIndex = 2;
    const std::u16string before = open.buffer;
    // A file is selected before the cancel, so there is a choice that could wrongly be written
    // back.
    DialogAnswers answers({selectFiles({path("notes.txt")}), respond(GTK_RESPONSE_CANCEL)});
    EXPECT_FALSE(GetOpenFileNameW(&open.dialog));
    // Both a cancel and a failure return FALSE. Only the zero here tells the program that the user
    // cancelled.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // Compares all 4096 units, so anything written behind the name's terminator shows too.
    EXPECT_EQ(open.buffer, before);
    EXPECT_EQ(open.dialog.nFilterIndex, 2u);
    EXPECT_EQ(open.dialog.nFileOffset, 0);
}

TEST_F(FileDialogs, startInTheFolderOfTheNameOrTheInitialFolder)
{
    const std::string sub = path("sub");
    std::filesystem::create_directory(sub);
    struct SCase {
        std::u16string file;
        std::u16string initialFolder;
        std::string folder;
        std::string name;
    };
    // A folder in the name wins over the initial folder, a bare name goes into the initial folder,
    // and with no name the initial folder is shown with the name left empty.
    const SCase cases[] = {
        {utf16(sub + "/x.jpg"), utf16(folder.path().string()), sub, "x.jpg"},
        {u"y.jpg", utf16(sub), sub, "y.jpg"},
        {u"", utf16(sub), sub, ""},
    };
    for (const SCase& test : cases) {
        SFileDialog save(test.file);
        save.dialog.lpstrInitialDir = test.initialFolder.c_str();
        std::string shownFolder;
        std::string shownName;
        DialogAnswers answers({[&](GtkDialog* dialog) {
            shownFolder = currentFolderOf(dialog);
            // The name field exists only in a chooser that saves, which is why this test uses
            // GetSaveFileNameW. The string is ours to free.
            gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
            shownName = name ? name : "";
            g_free(name);
            gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
            return true;
        }});
        EXPECT_FALSE(GetSaveFileNameW(&save.dialog));
        EXPECT_EQ(shownFolder, test.folder) << utf8(test.file);
        EXPECT_EQ(shownName, test.name) << utf8(test.file);
    }
}

TEST_F(FileDialogs, appendTheDefaultExtensionToANameWithoutDot)
{
    struct SCase {
        const char* typed;
        const char* chosen;
    };
    // "photo" has no dot and gets ".jpg". "photo.png" has an extension already and must not become
    // "photo.png.jpg".
    const SCase cases[] = {{"photo", "photo.jpg"}, {"photo.png", "photo.png"}};
    for (const SCase& test : cases) {
        SFileDialog save;
        save.dialog.lpstrDefExt = u"jpg";
        DialogAnswers answers({typeName(folder.path().string(), test.typed), respond(GTK_RESPONSE_ACCEPT)});
        ASSERT_TRUE(GetSaveFileNameW(&save.dialog));
        EXPECT_EQ(save.text(), path(test.chosen));
        // The name found at nFileOffset must carry the added extension too, not just the text
        // typed.
        EXPECT_EQ(save.names(), std::vector<std::string>{test.chosen});
    }
}

TEST_F(FileDialogs, askBeforeAnsweringAFileThatExists)
{
    // The name with its default extension is the one asked about.
    SFileDialog save;
    save.dialog.lpstrDefExt = u"jpg";
    save.dialog.Flags |= OFN_OVERWRITEPROMPT;
    std::string question;
    // Typing "a" means a.jpg, which SetUp made, so the question comes. Cancelling it brings the
    // chooser back, where "fresh" becomes fresh.jpg; no such file exists and the call returns
    // without asking again.
    DialogAnswers answers({typeName(folder.path().string(), "a"), respond(GTK_RESPONSE_ACCEPT),
                           [&](GtkDialog* dialog) {
                               // False means that the dialog waited for is not up yet: the chooser
                               // may still be the one in front.
                               if (!GTK_IS_MESSAGE_DIALOG(dialog))
                                   return false;
                               gchar* text = nullptr;
                               // Reading a string property gives a copy, which has to be freed.
                               g_object_get(dialog, "text", &text, nullptr);
                               question = text ? text : "";
                               g_free(text);
                               gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
                               return true;
                           },
                           typeName(folder.path().string(), "fresh"), respond(GTK_RESPONSE_ACCEPT)});
    ASSERT_TRUE(GetSaveFileNameW(&save.dialog));
    EXPECT_NE(question.find("a.jpg"), std::string::npos) << question;
    EXPECT_EQ(save.text(), path("fresh.jpg"));

    // Without the flag nobody asks.
    SFileDialog quiet;
    DialogAnswers quietAnswers({typeName(folder.path().string(), "c.png"), respond(GTK_RESPONSE_ACCEPT)});
    ASSERT_TRUE(GetSaveFileNameW(&quiet.dialog));
    EXPECT_EQ(quiet.text(), path("c.png"));
    // Two answers and two dialogs seen, the last still the chooser: c.png exists, yet no question
    // came between.
    EXPECT_EQ(quietAnswers.seen().size(), 2u);
    EXPECT_FALSE(GTK_IS_MESSAGE_DIALOG(quietAnswers.seen().back()));
}

// The replace question shows over the chooser with the keyboard, and the
// chooser runs on over its owner, which stays disabled. Guards the chooser
// that ran again behind its owner, brought forward between the runs, where
// no window manager lifts it: the owner took no click.
TEST_F(FileDialogs, askAboutReplacingOverTheChooserWhichRunsOnOverItsOwner)
{
    TestWindowClass windowClass(u"Test.FileDialog.Owner");
    // Larger than the chooser, which shows centred over it.
    const HWND owner = windowClass.topLevel(RECT{0, 0, 1100, 800}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(pumpUntil([&] { return testWindows().paints[owner] > 0; }));
    XTestInput input;
    // Asks the X server which window has the keyboard, not GTK, which could believe itself active.
    // A dialog not realised yet has no window and counts as without it.
    const auto holdsKeyboard = [&](GtkDialog* dialog) {
        GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(dialog));
        return shown && xFocusIsIn(input.display(), GDK_WINDOW_XID(shown));
    };
    SFileDialog save;
    save.dialog.hwndOwner = owner;
    save.dialog.lpstrDefExt = u"jpg";
    save.dialog.Flags |= OFN_OVERWRITEPROMPT;
    // Starts as true so that the check below fails if the step that reads it never runs.
    bool ownerEnabledMeanwhile = true;
    DialogAnswers answers(
        {typeName(folder.path().string(), "a"), respond(GTK_RESPONSE_ACCEPT),
         // Escape on the question: "no".
         pressKey(input, XK_Escape, [](GtkDialog* dialog) { return GTK_IS_MESSAGE_DIALOG(dialog); }),
         [&](GtkDialog* dialog) {
             // After Escape the question has to be gone and the chooser must hold the keyboard
             // again. Only then does the owner's state tell whether it stayed disabled between the
             // two runs.
             if (GTK_IS_MESSAGE_DIALOG(dialog) || !holdsKeyboard(dialog))
                 return false;
             ownerEnabledMeanwhile = IsWindowEnabled(owner) != FALSE;
             return true;
         },
         typeName(folder.path().string(), "fresh"), respond(GTK_RESPONSE_ACCEPT)});
    ASSERT_TRUE(GetSaveFileNameW(&save.dialog));
    EXPECT_EQ(save.text(), path("fresh.jpg"));
    EXPECT_FALSE(ownerEnabledMeanwhile);
    // The owner must take input again once the call has returned.
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// A name that is no UTF-8 (Latin-1 bytes from an old archive) was hidden by
// every pattern, as GTK shows it with a note appended, and refused when it
// was chosen.
TEST_F(FileDialogs, showAndAnswerANameThatIsNoUtf8ByItsBytes)
{
    // E9 is é in Latin-1. Followed by a dot it is no valid UTF-8 sequence, so the name cannot be
    // converted as UTF-8.
    const std::string latin1 = path("caf\xE9.jpg");
    std::ofstream(latin1) << "x";
    SFileDialog open;
    open.dialog.lpstrFilter = u"Pictures\0*.jpg\0";
    bool shown = false;
    DialogAnswers answers({[&](GtkDialog* dialog) {
                               // What the chooser tells the filter of the file.
                               GtkFileFilterInfo info{};
                               // Both names are given, as only the bytes end in ".jpg"; the
                               // display name ends in the note and cannot match the pattern.
                               info.contains =
                                   GtkFileFilterFlags(GTK_FILE_FILTER_FILENAME | GTK_FILE_FILTER_DISPLAY_NAME);
                               info.filename = latin1.c_str();
                               info.display_name = "caf\uFFFD.jpg (invalid encoding)";
                               shown = gtk_file_filter_filter(filtersOf(dialog).at(0), &info);
                               return true;
                           },
                           selectFiles({latin1}), respond(GTK_RESPONSE_ACCEPT)});
    ASSERT_TRUE(GetOpenFileNameW(&open.dialog)) << CommDlgExtendedError();
    EXPECT_TRUE(shown);
    // Turned back into bytes before comparing, since the UTF-16 form of such a name is no ordinary
    // text.
    EXPECT_EQ(winapi::fileNameFromUtf16(open.buffer.c_str()), latin1);
}

// A folder or a name that is no UTF-8 was turned into U+FFFD on its way
// into the chooser: Save As opened in the working folder with a mangled
// name that Return then wrote there (or beside the original), and Open
// started on the recent files. The chooser starts where the bytes say,
// shows the name readably, and Return answers the bytes.
TEST_F(FileDialogs, keepTheBytesOfAFolderOrNameThatIsNoUtf8AndShowThemReadably)
{
    const std::string legacy = path("caf\xE9");
    std::filesystem::create_directory(legacy);
    // The same name exists inside the folder and beside it, so an answer from the wrong folder is
    // a real file and only the full path tells them apart.
    for (const std::string& file : {legacy + "/caf\xE9.jpg", legacy + "/photo.jpg", path("caf\xE9.jpg")})
        std::ofstream(file) << "x";
    struct SCase {
        bool save;
        std::string file;
        std::string initialFolder;
        std::string shownFolder;
        std::string shownName;
        std::string answer;
    };
    // Four saves and two opens: a full path without an initial folder, a bare name in the odd
    // folder and in a plain one, and a plain name in the odd folder. Opening has no name field, so
    // its shown name stays empty.
    const SCase cases[] = {
        {true, legacy + "/caf\xE9.jpg", "", legacy, "caf\u00E9.jpg", legacy + "/caf\xE9.jpg"},
        {true, "caf\xE9.jpg", legacy, legacy, "caf\u00E9.jpg", legacy + "/caf\xE9.jpg"},
        {true, "caf\xE9.jpg", folder.path().string(), folder.path().string(), "caf\u00E9.jpg", path("caf\xE9.jpg")},
        {true, "photo.jpg", legacy, legacy, "photo.jpg", legacy + "/photo.jpg"},
        {false, legacy + "/caf\xE9.jpg", "", legacy, "", legacy + "/caf\xE9.jpg"},
        {false, "photo.jpg", legacy, legacy, "", legacy + "/photo.jpg"},
    };
    XTestInput input;
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << (test.save ? "save " : "open ") << test.file << " in "
                                        << test.initialFolder);
        SFileDialog chooser(winapi::utf16FromFileName(test.file));
        // Kept in a variable of its own because the dialog structure stores only a pointer, which
        // must stay valid until the call returns.
        const std::u16string initialFolder = winapi::utf16FromFileName(test.initialFolder);
        chooser.dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
        // The unit DCE9 is a lone low surrogate carrying the byte E9, DC00 + E9. The title must
        // show it as é, as the expectation below says.
        chooser.dialog.lpstrTitle = u"Keep caf\xDCE9";
        std::string shownFolder;
        std::string shownName;
        std::string title;
        // Return is pressed once this function gives true, so what it reads is what the user would
        // see just before the key.
        DialogAnswers answers({pressKey(input, XK_Return, [&](GtkDialog* dialog) {
            auto* files = GTK_FILE_CHOOSER(dialog);
            shownFolder = currentFolderOf(dialog);
            title = gtk_window_get_title(GTK_WINDOW(dialog));
            // A save answers the name field, which is filled from the start, so there is nothing
            // more to wait for.
            if (test.save) {
                gchar* name = gtk_file_chooser_get_current_name(files);
                shownName = name ? name : "";
                g_free(name);
                return true;
            }
            // Open answers the selection, which shows once the folder is read.
            return selectedFileNames(dialog) == std::vector<std::string>{test.answer};
        })});
        const BOOL chosen = test.save ? GetSaveFileNameW(&chooser.dialog) : GetOpenFileNameW(&chooser.dialog);
        ASSERT_TRUE(chosen) << CommDlgExtendedError();
        EXPECT_EQ(shownFolder, test.shownFolder);
        EXPECT_EQ(shownName, test.shownName);
        EXPECT_EQ(title, "Keep caf\u00E9");
        EXPECT_EQ(winapi::fileNameFromUtf16(chooser.buffer.c_str()), test.answer);
    }
}

// The choosers' buttons spoke the system's language, not the program's.
TEST_F(FileDialogs, speakTheLanguageTheProgramSets)
{
    // Its destructor runs however the test ends, so a language set here does not reach the dialogs
    // of later tests.
    struct SRestore {
        ~SRestore() { winapi::setToolkitLanguage(nullptr); }
    } const restore;
    struct SCase {
        const char16_t* tag;
        const char* cancel;
        const char* save;
        const char* select;
    };
    // A region or a different case must not matter: "de-CH" gives the German labels and "en-us"
    // the English ones. The last three rows fall back to the process's own language and expect
    // that to be English.
    const SCase cases[] = {
        {u"de", "_Abbrechen", "_Speichern", "Aus_w\u00E4hlen"},
        {u"de-CH", "_Abbrechen", "_Speichern", "Aus_w\u00E4hlen"},
        {u"en-us", "_Cancel", "_Save", "_Select"},
        // No language: the one the process started with.
        {u"", "_Cancel", "_Save", "_Select"},
        {u"1-x", "_Cancel", "_Save", "_Select"},
        {nullptr, "_Cancel", "_Save", "_Select"},
    };
    // A missing button gives an empty text, so the comparison fails with a message instead of
    // reading a null label. The underscore in a label marks its access key.
    const auto labelOf = [](GtkDialog* dialog, int response) {
        GtkWidget* button = gtk_dialog_get_widget_for_response(dialog, response);
        return std::string(button && GTK_IS_BUTTON(button) ? gtk_button_get_label(GTK_BUTTON(button)) : "");
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.tag ? utf8(test.tag) : "null");
        // Set before the dialogs are made, and changed again for every row, so the language has to
        // be able to change back and forth within one process.
        winapi::setToolkitLanguage(test.tag);
        std::string cancel;
        std::string save;
        SFileDialog chooser;
        DialogAnswers answers({[&](GtkDialog* dialog) {
            cancel = labelOf(dialog, GTK_RESPONSE_CANCEL);
            save = labelOf(dialog, GTK_RESPONSE_ACCEPT);
            gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
            return true;
        }});
        EXPECT_FALSE(GetSaveFileNameW(&chooser.dialog));
        EXPECT_EQ(cancel, test.cancel);
        EXPECT_EQ(save, test.save);

        std::string select;
        DialogAnswers browse({[&](GtkDialog* dialog) {
            select = labelOf(dialog, GTK_RESPONSE_ACCEPT);
            gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
            return true;
        }});
        // All zero: no owner, title or callback. Only the button's label matters here.
        BROWSEINFOW info{};
        EXPECT_EQ(SHBrowseForFolderW(&info), nullptr);
        EXPECT_EQ(select, test.select);
    }
}

TEST_F(FileDialogs, refuseABufferTooSmallForTheChoice)
{
    SFileDialog open(u"", 8);
    DialogAnswers answers({selectFiles({path("a.jpg")}), respond(GTK_RESPONSE_ACCEPT)});
    EXPECT_FALSE(GetOpenFileNameW(&open.dialog));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    // A buffer too small gets the size it needs in its first unit: the path's length plus two, so
    // 22 for a path of 20 characters. The program can read it, allocate and ask again.
    EXPECT_EQ(static_cast<size_t>(open.buffer[0]), path("a.jpg").size() + 2);
}

TEST(FolderBrowser, opensWhereTheCallbackSaysAndAnswersTheChosenFolder)
{
    testsupport::TemporaryFolder folder;
    const std::string start = folder.file("start");
    std::filesystem::create_directory(start);
    const std::u16string startWide = utf16(start);
    WCHAR displayName[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.pszDisplayName = displayName;
    info.lpszTitle = u"Where do the backups go?";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    // Comes back to the callback as its last argument. It is a bare pointer, so startWide has to
    // outlive the call.
    info.lParam = reinterpret_cast<LPARAM>(startWide.c_str());
    // Captures nothing, as only such a lambda converts to the plain function pointer that lpfn
    // takes; the folder therefore travels through lParam.
    info.lpfn = [](HWND window, UINT message, LPARAM, LPARAM data) {
        // Sent once the browser can take messages. TRUE with BFFM_SETSELECTIONW says that data is
        // a path and not an item list.
        if (message == BFFM_INITIALIZED)
            SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
        return 0;
    };
    std::string shownFolder;
    bool titleShown = false;
    // The first step does nothing but wait until the chooser has a current folder, as the
    // selection may take effect only after the dialog is up. The second looks for the title and
    // accepts.
    DialogAnswers answers(
        {actThenWait([](GtkDialog*) {},
                     [&](GtkDialog* dialog) {
                         shownFolder = currentFolderOf(dialog);
                         return !shownFolder.empty();
                     }),
         [&](GtkDialog* dialog) {
             // The title is sought as a label among the direct children of the content area. The
             // list is ours to free, the widgets in it are not.
             GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_content_area(dialog)));
             for (GList* entry = children; entry; entry = entry->next)
                 titleShown = titleShown
                     || (GTK_IS_LABEL(entry->data)
                         && std::string(gtk_label_get_text(GTK_LABEL(entry->data))) == "Where do the backups go?");
             g_list_free(children);
             gtk_dialog_response(dialog, GTK_RESPONSE_ACCEPT);
             return true;
         }});
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(shownFolder, start);
    EXPECT_TRUE(titleShown);
    WCHAR path[MAX_PATH] = {};
    ASSERT_TRUE(SHGetPathFromIDListW(chosen, path));
    EXPECT_EQ(utf8(path), start);
    // The display name is the last part of the path alone, while the item list leads to the full
    // path.
    EXPECT_EQ(utf8(displayName), "start");
    // The item list belongs to the caller, who frees it once the path has been read.
    ILFree(chosen);

    DialogAnswers cancel({respond(GTK_RESPONSE_CANCEL)});
    // Null is the only sign of a cancel; there is no item list to free.
    EXPECT_EQ(SHBrowseForFolderW(&info), nullptr);
}

// A folder whose name is no UTF-8 is opened and answered by its bytes, and
// its name is shown readably.
TEST(FolderBrowser, takesAFolderWhoseNameIsNoUtf8ByItsBytes)
{
    testsupport::TemporaryFolder folder;
    // C4 is Ä in Latin-1, and followed by "r" it is no valid UTF-8.
    const std::string start = folder.file("\xC4rger");
    std::filesystem::create_directory(start);
    // Converted as a file name, not with utf16(), so that the odd byte survives the way in and
    // fileNameFromUtf16() can restore it on the way out.
    const std::u16string startWide = winapi::utf16FromFileName(start);
    WCHAR displayName[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.pszDisplayName = displayName;
    info.lParam = reinterpret_cast<LPARAM>(startWide.c_str());
    info.lpfn = [](HWND window, UINT message, LPARAM, LPARAM data) {
        if (message == BFFM_INITIALIZED)
            SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
        return 0;
    };
    // Accepting before the chooser has reached the folder would answer whichever one it showed
    // first.
    DialogAnswers answers(
        {actThenWait([](GtkDialog*) {}, [&](GtkDialog* dialog) { return currentFolderOf(dialog) == start; }),
         respond(GTK_RESPONSE_ACCEPT)});
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    ASSERT_NE(chosen, nullptr);
    WCHAR path[MAX_PATH] = {};
    ASSERT_TRUE(SHGetPathFromIDListW(chosen, path));
    EXPECT_EQ(winapi::fileNameFromUtf16(path), start);
    // The path keeps the byte, but the display name is for reading: here the same byte appears as
    // a real Ä, so it cannot serve to open the folder.
    EXPECT_EQ(std::u16string(displayName), u"\u00C4rger");
    ILFree(chosen);
}

// Without a folder from the callback the browser opens in the home folder,
// where a typed path is taken, not in the chooser's recent files.
TEST_F(FileDialogs, openAFolderBrowserWithoutASelectionInTheHomeFolder)
{
    BROWSEINFOW info{};
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    std::string shownFolder;
    DialogAnswers answers({[&](GtkDialog* dialog) {
        shownFolder = currentFolderOf(dialog);
        // An empty folder means that the chooser has not settled on one yet, so the step asks to
        // be run again instead of cancelling too early.
        if (shownFolder.empty())
            return false;
        gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
        return true;
    }});
    EXPECT_EQ(SHBrowseForFolderW(&info), nullptr);
    EXPECT_EQ(shownFolder, g_get_home_dir());
}

}
