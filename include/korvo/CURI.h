// The one implementation of IURI, and the percent escaping of URI texts.
//
//   scheme ":" [ "//" authority ] path [ "?" query ] [ "#" fragment ]
//   authority = [ user info "@" ] host [ ":" port ]
//   path      = folder path + file name, file name = name, extension from its last "."
//
// Parsing never fails: a text that is no absolute URI becomes a relative or
// an opaque one. Escapes written here use lower-case hexadecimal digits and
// stand for UTF-8 bytes; escapes read may use either case. The object owns
// its member strings; hand new objects out with korvo::adopt.
#pragma once

#include "korvo/Object.h"
#include "korvo/URI.h"

namespace korvo {

class CURI : public CObject, public IURI {
public:
    // Every text member undefined, port -1, relative and hierarchical.
    CURI();
    CURI(const CURI& other);
    // Every member read through the source's getters; nothing is parsed.
    explicit CURI(const IURI& source);
    // Escapes of characters above 127 are decoded first, then the text is parsed.
    explicit CURI(const String& text);
    // A copy of the reference resolved against the base.
    CURI(const IURI& reference, const IURI& base);
    // Composed from unescaped parts, each of which may be the null string;
    // user info, path, query and fragment are escaped here. A port text that
    // is not all decimal digits throws CParseError.
    CURI(const String& scheme, const String& path, const String& host, const String& portText,
         const String& userInfo, const String& query, const String& fragment);

    CURI& operator=(const CURI&) = delete;

    bool isEmpty() const override;
    bool isRelative() const override;
    bool isHierarchical() const override;
    bool isFolder() const override;
    bool isAbsolute() const override;
    bool hasScheme(const String& name) const override;
    String getScheme() const override;
    String getSchemeSpecificPart() const override;
    String getRawSchemeSpecificPart() const override;
    bool hasAuthority() const override;
    String getAuthority() const override;
    String getRawAuthority() const override;
    bool hasUserInfo() const override;
    String getUserInfo() const override;
    String getRawUserInfo() const override;
    bool hasHost() const override;
    String getHost() const override;
    bool hasPort() const override;
    String getPortText() const override;
    int32_t getPort() const override;
    bool hasPath() const override;
    String getPath() const override;
    String getRawPath() const override;
    bool hasFileName() const override;
    String getFileName() const override;
    String getRawFileName() const override;
    bool hasName() const override;
    String getName() const override;
    String getRawName() const override;
    bool hasExtension(const String& extension) const override;
    bool hasAnyExtension() const override;
    String getExtension() const override;
    String getRawExtension() const override;
    bool hasFolderPath() const override;
    String getFolderPath() const override;
    String getRawFolderPath() const override;
    P<IURI> getFolderURI() const override;
    bool hasQuery() const override;
    String getQuery() const override;
    String getRawQuery() const override;
    String getQueryValue(const String& name) const override;
    bool hasFragment() const override;
    String getFragment() const override;
    String getRawFragment() const override;
    void resolve(const IURI& base) override;
    P<IURI> clone() const override;
    String getText() const override;

    // The text composed from the raw members; characters above 127 stay.
    String toString() const override;

    // Escaping and decoding; a null text gives the null string. A text that
    // needs no escape, or holds no "%" to decode, is given back as it is.
    //
    // Every ASCII character other than letters, digits, - _ . ! ~ * ' ( )
    // becomes "%" and two hex digits; characters above 127 stay.
    static String encode(const String& text);
    // As encode, but the characters of `keep` stay as well.
    static String encodeKeeping(const String& text, const char16_t* keep);
    // Every character above 127 becomes the escapes of its UTF-8 bytes.
    static String encodeNonASCII(const String& text);
    // The escapes of the code point's UTF-8 bytes, ASCII included (35: "%23").
    static String escapeCodePoint(int32_t codePoint);
    // Every escape, or escape sequence forming one UTF-8 character, decoded;
    // a decoded "%" never starts another escape.
    static String decode(const String& text);
    // Only escapes that stand for characters of code 128 or more decoded.
    static String decodeNonASCII(const String& text);

    // The keep sets of the components that the parts constructor escapes.
    static constexpr char16_t userInfoKeepSet[] = u";:,&=+$";
    static constexpr char16_t pathKeepSet[] = u";:,/@&=+$";
    static constexpr char16_t queryKeepSet[] = u";:,/?@&=+$";
    static constexpr char16_t fragmentKeepSet[] = u";:,/?@&=+$";

private:
    // Whether a text is known to hold no "%", which spares a search for escapes.
    enum EEscapes { ESCAPES_UNKNOWN, NO_ESCAPES };

    void copyFrom(const IURI& source);
    void parse(const String& text, EEscapes escapes);
    void parseSchemeSpecificPart();
    void parseAuthority();
    void splitPath();
    void updateDecoded(EEscapes escapes = ESCAPES_UNKNOWN);
    String decodedFolderPath() const;
    void rebuildSchemeSpecificPart();
    // The text composed from the raw members, with or without the scheme.
    String composedText(bool withScheme) const;

    // The path without "." segments and without ".." segments that follow a
    // segment they can cancel.
    static String removeDotSegments(const String& path);
    // The reference path taken relative to the base path's folder.
    static String mergePaths(const IURI& base, const String& referencePath);

    String m_scheme;
    String m_rawSchemeSpecificPart;
    String m_schemeSpecificPart;
    String m_rawAuthority;
    String m_authority;
    String m_rawUserInfo;
    String m_userInfo;
    String m_host;
    String m_portText;
    int32_t m_port = -1;
    String m_rawPath;
    String m_path;
    String m_rawFileName;
    String m_fileName;
    String m_rawName;
    String m_name;
    String m_rawExtension;
    String m_extension;
    String m_rawFolderPath;
    String m_folderPath;
    String m_rawQuery;
    String m_query;
    String m_rawFragment;
    String m_fragment;
    bool m_hierarchical = true;
};

}
