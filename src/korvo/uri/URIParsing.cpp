// Making URIs: parsing a text, composing from parts, copying, and the text
// forms.
#include "URIText.h"
#include "korvo/CURI.h"
#include "korvo/Errors.h"
#include "korvo/NumberText.h"

namespace korvo {

namespace {

constexpr SStringPosition textStart = SStringPosition::START;
constexpr SStringPosition textEnd = SStringPosition::END;

// Undefined members always hold the shared null string, whichever null
// string a caller passed.
String definedOrNull(const String& text)
{
    // Decides by the null test alone, so an empty text stays empty and defined; only null becomes
    // undefined.
    return text.isNull() ? String() : text;
}

// Sets a member to the shared null string; members hold no other null
// string, and most are undefined already.
void clear(String& member)
{
    if (member.isNotNull())
        member = String();
}

// Makes `member` hold `value`, sparing the reference counting when it
// already does.
void share(String& member, const String& value)
{
    if (member.get() != value.get())
        member = value;
}

// The number of a port text, read from its characters as every member is:
// bytes that are no character are skipped. CParseError when the characters
// are not all decimal digits.
int32_t portNumber(const String& portText)
{
    SURITextBuilder characters;
    characters.append(portText);
    return static_cast<int32_t>(parseUnsigned(characters.toString()));
}

// A port text read as an unsigned decimal number; false when it is not one.
bool readPort(const String& text, int32_t& port)
{
    try {
        // The caller's port changes only once the whole text has been read, and a failure other
        // than CParseError passes through.
        port = portNumber(text);
        return true;
    } catch (const CParseError&) {
        return false;
    }
}

}

CURI::CURI() = default;

CURI::CURI(const CURI& other) : CObject(other), IURI(other)
{
    copyFrom(other);
}

CURI::CURI(const IURI& source)
{
    copyFrom(source);
}

CURI::CURI(const String& text)
{
    bool foundPercent = false;
    // With 128 as the lowest code, escapes of non-ASCII characters become characters while ASCII
    // ones stay: "%2F" (47) is kept, so it cannot turn into a path separator before the text is
    // split. No "%" at all lets parse skip the search for escapes later.
    const String decoded = decodeEscapes(definedOrNull(text), 128, &foundPercent);
    parse(decoded, foundPercent ? ESCAPES_UNKNOWN : NO_ESCAPES);
}

CURI::CURI(const IURI& reference, const IURI& base)
{
    // The reference is copied first because resolve works on this object's own members, filling in
    // from the base what the reference leaves undefined. A reference with a scheme stays as
    // copied.
    copyFrom(reference);
    resolve(base);
}

// Composes from parts without parsing: user info, path, query and fragment are encoded, while
// scheme, host and port text are taken as given. A port text that is not a number throws
// CParseError out of the constructor, whereas parseAuthority catches it.
CURI::CURI(const String& scheme, const String& path, const String& host, const String& portText,
           const String& userInfo, const String& query, const String& fragment)
    : m_scheme(definedOrNull(scheme))
    , m_host(definedOrNull(host))
    , m_portText(definedOrNull(portText))
{
    if (userInfo.isNotNull())
        m_rawUserInfo = encodeKeeping(userInfo, userInfoKeepSet);
    if (m_portText.isNotNull())
        m_port = portNumber(m_portText);
    // The raw authority is joined from its parts because composedText writes only this member, not
    // the host or port: user info "u", host "h" and port "80" give "u@h:80".
    if (m_rawUserInfo.isNotNull() || m_host.isNotNull() || m_portText.isNotNull()) {
        SURITextBuilder authority;
        if (m_rawUserInfo.isNotNull()) {
            authority.append(m_rawUserInfo);
            authority.append('@');
        }
        authority.append(m_host);
        if (m_portText.isNotNull()) {
            authority.append(':');
            authority.append(m_portText);
        }
        m_rawAuthority = authority.toString();
    }
    if (path.isNotNull()) {
        // After an authority the path must begin with "/": host "h" and path "a/b" would otherwise
        // be written "//ha/b" and read back as host "ha".
        const bool needsSlash = host.isNotNull() && path.charAt(textStart) != '/';
        m_rawPath = removeDotSegments(encodeKeeping(needsSlash ? prependLatin1("/", path) : path, pathKeepSet));
        splitPath();
    }
    if (query.isNotNull())
        m_rawQuery = encodeKeeping(query, queryKeepSet);
    if (fragment.isNotNull())
        m_rawFragment = encodeKeeping(fragment, fragmentKeepSet);
    // Must come before updateDecoded, which looks for "%" in the raw scheme-specific part to
    // decide whether anything needs decoding.
    rebuildSchemeSpecificPart();
    updateDecoded();
}

// Works through the getters, so the source can be any IURI, and parses nothing again: raw and
// decoded forms arrive as the source holds them. Every member is overwritten, which is why resolve
// saves the reference's fragment before copying the base.
void CURI::copyFrom(const IURI& source)
{
    m_scheme = definedOrNull(source.getScheme());
    m_rawSchemeSpecificPart = definedOrNull(source.getRawSchemeSpecificPart());
    m_schemeSpecificPart = definedOrNull(source.getSchemeSpecificPart());
    m_rawAuthority = definedOrNull(source.getRawAuthority());
    m_authority = definedOrNull(source.getAuthority());
    m_rawUserInfo = definedOrNull(source.getRawUserInfo());
    m_userInfo = definedOrNull(source.getUserInfo());
    m_host = definedOrNull(source.getHost());
    m_portText = definedOrNull(source.getPortText());
    m_port = source.getPort();
    m_rawPath = definedOrNull(source.getRawPath());
    m_path = definedOrNull(source.getPath());
    m_rawFileName = definedOrNull(source.getRawFileName());
    m_fileName = definedOrNull(source.getFileName());
    m_rawName = definedOrNull(source.getRawName());
    m_name = definedOrNull(source.getName());
    m_rawExtension = definedOrNull(source.getRawExtension());
    m_extension = definedOrNull(source.getExtension());
    m_rawFolderPath = definedOrNull(source.getRawFolderPath());
    m_folderPath = definedOrNull(source.getFolderPath());
    m_rawQuery = definedOrNull(source.getRawQuery());
    m_query = definedOrNull(source.getQuery());
    m_rawFragment = definedOrNull(source.getRawFragment());
    m_fragment = definedOrNull(source.getFragment());
    m_hierarchical = source.isHierarchical();
}

void CURI::parse(const String& text, EEscapes escapes)
{
    int32_t which = -1;
    const SStringPosition found = text->findAnyChar(TCharSet<char>(":/?#"), textStart, &which);
    if (found.isEnd() || which != 0) {
        m_rawSchemeSpecificPart = text;
    } else {
        m_scheme = text.substringBetween(textStart, found);
        m_rawSchemeSpecificPart = text.substringBetween(text.positionAt(found, 1), textEnd);
    }
    // The order matters: splitPath cuts up the raw path found here, and updateDecoded decodes the
    // pieces of both. The decoded path is normalised last, since decodedFolderPath needs it to
    // match the raw path segment by segment.
    parseSchemeSpecificPart();
    splitPath();
    updateDecoded(escapes);
    // Only the decoded path is normalised; the raw path stays as written.
    if (m_path.isNotNull())
        m_path = removeDotSegments(m_path);
}

void CURI::parseSchemeSpecificPart()
{
    const String& part = m_rawSchemeSpecificPart;
    const bool startsWithSlash = part.charAt(textStart) == '/';
    if (!startsWithSlash && m_scheme.isNotNull()) {
        // Opaque: the rest is all path, "?" and "#" included.
        m_hierarchical = false;
        m_rawPath = part;
        return;
    }
    m_hierarchical = true;
    // `at` moves from delimiter to delimiter: "//h/p?q#f" yields authority "h", path "/p", query
    // "q" and fragment "f". A part that does not occur keeps its member undefined.
    SStringPosition at = textStart;
    bool pathWithoutSlash = false;
    if (part->regionMatchesLatin1("//", textStart)) {
        const SStringPosition authorityStart = part.positionAt(textStart, 2);
        at = part->findAnyChar(TCharSet<char>("/?#"), authorityStart, nullptr);
        m_rawAuthority = part.substringBetween(authorityStart, at);
        parseAuthority();
        if (at.isEnd())
            return;
    } else {
        // A relative path need not begin with "/".
        pathWithoutSlash = !startsWithSlash;
    }
    // Without an authority this is the first character of the text; after one it is the delimiter
    // that ended it, so "//h?q" goes straight to the query and has no path.
    int32_t c = part.charAt(at);
    if (c == '/' || pathWithoutSlash) {
        const SStringPosition pathEnd = part->findAnyChar(TCharSet<char>("?#"), at, nullptr);
        const String path = part.substringBetween(at, pathEnd);
        // "?q" or "#f" reaches this point with an empty path. It stays undefined because resolve
        // tests for a null path to recognise a reference that holds nothing but a fragment.
        if (!path.isEmpty())
            m_rawPath = path;
        if (pathEnd.isEnd())
            return;
        at = pathEnd;
        c = part.charAt(at);
    }
    if (c == '?') {
        const SStringPosition queryStart = part.positionAt(at, 1);
        // Only "#" ends a query, so further question marks belong to it: "a?b?c#d" has the query
        // "b?c".
        at = part.findCharFromPosition('#', queryStart);
        m_rawQuery = part.substringBetween(queryStart, at);
        if (at.isEnd())
            return;
        c = '#';
    }
    if (c == '#')
        m_rawFragment = part.substringBetween(part.positionAt(at, 1), textEnd);
}

void CURI::parseAuthority()
{
    const String& authority = m_rawAuthority;
    // The old parts are dropped first, because resolve calls this again on a URI whose authority
    // may already have been split.
    clear(m_rawUserInfo);
    clear(m_userInfo);
    clear(m_host);
    clear(m_portText);
    m_port = -1;
    SStringPosition hostStart = textStart;
    const SStringPosition at = authority.findCharFromPosition('@', textStart);
    if (!at.isEnd()) {
        m_rawUserInfo = authority.substringBetween(textStart, at);
        hostStart = authority.positionAt(at, 1);
    }
    // A host in brackets ends with "]" and keeps its colons.
    int32_t which = -1;
    // Looking for the last of the two characters tells a port from an address: in "[::1]" it is
    // the "]", so there is no port; in "[::1]:80" it is the ":" before "80".
    const SStringPosition colon = authority->findLastAnyChar(TCharSet<char>(":]"), textEnd, &which);
    // A colon before the host belongs to the user info: in "u:p@h" it is at index 1 and the host
    // starts at 4, so the host is "h" and no port is read.
    if (!colon.isEnd() && which == 0 && colon.m_nIndex >= hostStart.m_nIndex) {
        m_host = authority.substringBetween(hostStart, colon);
        m_portText = authority.substringBetween(authority.positionAt(colon, 1), textEnd);
        // With a port that is no number, as in "h:x", none of the parts is kept. The raw authority
        // still holds "h:x", so the text form loses nothing.
        if (!readPort(m_portText, m_port)) {
            clear(m_rawUserInfo);
            clear(m_host);
            clear(m_portText);
            m_port = -1;
        }
    } else {
        m_host = authority.substringBetween(hostStart, textEnd);
    }
}

// Derives the name members from the raw path. "/a/b.txt" gives file name and name "b.txt",
// extension ".txt" and folder path "/a/"; "/a/b/" has no file name or extension, but the name "b"
// and the folder path "/a/". It has to run again whenever the raw path changes.
void CURI::splitPath()
{
    clear(m_rawFileName);
    clear(m_rawName);
    clear(m_rawExtension);
    clear(m_rawFolderPath);
    const String& path = m_rawPath;
    if (path.isNull())
        return;
    if (!path->endsWithLatin1("/")) {
        const SStringPosition slash = path->findLastChar('/', textEnd);
        if (slash.isEnd()) {
            m_rawFileName = path;
        } else {
            const SStringPosition afterSlash = path.positionAt(slash, 1);
            m_rawFileName = path.substringBetween(afterSlash, textEnd);
            m_rawFolderPath = path.substringBetween(textStart, afterSlash);
        }
        // Both members now share one string object; updateDecoded compares the pointers to avoid
        // decoding the same text twice.
        m_rawName = m_rawFileName;
        const SStringPosition dot = m_rawFileName->findLastChar('.', textEnd);
        if (!dot.isEnd())
            m_rawExtension = m_rawFileName.substringBetween(dot, textEnd);
        return;
    }
    const int32_t length = path.length();
    // A path this short that ends with "/" is "/" itself: a folder without a name.
    if (length < 2) {
        m_rawFolderPath = path;
        return;
    }
    // The search starts just before the closing "/". In "/a/b/" (length 5) it starts at index 3
    // and finds the slash at 2, so the name is the text from 3 up to 4, "b".
    const SStringPosition slash = path->findLastChar('/', length - 2);
    if (slash.isEnd())
        return;
    const SStringPosition afterSlash = path.positionAt(slash, 1);
    m_rawName = path.substringBetween(afterSlash, path->positionOf(length - 1));
    m_rawFolderPath = path.substringBetween(textStart, afterSlash);
}

void CURI::updateDecoded(EEscapes escapes)
{
    // The raw members are pieces of the raw scheme-specific part: when that
    // holds no "%", each decoded member is its raw member.
    bool foundPercent = false;
    // With NO_ESCAPES the flag stays false without a search, and all members below are shared
    // instead of decoded.
    if (escapes == NO_ESCAPES)
        share(m_schemeSpecificPart, m_rawSchemeSpecificPart);
    else
        m_schemeSpecificPart = decodeEscapes(m_rawSchemeSpecificPart, 0, &foundPercent);
    if (!foundPercent) {
        share(m_authority, m_rawAuthority);
        share(m_userInfo, m_rawUserInfo);
        share(m_path, m_rawPath);
        share(m_fileName, m_rawFileName);
        share(m_name, m_rawName);
        share(m_extension, m_rawExtension);
        share(m_folderPath, m_rawFolderPath);
        share(m_query, m_rawQuery);
        share(m_fragment, m_rawFragment);
        return;
    }
    m_authority = decode(m_rawAuthority);
    m_userInfo = decode(m_rawUserInfo);
    m_path = decode(m_rawPath);
    m_fileName = decode(m_rawFileName);
    // A file's name is its file name: decode it once.
    m_name = m_rawName.get() == m_rawFileName.get() ? m_fileName : decode(m_rawName);
    m_extension = decode(m_rawExtension);
    // Needs the decoded path, file name and name, so it has to follow them.
    m_folderPath = decodedFolderPath();
    m_query = decode(m_rawQuery);
    m_fragment = decode(m_rawFragment);
}

// Cuts the folder path out of the decoded path instead of decoding it again. For "/a%20b/c%20d"
// the decoded path "/a b/c d" has 8 characters and the file name 3, leaving the first 5, "/a b/".
String CURI::decodedFolderPath() const
{
    if (m_rawFolderPath.isNull() || m_path.get() == m_rawPath.get() || m_rawFolderPath->findChar('%', 0).isEnd())
        return m_rawFolderPath;
    // No escape spans the "/" that ends the folder path, so the decoded path
    // is the decoded folder path followed by the decoded rest.
    int32_t rest = 0;
    // What follows the folder path is either the file name or, for a path ending in "/", the name
    // and that slash: "/a b/c/" has 7 characters, less 1 + 1, which again leaves "/a b/".
    if (m_rawFileName.isNotNull())
        rest = m_fileName.length();
    else if (m_rawName.isNotNull())
        rest = m_name.length() + 1;
    return m_path.substring(0, m_path.length() - rest);
}

void CURI::rebuildSchemeSpecificPart()
{
    m_rawSchemeSpecificPart = composedText(false);
}

String CURI::toString() const
{
    return composedText(true);
}

// Joins the raw members, so existing escapes are written as they stand. A delimiter depends on its
// member being defined, not on its having content: an empty query still writes "?", an undefined
// one writes nothing.
String CURI::composedText(bool withScheme) const
{
    SURITextBuilder text;
    if (withScheme && m_scheme.isNotNull()) {
        text.append(m_scheme);
        text.append(':');
    }
    if (m_rawAuthority.isNotNull()) {
        text.appendLatin1("//");
        text.append(m_rawAuthority);
    }
    text.append(m_rawPath);
    if (m_rawQuery.isNotNull()) {
        text.append('?');
        text.append(m_rawQuery);
    }
    if (m_rawFragment.isNotNull()) {
        text.append('#');
        text.append(m_rawFragment);
    }
    return text.toString();
}

// Raw members may hold non-ASCII characters, since the parsing constructor decodes their escapes;
// here they are encoded again, while toString leaves them readable.
String CURI::getText() const
{
    return encodeNonASCII(toString());
}

P<IURI> CURI::clone() const
{
    return adopt<IURI>(new CURI(*this));
}

P<IURI> createURI(const String& text)
{
    return adopt<IURI>(new CURI(text));
}

// The text is taken as a path and not searched for delimiters, so "a:b" gets no scheme here,
// unlike in createURI. With a null host no "/" is put in front, and a relative path stays
// relative.
P<IURI> makeURI(const String& path)
{
    return adopt<IURI>(new CURI(String(), path, String(), String(), String(), String(), String()));
}

}
