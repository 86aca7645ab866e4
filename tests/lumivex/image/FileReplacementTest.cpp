#include "lumivex/image/FileReplacement.h"

#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::namesIn;
using testsupport::readText;
using testsupport::writeText;

// Replaces the file with the text; true when it was committed.
bool replace(const std::string& path, const std::string& text)
{
    lvx::CFileReplacement replacement(path);
    return replacement.begin()
        && replacement.write(reinterpret_cast<const uint8_t*>(text.data()), text.size()) && replacement.commit();
}

bool holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Last written an hour ago.
void age(const std::filesystem::path& path)
{
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

// Each test writes into a folder of its own: a folder is looked through for
// stale temporaries on the first write of a run.
class FileReplacement : public testing::Test {
protected:
    testsupport::TemporaryFolder folder;
};

TEST_F(FileReplacement, replacesTheFileAndLeavesNoTemporary)
{
    writeText(folder.file("a.jpg"), "old");

    ASSERT_TRUE(replace(folder.file("a.jpg"), "new"));

    EXPECT_EQ(readText(folder.file("a.jpg")), "new");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"a.jpg"});
}

// A save killed midway left its temporary file in the folder for good.
TEST_F(FileReplacement, theTemporaryOfAKilledWriterGoesWithTheNextWriteIntoTheFolder)
{
    writeText(folder.file("a.jpg"), "old");
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // Ends without committing or cleaning up, as a killed process does.
        lvx::CFileReplacement replacement(folder.file("a.jpg"));
        const bool begun = replacement.begin();
        ::_exit(begun && replacement.write(reinterpret_cast<const uint8_t*>("half"), 4) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::vector<std::string> left = namesIn(folder.path());
    ASSERT_EQ(left.size(), 2u) << "the killed writer's temporary";
    age(folder.path() / left.front());

    ASSERT_TRUE(replace(folder.file("b.jpg"), "other"));

    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(readText(folder.file("a.jpg")), "old");
}

TEST_F(FileReplacement, onlyFilesOfItsOwnTemporaryNamingAreRemoved)
{
    const std::vector<std::string> stale = {".a.jpg.0123ABCD.tmp", ".x.FFFFFFFF.tmp", "..b.00000000.tmp"};
    const std::vector<std::string> others = {
        ".a.jpg.tmp",         ".a.jpg.0123abcd.tmp",  "a.jpg.0123ABCD.tmp",      "..00000000.tmp",
        ".a.jpg.0123ABC.tmp", ".a.jpg.0123ABCDE.tmp", ".a.jpg.0123ABCD.tmp.jpg", ".a.jpg-0123ABCD.tmp",
    };
    for (const std::string& name : stale) {
        writeText(folder.file(name), "left");
        age(folder.file(name));
    }
    for (const std::string& name : others) {
        writeText(folder.file(name), "someone else's");
        age(folder.file(name));
    }
    // Nobody holds it, but it was written just now.
    writeText(folder.file(".fresh.jpg.0123ABCD.tmp"), "being handed on");
    const testsupport::TemporaryFolder elsewhere;
    writeText(elsewhere.file(".a.jpg.0123ABCD.tmp"), "another folder's");
    age(elsewhere.file(".a.jpg.0123ABCD.tmp"));

    ASSERT_TRUE(replace(folder.file("a.jpg"), "new"));

    const std::vector<std::string> names = namesIn(folder.path());
    for (const std::string& name : stale)
        EXPECT_FALSE(holds(names, name)) << name;
    for (const std::string& name : others)
        EXPECT_TRUE(holds(names, name)) << name;
    EXPECT_TRUE(holds(names, ".fresh.jpg.0123ABCD.tmp"));
    EXPECT_EQ(namesIn(elsewhere.path()), std::vector<std::string>{".a.jpg.0123ABCD.tmp"});
}

// Saving through a symbolic link replaced the link by a regular file and
// left the link's target as it was.
TEST_F(FileReplacement, writesThroughALinkIntoItsTargetAndKeepsTheLink)
{
    struct SLink {
        std::string path;
        std::string text;
    };
    const std::string root = folder.path().string();
    const struct {
        const char* name;
        std::vector<SLink> links;
        std::string written;
        std::string target;
    } cases[] = {
        {"absolute, beside its target", {{"same/link.jpg", root + "/same/picture.jpg"}}, "same/link.jpg",
         "same/picture.jpg"},
        {"relative, into another folder", {{"links/link.jpg", "../pictures/picture.jpg"}}, "links/link.jpg",
         "pictures/picture.jpg"},
        {"a chain across folders",
         {{"links/first.jpg", "../middle/second.jpg"}, {"middle/second.jpg", "../pictures/picture.jpg"}},
         "links/first.jpg",
         "pictures/picture.jpg"},
        {"relative, in a folder reached through a link",
         {{"deep/real/link.jpg", "../pictures/picture.jpg"}, {"alias", root + "/deep/real"}},
         "alias/link.jpg",
         "deep/pictures/picture.jpg"},
        {"to a file not there yet", {{"links/new.jpg", "../pictures/new.jpg"}}, "links/new.jpg", "pictures/new.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : namesIn(folder.path()))
            std::filesystem::remove_all(folder.path() / name);
        for (const char* made : {"same", "links", "middle", "pictures", "deep/real", "deep/pictures"})
            std::filesystem::create_directories(folder.path() / made);
        if (!c.target.ends_with("new.jpg"))
            writeText(folder.file(c.target), "old");
        for (const SLink& link : c.links)
            std::filesystem::create_symlink(link.text, folder.path() / link.path);

        ASSERT_TRUE(replace(folder.file(c.written), "new"));

        EXPECT_EQ(readText(folder.file(c.target)), "new");
        EXPECT_FALSE(std::filesystem::is_symlink(folder.path() / c.target));
        for (const SLink& link : c.links) {
            ASSERT_TRUE(std::filesystem::is_symlink(folder.path() / link.path)) << link.path;
            EXPECT_EQ(std::filesystem::read_symlink(folder.path() / link.path).string(), link.text);
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
            EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
    }
}

// A temporary that a live writer holds is no stale one, whichever process
// looks through the folder.
TEST_F(FileReplacement, aTemporaryBeingWrittenStays)
{
    int begun[2];
    int goOn[2];
    ASSERT_EQ(::pipe(begun), 0);
    ASSERT_EQ(::pipe(goOn), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::close(begun[0]);
        ::close(goOn[1]);
        lvx::CFileReplacement writing(folder.file("a.jpg"));
        const char ready = writing.begin() ? 1 : 0;
        char signal = 0;
        const bool told = ::write(begun[1], &ready, 1) == 1 && ::read(goOn[0], &signal, 1) == 1;
        const bool committed = told && writing.write(reinterpret_cast<const uint8_t*>("new"), 3) && writing.commit();
        ::_exit(committed ? 0 : 1);
    }
    // Ends the child keeps are closed here, so that a child that dies early
    // shows as the end of its pipe.
    ::close(begun[1]);
    ::close(goOn[0]);
    char ready = 0;
    ASSERT_EQ(::read(begun[0], &ready, 1), 1);
    ASSERT_EQ(ready, 1);
    for (const std::string& name : namesIn(folder.path()))
        age(folder.path() / name);

    const bool replaced = replace(folder.file("b.jpg"), "other");
    const char signal = 1;
    EXPECT_EQ(::write(goOn[1], &signal, 1), 1);
    int status = -1;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ::close(begun[0]);
    ::close(goOn[1]);

    EXPECT_TRUE(replaced);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer could not commit";
    EXPECT_EQ(readText(folder.file("a.jpg")), "new");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

}
