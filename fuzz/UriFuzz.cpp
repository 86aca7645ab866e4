// URIs from text: parse the input, read every accessor, resolve it against
// fixed bases and against a base made from the input, and round-trip the
// escaping. Parsing refuses no text and no accessor fails, so every framework
// error that escapes is a finding as much as a crash is.
#include "FuzzCheck.h"
#include "korvo/CURI.h"
#include "korvo/StringCursor.h"

#include <algorithm>
#include <cstdint>

using namespace korvo;

namespace {

const char* const fixedBases[] = {
    "http://user@host:8080/folder/sub/file.txt?query=1#fragment",
    "file:///folder/file.name.ext",
    "file:///",
    "mailto:someone@example",
    "//host",
    "/absolute/path/",
    "relative/path",
    "",
};

String utf8Text(const uint8_t* data, size_t size)
{
    return String::fromUTF8Count(data, static_cast<int32_t>(size));
}

bool isASCII(const String& text)
{
    SStringCursor cursor(*text);
    while (cursor.advance()) {
        if (cursor.current() < 0 || cursor.current() >= 128)
            return false;
    }
    return true;
}

bool holdsPercent(const String& text)
{
    return !text->findChar('%', 0).isEnd();
}

// A member and its has-test agree, raw and decoded.
void checkMember(bool has, const String& raw, const String& decoded)
{
    FUZZ_CHECK(has == raw.isNotNull());
    FUZZ_CHECK(has == decoded.isNotNull());
}

void checkAccessors(const IURI& uri)
{
    FUZZ_CHECK(uri.isRelative() == uri.getScheme().isNull());
    FUZZ_CHECK(uri.isAbsolute() == !uri.isRelative());
    FUZZ_CHECK(uri.hasScheme(uri.getScheme()) == uri.isAbsolute());
    FUZZ_CHECK(uri.getRawSchemeSpecificPart().isNotNull() == uri.getSchemeSpecificPart().isNotNull());
    checkMember(uri.hasAuthority(), uri.getRawAuthority(), uri.getAuthority());
    checkMember(uri.hasUserInfo(), uri.getRawUserInfo(), uri.getUserInfo());
    FUZZ_CHECK(uri.hasHost() == uri.getHost().isNotNull());
    FUZZ_CHECK(uri.hasPort() == uri.getPortText().isNotNull());
    FUZZ_CHECK(uri.hasPort() || uri.getPort() == -1);
    checkMember(uri.hasPath(), uri.getRawPath(), uri.getPath());
    checkMember(uri.hasFileName(), uri.getRawFileName(), uri.getFileName());
    checkMember(uri.hasName(), uri.getRawName(), uri.getName());
    checkMember(uri.hasAnyExtension(), uri.getRawExtension(), uri.getExtension());
    checkMember(uri.hasFolderPath(), uri.getRawFolderPath(), uri.getFolderPath());
    checkMember(uri.hasQuery(), uri.getRawQuery(), uri.getQuery());
    checkMember(uri.hasFragment(), uri.getRawFragment(), uri.getFragment());
    FUZZ_CHECK(!uri.hasFileName() || uri.hasName());
    FUZZ_CHECK(uri.hasExtension(uri.getExtension()));
    uri.isEmpty();
    uri.isHierarchical();
    uri.getQueryValue(String("a"));
    uri.getQueryValue(uri.getName());

    const String text = uri.getText();
    FUZZ_CHECK(isASCII(text));
    FUZZ_CHECK(uri.clone()->getText() == text);
    const P<IURI> folder = uri.getFolderURI();
    FUZZ_CHECK((folder != nullptr) == uri.hasFolderPath());
    if (folder)
        FUZZ_CHECK(isASCII(folder->getText()));
}

void checkSameURI(const IURI& uri, const IURI& expected)
{
    FUZZ_CHECK(uri.getText() == expected.getText());
    FUZZ_CHECK(uri.getScheme() == expected.getScheme());
    FUZZ_CHECK(uri.getAuthority() == expected.getAuthority());
    FUZZ_CHECK(uri.getUserInfo() == expected.getUserInfo());
    FUZZ_CHECK(uri.getHost() == expected.getHost());
    FUZZ_CHECK(uri.getPort() == expected.getPort());
    FUZZ_CHECK(uri.getPath() == expected.getPath());
    FUZZ_CHECK(uri.getFileName() == expected.getFileName());
    FUZZ_CHECK(uri.getName() == expected.getName());
    FUZZ_CHECK(uri.getExtension() == expected.getExtension());
    FUZZ_CHECK(uri.getFolderPath() == expected.getFolderPath());
    FUZZ_CHECK(uri.getQuery() == expected.getQuery());
    FUZZ_CHECK(uri.getFragment() == expected.getFragment());
    FUZZ_CHECK(uri.isHierarchical() == expected.isHierarchical());
    // Equal texts may still differ in being defined.
    FUZZ_CHECK(uri.hasAuthority() == expected.hasAuthority() && uri.hasUserInfo() == expected.hasUserInfo()
               && uri.hasHost() == expected.hasHost() && uri.hasPort() == expected.hasPort()
               && uri.hasPath() == expected.hasPath() && uri.hasFileName() == expected.hasFileName()
               && uri.hasName() == expected.hasName() && uri.hasAnyExtension() == expected.hasAnyExtension()
               && uri.hasFolderPath() == expected.hasFolderPath() && uri.hasQuery() == expected.hasQuery()
               && uri.hasFragment() == expected.hasFragment());
}

void checkResolved(const IURI& reference, const IURI& base)
{
    const P<IURI> resolved = createRelativeURI(reference, base);
    checkAccessors(*resolved);
    if (base.isAbsolute())
        FUZZ_CHECK(resolved->isAbsolute());
    if (reference.isAbsolute())
        FUZZ_CHECK(resolved->getText() == reference.getText());
}

void checkEscaping(const String& text)
{
    FUZZ_CHECK(CURI::decode(CURI::encode(text)) == text);
    FUZZ_CHECK(CURI::decode(CURI::encodeKeeping(text, CURI::pathKeepSet)) == text);
    FUZZ_CHECK(CURI::decode(CURI::encodeKeeping(text, CURI::queryKeepSet)) == text);
    const String nonASCII = CURI::encodeNonASCII(text);
    FUZZ_CHECK(isASCII(nonASCII));
    if (!holdsPercent(text))
        FUZZ_CHECK(CURI::decodeNonASCII(nonASCII) == text);
    uriDecode(text);
    CURI::decodeNonASCII(text);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reference ends at the first line break, the base text follows it.
    const uint8_t* lineBreak = std::find(data, data + size, '\n');
    const auto referenceSize = static_cast<size_t>(lineBreak - data);
    const String referenceText = utf8Text(data, referenceSize);
    const String baseText = referenceSize < size ? utf8Text(lineBreak + 1, size - referenceSize - 1) : referenceText;

    const P<IURI> reference = createURI(referenceText);
    checkAccessors(*reference);
    // The text of a parsed URI parses to the same URI.
    const String text = reference->getText();
    checkSameURI(*createURI(text), *reference);
    checkSameURI(*reference->clone(), *reference);

    const P<IURI> base = createURI(baseText);
    checkAccessors(*base);
    checkResolved(*reference, *base);
    checkResolved(*base, *reference);
    for (const char* fixedBase : fixedBases)
        checkResolved(*reference, *createURI(String(fixedBase)));

    checkEscaping(referenceText);
    checkAccessors(*makeURI(referenceText));
    return 0;
}
