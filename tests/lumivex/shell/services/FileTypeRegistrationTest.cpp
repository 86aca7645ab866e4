/*
 * Registers image file types with the desktop and removes them again, with the user's data, the
 * system's MIME database and the registry all kept in one temporary folder. The fixture prepares a
 * setup, records tool runs in place of starting them, and reads the written entry back through
 * GLib's own parsers. The stored verb ties both halves together: registering saves it beside the
 * desktop entry, and removing relies on it to find that entry. The tests vary the setup or the
 * files found beforehand, then compare the entries, the stored verb and the tool runs.
 */
#include "lumivex/shell/services/FileTypeRegistration.h"

#include "korvo/Errors.h"
#include "korvo/LogManager.h"
#include "korvo/windows/RegistryFunctions.h"
#include "support/FileText.h"
#include "support/ScopedEnvironment.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <glib.h>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char16_t* settingsKey = u"Software\\Quillomar\\Quillomar Lumivex 3";
const std::string englishEntry = "lumivex-Open with Quillomar Lumivex 3.desktop";

class FileTypeRegistration : public testing::Test {
protected:
    FileTypeRegistration()
    {
        fs::create_directories(folder.path() / "system/mime");
        // A line reads weight, type, glob and optional flags, where "cs" makes the glob
        // case-sensitive.
        testsupport::writeText(folder.path() / "system/mime/globs2",
                               "# comment\n"
                               "50:image/jpeg:*.jpg\n"
                               "50:image/jpeg:*.jpeg\n"
                               "40:image/x-jpeg-light:*.jpeg\n"
                               "50:image/png:*.PNG\n"
                               "50:image/x-case:*.Tga:cs\n"
                               "50::*.bad\n");
        setup.folders = {(folder.path() / "data").string(), {(folder.path() / "system").string()}};
        setup.programPath = "/opt/lumivex/lumivex";
        // "jpg" stands here twice and shares its type with "jpeg", yet the entry is expected to
        // name image/jpeg once. "tga" finds nothing in the system's database, because "*.Tga" is
        // flagged and differs in case.
        setup.extensions = {"jpg", "jpeg", "png", "tga", "bad", "jpg"};
        setup.verb = korvo::String("Open with Quillomar Lumivex 3");
        // Captures the fixture, so the setup must not be used after the test has ended.
        setup.runTool = [this](const std::vector<std::string>& arguments) { toolRuns.push_back(arguments); };
    }
    // Puts back the log manager that m_previousLog took out, so that later tests do not log to
    // this fixture's.
    ~FileTypeRegistration() override { korvo::ILogManager::global = m_previousLog; }

    fs::path applications() const { return folder.path() / "data/applications"; }
    std::vector<std::string> entries() const
    {
        // The folder need not exist before the first registration; that counts as no entries.
        return fs::exists(applications()) ? testsupport::namesIn(applications()) : std::vector<std::string>{};
    }
    static std::string storedVerb()
    {
        std::u16string verb;
        if (!korvo::win32::readRegistryString(HKEY_CURRENT_USER, settingsKey, u"openWithValue", verb))
            return "<none>";
        return testsupport::utf8(korvo::String(verb.c_str()));
    }
    // The Exec line's arguments as the desktop's own parser reads them.
    std::vector<std::string> execArguments(const std::string& entryName) const
    {
        GKeyFile* file = g_key_file_new();
        // Stays empty when the file, the key or a valid command line is missing, so a comparison
        // with the expected arguments fails in each case.
        std::vector<std::string> arguments;
        if (g_key_file_load_from_file(file, (applications() / entryName).c_str(), G_KEY_FILE_NONE, nullptr)) {
            // The layers come off in the reverse order of writing: this call undoes the key file's
            // backslash escapes, g_shell_parse_argv the quoting, and the loop below the doubled
            // percent signs.
            gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
            gchar** argv = nullptr;
            if (exec && g_shell_parse_argv(exec, nullptr, &argv, nullptr)) {
                for (gchar** argument = argv; *argument; ++argument) {
                    std::string text = *argument;
                    // Searches on behind the sign that was kept, so "%%%%" becomes "%%" and not
                    // "%". The field code "%f" has a single sign and is left alone.
                    for (size_t at = text.find("%%"); at != std::string::npos; at = text.find("%%", at + 1))
                        text.erase(at, 1);
                    arguments.push_back(text);
                }
                // argv is filled only when parsing succeeds, so it is freed inside this branch.
                g_strfreev(argv);
            }
            g_free(exec);
        }
        g_key_file_free(file);
        return arguments;
    }
    std::string entryValue(const std::string& entryName, const char* key) const
    {
        GKeyFile* file = g_key_file_new();
        std::string value = "<none>";
        if (g_key_file_load_from_file(file, (applications() / entryName).c_str(), G_KEY_FILE_NONE, nullptr)) {
            // Gives the value with its escapes undone, so a line break in a comment comes back as
            // a real one.
            if (gchar* text = g_key_file_get_string(file, "Desktop Entry", key, nullptr)) {
                value = text;
                g_free(text);
            }
        }
        g_key_file_free(file);
        return value;
    }

    testsupport::TemporaryFolder folder;
    // Takes its path from the folder, which therefore has to be declared before it. The tests'
    // registry values go there and not into the user's own store.
    testsupport::ScopedEnvironment registry{"KORVO_REGISTRY_DIR", (folder.path() / "registry").string()};
    lvx::SFileTypeSetup setup;
    std::vector<std::vector<std::string>> toolRuns;

private:
    // Swaps in a fresh log manager while the members are set up and keeps the old one for the
    // destructor.
    korvo::P<korvo::ILogManager> m_previousLog =
        std::exchange(korvo::ILogManager::global, korvo::adopt<korvo::ILogManager>(new korvo::CLogManager));
};

}

TEST_F(FileTypeRegistration, writesOneEntryListingEveryKnownTypeAndMakesTheMissingOnes)
{
    testsupport::writeText(folder.path() / "system/mime/globs2.unused", "");
    fs::create_directories(folder.path() / "data/mime");
    // Gives "tga" the type that the system's database withholds.
    testsupport::writeText(folder.path() / "data/mime/globs2", "50:image/x-user-tga:*.tga\n");
    // No database knows this extension, so a type has to be made for it: image/x-xyz, with a
    // package file of its own. "bad" does have a line, only without a type, and gets neither.
    setup.extensions.push_back("xyz");
    lvx::registerFileExtensions(setup);

    EXPECT_EQ(entries(), std::vector<std::string>{englishEntry});
    // The heaviest glob wins, letter case counts only where flagged, an
    // empty type is left alone, the user's database comes after the system's.
    EXPECT_EQ(entryValue(englishEntry, "MimeType"), "image/jpeg;image/png;image/x-user-tga;image/x-xyz;");
    EXPECT_EQ(entryValue(englishEntry, "Name"), "Quillomar Lumivex 3");
    EXPECT_EQ(entryValue(englishEntry, "Comment"), "Open with Quillomar Lumivex 3");
    EXPECT_EQ(entryValue(englishEntry, "NoDisplay"), "true");
    // "%f" has to arrive as an argument of its own, for the desktop to replace with the file.
    EXPECT_EQ(execArguments(englishEntry), (std::vector<std::string>{"/opt/lumivex/lumivex", "%f"}));
    EXPECT_EQ(storedVerb(), "Open with Quillomar Lumivex 3");
    EXPECT_EQ(testsupport::namesIn(folder.path() / "data/mime/packages"),
              std::vector<std::string>{"lumivex-xyz.xml"});
    EXPECT_NE(testsupport::readText((folder.path() / "data/mime/packages/lumivex-xyz.xml").string())
                  .find("<mime-type type=\"image/x-xyz\">"),
              std::string::npos);
    // The order counts: the MIME database learns the new type before the desktop database is
    // rebuilt from the entry that names it.
    EXPECT_EQ(
        toolRuns,
        (std::vector<std::vector<std::string>>{{"update-mime-database", (folder.path() / "data/mime").string()},
                                               {"update-desktop-database", applications().string()}}));
}

TEST_F(FileTypeRegistration, reRegisteringAfterALanguageChangeReplacesTheOldEntry)
{
    lvx::registerFileExtensions(setup);
    setup.verb = testsupport::fromUtf8("Mit Quillomar Lumivex 3 öffnen / \n neu");
    lvx::registerFileExtensions(setup);
    // "/" and control characters never reach the file name.
    const std::string germanEntry = "lumivex-Mit Quillomar Lumivex 3 öffnen _ _ neu.desktop";
    // The second call has to delete the entry of the first verb; otherwise both languages would be
    // listed.
    EXPECT_EQ(entries(), std::vector<std::string>{germanEntry});
    EXPECT_EQ(entryValue(germanEntry, "Comment"), "Mit Quillomar Lumivex 3 öffnen / \n neu");
    EXPECT_EQ(storedVerb(), "Mit Quillomar Lumivex 3 öffnen / \n neu");

    lvx::unRegisterFileExtensions(setup);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(storedVerb(), "<none>");
}

// Whatever a language pack gives as the verb, the registration writes one
// entry whose name a file system takes, and a removal finds it again.
TEST_F(FileTypeRegistration, anyVerbIsRegisteredAndRemovedAgain)
{
    // Each face is two UTF-16 units and four UTF-8 bytes, so the verb takes 1200 bytes, far above
    // the 240 allowed for a file name.
    std::u16string faces;
    for (int i = 0; i < 300; ++i)
        faces += u"\U0001F600";
    // NULs are dropped, and a verb with nothing else in it gives way to the English one. The name
    // may have 240 bytes, of which "lumivex-" and ".desktop" take 8 each, so 224 of the 300
    // letters remain, while the comment keeps them all. Where the expected entry is empty, only
    // the length, the UTF-8 form and the removal are checked.
    const struct {
        const char* name;
        std::u16string verb;
        std::string comment;
        std::string entry;
    } cases[] = {
        {"plain", u"Open with Lumivex", "Open with Lumivex", "lumivex-Open with Lumivex.desktop"},
        {"nul inside", std::u16string(u"Open\0 with\0", 12), "Open with", "lumivex-Open with.desktop"},
        {"nul first", std::u16string(u"\0Open", 5), "Open", "lumivex-Open.desktop"},
        {"300 letters", std::u16string(300, u'a'), std::string(300, 'a'),
         "lumivex-" + std::string(240 - 16, 'a') + ".desktop"},
        {"300 two-byte letters", std::u16string(300, u'\u00E4'), "", ""},
        // An empty verb registered "lumivex-.desktop", which no removal found.
        {"empty", u"", "Open with Quillomar Lumivex 3", englishEntry},
        {"only nul", std::u16string(u"\0\0", 2), "Open with Quillomar Lumivex 3", englishEntry},
        {"300 four-byte faces", faces, "", ""},
    };
    for (const auto& c : cases) {
        // The length is passed along because a bare pointer would end the text at its first NUL.
        setup.verb = korvo::String::fromWideCount(c.verb.data(), static_cast<int32_t>(c.verb.size()));
        ASSERT_NO_THROW(lvx::registerFileExtensions(setup)) << c.name;
        const std::vector<std::string> written = entries();
        // Fatal, because written[0] is read next.
        ASSERT_EQ(written.size(), 1u) << c.name;
        EXPECT_LE(written[0].size(), 240u) << c.name;
        // Fails if the name was cut in the middle of a multi-byte character.
        EXPECT_TRUE(g_utf8_validate(written[0].c_str(), -1, nullptr)) << c.name;
        if (!c.entry.empty()) {
            EXPECT_EQ(written[0], c.entry) << c.name;
            EXPECT_EQ(entryValue(written[0], "Comment"), c.comment) << c.name;
            EXPECT_EQ(storedVerb(), c.comment) << c.name;
        }

        // Also clears the ground for the next case, which again expects exactly one entry.
        lvx::unRegisterFileExtensions(setup);
        EXPECT_TRUE(entries().empty()) << c.name;
        EXPECT_EQ(storedVerb(), "<none>") << c.name;
    }
}

// What an earlier registration of an empty verb left: the empty stored
// verb made the removal return at once.
TEST_F(FileTypeRegistration, theEntryOfAnEarlierEmptyVerbIsRemoved)
{
    fs::create_directories(applications());
    testsupport::writeText(applications() / "lumivex-.desktop", "[Desktop Entry]\n");
    const char16_t empty[] = u"";
    // Two bytes, the terminator alone: the value exists and its text is empty.
    ASSERT_TRUE(korvo::win32::writeCurrentUserRegistryValue(settingsKey, u"openWithValue", REG_SZ,
                                                            reinterpret_cast<const BYTE*>(empty), sizeof empty));
    ASSERT_EQ(storedVerb(), "");

    lvx::unRegisterFileExtensions(setup);

    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(storedVerb(), "<none>");
    // No MIME package was there to remove, so only the desktop database is refreshed.
    EXPECT_EQ(toolRuns,
              (std::vector<std::vector<std::string>>{{"update-desktop-database", applications().string()}}));
}

TEST_F(FileTypeRegistration, removingWithoutARegistrationDeletesNothing)
{
    fs::create_directories(applications());
    // The file bears the very name that a registration would give it, but no verb is stored, so
    // the removal has to leave it.
    testsupport::writeText(applications() / englishEntry, "[Desktop Entry]\n");
    lvx::unRegisterFileExtensions(setup);
    EXPECT_EQ(entries(), std::vector<std::string>{englishEntry});
    EXPECT_TRUE(toolRuns.empty());
}

// The program path was quoted but not escaped, so "$", "`", '"' and "\"
// changed the command and "%" was taken for a field code.
TEST_F(FileTypeRegistration, escapesTheProgramPathByTheDesktopEntryRules)
{
    // The paths cover blanks, the characters special inside double quotes, text that looks like a
    // field code or an already doubled percent sign, and a line break.
    for (const std::string path : {"/opt/my programs/lumivex", "/opt/\"quoted\" $HOME `id`/100% \\ lumivex",
                                   "/opt/%f %%/lumivex", "/opt/new\nline/lumivex"}) {
        setup.programPath = path;
        // The verb stays the same, so each round writes the same entry anew and the check reads
        // the latest path.
        lvx::registerFileExtensions(setup);
        EXPECT_EQ(execArguments(englishEntry), (std::vector<std::string>{path, "%f"})) << path;
    }
    // Two rules apply in turn: quoting turns "$" into "\$", then the key file's string rule
    // doubles the backslash, which gives "\\$" in the file.
    EXPECT_EQ(lvx::desktopExecArgument("/a b/$x"), "\"/a b/\\\\$x\"");
}

TEST_F(FileTypeRegistration, aFolderThatTakesNoEntryEndsTheRegistrationWithAnError)
{
    fs::create_directories(folder.path() / "data");
    // A plain file at the folder's path keeps the folder from being created, whatever rights the
    // tests run with.
    testsupport::writeText(applications(), "a file where the folder belongs");
    EXPECT_THROW(lvx::registerFileExtensions(setup), korvo::CError);
    // The verb is stored before the entry is written, so it is still there after the error.
    EXPECT_EQ(storedVerb(), "Open with Quillomar Lumivex 3");
}
