/*
 * Checks how a URI text is split into members, how a URI is composed and escaped from separate
 * parts, and how the finished object answers lookups, folder requests and copying. Most tests walk
 * a table: each row goes through createURI or the CURI constructor, and isMember compares the
 * results. In the tables nullptr means an undefined member and "" a defined but empty one, a
 * difference that many rows exist to pin down. Raw members keep the escapes of ASCII characters,
 * while their plain counterparts are decoded. SCOPED_TRACE names the current row, so a failure in
 * a loop can be traced to its case.
 */
#include "UriTestSupport.h"
#include "korvo/CURI.h"
#include "korvo/Errors.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace korvo;
using uritest::isMember;
using uritest::utf8;
using uritest::utf8Of;

namespace {

// The three fixtures have no members and differ only in name, which sorts the tests into groups
// that can be run separately with a test filter.
class UriParsing : public uritest::CharTablesFixture {};

class UriParts : public uritest::CharTablesFixture {};

class UriAccess : public uritest::CharTablesFixture {};

// Compares two URIs through the interface, with b as the expected side. The string getters run
// from a table, so a getter added to IURI is compared only once it has a row here.
void expectSameMembers(const IURI& a, const IURI& b)
{
    const struct {
        const char* name;
        // A pointer to a const getter: the row names the getter without calling it, and the loop
        // below calls the same one on both a and b.
        String (IURI::*get)() const;
    } getters[] = {
        {"scheme", &IURI::getScheme},
        {"raw scheme-specific part", &IURI::getRawSchemeSpecificPart},
        {"scheme-specific part", &IURI::getSchemeSpecificPart},
        {"raw authority", &IURI::getRawAuthority},
        {"authority", &IURI::getAuthority},
        {"raw user info", &IURI::getRawUserInfo},
        {"user info", &IURI::getUserInfo},
        {"host", &IURI::getHost},
        {"port text", &IURI::getPortText},
        {"raw path", &IURI::getRawPath},
        {"path", &IURI::getPath},
        {"raw file name", &IURI::getRawFileName},
        {"file name", &IURI::getFileName},
        {"raw name", &IURI::getRawName},
        {"name", &IURI::getName},
        {"raw extension", &IURI::getRawExtension},
        {"extension", &IURI::getExtension},
        {"raw folder path", &IURI::getRawFolderPath},
        {"folder path", &IURI::getFolderPath},
        {"raw query", &IURI::getRawQuery},
        {"query", &IURI::getQuery},
        {"raw fragment", &IURI::getRawFragment},
        {"fragment", &IURI::getFragment},
    };
    for (const auto& getter : getters) {
        SCOPED_TRACE(getter.name);
        const String expected = (b.*getter.get)();
        // A null expectation goes on as nullptr, so that undefined and empty do not count as
        // equal. The std::string made by utf8Of lives until the end of this full expression, which
        // keeps c_str() valid during the call; storing that pointer in a variable first would
        // leave it dangling.
        EXPECT_TRUE(isMember((a.*getter.get)(), expected.isNull() ? nullptr : utf8Of(expected).c_str()));
    }
    // The port and the two flags are not strings and so cannot have a row in the table.
    EXPECT_EQ(a.getPort(), b.getPort());
    EXPECT_EQ(a.isRelative(), b.isRelative());
    EXPECT_EQ(a.isHierarchical(), b.isHierarchical());
}

}

TEST_F(UriParsing, splitsTheComponents)
{
    struct Case {
        const char* text;
        const char* scheme;
        const char* rawSchemeSpecificPart;
        const char* rawAuthority;
        const char* rawPath;
        const char* rawQuery;
        const char* rawFragment;
        // True exactly in the rows whose scheme is nullptr. An empty scheme, as in ":x/y", still
        // makes the URI absolute.
        bool relative;
        // False only when a scheme is followed by something other than "/", as in "winsysicon:12"
        // or "C:\dir". Relative texts count as hierarchical, even the empty one.
        bool hierarchical;
    };
    const Case cases[] = {
        {"file:///C:/My%20Pictures/a.jpg", "file", "///C:/My%20Pictures/a.jpg", "", "/C:/My%20Pictures/a.jpg",
         nullptr, nullptr, false, true},
        {"file:///home/me/a.jpg?x=1#top", "file", "///home/me/a.jpg?x=1#top", "", "/home/me/a.jpg", "x=1", "top",
         false, true},
        {"http://u@h:8/p?q#f", "http", "//u@h:8/p?q#f", "u@h:8", "/p", "q", "f", false, true},
        {"http://h", "http", "//h", "h", nullptr, nullptr, nullptr, false, true},
        {"http://h?q#f", "http", "//h?q#f", "h", nullptr, "q", "f", false, true},
        {"x://h/p#", "x", "//h/p#", "h", "/p", nullptr, "", false, true},
        {"x:/p?", "x", "/p?", nullptr, "/p", "", nullptr, false, true},
        {"file:///", "file", "///", "", "/", nullptr, nullptr, false, true},
        {"shellid:/", "shellid", "/", nullptr, "/", nullptr, nullptr, false, true},
        // A drive letter before ":" reads as a scheme.
        {"C:/dir/a.jpg", "C", "/dir/a.jpg", nullptr, "/dir/a.jpg", nullptr, nullptr, false, true},
        {"C:\\dir\\a.jpg", "C", "\\dir\\a.jpg", nullptr, "\\dir\\a.jpg", nullptr, nullptr, false, false},
        {"winsysicon:12", "winsysicon", "12", nullptr, "12", nullptr, nullptr, false, false},
        // An opaque remainder is all path.
        {"mailto:a?b#c", "mailto", "a?b#c", nullptr, "a?b#c", nullptr, nullptr, false, false},
        {"file:", "file", "", nullptr, "", nullptr, nullptr, false, false},
        {":x/y", "", "x/y", nullptr, "x/y", nullptr, nullptr, false, false},
        {"", nullptr, "", nullptr, nullptr, nullptr, nullptr, true, true},
        {"#frag", nullptr, "#frag", nullptr, nullptr, nullptr, "frag", true, true},
        {"?x", nullptr, "?x", nullptr, nullptr, "x", nullptr, true, true},
        {"a/b.jpg", nullptr, "a/b.jpg", nullptr, "a/b.jpg", nullptr, nullptr, true, true},
        // A "/" before the first ":" makes the text relative.
        {"a/b:c", nullptr, "a/b:c", nullptr, "a/b:c", nullptr, nullptr, true, true},
        {"/abs/x?y", nullptr, "/abs/x?y", nullptr, "/abs/x", "y", nullptr, true, true},
        {"//server/share/x.jpg", nullptr, "//server/share/x.jpg", "server", "/share/x.jpg", nullptr, nullptr, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const P<IURI> uri = createURI(String(c.text));
        EXPECT_TRUE(isMember(uri->getScheme(), c.scheme));
        EXPECT_TRUE(isMember(uri->getRawSchemeSpecificPart(), c.rawSchemeSpecificPart));
        EXPECT_TRUE(isMember(uri->getRawAuthority(), c.rawAuthority));
        EXPECT_TRUE(isMember(uri->getRawPath(), c.rawPath));
        EXPECT_TRUE(isMember(uri->getRawQuery(), c.rawQuery));
        EXPECT_TRUE(isMember(uri->getRawFragment(), c.rawFragment));
        EXPECT_EQ(uri->isRelative(), c.relative);
        EXPECT_EQ(uri->isAbsolute(), !c.relative);
        EXPECT_EQ(uri->isHierarchical(), c.hierarchical);
        EXPECT_EQ(uri->hasAuthority(), c.rawAuthority != nullptr);
        EXPECT_EQ(uri->hasPath(), c.rawPath != nullptr);
        EXPECT_EQ(uri->hasQuery(), c.rawQuery != nullptr);
        EXPECT_EQ(uri->hasFragment(), c.rawFragment != nullptr);
        // This needs the empty members to be kept apart from the undefined ones: for "x:/p?" the
        // "?" must be written again although the query has no characters.
        EXPECT_EQ(utf8Of(uri->toString()), c.text) << "the text is composed back from its members";
    }
}

TEST_F(UriParsing, emptyTextsGiveAnEmptyRelativeURI)
{
    for (const String& text : {String(), String::emptyUTF8()}) {
        SCOPED_TRACE(text.isNull() ? "null" : "empty");
        const P<IURI> uri = createURI(text);
        EXPECT_TRUE(uri->isEmpty());
        EXPECT_TRUE(uri->isRelative());
        EXPECT_TRUE(uri->isHierarchical());
        EXPECT_FALSE(uri->hasPath());
        // The one answer checked here that tells the two inputs apart: a null text leaves this
        // member undefined, an empty text makes it defined and empty.
        EXPECT_EQ(uri->getRawSchemeSpecificPart().isNull(), text.isNull());
        EXPECT_EQ(uri->getPort(), -1);
        EXPECT_EQ(utf8Of(uri->toString()), "");
    }
    const CURI empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.isRelative());
    EXPECT_TRUE(empty.isHierarchical());
    EXPECT_EQ(empty.getPort(), -1);
    // A default-constructed URI must match one parsed from a null string, member by member. The
    // temporary pointer from createURI keeps its object alive until the call returns.
    expectSameMembers(empty, *createURI(String()));

    // Neither a path nor a scheme is needed for a URI to count as non-empty: "#f" has only a
    // fragment and "//h" only an authority.
    for (const char* text : {"#f", "?q", "a", "x:", "//h"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(createURI(String(text))->isEmpty());
    }
}

TEST_F(UriParsing, splitsThePath)
{
    // Expected values are the decoded members. The file name is what follows the last "/", so a
    // path ending in "/" has none.
    struct Case {
        const char* text;
        const char* path;
        const char* fileName;
        // The file name or, for a folder, its last segment without the closing "/": "/C:/d/" gives
        // "d". The root "/" has no segment and so no name.
        const char* name;
        // Runs from the last "." of the file name and includes the dot, so "a.tar.gz" gives ".gz"
        // and ".hidden" is all extension. Dots in folder names do not count: "/x.d/README" has
        // none.
        const char* extension;
        // The path up to and including the "/" before the last segment, hence the parent when the
        // path is itself a folder: "/C:/d/" gives "/C:/". The root is its own folder path.
        const char* folderPath;
        // True when the path ends in "/", whatever the other members say; "a/" is a folder
        // although it has neither name nor folder path.
        bool folder;
    };
    const Case cases[] = {
        {"file:///C:/My%20Pictures/a.jpg", "/C:/My Pictures/a.jpg", "a.jpg", "a.jpg", ".jpg", "/C:/My Pictures/",
         false},
        {"file:///C:/d/", "/C:/d/", nullptr, "d", nullptr, "/C:/", true},
        {"file:///", "/", nullptr, nullptr, nullptr, "/", true},
        // A folder path with no "/" before its last segment.
        {"a/", "a/", nullptr, nullptr, nullptr, nullptr, true},
        {"a.tar.gz", "a.tar.gz", "a.tar.gz", "a.tar.gz", ".gz", nullptr, false},
        {"/x.d/README", "/x.d/README", "README", "README", nullptr, "/x.d/", false},
        {"/x/.hidden", "/x/.hidden", ".hidden", ".hidden", ".hidden", "/x/", false},
        {"winsysicon:12", "12", "12", "12", nullptr, nullptr, false},
        // The split is made on the raw path, so an escaped "/" stays in the name.
        {"file:///d/my%2Fname.jpg", "/d/my/name.jpg", "my/name.jpg", "my/name.jpg", ".jpg", "/d/", false},
        {"file:///d/a%20b/", "/d/a b/", nullptr, "a b", nullptr, "/d/", true},
        {"file:///%C3%A4%20b/c%20d/", "/ä b/c d/", nullptr, "c d", nullptr, "/ä b/", true},
        {"file:///%C3%A4%20b/c%20d.e%20f", "/ä b/c d.e f", "c d.e f", "c d.e f", ".e f", "/ä b/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const P<IURI> uri = createURI(String(c.text));
        EXPECT_TRUE(isMember(uri->getPath(), c.path));
        EXPECT_TRUE(isMember(uri->getFileName(), c.fileName));
        EXPECT_TRUE(isMember(uri->getName(), c.name));
        EXPECT_TRUE(isMember(uri->getExtension(), c.extension));
        EXPECT_TRUE(isMember(uri->getFolderPath(), c.folderPath));
        EXPECT_EQ(uri->hasFileName(), c.fileName != nullptr);
        EXPECT_EQ(uri->hasName(), c.name != nullptr);
        EXPECT_EQ(uri->hasAnyExtension(), c.extension != nullptr);
        EXPECT_EQ(uri->hasFolderPath(), c.folderPath != nullptr);
        EXPECT_EQ(uri->isFolder(), c.folder);
    }
}

TEST_F(UriParsing, splitsTheAuthority)
{
    // One authority and the pieces expected from it. User info ends at the first "@", so "a@b@h"
    // gives the user info "a" and the host "b@h".
    struct Case {
        const char* authority;
        const char* rawUserInfo;
        const char* userInfo;
        const char* host;
        const char* portText;
        // The port text as a number, or -1 when there is none. Zero cannot mean "no port", because
        // "h:0" is accepted as port 0.
        int32_t port;
    };
    const Case cases[] = {
        {"", nullptr, nullptr, "", nullptr, -1},
        {"h:0", nullptr, nullptr, "h", "0", 0},
        {"u:p@h:80", "u:p", "u:p", "h", "80", 80},
        {"us%20er@h", "us%20er", "us er", "h", nullptr, -1},
        {"a@b@h", "a", "a", "b@h", nullptr, -1},
        // Colons inside brackets belong to the host.
        {"[::1]", nullptr, nullptr, "[::1]", nullptr, -1},
        {"[::1]:8", nullptr, nullptr, "[::1]", "8", 8},
        {"u:p@[::1]", "u:p", "u:p", "[::1]", nullptr, -1},
        // A port text that is not all digits leaves only the authority.
        {"h:x", nullptr, nullptr, nullptr, nullptr, -1},
        {"h:", nullptr, nullptr, nullptr, nullptr, -1},
        {"h:+8", nullptr, nullptr, nullptr, nullptr, -1},
        {"u@h:8a", nullptr, nullptr, nullptr, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.authority);
        const P<IURI> uri = createURI(concat(concatLatin1(String("x://"), c.authority), String("/p")));
        // Holds for the refused port texts too: "h:x" loses host, user info and port, but the
        // authority stays as written.
        EXPECT_TRUE(isMember(uri->getRawAuthority(), c.authority));
        EXPECT_TRUE(isMember(uri->getRawUserInfo(), c.rawUserInfo));
        EXPECT_TRUE(isMember(uri->getUserInfo(), c.userInfo));
        EXPECT_TRUE(isMember(uri->getHost(), c.host));
        EXPECT_TRUE(isMember(uri->getPortText(), c.portText));
        EXPECT_EQ(uri->getPort(), c.port);
        EXPECT_EQ(uri->hasUserInfo(), c.rawUserInfo != nullptr);
        EXPECT_EQ(uri->hasHost(), c.host != nullptr);
        EXPECT_EQ(uri->hasPort(), c.portText != nullptr);
        // A port text that cannot be read must not disturb what follows the authority.
        EXPECT_TRUE(isMember(uri->getRawPath(), "/p"));
    }
    // The authority is also available decoded as a whole, not only through its user info.
    EXPECT_TRUE(isMember(createURI(String("x://us%20er@h/p"))->getAuthority(), "us er@h"));
}

// Regression: a byte that is no character in the port text cleared the host
// and the port, unless a "%" elsewhere made the parser rebuild the text.
TEST_F(UriParsing, readsThePortFromItsCharacters)
{
    // Hands the bytes over as UTF-8 with an explicit count. The lone byte B7 is a continuation
    // byte with no lead byte before it, so it stands for no character.
    const auto fromBytes = [](const char* text) {
        const auto length = static_cast<int32_t>(std::strlen(text));
        return String::fromUTF8Count(reinterpret_cast<const uint8_t*>(text), length);
    };
    // The literals are split after \xB7 because a hex escape takes in every hex digit that
    // follows; "\xB70" would be read as one escape that is too large for a char. The second text
    // carries an escape in the query, the third ends on the stray byte.
    for (const char* text : {"x://u@h:8\xB7"
                             "0/f/p",
                             "x://u@h:8\xB7"
                             "0/f/p?%41",
                             "x://u@h:80\xB7"}) {
        SCOPED_TRACE(text);
        const P<IURI> uri = createURI(fromBytes(text));
        EXPECT_TRUE(isMember(uri->getHost(), "h"));
        EXPECT_TRUE(isMember(uri->getUserInfo(), "u"));
        EXPECT_TRUE(uri->getPortText() == String("80"));
        EXPECT_EQ(uri->getPort(), 80);
        // The text written back must parse to the same port, so the stray byte may not survive
        // there in a form that breaks the digits.
        EXPECT_EQ(createURI(uri->getText())->getPort(), 80);
    }
    // The folder URI must carry the port over as well; here "/f/p" becomes "/f/" and the port
    // remains 80.
    EXPECT_EQ(createURI(fromBytes("x://u@h:8\xB7"
                                  "0/f/p"))
                  ->getFolderURI()
                  ->getPort(),
              80);
}

TEST_F(UriParsing, escapesAndNonASCIICharacters)
{
    // Sets the four views of a path side by side. An escaped letter above 127 is already decoded
    // in the raw path, whereas an ASCII escape such as %2F stays there and is resolved only in the
    // decoded path.
    struct Case {
        const char* what;
        const char* text;
        const char* rawPath;
        const char* path;
        const char* string;
        // The result of getText, in which characters above 127 become lower-case escapes of their
        // UTF-8 bytes: "ä" is C3 A4 and gives %c3%a4. ASCII characters and existing ASCII escapes
        // pass unchanged, so %2F keeps its capital and a blank stays a blank.
        const char* asciiText;
    };
    const Case cases[] = {
        {"upper-case escapes of a letter above 127", "file:///C:/M%C3%A4/a.jpg", "/C:/Mä/a.jpg", "/C:/Mä/a.jpg",
         "file:///C:/Mä/a.jpg", "file:///C:/M%c3%a4/a.jpg"},
        {"a letter above 127 as written", "file:///C:/Mä/a.jpg", "/C:/Mä/a.jpg", "/C:/Mä/a.jpg",
         "file:///C:/Mä/a.jpg", "file:///C:/M%c3%a4/a.jpg"},
        {"an ASCII escape keeps its case", "file:///C:/a%2Fb.jpg", "/C:/a%2Fb.jpg", "/C:/a/b.jpg",
         "file:///C:/a%2Fb.jpg", "file:///C:/a%2Fb.jpg"},
        {"an unescaped blank stays", "file:///C:/My Pictures/a.jpg", "/C:/My Pictures/a.jpg",
         "/C:/My Pictures/a.jpg", "file:///C:/My Pictures/a.jpg", "file:///C:/My Pictures/a.jpg"},
        {"an escaped percent sign", "file:///C:/100%25.jpg", "/C:/100%25.jpg", "/C:/100%.jpg",
         "file:///C:/100%25.jpg", "file:///C:/100%25.jpg"},
        {"a character beyond 16 bits", "file:///x/%F0%9F%98%80.jpg", "/x/😀.jpg", "/x/😀.jpg", "file:///x/😀.jpg",
         "file:///x/%f0%9f%98%80.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows hold letters above 127 as UTF-8 literals, so they go through utf8() and not
        // through the String constructor that other tests use for plain ASCII.
        const P<IURI> uri = createURI(utf8(c.text));
        EXPECT_TRUE(isMember(uri->getRawPath(), c.rawPath));
        EXPECT_TRUE(isMember(uri->getPath(), c.path));
        EXPECT_EQ(utf8Of(uri->toString()), c.string);
        EXPECT_EQ(utf8Of(uri->getText()), c.asciiText);
    }
}

TEST_F(UriParsing, removesDotSegmentsFromTheDecodedPathOnly)
{
    struct Case {
        const char* path;
        const char* withoutDots;
    };
    // A ".." removes the segment before it and stays when there is none: in "a/../../b" the first
    // ".." cancels "a", the second has nothing left to cancel, and "../b" remains. A dot segment
    // at the end leaves the slash before it, so "/a/b/.." gives the folder "/a/". A path used up
    // entirely is "" and not undefined.
    const Case cases[] = {
        {"a/./b", "a/b"},
        {"a/.", "a/"},
        {".", ""},
        {"./a", "a"},
        {"/a/b/../c", "/a/c"},
        {"/a/b/..", "/a/"},
        {"a/..", ""},
        {"../a", "../a"},
        {"/../a", "/../a"},
        {"../../a", "../../a"},
        {"a/../../b", "../b"},
        {"a/b/../../c", "c"},
        {"a/b/./../c", "a/c"},
        // Dots that are not whole segments stay.
        {"/a/.../b", "/a/.../b"},
        {"a/.b/..c/d.", "a/.b/..c/d."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const P<IURI> uri = createURI(String(c.path));
        EXPECT_TRUE(isMember(uri->getRawPath(), c.path)) << "the raw path keeps its dot segments";
        EXPECT_TRUE(isMember(uri->getPath(), c.withoutDots));
        EXPECT_TRUE(isMember(makeURI(String(c.path))->getRawPath(), c.withoutDots))
            << "composing from parts normalises the raw path as well";
    }
    // With a scheme the same rules apply: "/a/./b/../c.jpg" first loses "." and then "b/..", which
    // leaves "/a/c.jpg". The file name is the last segment in both forms.
    const P<IURI> uri = createURI(String("file:///a/./b/../c.jpg"));
    EXPECT_TRUE(isMember(uri->getRawPath(), "/a/./b/../c.jpg"));
    EXPECT_TRUE(isMember(uri->getPath(), "/a/c.jpg"));
    EXPECT_TRUE(isMember(uri->getRawFileName(), "c.jpg"));
}

TEST_F(UriParsing, undefinedMembersShareTheNullStringAndPlainMembersTheirRawForm)
{
    // Only the address is kept, to compare identities. The tests below expect undefined members to
    // point to this one object instead of each holding a null string of its own.
    const IString* sharedNull = String().get();
    const P<IURI> plain = createURI(String("file:///home/me/a.jpg?x=1"));
    EXPECT_EQ(plain->getRawUserInfo().get(), sharedNull);
    EXPECT_EQ(plain->getUserInfo().get(), sharedNull);
    EXPECT_EQ(plain->getPortText().get(), sharedNull);
    EXPECT_EQ(plain->getRawFragment().get(), sharedNull);
    EXPECT_EQ(plain->getFragment().get(), sharedNull);
    // Nothing in this text is escaped, so each decoded member must be the very object of its raw
    // form and not an equal copy.
    EXPECT_EQ(plain->getSchemeSpecificPart().get(), plain->getRawSchemeSpecificPart().get());
    EXPECT_EQ(plain->getAuthority().get(), plain->getRawAuthority().get());
    EXPECT_EQ(plain->getPath().get(), plain->getRawPath().get());
    EXPECT_EQ(plain->getFileName().get(), plain->getRawFileName().get());
    EXPECT_EQ(plain->getName().get(), plain->getRawName().get());
    EXPECT_EQ(plain->getExtension().get(), plain->getRawExtension().get());
    EXPECT_EQ(plain->getFolderPath().get(), plain->getRawFolderPath().get());
    EXPECT_EQ(plain->getQuery().get(), plain->getRawQuery().get());

    // An escape in one member leaves the others shared.
    const P<IURI> escapedQuery = createURI(String("file:///home/me/a.jpg?x=%20"));
    EXPECT_EQ(escapedQuery->getPath().get(), escapedQuery->getRawPath().get());
    EXPECT_EQ(escapedQuery->getFolderPath().get(), escapedQuery->getRawFolderPath().get());
    // The decoded query holds a blank where the raw one has %20, so here a separate string is
    // required.
    EXPECT_NE(escapedQuery->getQuery().get(), escapedQuery->getRawQuery().get());

    // Other null strings passed in become the shared one.
    const String nullLatin1(static_cast<const char*>(nullptr));
    // A precondition of the checks below: a String made from a null char pointer is a different
    // object from the shared null. Were they the same, the checks could not show that the
    // constructor and the parser replace it.
    ASSERT_NE(nullLatin1.get(), sharedNull);
    const CURI parts(String("x"), nullLatin1, nullLatin1, nullLatin1, nullLatin1, nullLatin1, nullLatin1);
    EXPECT_EQ(parts.getHost().get(), sharedNull);
    EXPECT_EQ(parts.getRawPath().get(), sharedNull);
    EXPECT_EQ(parts.getPortText().get(), sharedNull);
    EXPECT_EQ(createURI(nullLatin1)->getRawSchemeSpecificPart().get(), sharedNull);
}

TEST_F(UriParts, composeAndEscape)
{
    // The parts as given, unescaped, followed by the text and raw members composed from them. An
    // undefined part leaves out its separator as well.
    struct Case {
        const char* what;
        const char* scheme;
        const char* path;
        const char* host;
        const char* portText;
        const char* userInfo;
        const char* query;
        const char* fragment;
        const char* text;
        const char* rawAuthority;
        const char* rawPath;
    };
    // Each part escapes the characters that would end it. User info turns "@" and "/" into %40 and
    // %2f, the path turns "?" and "#" into %3f and %23, and query and fragment keep "/" and "?"
    // but escape "#". In these four parts "%" always becomes %25, since the input is taken as
    // unescaped text: "/a%b" gives "/a%25b".
    const Case cases[] = {
        {"file folder", "file", "/C:/x y/", "", nullptr, nullptr, nullptr, nullptr, "file:///C:/x%20y/", "",
         "/C:/x%20y/"},
        {"a host puts a slash before the path", nullptr, "a.jpg", "h", nullptr, nullptr, nullptr, nullptr,
         "//h/a.jpg", "h", "/a.jpg"},
        {"an empty host too", "file", "a.jpg", "", nullptr, nullptr, nullptr, nullptr, "file:///a.jpg", "",
         "/a.jpg"},
        {"without a host the path stays relative", nullptr, "a.jpg", nullptr, nullptr, nullptr, nullptr, nullptr,
         "a.jpg", nullptr, "a.jpg"},
        {"user info keeps its semicolon", "x", nullptr, "h", nullptr, "u;v", nullptr, nullptr, "x://u;v@h", "u;v@h",
         nullptr},
        {"user info without host", "x", "/p", nullptr, nullptr, "u", nullptr, nullptr, "x://u@/p", "u@", "/p"},
        {"port", "http", "/", "h", "8080", nullptr, nullptr, nullptr, "http://h:8080/", "h:8080", "/"},
        {"percent signs", "x", "/a%b", "h", nullptr, "u%", "q=%", "f%", "x://u%25@h/a%25b?q=%25#f%25", "u%25@h",
         "/a%25b"},
        {"separators inside a component", "x", "/a?b#c", nullptr, nullptr, nullptr, "k=a b#/?", "a?/#",
         "x:/a%3fb%23c?k=a%20b%23/?#a?/%23", nullptr, "/a%3fb%23c"},
        {"keep sets", "x", "/;:,@&=+$", "h", nullptr, ";:,&=+$@/", ";:,/?@&=+$", ";:,/?@&=+$",
         "x://;:,&=+$%40%2f@h/;:,@&=+$?;:,/?@&=+$#;:,/?@&=+$", ";:,&=+$%40%2f@h", "/;:,@&=+$"},
        {"letters above 127 stay unescaped", "file", "/Mä/é.jpg", "", nullptr, nullptr, "ü", nullptr,
         "file:///Mä/é.jpg?ü", "", "/Mä/é.jpg"},
        {"dot segments go from the raw path", "file", "/a/./b/../c.jpg", "", nullptr, nullptr, nullptr, nullptr,
         "file:///a/c.jpg", "", "/a/c.jpg"},
        {"scheme and host are not escaped", "a b", "/", "h%", nullptr, nullptr, nullptr, nullptr, "a b://h%/", "h%",
         "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor takes path before host, and user info after the port, which is not the
        // order in the text. All seven arguments are Strings, so a swapped pair would still
        // compile. utf8() turns a nullptr of the table into an undefined part.
        const CURI uri(utf8(c.scheme), utf8(c.path), utf8(c.host), utf8(c.portText), utf8(c.userInfo), utf8(c.query),
                       utf8(c.fragment));
        EXPECT_EQ(utf8Of(uri.toString()), c.text);
        EXPECT_TRUE(isMember(uri.getRawAuthority(), c.rawAuthority));
        EXPECT_TRUE(isMember(uri.getRawPath(), c.rawPath));
        EXPECT_EQ(uri.isRelative(), c.scheme == nullptr);
        EXPECT_TRUE(uri.isHierarchical());
        // The given parts come back decoded.
        EXPECT_TRUE(isMember(uri.getScheme(), c.scheme));
        // The decoded path is not compared with the given one, because composing may change it:
        // "a.jpg" gains a slash behind a host, and dot segments are dropped.
        EXPECT_TRUE(isMember(uri.getHost(), c.host));
        EXPECT_TRUE(isMember(uri.getUserInfo(), c.userInfo));
        EXPECT_TRUE(isMember(uri.getQuery(), c.query));
        EXPECT_TRUE(isMember(uri.getFragment(), c.fragment));
    }
}

TEST_F(UriParts, fileFolderMembers)
{
    // The empty host is what makes the scheme-specific part begin with "///": two slashes for the
    // authority and one from the path. The last segment "x y" becomes the name, and "/C:/" before
    // it the folder path.
    const CURI uri(String("file"), String("/C:/x y/"), String(""), String(), String(), String(), String());
    EXPECT_TRUE(uri.isFolder());
    EXPECT_TRUE(isMember(uri.getName(), "x y"));
    EXPECT_TRUE(isMember(uri.getRawName(), "x%20y"));
    EXPECT_TRUE(isMember(uri.getFolderPath(), "/C:/"));
    EXPECT_TRUE(isMember(uri.getFileName(), nullptr));
    EXPECT_TRUE(isMember(uri.getPath(), "/C:/x y/"));
    EXPECT_TRUE(isMember(uri.getSchemeSpecificPart(), "///C:/x y/"));
    EXPECT_EQ(uri.getPort(), -1);
}

TEST_F(UriParts, portTextMustBeDigits)
{
    EXPECT_EQ(CURI(String("x"), String(), String("h"), String("0"), String(), String(), String()).getPort(), 0);
    // Unlike the parser, which keeps such an authority without its pieces, the constructor throws.
    // An empty port text is refused too, since it is defined; "no port" has to be passed as a null
    // String.
    for (const char* portText : {"8a", "", "+8", "-1", " 8"}) {
        SCOPED_TRACE(portText);
        try {
            const CURI uri(String("x"), String("/"), String("h"), String(portText), String(), String(), String());
            // Reached only when the constructor did not throw. An exception of another type passes
            // the catch below and fails the test on its own.
            ADD_FAILURE() << "no parse error";
        } catch (const CParseError& error) {
            EXPECT_EQ(utf8Of(error.getDescription()), "Error parsing integer.");
        }
    }
}

TEST_F(UriAccess, queryValues)
{
    // The name "a" occurs twice to show that the first item wins, and "abc" stands before "ab" to
    // show that a longer name is not taken for a shorter one.
    const P<IURI> uri = createURI(String("x:/p?a=1&B=2&abc=3&ab=4&c=&v=%2525&e=x%3D1&a=5"));
    struct Case {
        const char* name;
        const char* value;
    };
    // Names match as a whole and without regard to case. The value of v, "%2525", comes out as
    // "%", so it is unescaped twice, by way of "%25". An item with nothing after "=" gives "", an
    // absent name gives an undefined value.
    const Case cases[] = {
        {"a", "1"},   {"A", "1"},     {"b", "2"},    {"ab", "4"},     {"c", ""},         {"v", "%"},
        {"e", "x=1"}, {"d", nullptr}, {"", nullptr}, {"a=", nullptr}, {"abcd", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(isMember(uri->getQueryValue(String(c.name)), c.value));
    }
    EXPECT_TRUE(isMember(createURI(String("x:/p"))->getQueryValue(String("a")), nullptr));
    // An empty name is looked up like any other: it finds the item "=1" here, but nothing in the
    // longer query above, where each item has a name.
    EXPECT_TRUE(isMember(createURI(String("x:/p?=1"))->getQueryValue(String("")), "1"));
}

TEST_F(UriAccess, schemesAndExtensionsIgnoreCase)
{
    struct Case {
        const char* text;
        const char* extension;
        bool has;
    };
    // The extension is given with its dot, so "jpg" does not match "a.jpg". An empty extension
    // matches only a URI that has none, and "a.tar.gz" has just ".gz".
    const Case cases[] = {
        {"a", "", true},           {"a.jpg", "", false},
        {"a.jpg", ".JPG", true},   {"a.JPG", ".jpg", true},
        {"a.jpg", "jpg", false},   {"a", ".jpg", false},
        {"a.tar.gz", ".gz", true}, {"a.tar.gz", ".tar.gz", false},
        {"d/", "", true},          {"file:///C:/%C3%84.%C3%A4", ".Ä", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.extension);
        // In the last row %C3%A4 decodes to "ä" and must equal "Ä", so the comparison works on
        // decoded text and folds case beyond ASCII as well.
        EXPECT_EQ(createURI(String(c.text))->hasExtension(utf8(c.extension)), c.has);
    }
    const P<IURI> file = createURI(String("File:///a"));
    EXPECT_TRUE(file->hasScheme(String("file")));
    EXPECT_TRUE(file->hasScheme(String("FILE")));
    EXPECT_FALSE(file->hasScheme(String("fil")));
    // An undefined scheme does not equal an empty one: "/a" has no scheme, whereas ":a" has the
    // scheme "".
    EXPECT_FALSE(createURI(String("/a"))->hasScheme(String("")));
    EXPECT_TRUE(createURI(String(":a"))->hasScheme(String("")));
}

TEST_F(UriAccess, folderURIs)
{
    // The folder URI keeps scheme and authority, cuts the path to its folder path and drops query
    // and fragment. For a folder this gives the parent: ".../d/e/" becomes ".../d/". Existing
    // escapes stay as written.
    struct Case {
        const char* text;
        const char* folder;
    };
    const Case cases[] = {
        {"file:///C:/d/a.jpg?x#y", "file:///C:/d/"},
        {"file:///C:/My%20Pictures/a.jpg", "file:///C:/My%20Pictures/"},
        {"file:///C:/d/e/", "file:///C:/d/"},
        {"http://u%20v@h:81/p/q", "http://u%20v@h:81/p/"},
        {"a/b.jpg", "a/"},
        {"a.jpg", nullptr},
        {"a/", nullptr},
        {"winsysicon:12", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const P<IURI> uri = createURI(String(c.text));
        const P<IURI> folder = uri->getFolderURI();
        // There is no folder URI when the folder path is undefined, as for "a.jpg", "a/" and
        // opaque texts. The remaining checks would dereference the null pointer, so the row ends
        // here.
        if (!c.folder) {
            EXPECT_FALSE(folder);
            continue;
        }
        ASSERT_TRUE(folder);
        EXPECT_EQ(utf8Of(folder->toString()), c.folder);
        EXPECT_FALSE(folder->hasQuery());
        EXPECT_FALSE(folder->hasFragment());
        EXPECT_TRUE(folder->isFolder());
        EXPECT_EQ(utf8Of(uri->toString()), c.text) << "the URI itself does not change";
    }
}

TEST_F(UriAccess, clonesAndCopiesAreIndependentEqualObjects)
{
    // The first text defines every component and has escapes in several of them, the second is
    // opaque, the third has only a fragment, and in the last the raw and the decoded path differ.
    for (const char* text : {"http://u%20v@h:81/p/a%20b.tar.gz?q=%41#f%42", "winsysicon:12", "#f", "a/./b/"}) {
        SCOPED_TRACE(text);
        const P<IURI> uri = createURI(String(text));
        const P<IURI> copy = uri->clone();
        ASSERT_TRUE(copy);
        EXPECT_NE(copy.get(), uri.get());
        // The clone must be a CURI itself and not just some other object that answers like one.
        EXPECT_NE(dynamic_cast<CURI*>(copy.get()), nullptr);
        expectSameMembers(*copy, *uri);
        expectSameMembers(CURI(*uri), *uri);
    }
    // Resolving the copy leaves the original as it was.
    const P<IURI> reference = createURI(String("b.jpg"));
    const P<IURI> copy = reference->clone();
    copy->resolve(*createURI(String("file:///d/a.jpg")));
    EXPECT_EQ(utf8Of(copy->toString()), "file:///d/b.jpg");
    EXPECT_EQ(utf8Of(reference->toString()), "b.jpg");
    EXPECT_TRUE(reference->isRelative());
}
