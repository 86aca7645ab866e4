/*
 * Builds an element with its attributes and hands it to the parent, which deletes it along with
 * its other children.
 */
#include "lumivex/history/operations/OperationElement.h"

#include <wx/xml/xml.h>

namespace lvx {

wxXmlNode* appendOperationElement(wxXmlNode& parent, const char* type)
{
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, "operation");
    element->AddAttribute("type", type);
    element->AddAttribute("version", "1");
    parent.AddChild(element);
    return element;
}

}
