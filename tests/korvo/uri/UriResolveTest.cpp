/*
 * Resolves relative references against a base URI, both into a new URI and in place. The reference
 * is joined to the folder of the base path, dot segments are removed, and the parts the reference
 * lacks, such as scheme and authority, come from the base. The tests compare the resulting text
 * and also read the single parts back, raw and decoded, to show that a resolved URI behaves like a
 * parsed one.
 */
#include "UriTestSupport.h"
#include "korvo/CURI.h"

#include <gtest/gtest.h>

using namespace korvo;
using uritest::isMember;
using uritest::utf8;
using uritest::utf8Of;

namespace {

class UriResolve : public uritest::CharTablesFixture {};

}

TEST_F(UriResolve, referencesAgainstABase)
{
    struct Case {
        const char* reference;
        const char* base;
        const char* resolved;
    };
    // The last segment of the base path is dropped before joining: "../b.jpg" against
    // "/C:/d/e/a.jpg" makes "/C:/d/e/../b.jpg" and then "/C:/d/b.jpg". Steps above the root are
    // kept: "../../../b.jpg" against "/d/a.jpg" uses one ".." on "d" and leaves "/../../b.jpg". A
    // reference starting with "/" replaces the whole path, drive included. One with only a
    // fragment, or an empty one, keeps the base's file and query but not its fragment.
    const Case cases[] = {
        {"b.jpg", "file:///C:/d/a.jpg", "file:///C:/d/b.jpg"},
        {"../b.jpg", "file:///C:/d/e/a.jpg", "file:///C:/d/b.jpg"},
        {"/x.jpg", "file:///C:/d/e/a.jpg", "file:///x.jpg"},
        {"#f", "file:///C:/d/a.jpg", "file:///C:/d/a.jpg#f"},
        {"#f", "file:///C:/d/a.jpg?q#old", "file:///C:/d/a.jpg?q#f"},
        {"", "file:///C:/d/a.jpg#old", "file:///C:/d/a.jpg"},
        // The base's folder, not its file.
        {"?q", "file:///C:/d/a.jpg", "file:///C:/d/?q"},
        // Query and fragment come from the reference only.
        {"b.jpg", "file:///d/a.jpg?q#f", "file:///d/b.jpg"},
        {"b.jpg?x#y", "file:///d/a.jpg?q#f", "file:///d/b.jpg?x#y"},
        {"e/./f/../b.jpg", "file:///d/a.jpg", "file:///d/e/b.jpg"},
        {"../../../b.jpg", "file:///d/a.jpg", "file:///../../b.jpg"},
        {"my%20b.jpg", "file:///d/a.jpg", "file:///d/my%20b.jpg"},
        {"b.jpg", "http://u@h:81/a/c", "http://u@h:81/a/b.jpg"},
        // A reference with its own authority takes only the scheme.
        {"//other/x.jpg", "file:///C:/d/a.jpg", "file://other/x.jpg"},
        // An absolute reference stays as it is.
        {"http://h/x", "file:///C:/d/a.jpg", "http://h/x"},
        {"b", "shellid:/a", "shellid:/b"},
        // Absolute paths lose their dot segments as merged ones do; they
        // kept them, which misled checks of a path's prefix.
        {"/a/../b", "file:///x/y", "file:///b"},
        {"/a/./b/../../c.jpg", "file:///x/y", "file:///c.jpg"},
        {"//other/a/../x.jpg", "file:///C:/d/a.jpg", "file://other/x.jpg"},
        // A base without a path stands for its root; the reference was
        // glued onto the host.
        {"b.jpg", "http://host", "http://host/b.jpg"},
        {"./b.jpg?q", "http://u@host:81", "http://u@host:81/b.jpg?q"},
        // Against a relative base the result stays relative.
        {"b.jpg", "dir/a.jpg", "dir/b.jpg"},
        {"b.jpg", "a.jpg", "b.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reference) + " against " + c.base);
        const P<IURI> reference = createURI(String(c.reference));
        const P<IURI> base = createURI(String(c.base));
        const P<IURI> resolved = createRelativeURI(*reference, *base);
        EXPECT_EQ(utf8Of(resolved->toString()), c.resolved);
        // Being relative means having no scheme, so a relative base leaves the result relative.
        EXPECT_EQ(resolved->isRelative(), resolved->getScheme().isNull());
        EXPECT_EQ(utf8Of(reference->toString()), c.reference) << "the reference is not changed";
        EXPECT_EQ(utf8Of(base->toString()), c.base) << "nor is the base";

        // resolve changes its object, so it works on a clone and must give the same text as the
        // function that returns a new URI.
        const P<IURI> inPlace = reference->clone();
        inPlace->resolve(*base);
        EXPECT_EQ(utf8Of(inPlace->toString()), c.resolved);
    }
}

TEST_F(UriResolve, takesTheBaseAuthorityApart)
{
    const P<IURI> base = createURI(String("http://u%20ser@host:81/a/b"));
    // The folder "/a/" of the base joined with "x/y%20z.jpg" gives "/a/x/y%20z.jpg". The raw
    // getters below keep such escapes, and the plain ones decode them, so %41 reads as "A".
    const P<IURI> resolved = createRelativeURI(*createURI(String("x/y%20z.jpg?q=%41#f")), *base);
    EXPECT_TRUE(isMember(resolved->getScheme(), "http"));
    EXPECT_TRUE(isMember(resolved->getRawAuthority(), "u%20ser@host:81"));
    EXPECT_TRUE(isMember(resolved->getAuthority(), "u ser@host:81"));
    EXPECT_TRUE(isMember(resolved->getRawUserInfo(), "u%20ser"));
    EXPECT_TRUE(isMember(resolved->getUserInfo(), "u ser"));
    EXPECT_TRUE(isMember(resolved->getHost(), "host"));
    EXPECT_TRUE(isMember(resolved->getPortText(), "81"));
    EXPECT_EQ(resolved->getPort(), 81);
    // The fragment is part of the scheme-specific part here, and only the scheme with its colon is
    // left out.
    EXPECT_TRUE(isMember(resolved->getRawSchemeSpecificPart(), "//u%20ser@host:81/a/x/y%20z.jpg?q=%41#f"));
    EXPECT_TRUE(isMember(resolved->getSchemeSpecificPart(), "//u ser@host:81/a/x/y z.jpg?q=A#f"));
    EXPECT_TRUE(isMember(resolved->getRawPath(), "/a/x/y%20z.jpg"));
    EXPECT_TRUE(isMember(resolved->getPath(), "/a/x/y z.jpg"));
    EXPECT_TRUE(isMember(resolved->getFileName(), "y z.jpg"));
    EXPECT_TRUE(isMember(resolved->getFolderPath(), "/a/x/"));
    EXPECT_TRUE(isMember(resolved->getExtension(), ".jpg"));
    EXPECT_TRUE(isMember(resolved->getQuery(), "q=A"));
    EXPECT_TRUE(isMember(resolved->getFragment(), "f"));
    EXPECT_FALSE(resolved->isRelative());
}

// Plain file names may hold characters that have a meaning in a URI, and joining them to a folder
// must not bring that meaning back.
TEST_F(UriResolve, aFileNameMadeFromPartsJoinsItsFolder)
{
    const P<IURI> folder = createURI(String("file:///home/me/My%20Pictures/"));
    // makeURI escapes the text it gets: the "%" becomes %25, the blanks %20 and the "#" %23.
    // Parsed with createURI instead, the "#" would start a fragment.
    const P<IURI> file = makeURI(utf8("100% ä #1.jpg"));
    EXPECT_TRUE(file->isRelative());
    file->resolve(*folder);
    // toString leaves the "ä" readable, while getText below escapes it to stay pure ASCII.
    EXPECT_EQ(utf8Of(file->toString()), "file:///home/me/My%20Pictures/100%25%20ä%20%231.jpg");
    EXPECT_EQ(utf8Of(file->getText()), "file:///home/me/My%20Pictures/100%25%20%c3%a4%20%231.jpg");
    EXPECT_TRUE(isMember(file->getPath(), "/home/me/My Pictures/100% ä #1.jpg"));
    EXPECT_TRUE(isMember(file->getFileName(), "100% ä #1.jpg"));
    EXPECT_TRUE(isMember(file->getFolderPath(), "/home/me/My Pictures/"));
    EXPECT_FALSE(file->hasFragment()) << "the escaped # is no fragment";
}

TEST_F(UriResolve, anEmptyReferenceCopiesTheBase)
{
    // The base has each part set, so a part lost in copying would show. Its own fragment "f" must
    // not come through.
    const P<IURI> base = createURI(String("http://u@h:8/a/b.c?q=1#f"));
    for (const char* reference : {"", "#g"}) {
        SCOPED_TRACE(reference);
        const P<IURI> resolved = createRelativeURI(*createURI(String(reference)), *base);
        EXPECT_TRUE(isMember(resolved->getScheme(), "http"));
        EXPECT_TRUE(isMember(resolved->getUserInfo(), "u"));
        EXPECT_TRUE(isMember(resolved->getHost(), "h"));
        EXPECT_EQ(resolved->getPort(), 8);
        EXPECT_TRUE(isMember(resolved->getPath(), "/a/b.c"));
        EXPECT_TRUE(isMember(resolved->getQuery(), "q=1"));
        // nullptr stands for a null string: with an empty reference the result has no fragment at
        // all, rather than an empty one.
        EXPECT_TRUE(isMember(resolved->getRawFragment(), reference[0] ? "g" : nullptr));
        EXPECT_TRUE(isMember(resolved->getFragment(), reference[0] ? "g" : nullptr));
        EXPECT_FALSE(resolved->isRelative());
    }
}
