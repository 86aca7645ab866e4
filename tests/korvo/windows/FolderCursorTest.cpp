/*
 * Runs the folder cursor over a small temporary folder on the real disk and checks what it reports
 * for each entry. SetUp() puts .hidden, a.jpg and sub at the top level and inner.png inside sub,
 * so the expected counts of 3 and 1 come from there. Several tests go through list(), which runs a
 * cursor to its end and copies the entries into a map by name, so that the order on disk does not
 * matter. Others step the cursor by hand, because its getters answer for the current entry and
 * must be read before next() moves on.
 */
#include "korvo/windows/FolderCursor.h"

#include "korvo/Errors.h"
#include "korvo/windows/DiskFileObject.h"
#include "korvo/windows/System.h"
#include "support/DiskFileFixture.h"
#include "support/ExtendedAttributes.h"
#include "support/FileText.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using korvo::adopt;
using korvo::IFileObject;
using korvo::IFileObjectCursor;
using korvo::IURI;
using korvo::P;
using korvo::String;
using korvo::win32::CFileSystemFileObject;
using korvo::win32::CFileSystemFolderCursor;
using korvo::win32::CSystem;
using testsupport::fromUtf8;
using testsupport::TemporaryFolder;
using testsupport::utf8;
using testsupport::writeText;

namespace {

// A copy of one entry's answers, taken while the cursor stands on it. The cursor moves on, so
// tests that compare entries after the walk need these values.
struct SEntry {
    std::string uri;
    uint32_t attributes;
    int64_t size;
    bool folder;
};

// Counts the calls of countingFolderLookup(). It is a global because the lookup is passed as a
// plain function and has no object to keep a count in. The test that reads it sets it to 0 first.
int folderLookups = 0;

// Answers a clone of the URI it was asked about, so a test can tell from the icon's text which
// entry the icon was looked up for.
P<IURI> countingFolderLookup(const IURI& uri, bool)
{
    ++folderLookups;
    return uri.clone();
}

// The members folder, system and uriOf() used in the tests come from the protected base. TEST_F
// derives each test from this class, so the test bodies can reach them.
class FolderCursor : public testing::Test, protected testsupport::DiskFileFixture {
protected:
    void SetUp() override
    {
        // The two files differ in length, 3 and 5 bytes, so a size taken from the wrong entry
        // shows up.
        writeText(folder.file(".hidden"), "abc");
        writeText(folder.file("a.jpg"), "12345");
        std::filesystem::create_directory(folder.file("sub"));
        // Lies one level down and must not appear in a listing of the top level.
        writeText(folder.file("sub/inner.png"), "1");
    }

    // The expected URI of an entry is this text plus the entry's name. It is made by uriOf() and
    // not put together by hand, so characters of the temporary path that need an escape are no
    // concern here.
    std::string folderURIText() { return utf8(uriOf(folder.path().string() + "/")->getText()); }

    // Entries by name, from a cursor that is run to its end.
    std::map<std::string, SEntry> list(IFileObjectCursor& cursor)
    {
        std::map<std::string, SEntry> entries;
        // A new cursor stands before the first entry, so next() comes before the first read.
        while (cursor.next()) {
            const std::string name = utf8(cursor.getName());
            // Checked before the assignment below, which would replace an earlier entry of the
            // same name and hide the duplicate.
            EXPECT_EQ(entries.count(name), 0u) << name << " listed twice";
            entries[name] = SEntry{utf8(cursor.getURI()->getText()), cursor.getAttributes(), cursor.getSize(),
                                   cursor.isFolder()};
        }
        EXPECT_FALSE(cursor.next()) << "the end stays the end";
        return entries;
    }

    // The path is used as given: with or without a closing "/" the cursor gets a different folder
    // URI, and the tests make use of both.
    std::map<std::string, SEntry> listPath(const std::string& path)
    {
        P<CFileSystemFolderCursor> cursor = adopt(new CFileSystemFolderCursor(*uriOf(path)));
        return list(*cursor);
    }
};

}

TEST_F(FolderCursor, listsHiddenEntriesAndFoldersButNoDotEntries)
{
    const auto entries = listPath(folder.path().string() + "/");
    // Stops the test on a wrong count, since at() below throws for a name that is absent. Three
    // also rules out ".", ".." and inner.png.
    ASSERT_EQ(entries.size(), 3u);
    const std::string base = folderURIText();

    const SEntry& hidden = entries.at(".hidden");
    EXPECT_EQ(hidden.uri, base + ".hidden");
    // SetUp() sets no attribute, so the hidden bit can only come from the dot at the start of the
    // name.
    EXPECT_EQ(hidden.attributes, IFileObject::attributeHidden);
    EXPECT_EQ(hidden.size, 3);
    EXPECT_FALSE(hidden.folder);

    const SEntry& picture = entries.at("a.jpg");
    EXPECT_EQ(picture.uri, base + "a.jpg");
    EXPECT_EQ(picture.attributes, 0u);
    EXPECT_EQ(picture.size, 5);

    const SEntry& sub = entries.at("sub");
    EXPECT_EQ(sub.uri, base + "sub/") << "a folder's URI ends with /";
    EXPECT_TRUE(sub.folder);
    // A folder answers 0, whatever size the file system keeps for the directory itself.
    EXPECT_EQ(sub.size, 0);
}

// Walkers skip links by this bit; without it a link to a folder was entered
// like the folder itself.
TEST_F(FolderCursor, linksCarryTheLinkBitAndAnswerForTheirTarget)
{
    std::filesystem::create_directory_symlink(folder.file("sub"), folder.file("folderLink"));
    std::filesystem::create_symlink(folder.file("a.jpg"), folder.file("fileLink"));
    // The target "gone" is not created, so this link can be recognised only by looking at the link
    // and not at what it points to.
    std::filesystem::create_symlink(folder.file("gone"), folder.file("dangling"));
    const auto entries = listPath(folder.path().string() + "/");

    const SEntry& folderLink = entries.at("folderLink");
    // The comparison is exact: the link bit stands alone. That the target is a folder shows only
    // in isFolder().
    EXPECT_EQ(folderLink.attributes, FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_TRUE(folderLink.folder);
    const SEntry& fileLink = entries.at("fileLink");
    EXPECT_EQ(fileLink.attributes, FILE_ATTRIBUTE_REPARSE_POINT);
    // The 5 bytes are those of a.jpg, so the size is read through the link while the attributes
    // describe the link itself.
    EXPECT_EQ(fileLink.size, 5);
    EXPECT_EQ(entries.at("dangling").attributes, FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(entries.at("sub").attributes, 0u);
    // A file object made from the link's path must carry the same bit, so that both ways to reach
    // an entry agree.
    EXPECT_EQ(adopt(new CFileSystemFileObject(*uriOf(folder.file("folderLink"))))->getAttributes(),
              FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST_F(FolderCursor, aFolderURIWithoutSlashListsTheSameEntries)
{
    // Entry URIs must resolve inside the folder even when its URI has no
    // trailing "/".
    const auto withSlash = listPath(folder.path().string() + "/");
    const auto withoutSlash = listPath(folder.path().string());
    // The loop walks only one of the maps. Equal sizes, together with each name being found, make
    // the two sets of names equal.
    ASSERT_EQ(withoutSlash.size(), withSlash.size());
    for (const auto& [name, entry] : withSlash)
        EXPECT_EQ(withoutSlash.at(name).uri, entry.uri) << name;
}

TEST_F(FolderCursor, emptyAndMissingFoldersGiveNoEntries)
{
    std::filesystem::create_directory(folder.file("empty"));
    // Three ways to have nothing to list: an empty folder, a path that does not exist and a path
    // that names a file. None of them throws; the first next() answers false.
    for (const std::string& path : {folder.file("empty/"), folder.file("missing/"), folder.file("a.jpg")}) {
        P<CFileSystemFolderCursor> cursor = adopt(new CFileSystemFolderCursor(*uriOf(path)));
        EXPECT_FALSE(cursor->next()) << path;
        EXPECT_FALSE(cursor->next()) << path;
    }
}

TEST_F(FolderCursor, aURIOfAnotherSchemeListsNothing)
{
    // Its native path is empty, which must not become a listing of "/".
    P<CFileSystemFolderCursor> cursor = adopt(new CFileSystemFolderCursor(*korvo::createURI("registry:/HKCU/x/")));
    EXPECT_FALSE(cursor->next());
}

TEST_F(FolderCursor, answersLikeAFileObjectOfTheEntry)
{
    P<CFileSystemFolderCursor> cursor = adopt(new CFileSystemFolderCursor(*uriOf(folder.path().string())));
    // Without this flag a cursor that lists nothing would pass, as no comparison would be made.
    bool seen = false;
    while (cursor->next()) {
        // The object is built from the cursor's own URI, so the loop also shows that this URI
        // leads back to the entry. It covers a hidden file, a plain file and a folder.
        P<CFileSystemFileObject> object = adopt(new CFileSystemFileObject(*cursor->getURI()));
        EXPECT_EQ(utf8(object->getName()), utf8(cursor->getName()));
        EXPECT_EQ(object->getSize(), cursor->getSize());
        EXPECT_EQ(object->getModificationTime(), cursor->getModificationTime());
        EXPECT_EQ(object->getCreationTime(), cursor->getCreationTime());
        EXPECT_EQ(object->getAttributes(), cursor->getAttributes());
        EXPECT_EQ(object->isFolder(), cursor->isFolder());
        seen = true;
    }
    EXPECT_TRUE(seen);
}

TEST_F(FolderCursor, namesWithURICharactersRoundTrip)
{
    // Blank, "#", "%", "?" and ":" each need care in a URI: left bare, "#" would start the
    // fragment and "?" the query. The two hex bytes are one accented letter in UTF-8; the ":"
    // after them also ends the hex escape in this literal.
    const std::string name = "a b#1%?\xC3\xA9:x.jpg";
    writeText(folder.file(name), "xy");
    P<CFileSystemFolderCursor> cursor = adopt(new CFileSystemFolderCursor(*uriOf(folder.path().string())));
    bool found = false;
    while (cursor->next()) {
        if (utf8(cursor->getName()) != name)
            continue;
        found = true;
        P<IURI> uri = cursor->getURI();
        // Turned back into a path, the URI must give the very path the file was written to.
        EXPECT_EQ(utf8(system->uriToNativePath(uri.get(), false)), folder.file(name));
        EXPECT_EQ(adopt(new CFileSystemFileObject(*uri))->getSize(), 2);
    }
    EXPECT_TRUE(found);
}

// Names above U+00FF turned into "?" when appended to a folder URI that
// holds an escape, so they named no file and different names collided.
TEST_F(FolderCursor, namesInEveryScriptRoundTripInAFolderWithAnEscape)
{
    // The blank in this name is what puts an escape, %20, into the folder's URI.
    const std::string pictures = folder.file("My Pictures");
    std::filesystem::create_directory(pictures);
    const std::vector<std::string> names = {
        "\xE6\x9D\xB1\xE4\xBA\xAC.jpg", // Japanese
        "\xE5\x8C\x97\xE4\xBA\xAC.jpg", // Chinese, same length as the first
        "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0.png", // Cyrillic
        "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1.tif", // Greek
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.bmp", // Hebrew
        "caf\xC3\xA9 \xF0\x9F\x98\x80.jpg", // Latin-1 and beyond the BMP
    };
    // File i is i + 1 bytes long, from 1 for names[0] to 6 for names[5], so a size identifies its
    // file even if names are mixed up.
    for (size_t i = 0; i < names.size(); ++i)
        writeText(pictures + "/" + names[i], std::string(i + 1, 'x'));

    P<CFileSystemFolderCursor> cursor = adopt(new CFileSystemFolderCursor(*uriOf(pictures)));
    const auto entries = list(*cursor);
    ASSERT_EQ(entries.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const SEntry& entry = entries.at(names[i]);
        EXPECT_EQ(entry.size, static_cast<int64_t>(i + 1));
        // Parsed again from its text, so nothing that only the cursor's own URI object knew can
        // help.
        const P<IURI> uri = korvo::createURI(fromUtf8(entry.uri));
        EXPECT_EQ(utf8(system->uriToNativePath(uri.get(), false)), pictures + "/" + names[i]);
        EXPECT_EQ(adopt(new CFileSystemFileObject(*uri))->getSize(), static_cast<int64_t>(i + 1));

        // Reaches the same file the other way, by resolving the bare name against the folder. The
        // base needs its closing "/": without it, resolving would replace "My Pictures" instead of
        // adding to it.
        const P<IURI> resolved =
            korvo::createRelativeURI(*korvo::createURI(fromUtf8(names[i])), *uriOf(pictures + "/"));
        EXPECT_EQ(utf8(system->uriToNativePath(resolved.get(), false)), pictures + "/" + names[i]);
    }
}

TEST_F(FolderCursor, opensACursorOnAFolderEntryOnly)
{
    P<CFileSystemFolderCursor> cursor = adopt(new CFileSystemFolderCursor(*uriOf(folder.path().string())));
    int checked = 0;
    while (cursor->next()) {
        if (cursor->isFolder()) {
            P<IFileObjectCursor> inner = cursor->getFolderCursor();
            // Running the inner cursor to its end must not disturb the outer one, which still has
            // to reach all three entries.
            const auto entries = list(*inner);
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries.begin()->first, "inner.png");
            EXPECT_EQ(entries.begin()->second.uri, folderURIText() + "sub/inner.png");
        } else {
            try {
                cursor->getFolderCursor();
                ADD_FAILURE() << "a file gave a cursor";
            } catch (const korvo::CError& error) {
                EXPECT_EQ(utf8(error.getDescription()), "The file object is not a folder.");
            }
        }
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

TEST_F(FolderCursor, writesAttributesOfTheCurrentEntry)
{
    // The test depends on extended attributes, which not every file system offers, so it is
    // skipped where they are absent.
    if (!testsupport::supportsExtendedAttributes(folder.file("a.jpg")))
        GTEST_SKIP() << "no extended attributes here";
    P<CFileSystemFolderCursor> cursor = adopt(new CFileSystemFolderCursor(*uriOf(folder.path().string())));
    while (cursor->next()) {
        if (utf8(cursor->getName()) != "a.jpg")
            continue;
        cursor->setAttributes(IFileObject::attributeHidden);
        // The entry's answer changes at once, without a call of next().
        EXPECT_EQ(cursor->getAttributes(), IFileObject::attributeHidden);
    }
    // A new cursor reads the folder again, which shows that the value was stored with the file and
    // not just remembered by the first cursor.
    EXPECT_EQ(listPath(folder.path().string()).at("a.jpg").attributes, IFileObject::attributeHidden);
}

TEST_F(FolderCursor, forgetsIconsWhenItMovesOn)
{
    korvo::win32::setDiskFileIconLookup(countingFolderLookup);
    P<CFileSystemFolderCursor> cursor = adopt(new CFileSystemFolderCursor(*uriOf(folder.path().string())));
    // Set after the cursor is made, so that only lookups during the walk count.
    folderLookups = 0;
    int entries = 0;
    while (cursor->next()) {
        P<IURI> icon = cursor->getIcon(false);
        ASSERT_TRUE(icon);
        // An icon remembered from the entry before would show that entry's URI here.
        EXPECT_EQ(utf8(icon->getText()), utf8(cursor->getURI()->getText())) << "the icon of this entry";
        // A second request for the same entry and form must be answered without a lookup: three
        // entries make six requests but three lookups.
        cursor->getIcon(false);
        ++entries;
    }
    EXPECT_EQ(folderLookups, entries) << "one lookup per entry and form";
}
