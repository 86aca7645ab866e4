/*
 * Checks percent-encoding and decoding of text, alone and through whole URIs. Encoding works in
 * two separate steps: one escapes ASCII characters and leaves the others readable, the other
 * escapes only what is not ASCII, and the two decoders mirror this. The later tests compose a URI
 * from plain parts, write it as pure ASCII text, parse that text and expect the same parts back,
 * down to lone surrogates in a path.
 */
#include "UriTestSupport.h"
#include "korvo/CURI.h"

#include <gtest/gtest.h>

using namespace korvo;
using uritest::isMember;
using uritest::utf8;
using uritest::utf8Of;

namespace {

class UriCoding : public uritest::CharTablesFixture {};

}

TEST_F(UriCoding, encodeEscapesASCIIOutsideTheUnreservedAndKeptCharacters)
{
    struct Case {
        const char* text;
        const char16_t* keep;
        const char* encoded;
    };
    // Escapes are written with lower-case digits. Characters above 127 stay as they are, so "äé€😀"
    // comes back unchanged. The keep list adds to the unreserved characters: with "/" kept, "a/b
    // c" loses only its blank, and with "?ä" kept the "/" becomes %2f.
    const Case cases[] = {
        {"", u"", ""},
        {"azAZ09-_.!~*'()", u"", "azAZ09-_.!~*'()"},
        {"a b", u"", "a%20b"},
        {"100%", u"", "100%25"},
        {"#?/&=:;@", u"", "%23%3f%2f%26%3d%3a%3b%40"},
        {"\x01\x7f", u"", "%01%7f"},
        {"äé€😀", u"", "äé€😀"},
        {"a/b c", u"/", "a/b%20c"},
        {"a/b?c", u"?ä", "a%2fb?c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(isMember(CURI::encodeKeeping(utf8(c.text), c.keep), c.encoded));
        // Without extra characters to keep, the plain encode must give the same result.
        if (c.keep[0] == 0) {
            EXPECT_TRUE(isMember(CURI::encode(utf8(c.text)), c.encoded));
        }
    }
    const String unchanged("abc");
    EXPECT_EQ(CURI::encode(unchanged).get(), unchanged.get()) << "nothing to escape: the same object";
    EXPECT_TRUE(CURI::encode(String()).isNull());
}

TEST_F(UriCoding, nonASCIICharactersBecomeTheirUTF8Escapes)
{
    struct Case {
        const char* text;
        const char* encoded;
    };
    // ASCII passes untouched here, even a blank or a "%", so existing escapes are not escaped
    // twice. U+20AC has the UTF-8 bytes E2 82 AC and becomes %e2%82%ac.
    const Case cases[] = {
        {"a b%", "a b%"},   {"ä", "%c3%a4"},       {"\xc2\x80", "%c2%80"},
        {"€", "%e2%82%ac"}, {"😀", "%f0%9f%98%80"}, {"/Mä/x", "/M%c3%a4/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(isMember(CURI::encodeNonASCII(utf8(c.text)), c.encoded));
    }
    const String ascii("a%20b c");
    EXPECT_EQ(CURI::encodeNonASCII(ascii).get(), ascii.get());
    EXPECT_TRUE(CURI::encodeNonASCII(String()).isNull());

    // Unlike the text functions, this one escapes whatever it is given, ASCII included: 35 becomes
    // %23.
    const struct {
        int32_t codePoint;
        const char* escapes;
    } codePoints[] = {
        {0, "%00"}, {35, "%23"}, {0x7F, "%7f"}, {0xE4, "%c3%a4"}, {0x20AC, "%e2%82%ac"}, {0x10FFFF, "%f4%8f%bf%bf"},
    };
    for (const auto& c : codePoints) {
        SCOPED_TRACE(c.codePoint);
        EXPECT_TRUE(isMember(CURI::escapeCodePoint(c.codePoint), c.escapes));
    }
}

TEST_F(UriCoding, decodeReadsEscapesOfEitherCaseAndUTF8Runs)
{
    struct Case {
        const char* text;
        const char* decoded;
        const char* nonASCIIDecoded;
    };
    // The last column leaves escapes of ASCII characters in place, so "%41%c3%a4" gives "%41ä"
    // there and "Aä" in the full decoding. Valid UTF-8 is needed, not just the right number of
    // bytes: C0 AF is an overlong form and F4 90 80 80 would be 0x110000, above the last code
    // point, so their bytes are read one by one.
    const Case cases[] = {
        {"a%20b", "a b", "a%20b"},
        {"%c3%a4", "ä", "ä"},
        {"%C3%A4", "ä", "ä"},
        {"%41%c3%a4", "Aä", "%41ä"},
        {"%e2%82%ac", "€", "€"},
        {"%F0%9F%98%80", "😀", "😀"},
        // A decoded "%" never starts another escape.
        {"%2525", "%25", "%2525"},
        // Incomplete escapes and non-hex digits stay.
        {"%", "%", "%"},
        {"a%2", "a%2", "a%2"},
        {"%zz%4", "%zz%4", "%zz%4"},
        {"%%41", "%A", "%%41"},
        // Bytes that start no valid UTF-8 sequence are read as Latin-1.
        {"%C3", "Ã", "Ã"},
        {"%C3%28", "Ã(", "Ã%28"},
        {"%C3%A", "Ã%A", "Ã%A"},
        {"%80", "\xc2\x80", "\xc2\x80"},
        {"%F8%80", "ø\xc2\x80", "ø\xc2\x80"},
        {"%C0%AF", "À¯", "À¯"},
        {"%E2%82", "â\xc2\x82", "â\xc2\x82"},
        {"%F4%90%80%80", "ô\xc2\x90\xc2\x80\xc2\x80", "ô\xc2\x90\xc2\x80\xc2\x80"},
        {"ä%20", "ä ", "ä%20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(isMember(CURI::decode(utf8(c.text)), c.decoded));
        EXPECT_TRUE(isMember(uriDecode(utf8(c.text)), c.decoded));
        EXPECT_TRUE(isMember(CURI::decodeNonASCII(utf8(c.text)), c.nonASCIIDecoded));
    }
    const String plain("a+b");
    EXPECT_EQ(CURI::decode(plain).get(), plain.get()) << "no escape: the same object";
    EXPECT_TRUE(CURI::decode(String()).isNull());
    EXPECT_TRUE(CURI::decodeNonASCII(String()).isNull());
}

TEST_F(UriCoding, decodedCharactersOutsideTheUsualEncodingsSurvive)
{
    // The decoded NUL counts as a character, which makes the length 3. The code points are checked
    // singly because a C text would end at the NUL.
    const String nul = CURI::decode(String("a%00b"));
    ASSERT_EQ(nul.length(), 3);
    EXPECT_EQ(nul->codePointAt(1), 0);
    EXPECT_EQ(nul->codePointAt(2), 'b');

    // A surrogate code point passes the UTF-8 decoding and must not be lost.
    const String surrogate = CURI::decode(String("%ed%a0%80x"));
    // The three escapes become one code point, U+D800, and the "x" is the second.
    ASSERT_EQ(surrogate.length(), 2);
    EXPECT_EQ(surrogate->codePointAt(0), 0xD800);
    EXPECT_TRUE(isMember(CURI::encodeNonASCII(surrogate), "%ed%a0%80x"));
}

TEST_F(UriCoding, roundTrips)
{
    const char* const texts[] = {
        "My Pictures", "100%", "#1", "a?b&c=d", "%20", "äöü é", "€ 😀", "C:\\x\\y", "/a b/%/#/ä/", "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const String original = utf8(text);
        EXPECT_TRUE(isMember(CURI::decode(CURI::encode(original)), text));
        // One decode undoes both steps, because the second step does not touch the "%" signs the
        // first one wrote: "ä%" becomes "ä%25", then "%c3%a4%25", and decodes to "ä%".
        EXPECT_TRUE(isMember(CURI::decode(CURI::encodeNonASCII(CURI::encode(original))), text));
        // A text such as "%20" survives this pair, since neither function touches an escape of an
        // ASCII character.
        EXPECT_TRUE(isMember(CURI::decodeNonASCII(CURI::encodeNonASCII(original)), text));

        // A path composed from parts, written as text and parsed again.
        const CURI composed(String("file"), prependLatin1("/d/", original), String(""), String(), String(), original,
                            original);
        // The parts went in unescaped, so a "#" or "?" inside them must be escaped here; otherwise
        // parsing would split the text at the wrong place.
        const String ascii = composed.getText();
        EXPECT_EQ(utf8Of(CURI::encodeNonASCII(ascii)), utf8Of(ascii)) << "getText is pure ASCII";
        const P<IURI> parsed = createURI(ascii);
        EXPECT_TRUE(isMember(parsed->getPath(), utf8Of(prependLatin1("/d/", original)).c_str()));
        EXPECT_TRUE(isMember(parsed->getQuery(), text));
        EXPECT_TRUE(isMember(parsed->getFragment(), text));
        EXPECT_EQ(utf8Of(parsed->getText()), utf8Of(ascii));
        EXPECT_EQ(utf8Of(parsed->toString()), utf8Of(composed.toString()));
    }
}

namespace {

// Compares single units, so that a lone surrogate is seen as it is and not lost in a conversion to
// UTF-8.
std::u16string utf16UnitsOf(const String& text)
{
    const String wide = text.toUTF16();
    return {reinterpret_cast<const char16_t*>(wide->getData()), static_cast<size_t>(wide->byteLength()) / 2};
}

}

// A file name's byte that is no UTF-8 travels as the lone unit U+DC00 + byte;
// a file URI keeps the unit, written as the escapes of its UTF-8 form.
TEST_F(UriCoding, loneLowSurrogatesOfAPathSurviveTheText)
{
    struct Case {
        const char* what;
        std::u16string path;
        const char* text;
    };
    // The unit DCE9 is written in the three-byte form ED B3 A9. Next to a proper pair the units
    // must be grouped correctly: D83D DE00 DCE9 is one emoji, F0 9F 98 80, followed by a lone
    // unit.
    const Case cases[] = {
        {"at the start", u"/\xDCE9x.jpg", "file:///%ed%b3%a9x.jpg"},
        {"in the middle", u"/caf\xDCE9.jpg", "file:///caf%ed%b3%a9.jpg"},
        {"before a blank", u"/\xDCED\xDCA0\xDC80 b.jpg", "file:///%ed%b3%ad%ed%b2%a0%ed%b2%80%20b.jpg"},
        {"at the end", u"/cut \xDCC3", "file:///cut%20%ed%b3%83"},
        {"two in a row", u"/\xDCFF\xDCFE.bmp", "file:///%ed%b3%bf%ed%b3%be.bmp"},
        {"next to pairs", u"/\xD83D\xDE00\xDCE9 \xDCE9\xD83D\xDE00",
         "file:///%f0%9f%98%80%ed%b3%a9%20%ed%b3%a9%f0%9f%98%80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const String path = String::fromWideCount(c.path.data(), static_cast<int32_t>(c.path.size()));
        // The empty third part gives the "//" with no host after it, hence the three slashes of
        // the expected text.
        const CURI composed(String("file"), path, String(""), String(), String(), String(), String());
        EXPECT_EQ(utf16UnitsOf(composed.getPath()), c.path);
        EXPECT_EQ(utf8Of(composed.getText()), c.text);
        EXPECT_EQ(utf16UnitsOf(createURI(composed.getText())->getPath()), c.path);
        EXPECT_EQ(utf16UnitsOf(CURI::decode(CURI::encode(path))), c.path);
    }
}
