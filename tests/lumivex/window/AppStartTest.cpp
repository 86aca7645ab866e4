// The application object started in-process with the shipped skins and
// language packs beside the test program, and private settings and data
// folders.
#include <gtest/gtest.h>

#include "lumivex/skins/ShippedSkinPackages.h"

#include "lumivex/program/CApp.h"
#include "lumivex/shell/ProgramIcon.h"
#include "lumivex/shell/wx/WxHost.h"

#include "korvo/Errors.h"
#include "korvo/LogManager.h"
#include "korvo/System.h"
#include "korvo/gui/window/FrameWindow.h"
#include "lumivex/support/DialogTestSupport.h"
#include "support/FakeXdgOpen.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "support/display/DialogAnswers.h"
#include "winapi/advapi32.h"
#include "winapi/comdlg32.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include <wx/translation.h>

namespace {

using korvo::P;

// The same path serves below both HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, so a user's and the
// machine's values differ only in the root.
constexpr const char16_t* userKey = u"Software\\Quillomar\\Quillomar Lumivex 3";

// Gives each test its own registry, data and temporary folders through environment variables. CApp
// stores itself in lvx::IApp::global, so the tests set that to null at their end, before the
// fixture and its folders go.
class AppStart : public testing::Test {
protected:
    // The members are ready before this body runs, so the skin is stored in the private registry
    // folder.
    AppStart()
    {
        lvx::registerProgramIcon();
        setUserString(u"skin", u"Daylight");
    }

    static void setUserString(const char16_t* name, const char16_t* value)
    {
        setString(HKEY_CURRENT_USER, name, value);
    }
    static void setMachineInt(const char16_t* name, DWORD value)
    {
        HKEY key = nullptr;
        // ASSERT_EQ leaves only this function, which has to return void for it. The calling test
        // goes on, though marked as failed.
        ASSERT_EQ(
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, userKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
    static void setString(HKEY root, const char16_t* name, const char16_t* value)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(root, userKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const std::u16string text(value);
        // The length is in bytes and includes the ending zero: "Home" takes (4 + 1) * 2 = 10.
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
        RegCloseKey(key);
    }
    // False for a missing key as well as for a missing value, so it also works before anything has
    // been stored.
    static bool hasUserValue(const char16_t* name)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, userKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        const bool found = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
        RegCloseKey(key);
        return found;
    }
    // Makes the folder while the member initialisers run, so TMPDIR names a folder that already
    // exists.
    static std::string makeFolder(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        return folder.string();
    }
    // A log file that does not exist gives an empty text, so a search in it fails instead of the
    // reading.
    std::string logText() const
    {
        std::ifstream file(m_home.path() / "data" / "Quillomar Lumivex 3" / "log.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // Declared first because the members below take their paths from it, and destroyed last, after
    // the objects that point the environment at it.
    testsupport::TemporaryFolder m_home;
    testsupport::ScopedEnvironment m_environment{"KORVO_REGISTRY_DIR", (m_home.path() / "registry").string()};
    testsupport::ScopedEnvironment m_data{"XDG_DATA_HOME", (m_home.path() / "data").string()};
    testsupport::ScopedEnvironment m_temp{"TMPDIR", makeFolder(m_home.path() / "tmp")};
    lvxskintest::CShippedSkinPackages m_packages;
};

TEST_F(AppStart, opensTheMainFrameWithTheStoredSkinAndItsLog)
{
    {
        // The app lives in a block of its own, so the log is read only after it has gone.
        const P<lvx::CApp> app = korvo::adopt(new lvx::CApp(korvo::String("")));
        EXPECT_EQ(lvx::IApp::global.get(), static_cast<lvx::IApp*>(app.get()));
        const P<korvo::gui::IWindow> frame = app->getMainFrameWindow();
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(testsupport::utf8(frame->getText()), "Quillomar Lumivex 3");
        EXPECT_FALSE(korvo::ISystem::global->isExitRequested());
        // Still true for this run, although the stored firstStart is already 0 for the next one.
        EXPECT_TRUE(app->isFirstStart());
        EXPECT_EQ(app->getUserInt(korvo::String("firstStart"), 1), 0);
        EXPECT_TRUE(app->getImage(korvo::String("images/imageDisplayBorder")));
        EXPECT_TRUE(app->isFeatureEnabled(10));
        EXPECT_FALSE(app->isFeatureEnabled(11));
        // The cast gives 4294967295, a number that must be answered with false like an unknown
        // feature.
        EXPECT_FALSE(app->isFeatureEnabled(static_cast<uint32_t>(-1)));

        // Only web addresses go to the browser, and programs are no documents.
        for (const char* address : {"file:///bin/sh", "mailto:someone@example.org", "/usr/bin/env"})
            EXPECT_FALSE(app->openURL(korvo::createURI(korvo::String(address)).get())) << address;
        const std::filesystem::path script = m_home.path() / "notes.txt";
        // Neither the name nor the file mode marks this as a program, only its first line. The
        // temporary stream is closed at the end of the statement, so the file is complete before
        // it is opened as a document.
        std::ofstream(script) << "#!/bin/sh\ntouch ran\n";
        app->openDocument(korvo::nativePathToURI(testsupport::fromUtf8(script.string())).get());

        app->logException(korvo::CError(korvo::String("broken"), korvo::String("Title")), korvo::String());
        app->logException(korvo::CError(korvo::String("broken"), korvo::String("Title")), korvo::String("save"));
        // Lets go of the global pointer too; otherwise the app would outlive the block.
        lvx::IApp::global = nullptr;
    }
    const std::string log = logText();
    EXPECT_NE(log.find("Quillomar Lumivex 3 3.03"), std::string::npos);
    EXPECT_NE(log.find("Using skin 'Daylight'."), std::string::npos);
    EXPECT_NE(log.find("Exception during (Title): broken"), std::string::npos);
    EXPECT_NE(log.find("Exception during 'save' (Title): broken"), std::string::npos);
    EXPECT_NE(log.find("Not opening a program as a document: "), std::string::npos);
}

// The toolkit's file chooser and the library's own texts spoke English
// under the German program: they follow the language the program starts in.
TEST_F(AppStart, theToolkitsDialogsSpeakTheLanguageTheProgramStartsIn)
{
    // The library runs, as it does in the program before the start.
    ASSERT_TRUE(lvx::startWxLibrary());
    // Runs at every exit of the test, also when an ASSERT leaves it early. Being declared before
    // the loop, it acts after the last app has gone, and it resets the language before it stops
    // the library.
    struct SRestore {
        ~SRestore()
        {
            lvx::useLanguageInLibraryDialogs(u"");
            lvx::stopWxLibrary();
        }
    } const restore;
    // The underscore marks the access key in GTK labels and is part of the text compared; the
    // library's own translation has none.
    const struct {
        const char16_t* language;
        const char* cancel;
        const char* open;
        const char* libraryCancel;
    } cases[] = {
        {u"de", "_Abbrechen", "\u00D6_ffnen", "Abbrechen"},
        {u"en-us", "_Cancel", "_Open", "Cancel"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.open);
        // Has to be stored before the app is made, since the language is taken at the start.
        setUserString(u"langID", each.language);
        const P<lvx::CApp> app = korvo::adopt(new lvx::CApp(korvo::String("")));
        ASSERT_TRUE(app->getMainFrameWindow());
        std::string cancel;
        std::string open;
        // GetOpenFileNameW does not return until its dialog is answered, so the labels are read in
        // this callback while the dialog is open. The cancel response then ends the wait and makes
        // the call return false.
        displaytest::DialogAnswers answers({[&](GtkDialog* dialog) {
            const auto labelOf = [dialog](int response) {
                GtkWidget* button = gtk_dialog_get_widget_for_response(dialog, response);
                // Gives an empty text when the dialog has no such button, so the comparison fails
                // instead of the test crashing.
                return std::string(button && GTK_IS_BUTTON(button) ? gtk_button_get_label(GTK_BUTTON(button)) : "");
            };
            cancel = labelOf(GTK_RESPONSE_CANCEL);
            open = labelOf(GTK_RESPONSE_ACCEPT);
            gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
            return true;
        }});
        // All zeros means no suggested file name. The buffer's length is passed in characters, not
        // bytes.
        std::u16string name(260, u'\0');
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.lpstrFile = name.data();
        dialog.nMaxFile = static_cast<DWORD>(name.size());
        EXPECT_FALSE(GetOpenFileNameW(&dialog));
        EXPECT_EQ(cancel, each.cancel);
        EXPECT_EQ(open, each.open);
        EXPECT_EQ(wxGetTranslation("Cancel").utf8_string(), each.libraryCancel);
        // Ends this pass's app before the next pass starts one in the other language.
        lvx::IApp::global = nullptr;
    }
}

TEST_F(AppStart, offersTheLinksAndTheUpgradeOfItsEdition)
{
    setString(HKEY_LOCAL_MACHINE, u"edition", u"Home");
    const P<lvx::CApp> app = korvo::adopt(new lvx::CApp(korvo::String("")));
    // The address names the edition stored above, and en-us as the language although no langID has
    // been stored.
    EXPECT_EQ(testsupport::textOf(app->getSupportURL().get()),
              "https://www.quillomar.com/go/support?product=4715&version=3.03&edition=Home&lang=en-us");
    EXPECT_EQ(testsupport::textOf(app->getRecommendURL().get()),
              "https://www.quillomar.com/go/friend?product=4715&version=3.03&edition=Home&lang=en-us");
    EXPECT_FALSE(app->hasInfoChannels());

    // The menu text is worked out at each call, so values stored after the start count: no type
    // gives an empty text, type 2 alone a general wording, and type 2 with a name that name.
    EXPECT_EQ(testsupport::utf8(app->getUpgradeMenuText()), "");
    setMachineInt(u"UpgradeType", 2);
    EXPECT_EQ(testsupport::utf8(app->getUpgradeMenuText()), "Upgrade to successor of Quillomar Lumivex 3");
    setString(HKEY_LOCAL_MACHINE, u"UpgradeName", u"Lumivex 4");
    EXPECT_EQ(testsupport::utf8(app->getUpgradeMenuText()), "Upgrade to Lumivex 4");
    lvx::IApp::global = nullptr;
}

TEST_F(AppStart, theFirstStartRegistersTheFileTypesAndRemovingThemEndsWithoutAWindow)
{
    const std::filesystem::path entry =
        m_home.path() / "data" / "applications" / "lumivex-Open with Quillomar Lumivex 3.desktop";
    {
        // Starting and ending the app is enough to register the file types; nothing else is called
        // on it.
        const P<lvx::CApp> app = korvo::adopt(new lvx::CApp(korvo::String("")));
        lvx::IApp::global = nullptr;
    }
    EXPECT_TRUE(std::filesystem::exists(entry));
    EXPECT_TRUE(hasUserValue(u"openWithValue"));

    // With "-U" the app only takes the registrations back: it makes no main window and asks the
    // system to exit.
    const P<lvx::CApp> app = korvo::adopt(new lvx::CApp(korvo::String("-U")));
    EXPECT_FALSE(app->getMainFrameWindow());
    EXPECT_TRUE(korvo::ISystem::global->isExitRequested());
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(hasUserValue(u"openWithValue"));
    lvx::IApp::global = nullptr;
}

// A normal start stores firstStart as 0, as the first test shows. A run that only removes
// registrations must not, or it would use up the first start.
TEST_F(AppStart, removingTheRegistrationsFirstLeavesTheFirstStartUntouched)
{
    const P<lvx::CApp> app = korvo::adopt(new lvx::CApp(korvo::String("-U")));
    EXPECT_FALSE(app->getMainFrameWindow());
    EXPECT_FALSE(hasUserValue(u"firstStart"));
    EXPECT_FALSE(hasUserValue(u"updateShellExtension"));
    lvx::IApp::global = nullptr;
}

TEST_F(AppStart, opensTheHelpTopicsAndTheProblemReportInTheBrowser)
{
    const P<lvx::CApp> app = korvo::adopt(new lvx::CApp(korvo::String("")));
    const testsupport::CFakeXdgOpen xdgOpen;
    // Cuts out what stands between the first "[" and the next "]": in "x[/tmp/a.htm]" the text
    // starts at 2 and "]" is at 12, which leaves 10 characters. Without a "[" the find gives npos,
    // and adding 1 wraps to 0, so the text from the beginning is returned.
    const auto opened = [&xdgOpen] {
        const std::string record = xdgOpen.readRecord();
        const size_t start = record.find('[') + 1;
        return record.substr(start, record.find(']') - start);
    };
    const std::string helpFolder = "/lang/Lumivex-en-us-help/";
    app->showHelp(korvo::String("lvx_redeye_module"));
    EXPECT_TRUE(opened().ends_with(helpFolder + "lvx_redeye_module.htm"));
    // An empty topic opens the index page.
    app->showHelp(korvo::String());
    EXPECT_TRUE(opened().ends_with(helpFolder + "index.htm"));

    app->sendProblemReport();
    const std::string form = opened();
    // The report is a page written to a file whose name starts with "lvx" in the private temporary
    // folder.
    EXPECT_TRUE(form.starts_with((m_home.path() / "tmp" / "lvx").string())) << form;
    const std::string text = testsupport::readText(form);
    // The log's quotes appear as character references, so the log text is escaped before it goes
    // into the page.
    EXPECT_NE(text.find("Using skin &#39;Daylight&#39;."), std::string::npos);
    EXPECT_NE(text.find("value=\"4715\""), std::string::npos);
    // The mark must have been replaced by the report.
    EXPECT_EQ(text.find("#REPORT#"), std::string::npos);
    lvx::IApp::global = nullptr;
}

// Guards the fault of the help and the web links doing nothing, without a
// word, where no browser could be started.
TEST_F(AppStart, tellsWhenNoBrowserCanShowTheHelpOrAWebPage)
{
    const P<lvx::CApp> app = korvo::adopt(new lvx::CApp(korvo::String("")));
    const P<shelltest::CScriptedMessageBoxes> boxes = korvo::adopt(new shelltest::CScriptedMessageBoxes);
    // Put in place after the app has started, so that only the boxes of the calls below are
    // recorded.
    const P<korvo::gui::IMessageBoxFactory> previousBoxes = std::exchange(korvo::gui::messageBoxFactory, boxes);
    const std::string supportAddress = testsupport::textOf(app->getSupportURL().get());
    {
        // An empty folder as the whole PATH means that no program can be found by its name. The
        // block ends before the checks, which puts the old PATH back.
        const testsupport::TemporaryFolder noPrograms;
        const testsupport::ScopedEnvironment path{"PATH", noPrograms.path().string()};
        app->showHelp(korvo::String("lvx_redeye_module"));
        app->showHelp(korvo::String());
        EXPECT_FALSE(app->openURL(app->getSupportURL().get()));
    }
    korvo::gui::messageBoxFactory = previousBoxes;

    const std::string helpFailed = "The help could not be opened in the web browser.";
    // One box for each failed call, in the order of the calls, so the help's message comes twice.
    const std::vector<std::string> told = {
        helpFailed, helpFailed, "The web page " + supportAddress + " could not be opened in the web browser."};
    // An ASSERT, because the loop below indexes the boxes by the expected count.
    ASSERT_EQ(boxes->shown.size(), told.size());
    for (size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(boxes->shown[i].text, "An error occurred:\n\n" + told[i]);
        EXPECT_EQ(boxes->shown[i].owner, app->getMainFrameWindow().get());
    }
    // Besides the box, each failure is written to the log under its own label.
    const std::string log = logText();
    EXPECT_NE(log.find("Exception during 'show help'"), std::string::npos) << log;
    EXPECT_NE(log.find("Exception during 'open web page'"), std::string::npos) << log;
    lvx::IApp::global = nullptr;
}

}
