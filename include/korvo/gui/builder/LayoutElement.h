// One element of a parsed layout file, as the GUI builder and the component
// makers read it. A handle: it points into a document of the builder's
// cache and is valid while the builder keeps that document (until clear).
// Attribute names were turned to lower case when the file was loaded, so
// they are asked for in lower case.
//
// The readers take the value of an absent or unreadable attribute from the
// caller. Numbers are read like the C library's "%d" and "%lf" prefixes, but
// independent of the locale: blanks are skipped, the longest number at the
// start counts, the rest is ignored, and a value outside the type's range
// counts as unreadable.
#pragma once

#include "korvo/Color.h"
#include "korvo/String.h"

#include <cstdint>

class TiXmlElement;

namespace korvo::gui {

class CLayoutDocument;

class CLayoutElement {
public:
    CLayoutElement() = default;
    // An element of the document; null gives a null element.
    CLayoutElement(const TiXmlElement* element, const CLayoutDocument* document)
        : m_element(element)
        , m_document(element ? document : nullptr)
    {
    }

    bool isNull() const { return m_element == nullptr; }
    const TiXmlElement* get() const { return m_element; }
    // The document that holds the element.
    const CLayoutDocument* getDocument() const { return m_document; }

    // The element name as written.
    String getName() const;
    // The line of the element, counted from 1; 0 or less when unknown.
    int32_t getLine() const;

    bool hasAttribute(const char* name) const;
    // The value read as UTF-8, the null string when absent.
    String getText(const char* name) const;
    // getText lower-cased; the null string when absent.
    String getLowerCaseText(const char* name) const;
    int32_t getInt(const char* name, int32_t absent) const;
    double getNumber(const char* name, double absent) const;
    // "true" or "false" in any letter case; anything else gives `absent`.
    bool getBool(const char* name, bool absent) const;
    // True when the attribute holds "true" or "false" in any case.
    bool readBool(const char* name, bool& value) const;
    // True when the attribute reads as a number; `value` untouched otherwise.
    bool readNumber(const char* name, double& value) const;
    bool readInt(const char* name, int32_t& value) const;
    // False when absent; a present value that is no colour raises the colour
    // parse error.
    bool readColor(const char* name, CColor& color) const;
    // The text of a pair of a text attribute and a key attribute: with the
    // key, the localized text of the key with the text as default; without
    // it, the text (null when absent). Every CR LF becomes LF.
    String getTextPair(const char* textName, const char* keyName) const;

private:
    const char* rawValue(const char* name) const;

    const TiXmlElement* m_element = nullptr;
    const CLayoutDocument* m_document = nullptr;
};

// A name or value of a layout file as text: its bytes read as UTF-8.
String layoutText(const char* utf8);

// The number readers of the layout format on plain text: blanks skipped,
// the leading number read, the rest ignored; false when no number is there
// or it lies outside the type's range.
bool readLayoutInt(const char* utf8, int32_t& value);
bool readLayoutNumber(const char* utf8, double& value);

}
