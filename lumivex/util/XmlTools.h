// The road between framework strings and the wx XML classes, and loading an
// XML file from outside input.
#pragma once

#include "korvo/String.h"

#include <cstdint>
#include <memory>
#include <wx/string.h>

class wxXmlDocument;
class wxXmlNode;

namespace lvx {

// The same text as a wx string; the null String gives the empty one. A wx
// string holds no lone surrogate: a file name's byte that is no UTF-8 is
// read as a file name is shown (FileNameText.h).
wxString toWxString(const korvo::String& text);
korvo::String fromWxString(const wxString& text);

// The first child element of the node whose name equals the name exactly;
// null when there is none (or no node).
wxXmlNode* findXmlChild(wxXmlNode* node, const wxString& name);

// The deepest element nesting that the loaders hand to wx, whose tree
// teardown recurses; deeper documents count as not well-formed.
constexpr int32_t maxXmlNesting = 1000;

// The XML text as a document ("UTF-8" unless it declares another encoding);
// text that is not well-formed gives a document without a root. wx's log
// stays silent meanwhile.
std::unique_ptr<wxXmlDocument> parseXmlDocument(const char* bytes, size_t count);
// The same for a file given by its native path; a missing file gives a
// document without a root.
std::unique_ptr<wxXmlDocument> loadXmlDocument(const korvo::String& nativePath);

}
