// Resolving relative URIs against a base, and the path arithmetic it needs.
#include "korvo/CURI.h"

namespace korvo {

namespace {

// The index of the first "." or ".." segment at or after `from`, -1 when
// none: an occurrence that starts the text or follows a "/", and ends the
// text or precedes a "/".
int32_t findDotSegment(const String& path, int32_t from, const char* dots, int32_t dotCount)
{
    const int32_t length = path.length();
    for (;;) {
        const SStringPosition found = path->findLatin1(dots, from);
        if (found.isEnd())
            return -1;
        const int32_t at = found.m_nIndex;
        const bool startsSegment = at == 0 || path->charAt(at - 1) == '/';
        const bool endsSegment = at + dotCount == length || path->charAt(at + dotCount) == '/';
        if (startsSegment && endsSegment)
            return at;
        from = at + 1;
    }
}

String removed(const String& text, int32_t at, int32_t count)
{
    return String::fromP(text->spliceLatin1(at, count, ""));
}

}

String CURI::removeDotSegments(const String& path)
{
    // Every dot segment starts the path or follows a "/".
    if (path.charAt(SStringPosition::START) != '.' && path->findLatin1("/.", 0).isEnd())
        return path;
    String result = path;
    // "." segments go, with the "/" after them.
    for (int32_t at = findDotSegment(result, 0, ".", 1); at >= 0; at = findDotSegment(result, at, ".", 1))
        result = removed(result, at, at + 1 == result.length() ? 1 : 2);

    // A ".." segment cancels the segment before it, both with their "/"s;
    // one that has nothing before it since `from` stays.
    int32_t from = 0;
    for (int32_t at = findDotSegment(result, from, "..", 2); at >= 0; at = findDotSegment(result, from, "..", 2)) {
        if (at == from || (at == from + 1 && result->charAt(from) == '/')) {
            from = at + 2;
            continue;
        }
        int32_t segmentStart = from;
        if (at >= 2) {
            const SStringPosition slash = result->findLastChar('/', at - 2);
            if (!slash.isEnd() && slash.m_nIndex >= from)
                segmentStart = slash.m_nIndex + 1;
        }
        const int32_t segmentEnd = result->charAt(at + 2) == '/' ? at + 3 : at + 2;
        result = removed(result, segmentStart, segmentEnd - segmentStart);
    }
    return result;
}

String CURI::mergePaths(const IURI& base, const String& referencePath)
{
    const String basePath = base.getRawPath();
    // A base of only an authority ("http://host") stands for its root.
    if (base.hasAuthority() && (basePath.isNull() || basePath.isEmpty()))
        return removeDotSegments(referencePath.isNull() ? String("/") : concat(String("/"), referencePath));
    if (basePath.isNull())
        return referencePath;
    const SStringPosition slash = basePath->findLastChar('/', SStringPosition::END);
    String merged = slash.isEnd() ? String::emptyUTF8()
                                  : basePath.substringBetween(SStringPosition::START, basePath.positionAt(slash, 1));
    if (referencePath.isNotNull())
        merged = concat(merged, referencePath);
    return removeDotSegments(merged);
}

void CURI::resolve(const IURI& base)
{
    if (m_scheme.isNotNull())
        return;
    if (m_scheme.isNull() && m_rawAuthority.isNull() && m_rawPath.isNull() && m_rawQuery.isNull()) {
        // Nothing but perhaps a fragment: the base with this fragment.
        const String rawFragment = m_rawFragment;
        const String fragment = m_fragment;
        copyFrom(base);
        m_rawFragment = rawFragment;
        m_fragment = fragment;
    } else {
        const String baseScheme = base.getScheme();
        if (baseScheme.isNotNull())
            m_scheme = baseScheme;
        // A reference with its own authority takes nothing else.
        const bool ownAuthority = m_rawAuthority.isNotNull();
        if (!ownAuthority && base.hasAuthority())
            m_rawAuthority = base.getRawAuthority();
        // An absolute path loses its dot segments as a merged one does, so
        // "/a/../b" cannot pass a check of the prefix "/a/".
        if (ownAuthority || (m_rawPath.isNotNull() && m_rawPath.charAt(SStringPosition::START) == '/')) {
            if (m_rawPath.isNotNull())
                m_rawPath = removeDotSegments(m_rawPath);
        } else {
            m_rawPath = mergePaths(base, m_rawPath);
        }
        splitPath();
        rebuildSchemeSpecificPart();
        if (m_rawAuthority.isNotNull())
            parseAuthority();
        updateDecoded();
    }
}

P<IURI> createRelativeURI(const IURI& reference, const IURI& base)
{
    return adopt<IURI>(new CURI(reference, base));
}

}
