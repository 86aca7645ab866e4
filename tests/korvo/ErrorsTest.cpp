/*
 * Checks the texts, copies and URIs carried by the korvo exception classes. A table pairs
 * constructed errors with their expected title, description and what() text; further tests follow
 * a URI, a translated text and a clone through an error. Expected texts are compared as Latin-1
 * std::strings. The localizer is a process-wide pointer, so the test that sets it also puts it
 * back to null.
 */
#include "korvo/Errors.h"
#include "LiveObjectCounter.h"
#include "korvo/StringLocalizer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace korvo;

namespace {

// Copies the converted text by its byte length. The local String keeps the bytes alive until the
// returned std::string has been built from them.
std::string latin1(const String& text)
{
    const String bytes = text.toLatin1();
    return {reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->byteLength())};
}

// Stores texts under the content of their key, so two separate String objects with equal text
// reach the same entry.
class CTestLocalizer : public CObject, public IStringLocalizer {
public:
    void clear() override { m_texts.clear(); }
    void setText(const String& key, const String& text) override { m_texts[latin1(key)] = text; }
    String getText(const String& key, const String& defaultText) override
    {
        // An unknown key yields the caller's default, which lets an error keep its built-in text
        // when no translation is stored.
        const auto entry = m_texts.find(latin1(key));
        return entry == m_texts.end() ? defaultText : entry->second;
    }

private:
    std::map<std::string, String> m_texts;
};

// Adds nothing to the counted base; it serves as an object that errors can describe and hold
// references to.
class CEnumerator : public korvotest::CCounted {};

}

TEST(Errors, titlesAndDescriptions)
{
    P<CEnumerator> enumerator = adopt(new CEnumerator);
    // Asked of the object itself, since the expected descriptions embed whatever toString() gives
    // for this instance.
    const std::string enumeratorText = latin1(enumerator->toString());
    struct Case {
        const char* what;
        P<CException> error;
        std::string title;
        std::string description;
    };
    // Each error is built as a temporary and cloned, so the table can hold different classes
    // through one pointer type. The first two rows separate null from empty: missing texts become
    // "Error" and "Unspecified error", while empty ones stay empty.
    const Case cases[] = {
        {"error with nulls", CError().clone(), "Error", "Unspecified error"},
        {"error with empty texts", CError(String::emptyUTF8(), String::emptyUTF8()).clone(), "", ""},
        {"object error without object", CObjectError(nullptr, String()).clone(), "Object error", "unknown object"},
        {"object error with object", CObjectError(enumerator.get(), String()).clone(), "Object error",
         "object: " + enumeratorText},
        {"object placeholder", CObjectError(nullptr, String("lost (%OBJECTDESC%)")).clone(), "Object error",
         "lost (unknown object)"},
        {"invalid argument, empty", CInvalidArgError(String::emptyUTF8(), String::emptyUTF8()).clone(),
         "Object error",
         "An invalid argument was passed to method 'unspecified method' of '': unspecified argument"},
        {"invalid argument", CInvalidArgError(String("negative size"), String("resize")).clone(), "Object error",
         "An invalid argument was passed to method 'resize' of '': negative size"},
        {"not implemented, empty", CMethodNotImplementedError(String()).clone(), "Object error",
         "Method not implemented (): unspecified method."},
        {"not implemented", CMethodNotImplementedError(String("seek")).clone(), "Object error",
         "Method not implemented (): seek."},
        {"end of enumeration", CEndOfEnumError(enumerator.get()).clone(), "Object error",
         "The object is in an invalid state (object: " + enumeratorText + "): end of enumeration already reached."},
        {"parse", CParseError(String()).clone(), "Parse error", "Unspecified error"},
        {"no such object", CNoSuchObjectError().clone(), "Error", "No such object."},
        {"volume", CInvalidVolumeIDError(String("osfs:x")).clone(), "Invalid Volume ID Error",
         "Invalid volume id: osfs:x"},
        {"read-only", CReadOnlyError(String("settings")).clone(), "Error",
         "The object (settings) is read-only and cannot be changed."},
        {"uri placeholder without uri", CURIError(String("at %URI%")).clone(), "Error", "at <uri unknown>"},
        {"uri error without text", CURIError(String()).clone(), "Error", "Unspecified error"},
        {"uri format", CURIFormatError().clone(), "Error", "The URI has an invalid format."},
        {"file not found", CFileNotFoundError().clone(), "Error", "The file was not found."},
        {"format not supported", CFileFormatNotSupportedError().clone(), "Error",
         "The file format is not supported."},
        {"end of stream", CEndOfStreamError().clone(), "Error", "Unexpected end of data stream."},
        {"stream closed", CStreamClosedError().clone(), "Error", "The stream has been closed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(latin1(c.error->getTitle()), c.title);
        EXPECT_EQ(latin1(c.error->getDescription()), c.description);
        // what() has to give the description and not the title, also for the classes that have a
        // title of their own.
        EXPECT_STREQ(c.error->what(), c.description.c_str());
    }
}

TEST(Errors, uriErrorsKeepACopyOfTheirAddress)
{
    // The escaped blank shows that %20 is carried into the messages undecoded.
    const P<IURI> uri = createURI(String("file:///home/me/a%20b.jpg"));
    const CFileNotFoundError notFound(*uri);
    EXPECT_EQ(latin1(notFound.getDescription()), "The file 'file:///home/me/a%20b.jpg' was not found.")
        << "without a system service the address's own text stands in for the path";
    const P<IURI> kept = notFound.getURI();
    ASSERT_TRUE(kept);
    // Different pointers with equal texts tell a copy from a second reference to the caller's URI.
    EXPECT_NE(kept.get(), uri.get());
    EXPECT_TRUE(kept->toString().equals(uri->toString()));

    EXPECT_EQ(latin1(CURIFormatError(uri.get()).getDescription()),
              "The URI ('file:///home/me/a%20b.jpg') has an invalid format.");
    EXPECT_EQ(latin1(CEndOfStreamError(uri.get()).getDescription()),
              "Unexpected end of data stream (uri: 'file:///home/me/a%20b.jpg').");
    // %URI% is replaced by the bare address; the quotes in the messages above belong to those
    // messages.
    EXPECT_EQ(latin1(CStreamError(String("cannot read %URI%"), uri.get()).getDescription()),
              "cannot read file:///home/me/a%20b.jpg");
    EXPECT_FALSE(CURIError(String("x")).getURI());
}

TEST(Errors, keyedTextsComeFromTheLocalizer)
{
    P<CTestLocalizer> localizer = adopt(new CTestLocalizer);
    localizer->setText(String("korvo.CFileNotFoundError.Desc"), String("Datei '%FILE%' fehlt."));
    // Both descriptions are fetched while the localizer is installed. The error without a URI
    // still gives its built-in text, so it does not use the key stored above.
    IStringLocalizer::global = localizer;
    const P<IURI> uri = createURI(String("file:///x"));
    const String localized = CFileNotFoundError(*uri).getDescription();
    const String fallback = CFileNotFoundError().getDescription();
    // Put back before the checks, so that later tests see built-in texts again.
    IStringLocalizer::global = nullptr;
    EXPECT_EQ(latin1(localized), "Datei 'file:///x' fehlt.") << "the placeholder is replaced in the translation";
    EXPECT_EQ(latin1(fallback), "The file was not found.");
}

TEST(Errors, copiesAndClonesKeepClassAndTexts)
{
    P<CEnumerator> enumerator = adopt(new CEnumerator);
    const CEndOfEnumError original(enumerator.get());
    // One reference belongs to the test and one to the error.
    EXPECT_EQ(enumerator->getReferenceCount(), 2);
    P<CException> clone = original.clone();
    EXPECT_NE(dynamic_cast<CEndOfEnumError*>(clone.get()), nullptr);
    // Comparing the string pointers, not the characters, proves that the clone shares the text
    // object.
    EXPECT_EQ(clone->getDescription().get(), original.getDescription().get()) << "texts are shared";
    EXPECT_EQ(clone->getReferenceCount(), 1);
    // The clone takes its own reference to the enumerator: test, original and clone make 3.
    EXPECT_EQ(enumerator->getReferenceCount(), 3);

    try {
        // Thrown by value and caught through the standard base class, so the text must come from
        // the overridden what().
        throw CFileNotFoundError();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "The file was not found.");
    }
}

TEST(Errors, whatGivesCodePageTextThatLastsUntilTheNextCall)
{
    const CError codePage(String::fromCodePage("stored as is"));
    // A text already in the code page needs no conversion, so what() points straight at the
    // description's own bytes.
    EXPECT_EQ(codePage.what(), reinterpret_cast<const char*>(codePage.getDescription()->getData()));

    const CError first(String::fromWide(u"caf\u00e9 \u20ac"));
    const char* text = first.what();
    // U+00E9 becomes the byte E9 and the euro sign vanishes, which leaves the blank before it at
    // the end. This is read before the next what(), which may overwrite the buffer.
    EXPECT_STREQ(text, "caf\xe9 ") << "what the code page cannot hold is dropped";
    const CError second(String("other"));
    EXPECT_STREQ(second.what(), "other");
}
