/*
 * Converts strings between the framework and wx, and loads XML in two stages. loadXmlDocument
 * reads the whole file and passes it to parseXmlDocument, which measures the nesting on the raw
 * text before wx builds a tree. Failures give a document without a root instead of an error, so
 * callers must check for the root.
 */
#include "lumivex/util/XmlTools.h"

#include "lumivex/util/FileNameText.h"
#include "lumivex/util/NativePath.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

namespace lvx {

namespace {

// How deep the elements of the text nest, read leniently: comments, CDATA
// sections, processing instructions, declarations and quoted attribute
// values are passed over; an end tag closes one level, "/>" none.
int32_t xmlNestingDepth(std::string_view text)
{
    int32_t depth = 0;
    int32_t deepest = 0;
    size_t at = 0;
    const auto skipPast = [&](std::string_view end) {
        // A section that is never closed runs to the end of the text, which also ends the scan.
        const size_t found = text.find(end, at);
        at = found == std::string_view::npos ? text.size() : found + end.size();
    };
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            skipPast("-->");
        } else if (rest.starts_with("<![CDATA[")) {
            skipPast("]]>");
        } else if (rest.starts_with("<?")) {
            skipPast("?>");
        } else if (rest.starts_with("<!")) {
            skipPast(">");
        } else {
            const bool endTag = rest.starts_with("</");
            char quote = 0;
            char previous = 0;
            // A ">" inside a quoted value does not end the tag. After the loop, previous holds the
            // character before the closing ">", so the "/" of <a b="/"> is not mistaken for an
            // empty element: previous is the quote there.
            for (++at; at < text.size(); ++at) {
                const char c = text[at];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
                previous = c;
            }
            // For a tag cut off by the end of the text this goes one past the size; find then
            // returns npos and the outer loop stops.
            ++at;
            // <a><b/><c></c></a> goes 1, 1, 2, 1, 0 and gives 2. The floor of 0 keeps stray end
            // tags from hiding the depth of what follows.
            if (endTag)
                depth = std::max(depth - 1, 0);
            else if (previous != '/')
                deepest = std::max(deepest, ++depth);
        }
    }
    return deepest;
}

}

wxString toWxString(const korvo::String& text)
{
    if (text.isNull())
        return {};
    // Byte units are lone surrogates, which valid UTF-8 cannot hold, and FromUTF8 gives an empty
    // string for invalid input. They are therefore replaced by readable characters first.
    const korvo::String utf8 = readableFileName(text).toUTF8();
    return wxString::FromUTF8(reinterpret_cast<const char*>(utf8->getData()),
                              static_cast<size_t>(utf8->byteLength()));
}

korvo::String fromWxString(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return korvo::String::fromUTF8Count(reinterpret_cast<const uint8_t*>(utf8.data()),
                                        static_cast<int32_t>(utf8.length()));
}

wxXmlNode* findXmlChild(wxXmlNode* node, const wxString& name)
{
    if (!node)
        return nullptr;
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName().length() == name.length()
            && child->GetName() == name)
            return child;
    }
    return nullptr;
}

std::unique_ptr<wxXmlDocument> parseXmlDocument(const char* bytes, size_t count)
{
    auto document = std::make_unique<wxXmlDocument>();
    // This has to come before Load: once the tree exists, its teardown recurses as deep as the
    // text nests. A depth of exactly maxXmlNesting still passes.
    if (xmlNestingDepth(std::string_view(bytes, count)) > maxXmlNesting)
        return document;
    // Logging is off for as long as this object lives, so it needs a name; a temporary would end
    // at once.
    const wxLogNull quiet;
    // The stream reads the caller's bytes in place, so they must stay valid until Load returns.
    wxMemoryInputStream stream(bytes, count);
    document->Load(stream, "UTF-8", wxXMLDOC_NONE);
    return document;
}

std::unique_ptr<wxXmlDocument> loadXmlDocument(const korvo::String& nativePath)
{
    // A file that cannot be opened yields no characters, and the empty text then parses to a
    // document without a root.
    std::ifstream file(utf8PathOf(nativePath), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return parseXmlDocument(bytes.data(), bytes.size());
}

}
