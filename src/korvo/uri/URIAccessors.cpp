// Reading URIs: the has-tests, the getters and the answers derived from them.
#include "korvo/CURI.h"

namespace korvo {

bool CURI::isEmpty() const
{
    // Only the path is tested for being empty; the other parts are tested for null. A query that
    // is present but empty therefore still makes the URI count as not empty.
    return m_scheme.isNull() && m_userInfo.isNull() && m_host.isNull() && m_portText.isNull() && m_query.isNull()
        && m_fragment.isNull() && m_path.isEmpty();
}

bool CURI::isRelative() const
{
    // The scheme alone decides, so this is the exact opposite of isAbsolute. A host without a
    // scheme is still relative.
    return m_scheme.isNull();
}

bool CURI::isHierarchical() const
{
    return m_hierarchical;
}

bool CURI::isFolder() const
{
    return m_path->endsWithLatin1("/");
}

bool CURI::isAbsolute() const
{
    return m_scheme.isNotNull();
}

bool CURI::hasScheme(const String& name) const
{
    // Without a scheme no name matches, not even a null one. The comparison ignores case, so
    // "HTTP" fits "http".
    return m_scheme.isNotNull() && m_scheme->equalsIgnoreCase(name, 0, -1);
}

String CURI::getScheme() const
{
    return m_scheme;
}

String CURI::getSchemeSpecificPart() const
{
    return m_schemeSpecificPart;
}

String CURI::getRawSchemeSpecificPart() const
{
    return m_rawSchemeSpecificPart;
}

bool CURI::hasAuthority() const
{
    // Presence is a test for null and not for length, so an authority that is there but empty
    // counts. The other tests of raw parts work the same way.
    return m_rawAuthority.isNotNull();
}

String CURI::getAuthority() const
{
    return m_authority;
}

String CURI::getRawAuthority() const
{
    return m_rawAuthority;
}

bool CURI::hasUserInfo() const
{
    return m_rawUserInfo.isNotNull();
}

String CURI::getUserInfo() const
{
    return m_userInfo;
}

String CURI::getRawUserInfo() const
{
    return m_rawUserInfo;
}

bool CURI::hasHost() const
{
    return m_host.isNotNull();
}

String CURI::getHost() const
{
    return m_host;
}

bool CURI::hasPort() const
{
    return m_portText.isNotNull();
}

String CURI::getPortText() const
{
    return m_portText;
}

int32_t CURI::getPort() const
{
    // Ask hasPort whether a port was given: it looks at the port text and not at this number.
    return m_port;
}

bool CURI::hasPath() const
{
    return m_rawPath.isNotNull();
}

String CURI::getPath() const
{
    return m_path;
}

String CURI::getRawPath() const
{
    return m_rawPath;
}

bool CURI::hasFileName() const
{
    return m_rawFileName.isNotNull();
}

String CURI::getFileName() const
{
    return m_fileName;
}

String CURI::getRawFileName() const
{
    return m_rawFileName;
}

bool CURI::hasName() const
{
    return m_rawName.isNotNull();
}

String CURI::getName() const
{
    return m_name;
}

String CURI::getRawName() const
{
    return m_rawName;
}

bool CURI::hasExtension(const String& extension) const
{
    // A URI without an extension matches an empty argument, so callers can also ask for the lack
    // of one.
    if (m_extension.isNull())
        return extension.isEmpty();
    return m_extension->equalsIgnoreCase(extension, 0, -1);
}

bool CURI::hasAnyExtension() const
{
    return m_rawExtension.isNotNull();
}

String CURI::getExtension() const
{
    return m_extension;
}

String CURI::getRawExtension() const
{
    return m_rawExtension;
}

bool CURI::hasFolderPath() const
{
    return m_rawFolderPath.isNotNull();
}

String CURI::getFolderPath() const
{
    return m_folderPath;
}

String CURI::getRawFolderPath() const
{
    return m_rawFolderPath;
}

P<IURI> CURI::getFolderURI() const
{
    // The result is a null pointer and not an empty URI, so callers must test it.
    if (m_folderPath.isNull())
        return nullptr;
    // Scheme, host, port and user information carry over. Query and fragment are passed as null
    // strings, so they do not reach the folder's URI. The parts handed on are the plain members,
    // not their raw counterparts.
    return adopt<IURI>(new CURI(m_scheme, m_folderPath, m_host, m_portText, m_userInfo, String(), String()));
}

bool CURI::hasQuery() const
{
    return m_rawQuery.isNotNull();
}

String CURI::getQuery() const
{
    return m_query;
}

String CURI::getRawQuery() const
{
    return m_rawQuery;
}

String CURI::getQueryValue(const String& name) const
{
    // A missing query and a missing name both give a null string, so the result does not tell them
    // apart.
    if (m_query.isNull())
        return String();
    const int32_t nameLength = name.length();
    SStringPosition at = SStringPosition::START;
    // Each call moves `at` past the pair it returns, and a null string ends the loop.
    for (String pair = m_query.nextTokenChar(at, '&'); pair.isNotNull(); pair = m_query.nextTokenChar(at, '&')) {
        // The '=' must follow the name directly: for "id", the pair "idx=3" fails because
        // character 2 is 'x', while "ID=7" matches and gives "7". The first match wins, so later
        // pairs of the same name are ignored.
        if (pair->regionMatchesIgnoreCase(name, 0) && pair->charAt(nameLength) == '=')
            return decode(pair.substring(nameLength + 1, -1));
    }
    return String();
}

bool CURI::hasFragment() const
{
    return m_rawFragment.isNotNull();
}

String CURI::getFragment() const
{
    return m_fragment;
}

String CURI::getRawFragment() const
{
    return m_rawFragment;
}

}
