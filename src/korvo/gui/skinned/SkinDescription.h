// The parsed "skin.xml" of a package, with the readers of its attribute
// values and the raisers of its errors, each naming the file and the line.
#pragma once

#include "korvo/Color.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/gui/skinned/Margins.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>

namespace korvo::gui::skin {

class CSkinDescription {
public:
    // Elements nested deeper than this make the file unreadable: the XML
    // reader descends recursively.
    static constexpr int32_t maxNesting = 200;

    static const char* const fileName;

    // Reads and parses "skin.xml" of the folder; the stream manager's error
    // when it cannot be opened, xmlSyntaxError when it is no XML.
    explicit CSkinDescription(const IURI& folderURI);
    CSkinDescription(const CSkinDescription&) = delete;
    CSkinDescription& operator=(const CSkinDescription&) = delete;

    // The file name messages give.
    const String& getFileName() const { return m_fileName; }
    // The root element, checked to be skinpackage.
    const TiXmlElement& getPackageElement() const;

    // Required child: xmlMissingElement at the parent's line when absent.
    const TiXmlElement& requireChild(const TiXmlElement& parent, const char* name) const;

    // The text of an attribute, the null string when absent.
    static String text(const TiXmlElement& element, const char* name);
    // Required text: xmlMissingAttribute when absent.
    String requireText(const TiXmlElement& element, const char* name) const;
    int32_t readInt(const TiXmlElement& element, const char* name) const;
    double readDouble(const TiXmlElement& element, const char* name) const;
    bool readBool(const TiXmlElement& element, const char* name) const;
    // The attribute "color".
    CColor readColor(const TiXmlElement& element) const;
    SMargins readMargins(const TiXmlElement& element) const;
    SFactorMargins readFactorMargins(const TiXmlElement& element) const;

    [[noreturn]] void throwSyntaxError(int32_t line) const;
    [[noreturn]] void throwUnexpectedElement(const TiXmlElement& element) const;
    [[noreturn]] void throwMissingElement(const TiXmlElement& parent, const char* name) const;
    [[noreturn]] void throwMissingAttribute(const TiXmlElement& element, const char* name) const;
    [[noreturn]] void throwInvalidAttribute(const TiXmlElement& element, const char* name) const;
    [[noreturn]] void throwObjectDefinedTwice(const TiXmlElement& element, const String& id) const;
    [[noreturn]] void throwLayerMissingStateTrans(const TiXmlElement& layer) const;

private:
    // Parses the text again into the document, this time counting rows.
    void parseCountingRows(TiXmlDocument& document) const;
    // The line the element starts on.
    int32_t lineOf(const TiXmlElement& element) const;

    String m_fileName;
    std::string m_text;
    TiXmlDocument m_document;
};

// The bytes up to the first zero byte, each a Latin-1 character, as UTF-8.
std::string latin1ToUTF8(std::string bytes);

}
