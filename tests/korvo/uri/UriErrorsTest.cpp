// The errors about addresses, built with parsed URIs. Without a system
// service an address's native path is its own text (toString: raw escapes
// kept, letters above 127 as they are).
#include "UriTestSupport.h"
#include "korvo/CURI.h"
#include "korvo/Errors.h"

#include <gtest/gtest.h>

using namespace korvo;
using uritest::isMember;
using uritest::utf8;
using uritest::utf8Of;

// Each error puts the address into its own sentence, and the general ones replace %URI% in the
// text they are given.
TEST(UriErrors, textsUseTheAddress)
{
    // Mixes two kinds of escape on purpose: %20 stays in the message, while %C3%A4 is shown as
    // "ä".
    const P<IURI> uri = createURI(String("file:///home/me/My%20Pictures/a%C3%A4.jpg"));
    const std::string text = "file:///home/me/My%20Pictures/aä.jpg";
    struct Case {
        const char* what;
        P<CException> error;
        std::string description;
    };
    // The errors are temporaries of different classes. Their clones outlive them and fit one table
    // through the base class. The text with two %URI% marks shows that each one is replaced, not
    // just the first.
    const Case cases[] = {
        {"file not found", CFileNotFoundError(*uri).clone(), "The file '" + text + "' was not found."},
        {"format not supported", CFileFormatNotSupportedError(uri.get()).clone(),
         "The format of file '" + text + "' is not supported."},
        {"invalid format", CURIFormatError(uri.get()).clone(), "The URI ('" + text + "') has an invalid format."},
        {"type not supported", CURITypeNotSupportedError(uri.get()).clone(),
         "This type of URI ('" + text + "') is not supported."},
        {"end of stream", CEndOfStreamError(uri.get()).clone(),
         "Unexpected end of data stream (uri: '" + text + "')."},
        {"uri error", CURIError(String("cannot open %URI% (%URI%)"), uri.get()).clone(),
         "cannot open " + text + " (" + text + ")"},
        {"file error", CFileError(String("cannot write %URI%"), uri.get()).clone(), "cannot write " + text},
        {"stream error", CStreamError(String("cannot read %URI%"), uri.get()).clone(), "cannot read " + text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8Of(c.error->getTitle()), "Error");
        EXPECT_EQ(utf8Of(c.error->getDescription()), c.description);
    }
}

TEST(UriErrors, keepAnIndependentCopyOfTheAddress)
{
    const P<IURI> uri = createURI(String("http://u@h:81/a%20b/c.jpg?q=1#f"));
    const CFileNotFoundError error(*uri);
    const P<IURI> kept = error.getURI();
    ASSERT_TRUE(kept);
    // A different object, which is what lets the error outlive changes to the caller's URI.
    EXPECT_NE(kept.get(), uri.get());
    EXPECT_NE(dynamic_cast<CURI*>(kept.get()), nullptr);
    EXPECT_EQ(utf8Of(kept->toString()), utf8Of(uri->toString()));
    EXPECT_TRUE(isMember(kept->getPath(), "/a b/c.jpg"));
    EXPECT_TRUE(isMember(kept->getHost(), "h"));
    EXPECT_EQ(kept->getPort(), 81);
    EXPECT_TRUE(isMember(kept->getQueryValue(String("q")), "1"));

    // Copies of the error share the kept address.
    const P<CException> clone = error.clone();
    // The cast succeeds only if clone keeps the concrete class and does not cut the error down to
    // its base.
    const auto* cloned = dynamic_cast<const CFileNotFoundError*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getURI().get(), kept.get());

    // Changing the caller's URI afterwards does not reach the error.
    const P<IURI> reference = createURI(String("a b.jpg"));
    // The error is built before resolve, so it has to hold the relative address.
    const CFileError fileError(String("%URI%"), reference.get());
    reference->resolve(*createURI(String("file:///d/")));
    // Makes sure that the caller's URI really changed, as otherwise the two checks below would
    // prove nothing.
    ASSERT_EQ(utf8Of(reference->toString()), "file:///d/a b.jpg");
    EXPECT_EQ(utf8Of(fileError.getURI()->toString()), "a b.jpg");
    EXPECT_EQ(utf8Of(fileError.getDescription()), "a b.jpg");
}

TEST(UriErrors, relativeAndEmptyAddresses)
{
    // makeURI takes plain text and escapes the blank, so the message shows %20, unlike the blank
    // that createURI kept above.
    const P<IURI> relative = makeURI(utf8("ä b.jpg"));
    EXPECT_EQ(utf8Of(CFileNotFoundError(*relative).getDescription()), "The file 'ä%20b.jpg' was not found.");
    // A null text still gives a URI object, an empty one.
    const P<IURI> empty = createURI(String());
    EXPECT_EQ(utf8Of(CURIFormatError(empty.get()).getDescription()), "The URI ('') has an invalid format.");
    // An empty address and no address differ: the error built with the empty URI returns an
    // object, the one built without any returns null.
    EXPECT_TRUE(CURIFormatError(empty.get()).getURI());
    EXPECT_FALSE(CURIFormatError().getURI());
}
