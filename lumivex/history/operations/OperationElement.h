// The XML element that every operation writes: "operation" with "type" and
// "version" = "1", appended to the parent.
#pragma once

class wxXmlNode;

namespace lvx {

// The new element, owned by the parent.
wxXmlNode* appendOperationElement(wxXmlNode& parent, const char* type);

}
