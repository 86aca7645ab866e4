#include "lumivex/image/FileReplacement.h"

#include "support/ExtendedAttributes.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

using testsupport::namesIn;
using testsupport::readText;
using testsupport::writeText;

// Replaces the file with the text; true when it was committed.
bool replace(const std::string& path, const std::string& text)
{
    lvx::CFileReplacement replacement(path);
    return replacement.begin() && replacement.write(reinterpret_cast<const uint8_t*>(text.data()), text.size())
        && replacement.commit();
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

// Whether the killed writer had its temporary filled by another writer
// that replaced it, as the metadata copy of a save does.
enum class EHandOver { no, yes };

// The name of the temporary that a writer of the target left when it was
// killed after writing; empty when none was left.
std::string leftByAKilledWriter(const std::string& target, EHandOver handOver = EHandOver::no)
{
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    const std::vector<std::string> before = namesIn(folder);
    const pid_t writer = ::fork();
    if (writer < 0)
        return {};
    if (writer == 0) {
        // Ends without committing or cleaning up, as a killed process does.
        lvx::CFileReplacement replacement(target);
        const bool begun = replacement.begin();
        const bool written = handOver == EHandOver::yes
            ? begun && replace(replacement.temporaryPath(), "half")
            : begun && replacement.write(reinterpret_cast<const uint8_t*>("half"), 4);
        ::_exit(written ? 0 : 1);
    }
    int status = -1;
    if (::waitpid(writer, &status, 0) != writer || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    for (const std::string& name : namesIn(folder)) {
        if (!holds(before, name))
            return name;
    }
    return {};
}

// The names of the file's user attributes.
std::vector<std::string> userAttributesOf(const std::string& path)
{
    std::vector<char> names(4096);
    const ssize_t length = ::listxattr(path.c_str(), names.data(), names.size());
    std::vector<std::string> found;
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::strlen(names.data() + at)) + 1) {
        if (std::string_view(names.data() + at).starts_with("user."))
            found.emplace_back(names.data() + at);
    }
    return found;
}

// Copies the file with its user attributes, as "cp -a" does.
void copyWithAttributes(const std::string& from, const std::string& to)
{
    std::filesystem::copy_file(from, to);
    for (const std::string& name : userAttributesOf(from)) {
        std::vector<char> value(4096);
        const ssize_t size = ::getxattr(from.c_str(), name.c_str(), value.data(), value.size());
        ASSERT_GE(size, 0) << name;
        ASSERT_EQ(::setxattr(to.c_str(), name.c_str(), value.data(), static_cast<size_t>(size), 0), 0) << name;
    }
}

// Each test writes into a folder of its own: a folder is looked through for
// stale temporaries on the first write of a run.
class FileReplacement : public testing::Test {
protected:
    testsupport::TemporaryFolder folder;
};

TEST_F(FileReplacement, replacesTheFileAndLeavesNoTemporary)
{
    for (const EHandOver handOver : {EHandOver::no, EHandOver::yes}) {
        SCOPED_TRACE(handOver == EHandOver::yes ? "handed over" : "written");
        writeText(folder.file("a.jpg"), "old");

        lvx::CFileReplacement replacement(folder.file("a.jpg"));
        ASSERT_TRUE(replacement.begin());
        if (handOver == EHandOver::yes)
            ASSERT_TRUE(replace(replacement.temporaryPath(), "new"));
        else
            ASSERT_TRUE(replacement.write(reinterpret_cast<const uint8_t*>("new"), 3));
        ASSERT_TRUE(replacement.commit());

        EXPECT_EQ(readText(folder.file("a.jpg")), "new");
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"a.jpg"});
        // The temporary's mark does not stay on the file.
        EXPECT_EQ(userAttributesOf(folder.file("a.jpg")), std::vector<std::string>{});
    }
}

// A save killed midway left its temporary file in the folder for good.
TEST_F(FileReplacement, theTemporaryOfAKilledWriterGoesWithTheNextWriteIntoTheFolder)
{
    if (!testsupport::supportsExtendedAttributes(folder.path()))
        GTEST_SKIP() << "a file system without extended attributes keeps temporaries unmarked";
    for (const EHandOver handOver : {EHandOver::no, EHandOver::yes}) {
        SCOPED_TRACE(handOver == EHandOver::yes ? "handed over" : "written");
        writeText(folder.file("a.jpg"), "old");
        const std::string left = leftByAKilledWriter(folder.file("a.jpg"), handOver);
        ASSERT_FALSE(left.empty()) << "the killed writer's temporary";
        age(folder.path() / left);
        // A folder is looked through on the first write of a run: this run
        // is a child's.
        const pid_t next = ::fork();
        ASSERT_GE(next, 0);
        if (next == 0)
            ::_exit(replace(folder.file("b.jpg"), "other") ? 0 : 1);
        int status = -1;
        ASSERT_EQ(::waitpid(next, &status, 0), next);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"a.jpg", "b.jpg"}));
        EXPECT_EQ(readText(folder.file("a.jpg")), "old");
    }
}

// A user's own file named like a temporary, unlocked and old, was deleted by
// the next save of any picture in its folder.
TEST_F(FileReplacement, aUsersFilesNamedLikeTemporariesStay)
{
    const std::vector<std::string> names = {
        ".IMG_0001.JPG.0000CAFE.tmp",
        ".a.jpg.0123ABCD.tmp",
        ".x.FFFFFFFF.tmp",
        "..b.00000000.tmp",
        ".a.jpg.tmp",
        ".a.jpg.0123abcd.tmp",
        "a.jpg.0123ABCD.tmp",
        "..00000000.tmp",
        ".a.jpg.0123ABC.tmp",
        ".a.jpg.0123ABCDE.tmp",
        ".a.jpg.0123ABCD.tmp.jpg",
        ".a.jpg-0123ABCD.tmp",
    };
    for (const std::string& name : names) {
        writeText(folder.file(name), "the user's");
        age(folder.file(name));
    }

    ASSERT_TRUE(replace(folder.file("a.jpg"), "new"));

    std::vector<std::string> expected = names;
    expected.push_back("a.jpg");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(folder.path()), expected);
    EXPECT_EQ(readText(folder.file(".IMG_0001.JPG.0000CAFE.tmp")), "the user's");
}

// Of the temporaries that nobody holds, only those a writer made itself, in
// the folder written into, and untouched for a while, go.
TEST_F(FileReplacement, onlyOldTemporariesItMadeItselfAreRemoved)
{
    if (!testsupport::supportsExtendedAttributes(folder.path()))
        GTEST_SKIP() << "a file system without extended attributes keeps temporaries unmarked";
    const std::string stale = leftByAKilledWriter(folder.file("a.jpg"));
    const std::string fresh = leftByAKilledWriter(folder.file("fresh.jpg"));
    ASSERT_FALSE(stale.empty());
    ASSERT_FALSE(fresh.empty());
    age(folder.path() / stale);
    // A copy keeps the attributes but is another file.
    copyWithAttributes(folder.file(stale), folder.file(".copy.jpg.0123ABCD.tmp"));
    age(folder.file(".copy.jpg.0123ABCD.tmp"));
    const testsupport::TemporaryFolder elsewhere;
    const std::string elsewhereStale = leftByAKilledWriter(elsewhere.file("a.jpg"));
    ASSERT_FALSE(elsewhereStale.empty());
    age(elsewhere.path() / elsewhereStale);

    ASSERT_TRUE(replace(folder.file("a.jpg"), "new"));

    std::vector<std::string> expected = {fresh, ".copy.jpg.0123ABCD.tmp", "a.jpg"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(folder.path()), expected);
    EXPECT_EQ(namesIn(elsewhere.path()), std::vector<std::string>{elsewhereStale});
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
        {"absolute, beside its target",
         {{"same/link.jpg", root + "/same/picture.jpg"}},
         "same/link.jpg",
         "same/picture.jpg"},
        {"relative, into another folder",
         {{"links/link.jpg", "../pictures/picture.jpg"}},
         "links/link.jpg",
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
