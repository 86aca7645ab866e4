/*
 * Checks the database that joins three storages, named xml, ini and local, behind one interface.
 * The first half replaces them with recording members that share one log, so each routing case can
 * compare the exact calls, their order and the answer that came back. A separate test lets one
 * member throw. The second half runs the real storages on temporary folders and follows a picture
 * from an old backup to a central one, through history files, removal and rollback.
 */
#include "lumivex/support/PlatformDiskServices.h"

#include "lumivex/history/backup/SmartImageHistoryDataBase.h"

#include "korvo/Errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using historytest::nativePathOf;
using korvo::IURI;
using korvo::P;
using korvo::String;
using testsupport::readText;
using testsupport::writeText;

// Null gets a text of its own, so that a missing source or result can be compared like a URI.
std::string loggedUriText(const IURI* uri)
{
    return uri ? testsupport::utf8(uri->getText()) : std::string("null");
}

// Writes each call as "<name>.<operation>" (with the URI argument where
// there is one) into the shared log; answers with a URI named after itself
// where `answers` holds the operation, true for hasCreatedFiles likewise,
// and throws where `failures` holds it.
class CRecordingDatabase : public korvo::CObject, public lvx::IImageHistoryDataBase {
public:
    // The log is kept by reference and shared by the three members, which preserves the order of
    // calls across them. It must therefore outlive them.
    CRecordingDatabase(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    // The URI itself doesn't matter here: any answer counts as true and null as false.
    bool hasCreatedFiles() override { return call("hasCreatedFiles", nullptr) != nullptr; }
    void rollback() override { call("rollback", nullptr); }
    void removeAll() override { call("removeAll", nullptr); }
    void addCreatedFile(const IURI* file) override { call("addCreatedFile", file); }
    void removeBackup(const IURI* picture) override { call("removeBackup", picture); }
    P<IURI> getBackup(const IURI* picture) override { return call("getBackup", picture); }
    P<IURI> getHistoryFile(const IURI* picture) override { return call("getHistoryFile", picture); }
    P<IURI> getBackupFolder(const IURI* folder) override { return call("getBackupFolder", folder); }
    P<IURI> createBackup(const IURI* picture, const IURI* source) override
    {
        // Logged by hand because call takes only one argument. An absent source appears as "from
        // null", which the routing cases rely on.
        m_log.push_back(m_name + ".createBackup " + loggedUriText(picture) + " from " + loggedUriText(source));
        return answer("createBackup");
    }
    P<IURI> createHistoryFile(const IURI* picture) override { return call("createHistoryFile", picture); }
    P<IURI> getFolder() override { return call("getFolder", nullptr); }
    // The window and the callback are not logged, so the cases don't show whether they are passed
    // on.
    bool changeFolder(const IURI* folder, korvo::gui::IWindow*, const lvx::DatabaseFolderKeeper&) override
    {
        return call("changeFolder", folder) != nullptr;
    }

    // Operation names without the member's prefix, such as "getBackup".
    std::set<std::string> answers;
    // Looked at before the answers, so an operation listed in both throws.
    std::set<std::string> failures;

private:
    P<IURI> call(const std::string& operation, const IURI* argument)
    {
        // Logs before answering, so that a call which throws is in the log too.
        m_log.push_back(m_name + "." + operation + (argument ? " " + loggedUriText(argument) : std::string()));
        return answer(operation);
    }
    P<IURI> answer(const std::string& operation)
    {
        if (failures.count(operation))
            throw korvo::CError(String("member failed"));
        if (!answers.count(operation))
            return nullptr;
        return korvo::createURI(testsupport::fromUtf8("file:///" + m_name + "/" + operation));
    }

    std::string m_name;
    std::vector<std::string>& m_log;
};

struct SRoutingCase {
    const char* name;
    // Which member answers which operation: "xml.getBackup", ...
    std::vector<std::string> answers;
    // Returns text for every operation, so that URIs, truth values and calls without a result go
    // through the same comparison.
    std::function<std::string(lvx::IImageHistoryDataBase&, const IURI&)> run;
    // The complete list in order. A member asked needlessly fails the case just like one that was
    // left out.
    std::vector<std::string> calls;
    std::string result;
};

class SmartImageHistoryDataBaseRouting : public testing::TestWithParam<SRoutingCase> {};

TEST_P(SmartImageHistoryDataBaseRouting, asksTheMembersInTurn)
{
    // Declared before the members, which hold a reference to it, and therefore destroyed after
    // them.
    std::vector<std::string> log;
    const P<CRecordingDatabase> xml = korvo::adopt(new CRecordingDatabase("xml", log));
    const P<CRecordingDatabase> ini = korvo::adopt(new CRecordingDatabase("ini", log));
    const P<CRecordingDatabase> local = korvo::adopt(new CRecordingDatabase("local", log));
    for (const std::string& answer : GetParam().answers) {
        // A search from position 0 backwards can match only at the start, so this tests the
        // prefix. Anything that is neither "xml." nor "ini." goes to the local member, a
        // misspelled prefix included.
        CRecordingDatabase& member = answer.rfind("xml.", 0) == 0 ? *xml
            : answer.rfind("ini.", 0) == 0                        ? *ini
                                                                  : *local;
        // Drops the member's name and the dot: "ini.getBackup" becomes "getBackup".
        member.answers.insert(answer.substr(answer.find('.') + 1));
    }
    const P<lvx::CSmartImageHistoryDataBase> smart = lvx::CSmartImageHistoryDataBase::create(xml, ini, local);
    // No such file is needed, because the recording members never touch the disk.
    const P<IURI> picture = korvo::createURI(String("file:///p/a.jpg"));

    EXPECT_EQ(GetParam().run(*smart, *picture), GetParam().result);
    EXPECT_EQ(log, GetParam().calls);
}

std::string uriResult(const P<IURI>& uri)
{
    return loggedUriText(uri.get());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, SmartImageHistoryDataBaseRouting,
    testing::Values(
        SRoutingCase{"hasCreatedFilesAsksAllWhileNoneHas",
                     {},
                     [](auto& db, auto&) { return std::string(db.hasCreatedFiles() ? "true" : "false"); },
                     {"xml.hasCreatedFiles", "ini.hasCreatedFiles", "local.hasCreatedFiles"},
                     "false"},
        SRoutingCase{"hasCreatedFilesStopsAtTheFirstTrue",
                     {"ini.hasCreatedFiles", "local.hasCreatedFiles"},
                     [](auto& db, auto&) { return std::string(db.hasCreatedFiles() ? "true" : "false"); },
                     {"xml.hasCreatedFiles", "ini.hasCreatedFiles"},
                     "true"},
        SRoutingCase{"rollbackGoesToAll",
                     {},
                     [](auto& db, auto&) {
                         db.rollback();
                         // These operations have no result, so the case is decided by the logged
                         // calls alone.
                         return std::string();
                     },
                     {"xml.rollback", "ini.rollback", "local.rollback"},
                     ""},
        SRoutingCase{"removeAllGoesToAll",
                     {},
                     [](auto& db, auto&) {
                         db.removeAll();
                         return std::string();
                     },
                     {"xml.removeAll", "ini.removeAll", "local.removeAll"},
                     ""},
        SRoutingCase{"removeBackupGoesToAll",
                     {},
                     [](auto& db, auto& picture) {
                         db.removeBackup(&picture);
                         return std::string();
                     },
                     {"xml.removeBackup file:///p/a.jpg", "ini.removeBackup file:///p/a.jpg",
                      "local.removeBackup file:///p/a.jpg"},
                     ""},
        SRoutingCase{"addCreatedFileGoesToXmlOnly",
                     {},
                     [](auto& db, auto& picture) {
                         db.addCreatedFile(&picture);
                         return std::string();
                     },
                     {"xml.addCreatedFile file:///p/a.jpg"},
                     ""},
        SRoutingCase{
            "getBackupFindsNothing",
            {},
            [](auto& db, auto& picture) { return uriResult(db.getBackup(&picture)); },
            {"xml.getBackup file:///p/a.jpg", "ini.getBackup file:///p/a.jpg", "local.getBackup file:///p/a.jpg"},
            "null"},
        SRoutingCase{"getBackupTakesTheNewestStorage",
                     {"ini.getBackup", "local.getBackup"},
                     [](auto& db, auto& picture) { return uriResult(db.getBackup(&picture)); },
                     {"xml.getBackup file:///p/a.jpg", "ini.getBackup file:///p/a.jpg"},
                     "file:///ini/getBackup"},
        SRoutingCase{"getHistoryFileFallsThroughToLocal",
                     {"local.getHistoryFile"},
                     [](auto& db, auto& picture) { return uriResult(db.getHistoryFile(&picture)); },
                     {"xml.getHistoryFile file:///p/a.jpg", "ini.getHistoryFile file:///p/a.jpg",
                      "local.getHistoryFile file:///p/a.jpg"},
                     "file:///local/getHistoryFile"},
        SRoutingCase{"getHistoryFileOfXmlFirst",
                     {"xml.getHistoryFile", "ini.getHistoryFile"},
                     [](auto& db, auto& picture) { return uriResult(db.getHistoryFile(&picture)); },
                     {"xml.getHistoryFile file:///p/a.jpg"},
                     "file:///xml/getHistoryFile"},
        SRoutingCase{
            "getBackupFolderOfXmlOnly",
            {"xml.getBackupFolder"},
            [](auto& db, auto& picture) { return uriResult(db.getBackupFolder(picture.getFolderURI().get())); },
            {"xml.getBackupFolder file:///p/"},
            "file:///xml/getBackupFolder"},
        SRoutingCase{"createHistoryFileOfXmlOnly",
                     {"xml.createHistoryFile", "ini.createHistoryFile"},
                     [](auto& db, auto& picture) { return uriResult(db.createHistoryFile(&picture)); },
                     {"xml.createHistoryFile file:///p/a.jpg"},
                     "file:///xml/createHistoryFile"},
        SRoutingCase{"getFolderOfXmlOnly",
                     {"xml.getFolder"},
                     [](auto& db, auto&) { return uriResult(db.getFolder()); },
                     {"xml.getFolder"},
                     "file:///xml/getFolder"},
        SRoutingCase{"changeFolderOfXmlOnly",
                     {"xml.changeFolder"},
                     [](auto& db, auto& picture) {
                         // Needed only to fill the parameter; the recording member ignores it and
                         // answers from its own list.
                         const lvx::DatabaseFolderKeeper keepFolder = [](const IURI&) { return true; };
                         return std::string(
                             db.changeFolder(picture.getFolderURI().get(), nullptr, keepFolder) ? "true" : "false");
                     },
                     {"xml.changeFolder file:///p/"},
                     "true"},
        SRoutingCase{"createBackupFromTheGivenSource",
                     {"xml.createBackup", "ini.getBackup"},
                     [](auto& db, auto& picture) {
                         // The ini member could answer getBackup in this case, but a given source
                         // must be used without asking for older copies.
                         return uriResult(
                             db.createBackup(&picture, korvo::createURI(String("file:///s/a.jpg")).get()));
                     },
                     {"xml.createBackup file:///p/a.jpg from file:///s/a.jpg"},
                     "file:///xml/createBackup"},
        SRoutingCase{
            "createBackupFromTheIniBackup",
            {"xml.createBackup", "ini.getBackup", "local.getBackup"},
            [](auto& db, auto& picture) { return uriResult(db.createBackup(&picture, nullptr)); },
            {"ini.getBackup file:///p/a.jpg", "xml.createBackup file:///p/a.jpg from file:///ini/getBackup"},
            "file:///xml/createBackup"},
        SRoutingCase{"createBackupFromTheLocalBackup",
                     {"xml.createBackup", "local.getBackup"},
                     [](auto& db, auto& picture) { return uriResult(db.createBackup(&picture, nullptr)); },
                     {"ini.getBackup file:///p/a.jpg", "local.getBackup file:///p/a.jpg",
                      "xml.createBackup file:///p/a.jpg from file:///local/getBackup"},
                     "file:///xml/createBackup"},
        SRoutingCase{"createBackupOfThePicture",
                     {"xml.createBackup"},
                     [](auto& db, auto& picture) { return uriResult(db.createBackup(&picture, nullptr)); },
                     {"ini.getBackup file:///p/a.jpg", "local.getBackup file:///p/a.jpg",
                      "xml.createBackup file:///p/a.jpg from null"},
                     "file:///xml/createBackup"}),
    [](const testing::TestParamInfo<SRoutingCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(SmartImageHistoryDataBaseFailure, aMembersErrorEndsTheOperation)
{
    std::vector<std::string> log;
    const P<CRecordingDatabase> xml = korvo::adopt(new CRecordingDatabase("xml", log));
    const P<CRecordingDatabase> ini = korvo::adopt(new CRecordingDatabase("ini", log));
    const P<CRecordingDatabase> local = korvo::adopt(new CRecordingDatabase("local", log));
    // The failure is placed in the middle member, so the log can show both what ran before it and
    // what was skipped after it.
    ini->failures.insert("removeBackup");
    const P<lvx::CSmartImageHistoryDataBase> smart = lvx::CSmartImageHistoryDataBase::create(xml, ini, local);
    const P<IURI> picture = korvo::createURI(String("file:///p/a.jpg"));

    // The error reaches the caller. By then xml has already removed its backup and local has not
    // been asked, so a failed removal can be half done.
    EXPECT_THROW(smart->removeBackup(picture.get()), korvo::CError);
    EXPECT_EQ(log,
              (std::vector<std::string>{"xml.removeBackup file:///p/a.jpg", "ini.removeBackup file:///p/a.jpg"}));
}

// The three storages on real folders.
class SmartImageHistoryDataBase : public testing::Test {
protected:
    // The text stands for the picture after editing. Reading it from a backup would mean that the
    // wrong file had been copied.
    SmartImageHistoryDataBase() { writeText((pictures / "a.jpg").string(), "edited picture"); }

    // Asks the database, since it chooses the folder's name. The path ends with a separator, so
    // tests append file names to it directly.
    std::string backupFolder() const
    {
        return nativePathOf(database->getBackupFolder(services.folderURIOf(pictures).get()));
    }

    // Must stay the first member: the folders, the URIs and the database below are all made with
    // it.
    historytest::ScopedPlatformDiskServices services;
    const std::filesystem::path pictures = services.folder("Pictures");
    // Must match the name under which the local storage looks for its copies; otherwise the old
    // backups written here wouldn't be found.
    const std::filesystem::path localBackups = pictures / "_Quillomar Lumivex Backup";
    const P<IURI> picture = services.uriOf(pictures / "a.jpg");
    const P<lvx::CSmartImageHistoryDataBase> database =
        lvx::CSmartImageHistoryDataBase::create(*services.folderURIOf(services.folder("lumivexHistoryDataBase")));
};

TEST_F(SmartImageHistoryDataBase, aPictureWithoutBackupHasNone)
{
    EXPECT_FALSE(database->getBackup(picture.get()));
    EXPECT_FALSE(database->getHistoryFile(picture.get()));
    EXPECT_FALSE(database->hasCreatedFiles());
}

TEST_F(SmartImageHistoryDataBase, anOldPerFolderBackupBecomesTheCentralOne)
{
    std::filesystem::create_directories(localBackups);
    writeText((localBackups / "a.jpg").string(), "untouched picture");
    // Neither central storage has a copy yet, so the lookup falls through to the old one beside
    // the picture.
    EXPECT_EQ(nativePathOf(database->getBackup(picture.get())), (localBackups / "a.jpg").string());

    // With a null source the old copy is taken instead of the picture, which has been edited
    // since. That is why the central copy must read "untouched picture" below.
    const P<IURI> central = database->createBackup(picture.get(), nullptr);

    EXPECT_EQ(nativePathOf(central), backupFolder() + "a.jpg");
    EXPECT_EQ(readText(nativePathOf(central)), "untouched picture");
    // Both copies exist now, and the central one wins because it is asked for first.
    EXPECT_EQ(nativePathOf(database->getBackup(picture.get())), nativePathOf(central));
    // The old backup is copied, not moved.
    EXPECT_TRUE(std::filesystem::exists(localBackups / "a.jpg"));
    EXPECT_TRUE(database->hasCreatedFiles());
}

TEST_F(SmartImageHistoryDataBase, theIniHistoryIsReadUntilAnXmlOneIsWritten)
{
    database->createBackup(picture.get(), nullptr);
    const std::string folder = backupFolder();
    // The ini history lies in the same central folder as the copy, named after the picture with
    // ".ini" appended. It is written by hand here, because createHistoryFile makes only the xml
    // kind.
    writeText(folder + "a.jpg.ini", "[a.jpg]\r\nrotated=90\r\n");
    EXPECT_EQ(nativePathOf(database->getHistoryFile(picture.get())), folder + "a.jpg.ini");

    const P<IURI> created = database->createHistoryFile(picture.get());
    EXPECT_EQ(nativePathOf(created), folder + "a.jpg.xml");
    // The ini file is still there, but the xml one takes precedence as soon as createHistoryFile
    // has returned, before the test has written anything to it.
    EXPECT_EQ(nativePathOf(database->getHistoryFile(picture.get())), folder + "a.jpg.xml");
}

// Guards against createHistoryFile emptying the existing history file before
// the new one is written.
TEST_F(SmartImageHistoryDataBase, createHistoryFileLeavesAnExistingFileUntouched)
{
    const std::string history = backupFolder() + "a.jpg.xml";
    // Puts a history in place first, so that the call below meets an existing file and has to
    // return its path without truncating it.
    writeText(history, "<lvxhistoryfile version='1'/>");

    EXPECT_EQ(nativePathOf(database->createHistoryFile(picture.get())), history);
    EXPECT_EQ(readText(history), "<lvxhistoryfile version='1'/>");
}

TEST_F(SmartImageHistoryDataBase, removeBackupRemovesItFromEveryStorage)
{
    database->createBackup(picture.get(), nullptr);
    // Fetched before the removal, for use in the paths before and after it.
    const std::string folder = backupFolder();
    writeText(folder + "a.jpg.ini", "[a.jpg]\r\nrotated=90\r\n");
    std::filesystem::create_directories(localBackups);
    // Now there is a central copy, an ini history and an old local copy. Removing only the first
    // would let the lookups fall through to the others, and the picture would still seem to have a
    // backup.
    writeText((localBackups / "a.jpg").string(), "untouched picture");

    database->removeBackup(picture.get());

    EXPECT_FALSE(database->getBackup(picture.get()));
    EXPECT_FALSE(database->getHistoryFile(picture.get()));
    EXPECT_FALSE(std::filesystem::exists(localBackups / "a.jpg"));
    // Only the picture's own files go. The "_sourceID" file belongs to the backup folder as a
    // whole and has to remain.
    EXPECT_TRUE(std::filesystem::exists(folder + "_sourceID"));
}

TEST_F(SmartImageHistoryDataBase, rollbackForgetsWhatWasMade)
{
    database->createBackup(picture.get(), nullptr);
    database->rollback();
    EXPECT_FALSE(database->hasCreatedFiles());
    EXPECT_FALSE(database->getBackup(picture.get()));
    // Rollback deletes the copies that were made; it doesn't write them back over the picture,
    // which keeps its edited state.
    EXPECT_EQ(readText((pictures / "a.jpg").string()), "edited picture");
}

}
