/*
 * Loads and stores three colour-tune values, either from an ini section or from an XML child
 * element. The XML side is driven by one table that ties each element name to a member, so reading
 * and writing walk the same list. Both readers finish by copying the current values to the saved
 * ones; the writer does not, which leaves that step to markValuesSaved.
 */
#include "lumivex/history/ImageModificationInfo.h"

#include "lumivex/util/IniFileTools.h"
#include "lumivex/util/XmlNumbers.h"
#include "lumivex/util/XmlTools.h"

#include <wx/xml/xml.h>

namespace lvx {

using korvo::String;

namespace {

struct SValueElement {
    const char* name;
    // A pointer to member lets one loop reach each field through this->*value.
    double CImageModificationInfo::*value;
    const char* defaultText;
    double defaultValue;
};

constexpr SValueElement valueElements[] = {
    {"brightness", &CImageModificationInfo::brightness, "0.0", 0.0},
    {"contrast", &CImageModificationInfo::contrast, "0.0", 0.0},
    {"gamma", &CImageModificationInfo::gamma, "1.0", 1.0},
};

}

void CImageModificationInfo::markValuesSaved()
{
    savedBrightness = brightness;
    savedContrast = contrast;
    savedGamma = gamma;
}

void CImageModificationInfo::readIniValues(const String& file, const String& section)
{
    brightness = CIniFileTools::readDoubleEntry(file, section, String("brightness"), 0.0);
    contrast = CIniFileTools::readDoubleEntry(file, section, String("contrast"), 0.0);
    gamma = CIniFileTools::readDoubleEntry(file, section, String("gamma"), 1.0);
    markValuesSaved();
}

void CImageModificationInfo::readXMLValues(wxXmlNode& imageElement)
{
    if (wxXmlNode* values = findXmlChild(&imageElement, "colortunevalues")) {
        // A missing element keeps its member, but an element without the attribute takes the
        // default: gamma 1.5 stays 1.5 without a "gamma" element and becomes 1.0 when the element
        // has no "value".
        for (const SValueElement& element : valueElements) {
            if (wxXmlNode* child = findXmlChild(values, element.name))
                this->*element.value =
                    textToDouble(child->GetAttribute("value", element.defaultText), element.defaultValue);
        }
    }
    markValuesSaved();
}

void CImageModificationInfo::writeXMLValues(wxXmlNode& imageElement)
{
    auto* values = new wxXmlNode(wxXML_ELEMENT_NODE, "colortunevalues");
    for (const SValueElement& element : valueElements) {
        auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, element.name);
        child->AddAttribute("value", doubleToText(this->*element.value));
        values->AddChild(child);
    }
    // The image element owns the new nodes from here on and deletes them with itself.
    imageElement.AddChild(values);
}

}
