// Resource addresses: files and folders, shell items, registry keys, icons
// and pictures on cameras are all named by an IURI.
//
// A URI is parsed once, when it is made, into its components. Each component
// is undefined (the shared null string) or defined, and a defined one may be
// empty; the has-tests ask whether a component is defined. Most components
// come twice: raw (as written, percent escapes kept, characters above 127
// unescaped) and decoded. Scheme, host and port text have one form only.
//
// After construction a URI does not change, except through resolve, which is
// only called on a URI nobody else sees yet; clone gives a changeable copy.
// A built URI may be shared between threads.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"

#include <cstdint>

namespace korvo {

class IURI : public virtual IBase {
public:
    // No scheme, user info, host, port text, query or fragment, and no path
    // or an empty one.
    virtual bool isEmpty() const = 0;
    // No scheme.
    virtual bool isRelative() const = 0;
    // False for an opaque URI: a scheme whose remainder does not start with "/".
    virtual bool isHierarchical() const = 0;
    // The decoded path ends with "/".
    virtual bool isFolder() const = 0;
    virtual bool isAbsolute() const = 0;
    // The scheme is defined and equals the name ignoring case.
    virtual bool hasScheme(const String& name) const = 0;
    virtual String getScheme() const = 0;
    virtual String getSchemeSpecificPart() const = 0;
    virtual String getRawSchemeSpecificPart() const = 0;
    virtual bool hasAuthority() const = 0;
    virtual String getAuthority() const = 0;
    virtual String getRawAuthority() const = 0;
    virtual bool hasUserInfo() const = 0;
    virtual String getUserInfo() const = 0;
    virtual String getRawUserInfo() const = 0;
    virtual bool hasHost() const = 0;
    virtual String getHost() const = 0;
    virtual bool hasPort() const = 0;
    virtual String getPortText() const = 0;
    // -1 without a port text.
    virtual int32_t getPort() const = 0;
    virtual bool hasPath() const = 0;
    // Decoded, with "." and ".." segments removed.
    virtual String getPath() const = 0;
    // As written; dot segments stay.
    virtual String getRawPath() const = 0;
    // The last segment of a path that does not end with "/".
    virtual bool hasFileName() const = 0;
    virtual String getFileName() const = 0;
    virtual String getRawFileName() const = 0;
    // The file name, or a folder path's last segment without its "/".
    virtual bool hasName() const = 0;
    virtual String getName() const = 0;
    virtual String getRawName() const = 0;
    // The extension includes its ".": ask for ".png". Without an extension
    // only the empty text matches; otherwise case is ignored.
    virtual bool hasExtension(const String& extension) const = 0;
    virtual bool hasAnyExtension() const = 0;
    virtual String getExtension() const = 0;
    virtual String getRawExtension() const = 0;
    // The path up to and including the "/" before the name.
    virtual bool hasFolderPath() const = 0;
    virtual String getFolderPath() const = 0;
    virtual String getRawFolderPath() const = 0;
    // A new URI of the folder (no query, no fragment); null without a
    // folder path.
    virtual P<IURI> getFolderURI() const = 0;
    virtual bool hasQuery() const = 0;
    virtual String getQuery() const = 0;
    virtual String getRawQuery() const = 0;
    // The value of the first "name=value" pair of the query, names compared
    // ignoring case, decoded once more; the null string when absent.
    virtual String getQueryValue(const String& name) const = 0;
    virtual bool hasFragment() const = 0;
    virtual String getFragment() const = 0;
    virtual String getRawFragment() const = 0;
    // Rewrites this URI, when it is relative, against the base.
    virtual void resolve(const IURI& base) = 0;
    virtual P<IURI> clone() const = 0;
    // toString with every character above 127 written as the escapes of its
    // UTF-8 bytes: pure ASCII.
    virtual String getText() const = 0;
};

// A new URI parsed from the text; no text is refused.
P<IURI> createURI(const String& text);
// A new URI: the reference resolved against the base.
P<IURI> createRelativeURI(const IURI& reference, const IURI& base);
// A new relative URI whose only part is the path, given unescaped.
P<IURI> makeURI(const String& path);
// Every percent escape of the text decoded.
String uriDecode(const String& text);

}
