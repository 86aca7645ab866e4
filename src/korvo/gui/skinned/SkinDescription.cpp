/*
 * Loads a skin folder's XML description and gives its readers typed access to elements and
 * attributes, with faults reported by file and line. The constructor converts the text to UTF-8,
 * checks the nesting depth and parses it without tracking rows; a row is worked out by a second,
 * counting parse only when a message needs one. The read methods check presence and format and end
 * in one of the throw methods, which raise CParseError and do not return. Elements handed out
 * belong to m_document and live no longer than this object.
 */
#include "SkinDescription.h"

#include "korvo/Errors.h"
#include "korvo/NumberText.h"
#include "korvo/StringLocalizer.h"
#include "korvo/gui/builder/LayoutDocument.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace korvo::gui::skin {

namespace {

String literal(const char* text)
{
    return String::fromLatin1Literal(text);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// What "%d" reads: blanks, an optional sign, digits; the rest is ignored.
// False when no digit follows or the value does not fit.
bool scanInt(const char* text, int32_t& value)
{
    while (isBlank(*text))
        ++text;
    // Remembered apart from the digits, which are gathered as a positive magnitude.
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    if (*text < '0' || *text > '9')
        return false;
    int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        // The bound is one above INT32_MAX so that "-2147483648" gets through; the same digits
        // without the minus fail at the check after the loop. Leaving early also keeps the 64-bit
        // sum from overflowing on long digit strings.
        if (magnitude > int64_t{INT32_MAX} + 1)
            return false;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT32_MAX)
        return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

}

const char* const CSkinDescription::fileName = "skin.xml";

// Each byte from 0x80 up becomes two: 0xE9 turns into 0xC3 0xA9. The text ends at the first zero
// byte, if there is one.
std::string latin1ToUTF8(std::string bytes)
{
    // Descriptions are mostly plain ASCII: that part stays where it is.
    const auto special = std::find_if(bytes.begin(), bytes.end(),
                                      [](char c) { return c == 0 || static_cast<unsigned char>(c) >= 0x80; });
    // Neither a zero nor a high byte: the text is the same in both encodings and goes back
    // unchanged.
    if (special == bytes.end())
        return bytes;
    std::string text(bytes.begin(), special);
    // Room for some growth, an eighth more than the input; a text with more special characters
    // simply reallocates.
    text.reserve(bytes.size() + bytes.size() / 8);
    for (auto it = special; it != bytes.end(); ++it) {
        const auto byte = static_cast<unsigned char>(*it);
        if (byte == 0)
            break;
        if (byte < 0x80) {
            text += *it;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

CSkinDescription::CSkinDescription(const IURI& folderURI)
{
    const P<IURI> uri = createURI(literal(fileName));
    uri->resolve(folderURI);
    // Set before anything is parsed, because the syntax errors thrown below put it in their
    // message.
    m_fileName = uri->getFileName();
    m_text = latin1ToUTF8(readLayoutFile(*uri));
    // Has to come before Parse: TinyXML descends into nested elements by recursion, so a document
    // nested too deeply could use up the stack. The result is the line to report, or 0 if the
    // depth is fine.
    const int32_t tooDeep = findTooDeepElement(m_text, maxNesting);
    if (tooDeep != 0)
        throwSyntaxError(tooDeep);
    // Rows are counted only for a message that needs one (see lineOf).
    m_document.SetTabSize(0);
    m_document.Parse(m_text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    // The first parse tracked no rows, so the text is parsed again just to learn where it failed.
    if (m_document.Error()) {
        TiXmlDocument counted;
        parseCountingRows(counted);
        // The reader gives no row for a document without any element.
        throwSyntaxError(std::max(counted.ErrorRow(), 1));
    }
}

// Expects a fresh document, whose default tab size leaves TinyXML's row tracking on; m_document
// has it switched off.
void CSkinDescription::parseCountingRows(TiXmlDocument& document) const
{
    document.Parse(m_text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
}

int32_t CSkinDescription::lineOf(const TiXmlElement& element) const
{
    // The element's place in the tree, as the index among its siblings at
    // each level from the document down; the same text parses to the same
    // tree, so the place leads to the element in a parse that counts rows.
    std::vector<int32_t> place;
    // Climbs until the document itself, which has no parent. The indexes are therefore gathered
    // from the innermost level outward.
    for (const TiXmlNode* node = &element; node->Parent(); node = node->Parent()) {
        int32_t index = 0;
        // Counts siblings of every kind, comments and declarations too, because the walk down
        // steps through every kind as well.
        for (const TiXmlNode* sibling = node->PreviousSibling(); sibling; sibling = sibling->PreviousSibling())
            ++index;
        place.push_back(index);
    }
    TiXmlDocument counted;
    parseCountingRows(counted);
    const TiXmlNode* node = &counted;
    // Read backwards to go from the document inward. For the second child of a root that follows a
    // declaration, place is 1, 1: one step along at the top level, then one step among the root's
    // children.
    for (auto index = place.rbegin(); index != place.rend() && node; ++index) {
        node = node->FirstChild();
        for (int32_t i = 0; i < *index && node; ++i)
            node = node->NextSibling();
    }
    // 0 stands for a place that the second tree does not have.
    return node ? node->Row() : 0;
}

// Returns the root once its tag is known to be "skinpackage"; any other root is refused before its
// content is read.
const TiXmlElement& CSkinDescription::getPackageElement() const
{
    const TiXmlElement* root = m_document.RootElement();
    // A document of declarations and comments only.
    if (!root)
        throwSyntaxError(1);
    if (std::strcmp(root->Value(), "skinpackage") != 0)
        throwUnexpectedElement(*root);
    return *root;
}

// Takes the first child of that name; later ones of the same name are not looked at here.
const TiXmlElement& CSkinDescription::requireChild(const TiXmlElement& parent, const char* name) const
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    if (!child)
        throwMissingElement(parent, name);
    return *child;
}

String CSkinDescription::text(const TiXmlElement& element, const char* name)
{
    // A missing attribute gives the null string, so callers can tell it from one that is present
    // but empty.
    const char* value = element.Attribute(name);
    return value ? String::fromUTF8Count(reinterpret_cast<const uint8_t*>(value), -1) : String();
}

// Only a missing attribute is refused; an empty value is returned like any other.
String CSkinDescription::requireText(const TiXmlElement& element, const char* name) const
{
    const String value = text(element, name);
    if (value.isNull())
        throwMissingAttribute(element, name);
    return value;
}

// Text after the number is ignored, so "12px" gives 12, while "px" or a value beyond 32 bits is
// reported as invalid.
int32_t CSkinDescription::readInt(const TiXmlElement& element, const char* name) const
{
    const char* value = element.Attribute(name);
    if (!value)
        throwMissingAttribute(element, name);
    int32_t number = 0;
    if (!scanInt(value, number))
        throwInvalidAttribute(element, name);
    return number;
}

double CSkinDescription::readDouble(const TiXmlElement& element, const char* name) const
{
    const char* value = element.Attribute(name);
    if (!value)
        throwMissingAttribute(element, name);
    // Leading blanks are skipped here so that the number starts at the first character handed to
    // the parser.
    while (isBlank(*value))
        ++value;
    try {
        // Filled by the call but not examined, so characters left over after the number are not
        // refused here.
        int32_t count = 0;
        return parseDoublePrefix(String::fromUTF8Count(reinterpret_cast<const uint8_t*>(value), -1), &count);
    } catch (const CException&) {
        throwInvalidAttribute(element, name);
    }
}

bool CSkinDescription::readBool(const TiXmlElement& element, const char* name) const
{
    const String value = requireText(element, name);
    try {
        return parseBool(value);
    } catch (const CParseError&) {
        throwInvalidAttribute(element, name);
    }
}

CColor CSkinDescription::readColor(const TiXmlElement& element) const
{
    // A missing colour throws here, which is why readers of optional colours look for the
    // attribute first.
    const String value = requireText(element, "color");
    try {
        return CColor::parse(value);
    } catch (const CException&) {
        throwInvalidAttribute(element, "color");
    }
}

SMargins CSkinDescription::readMargins(const TiXmlElement& element) const
{
    SMargins margins;
    auto read = [&](const char* name, int32_t& value) {
        // readInt throws for a missing attribute, so it is called only when the side is given; a
        // side left out keeps the value SMargins starts with.
        if (element.Attribute(name))
            value = readInt(element, name);
    };
    read("left", margins.left);
    read("top", margins.top);
    read("right", margins.right);
    read("bottom", margins.bottom);
    return margins;
}

SFactorMargins CSkinDescription::readFactorMargins(const TiXmlElement& element) const
{
    // The pixel part uses the same attribute names as plain margins, and the factors are then read
    // from names of their own. An element without factors therefore yields just the fixed margins.
    const SMargins pixels = readMargins(element);
    SFactorMargins margins{pixels.left, pixels.top, pixels.right, pixels.bottom};
    auto read = [&](const char* name, double& value) {
        if (element.Attribute(name))
            value = readDouble(element, name);
    };
    read("leftfactor", margins.leftFactor);
    read("topfactor", margins.topFactor);
    read("rightfactor", margins.rightFactor);
    read("bottomfactor", margins.bottomFactor);
    return margins;
}

namespace {

// The message of the key with the file and line filled in.
String message(const char* key, const char* english, const String& file, int32_t line)
{
    const String text = localize(literal(key), literal(english));
    // Fills in the two parts common to the messages; others, such as %NAME%, stay in the text for
    // the calling throw method to replace.
    return text.replace(literal("%FILE%"), file).replace(literal("%LINE%"), String::fromInt(line));
}

String elementName(const TiXmlElement& element)
{
    return String::fromUTF8Count(reinterpret_cast<const uint8_t*>(element.Value()), -1);
}

}

// Takes a line instead of an element, since a document that failed to parse may have no element to
// point at.
void CSkinDescription::throwSyntaxError(int32_t line) const
{
    throw CParseError(message("korvo.gui.skin.CSkinPackageBase.xmlSyntaxError",
                              "XML syntax error in %FILE%, line %LINE%", m_fileName, line));
}

// As in the other methods that take an element, lineOf parses the whole text again, a cost paid
// only when an error is thrown.
void CSkinDescription::throwUnexpectedElement(const TiXmlElement& element) const
{
    throw CParseError(message("korvo.gui.skin.CSkinPackageBase.xmlUnexpectedElement",
                              "Unexpected XML element in %FILE%, line %LINE%: %NAME%", m_fileName, lineOf(element))
                          .replace(literal("%NAME%"), elementName(element)));
}

// The missing element has no line of its own, so the message points at the parent that should hold
// it.
void CSkinDescription::throwMissingElement(const TiXmlElement& parent, const char* name) const
{
    throw CParseError(message("korvo.gui.skin.CSkinPackageBase.xmlMissingElement",
                              "XML error in %FILE%, line %LINE%: element %NAME% not defined", m_fileName,
                              lineOf(parent))
                          .replace(literal("%NAME%"), String::fromLatin1(name)));
}

// The name is put into the message as it comes and need not be one attribute: the layer reader
// passes "uri/uriprop" where either would do.
void CSkinDescription::throwMissingAttribute(const TiXmlElement& element, const char* name) const
{
    throw CParseError(message("korvo.gui.skin.CSkinPackageBase.xmlMissingAttribute",
                              "Missing XML attribute in %FILE%, line %LINE%, element %ELEMENT%: %NAME%", m_fileName,
                              lineOf(element))
                          .replace(literal("%ELEMENT%"), elementName(element))
                          .replace(literal("%NAME%"), String::fromLatin1(name)));
}

void CSkinDescription::throwInvalidAttribute(const TiXmlElement& element, const char* name) const
{
    throw CParseError(message("korvo.gui.skin.CSkinPackageBase.xmlInvalidAttribute",
                              "Invalid XML attribute in %FILE%, line %LINE%, element %ELEMENT%: %NAME%", m_fileName,
                              lineOf(element))
                          .replace(literal("%ELEMENT%"), elementName(element))
                          .replace(literal("%NAME%"), String::fromLatin1(name)));
}

// The element is the repeated definition, so the line leads to that one, and its tag serves as the
// type in the message.
void CSkinDescription::throwObjectDefinedTwice(const TiXmlElement& element, const String& id) const
{
    throw CParseError(message("korvo.gui.skin.CSkinPackageBase.xmlObjectDefinedTwice",
                              "XML error in %FILE%, line %LINE%: an object of type '%TYPE%' with the id '%ID%' has "
                              "already been defined.",
                              m_fileName, lineOf(element))
                          .replace(literal("%TYPE%"), elementName(element))
                          .replace(literal("%ID%"), id));
}

void CSkinDescription::throwLayerMissingStateTrans(const TiXmlElement& layer) const
{
    throw CParseError(message("korvo.gui.skin.CSkinPackage.xmlLayerMissingStateTrans",
                              "XML error in %FILE%, line %LINE%: layers must be associated with states and/or "
                              "transitions",
                              m_fileName, lineOf(layer)));
}

}
