// A parsed layout file: the TinyXML document with every attribute name in
// lower case, and the URI it was read from.
#pragma once

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/gui/builder/LayoutElement.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>

namespace korvo::gui {

class CLayoutDocument {
public:
    // Elements nested deeper than this make a file unreadable: the parser
    // and the builder descend recursively.
    static constexpr int32_t maxNesting = 256;

    // Parses the bytes; "XMLParseError" (file name of the URI) when they are
    // not well-formed XML or nest too deep.
    CLayoutDocument(const IURI& uri, const std::string& bytes);
    CLayoutDocument(const CLayoutDocument&) = delete;
    CLayoutDocument& operator=(const CLayoutDocument&) = delete;

    const IURI& getURI() const { return *m_uri; }
    // The whole text of the URI.
    const String& getName() const { return m_name; }
    // Null for a document without elements.
    CLayoutElement getRoot() const { return CLayoutElement(m_document.RootElement(), this); }

private:
    P<IURI> m_uri;
    String m_name;
    TiXmlDocument m_document;
};

// Every byte of the file, read in bounded pieces to its end; the size the
// stream claims is not relied on.
std::string readLayoutFile(IURI& uri);

// The line (from 1) of the first element that lies deeper than the limit, 0
// when none does. Errs on the deep side where the text is not well-formed.
int32_t findTooDeepElement(const std::string& text, int32_t limit);

}
