/*
 * Fills report templates in memory, then sends whole problem reports from a temporary folder on
 * disk. The fixture lays out a program folder, a log and a folder for temporary files, and puts
 * its own system and stream manager in the global places for the length of a test. A test writes
 * the template or leaves it out, calls sendProblemReport, and judges the outcome by the temporary
 * files left behind, the exceptions the fake app logged and what the fake xdg-open recorded.
 */
#include "lumivex/shell/services/ProblemReport.h"

#include "lumivex/support/FakeApp.h"
#include "lumivex/support/HistoryTestSupport.h"

#include "korvo/CStringLocalizer.h"
#include "korvo/StreamManager.h"
#include "korvo/StringLocalizer.h"
#include "korvo/windows/DiskStreamFactory.h"
#include "support/FakeXdgOpen.h"
#include "support/FileText.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedMutexFactory.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

using korvo::P;
namespace fs = std::filesystem;

TEST(ProblemReportTemplate, replacesEachPlaceholderOnceAndEscapesWhatItInserts)
{
    // The report text itself holds #TYPENAME#, which has a value further down the list. A filler
    // that replaced one name after the other over the whole text would expand it; the expected
    // result keeps it as written, so inserted text must not be searched again.
    const std::vector<lvx::SReportValue> values = {
        {"REPORT", "a <script>alert('x')</script> & #TYPENAME# \"quoted\""},
        {"TYPENAME", "Please enter your name."},
        {"EMPTY", ""},
    };
    // Neighbouring placeholders do not share a sign: in "#EMPTY##TYPENAME#" the first vanishes,
    // its value being empty, and the second starts at its own sign. A name without its closing
    // sign, as in "# #TYPENAME", is plain text.
    const struct {
        const char* form;
        const char* filled;
    } cases[] = {
        {"<pre>#REPORT#</pre>",
         "<pre>a &lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; #TYPENAME# &quot;quoted&quot;</pre>"},
        {"<p data-m=\"#TYPENAME#\">#TYPENAME#</p>",
         "<p data-m=\"Please enter your name.\">Please enter your name.</p>"},
        // Words without a value, colours and lone signs stay as they are.
        {"color: #1d2430; #UNKNOWN# #EMPTY#|# #TYPENAME", "color: #1d2430; #UNKNOWN# |# #TYPENAME"},
        {"#EMPTY##TYPENAME#", "Please enter your name."},
        {"no placeholders", "no placeholders"},
    };
    for (const auto& [form, filled] : cases)
        EXPECT_EQ(lvx::fillReportTemplate(form, values), filled) << form;
}

// The language in use and the user's, nothing else.
class CFixedLanguages : public korvo::CObject, public lvx::ILanguageManager {
public:
    int32_t getLanguageCount() override { return 0; }
    P<lvx::CLangDesc> getLanguage(int32_t) override { return nullptr; }
    // Differs from the user's language below, so that a form with #LANG# and #SYSLANG# mixed up
    // would not match "de fr-ca".
    langid::CLanguageID getCurrentLanguageID() override { return langid::CLanguageID(u"de"); }
    int32_t getCurrentIndex() override { return -1; }
    langid::CLanguageID getUserDefaultLanguageID() override { return langid::CLanguageID(u"fr-ca"); }
    void selectLanguage(int32_t) override {}
    void changeLanguage() override {}
    P<korvo::IStringLocalizer> getStringLocalizer() override { return nullptr; }
    P<korvo::IURI> findLocalizedFile(const korvo::IURI&, const korvo::String&, const korvo::String&,
                                     lvx::ELocalizedEntry) override
    {
        return nullptr;
    }
};

// Temporary files as "lvx" + a number + ".htm" in the test's folder.
class CTempFileSystem : public historytest::CDiskTestSystem {
public:
    explicit CTempFileSystem(fs::path folder) : m_folder(std::move(folder)) {}
    P<korvo::IURI> createTempFile(const korvo::String& prefix, const korvo::String& suffix) override
    {
        // The count goes up before it is used, so the first file of a test is "lvx1.htm", a name
        // the tests can expect.
        const fs::path file =
            m_folder / (testsupport::utf8(prefix) + std::to_string(++m_count) + testsupport::utf8(suffix));
        // The unnamed stream creates the file and closes it within this statement. The file is in
        // the folder, empty, from then on, so one left behind after a failure shows up in
        // tempFiles().
        std::ofstream{file};
        return historytest::uriOfPath(file);
    }

private:
    fs::path m_folder;
    int m_count = 0;
};

class ProblemReport : public testing::Test {
protected:
    // The exchange runs after the system and the app are made, because m_previousStreams is
    // declared last and members are initialised in the order of their declaration.
    ProblemReport()
        : m_previousStreams(std::exchange(korvo::IStreamManager::global,
                                          korvo::adopt<korvo::IStreamManager>(new korvo::CStreamManager)))
    {
        korvo::IStreamManager::global->addStreamFactory(korvo::adopt(new korvo::win32::CDiskStreamFactory));
        fs::create_directories(program / "misc");
        fs::create_directories(temp);
        app->programFolder = korvo::nativePathToURI(testsupport::fromUtf8(program.string() + "/"));
        app->languageManager = korvo::adopt(new CFixedLanguages);
        app->edition = "Home";
        // The log holds both markup and the name of a placeholder that has a value, so one text
        // shows that the report is escaped and that #VERSION# in it is not filled in.
        testsupport::writeText(log, "opened /pictures/<img src=x onerror=alert(1)>.jpg #VERSION#\n");
    }
    // This body runs before the members are destroyed, so the previous manager is back in place
    // before the app, the system and the folder go.
    ~ProblemReport() override { korvo::IStreamManager::global = m_previousStreams; }

    void writeTemplate(const std::string& text) const
    {
        testsupport::writeText(program / "misc/problemreport.html", text);
    }
    std::vector<std::string> tempFiles() const { return testsupport::namesIn(temp); }
    std::vector<std::string> labels() const
    {
        std::vector<std::string> result;
        for (const auto& logged : app->loggedExceptions)
            result.push_back(logged.label);
        return result;
    }

    testsupport::ScopedMutexFactory mutexes;
    // Has to stay above the paths and the system, whose initialisers read it. Being destroyed
    // after them, it outlives the system that creates files in it.
    testsupport::TemporaryFolder folder;
    fs::path program = folder.path() / "program";
    fs::path temp = folder.path() / "temp";
    fs::path log = folder.path() / "log.txt";
    testsupport::ScopedGlobalSystem system{korvo::adopt(new CTempFileSystem(temp))};
    P<shelltest::CFakeApp> app = korvo::adopt(new shelltest::CFakeApp(nullptr, nullptr));

private:
    P<korvo::IStreamManager> m_previousStreams;
};

}

TEST_F(ProblemReport, opensTheFilledFormWithTheLogEscaped)
{
    testsupport::CFakeXdgOpen xdgOpen;
    writeTemplate("<title>#REPORTTITLE#</title><input value=\"#LANG# #SYSLANG# #PRODUCT# #EDITION# #VERSION#\">"
                  "<textarea>#REPORT#</textarea><form action=\"#FORMACTION#\">#MISSING#");
    lvx::sendProblemReport(*app, historytest::uriOfPath(log).get());

    EXPECT_TRUE(app->loggedExceptions.empty());
    // A form that was opened stays on disk, as the browser still has to read it. The assertion
    // stops the test before it reads a file that is not there.
    ASSERT_EQ(tempFiles(), std::vector<std::string>{"lvx1.htm"});
    const std::string form = testsupport::readText((temp / "lvx1.htm").string());
    EXPECT_EQ(form,
              "<title>Problem Report: Quillomar Lumivex 3</title><input value=\"de fr-ca 4715 Home 3.03\">"
              "<textarea>opened /pictures/&lt;img src=x onerror=alert(1)&gt;.jpg #VERSION#\n</textarea>"
              "<form action=\"https://www.quillomar.com/support/problemreport\">#MISSING#");
    const std::string record = xdgOpen.readRecord();
    // Only the part before the working directory is compared: one argument, then the path of the
    // form in brackets.
    EXPECT_EQ(record.substr(0, record.find("cwd=")), "1\n[" + (temp / "lvx1.htm").string() + "]\n");
}

TEST_F(ProblemReport, eachStageThatFailsReportsUnderItsLabelAndLeavesNoFile)
{
    // No template has been written yet, so this send stops at the first stage; the three after it
    // have one.
    lvx::sendProblemReport(*app, historytest::uriOfPath(log).get());
    writeTemplate("#REPORT#");
    lvx::sendProblemReport(*app, historytest::uriOfPath(folder.path() / "missing.txt").get());
    // A null log address is reported under the same label as a missing file.
    lvx::sendProblemReport(*app, nullptr);
    {
        // No browser to open the form with.
        fs::create_directory(folder.path() / "empty");
        testsupport::ScopedEnvironment path{"PATH", (folder.path() / "empty").string()};
        lvx::sendProblemReport(*app, historytest::uriOfPath(log).get());
    }
    EXPECT_EQ(labels(),
              (std::vector<std::string>{"read problemreport.html", "read log.txt", "read log.txt",
                                        "send problem report"}));
    EXPECT_EQ(app->reportedErrors, 4);
    // Holds for the last send too, which got as far as opening the form.
    EXPECT_TRUE(tempFiles().empty());
}

// The failure the user reads is in the language in use.
TEST_F(ProblemReport, aFailureToOpenTheFormIsToldInTheLanguageInUse)
{
    writeTemplate("#REPORT#");
    const P<korvo::IStringLocalizer> translations =
        korvo::adopt<korvo::IStringLocalizer>(new korvo::CStringLocalizer);
    translations->setText(korvo::String("lvx.CApp.ProblemReport.OpenFailed"),
                          korvo::String("Der Bericht kam nicht in den Webbrowser."));
    const P<korvo::IStringLocalizer> previous = std::exchange(korvo::IStringLocalizer::global, translations);
    fs::create_directory(folder.path() / "empty");
    {
        testsupport::ScopedEnvironment path{"PATH", (folder.path() / "empty").string()};
        lvx::sendProblemReport(*app, historytest::uriOfPath(log).get());
    }
    // Put back before the assertion below: a failed ASSERT leaves the function at once, and the
    // translations would stay in place for later tests.
    korvo::IStringLocalizer::global = previous;

    ASSERT_EQ(app->loggedExceptions.size(), 1u);
    EXPECT_EQ(app->loggedExceptions[0].label, "send problem report");
    EXPECT_EQ(app->loggedExceptions[0].description, "Der Bericht kam nicht in den Webbrowser.");
}
