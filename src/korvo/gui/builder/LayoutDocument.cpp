/*
 * Reads a layout file into memory and parses it into a TinyXML document ready for lookups. The
 * bytes are first scanned for elements nested too deep, then parsed, and finally the attribute
 * names are lowered. That order matters: both the parser and the lowering recurse once per nesting
 * level, so the scan is what bounds their use of the stack.
 */
#include "korvo/gui/builder/LayoutDocument.h"

#include "GUIBuilderErrors.h"
#include "GUIBuilderKinds.h"
#include "korvo/StreamManager.h"
#include "korvo/Streams.h"

#include <vector>

namespace korvo::gui {

namespace {

// Attribute names turned to lower case, in this element and below.
void lowerAttributeNames(TiXmlElement* element)
{
    // Siblings are handled by the loop and only children by recursion, so a long list of elements
    // costs no stack.
    for (; element; element = element->NextSiblingElement()) {
        for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
            const std::string& name = attribute->NameTStr();
            const std::string lowerName = lowerCaseKey(name.c_str());
            if (lowerName != name)
                attribute->SetName(lowerName);
        }
        lowerAttributeNames(element->FirstChildElement());
    }
}

}

CLayoutDocument::CLayoutDocument(const IURI& uri, const std::string& bytes)
    : m_uri(uri.clone())
    , m_name(uri.getText())
{
    const int32_t tooDeep = findTooDeepElement(bytes, maxNesting);
    if (tooDeep != 0)
        throwXMLParseError(uri.getFileName(), tooDeep);
    m_document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (m_document.Error())
        throwXMLParseError(uri.getFileName(), m_document.ErrorRow());
    // TinyXML compares attribute names by exact case, so this is what lets lookups with lower-case
    // names find an attribute however it was written.
    lowerAttributeNames(m_document.RootElement());
}

std::string readLayoutFile(IURI& uri)
{
    const P<IInStream> stream = openInStream(&uri, shareRead);
    std::string bytes;
    std::vector<uint8_t> piece(64 * 1024);
    try {
        for (;;) {
            // A read may return less than the full piece; only the bytes counted are appended, and
            // 0 or less ends the file.
            const int32_t count = stream->read(piece.data(), static_cast<int32_t>(piece.size()));
            if (count <= 0)
                break;
            bytes.append(reinterpret_cast<const char*>(piece.data()), static_cast<size_t>(count));
        }
    } catch (...) {
        // Closes the stream on the error path too, before the error goes on to the caller.
        stream->close();
        throw;
    }
    stream->close();
    return bytes;
}

// Returns the line of the first start tag that goes deeper than the limit, or 0. With limit 2,
// "<a><b/><c><d>" reaches depth 1 at a, stays there for b, reaches 2 at c and reports d.
int32_t findTooDeepElement(const std::string& text, int32_t limit)
{
    const size_t size = text.size();
    int32_t line = 1;
    int32_t depth = 0;
    // Moves to just past the first occurrence of the mark, counting lines;
    // to the end when there is none.
    auto skipPast = [&](size_t from, const char* mark) {
        const size_t found = text.find(mark, from);
        const size_t end = found == std::string::npos ? size : found + std::char_traits<char>::length(mark);
        for (size_t i = from; i < end; ++i)
            line += text[i] == '\n' ? 1 : 0;
        return end;
    };
    size_t i = 0;
    while (i < size) {
        if (text[i] != '<') {
            line += text[i] == '\n' ? 1 : 0;
            ++i;
            continue;
        }
        // Comments and CDATA are tested before other "<!" markup because they may contain ">" and
        // end only at their own marks.
        if (text.compare(i, 4, "<!--") == 0) {
            i = skipPast(i + 4, "-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = skipPast(i + 9, "]]>");
        } else if (i + 1 < size && (text[i + 1] == '!' || text[i + 1] == '?')) {
            i = skipPast(i + 2, ">");
        } else if (i + 1 < size && text[i + 1] == '/') {
            // A stray end tag cannot push the depth below 0, which would let later elements nest
            // deeper than the limit.
            depth = depth > 0 ? depth - 1 : 0;
            i = skipPast(i + 2, ">");
        } else {
            // A start tag: quoted values may hold ">" and "/>".
            const int32_t tagLine = line;
            bool closed = false;
            char quote = 0;
            for (++i; i < size; ++i) {
                const char c = text[i];
                line += c == '\n' ? 1 : 0;
                if (quote) {
                    // Only the quote character that opened the value ends it, so an apostrophe
                    // inside double quotes is plain text.
                    quote = c == quote ? 0 : quote;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    closed = text[i - 1] == '/';
                    ++i;
                    break;
                }
            }
            // A self-closing tag never raises the depth. The reported line is where the tag began,
            // as its attributes may span several lines.
            if (!closed && ++depth > limit)
                return tagLine;
        }
    }
    return 0;
}

}
