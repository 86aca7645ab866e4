/*
 * Walks the XML of a skin description and builds the skin objects it names. readPackage visits the
 * skinset elements, readSkinSet picks a reader for each child by element name, and that reader
 * makes the skin, fills its layers and parts, and adds it to the set last. Nested parts, such as
 * slider pieces, tab backgrounds and tabs, are held by their parent skin and never enter the set,
 * so their ids are not checked for duplicates.
 */
#include "SkinPackageReader.h"

#include "ListItems.h"

#include <cstring>

namespace korvo::gui::skin {

namespace {

bool isSkinElementNamed(const TiXmlElement& element, const char* name)
{
    return std::strcmp(element.Value(), name) == 0;
}

}

// Both arguments are kept by reference and must outlive the reader.
CSkinPackageReader::CSkinPackageReader(CSkinPackage& package, const CSkinDescription& description)
    : m_package(package)
    , m_description(description)
{
}

void CSkinPackageReader::readPackage()
{
    const TiXmlElement& root = m_description.getPackageElement();
    // Root children with other names, such as skininfo, are stepped over here.
    for (const TiXmlElement* child = root.FirstChildElement("skinset"); child;
         child = child->NextSiblingElement("skinset"))
        readSkinSet(*child);
}

void CSkinPackageReader::readSkinSet(const TiXmlElement& element)
{
    const String id = m_description.requireText(element, "id");
    // A set enters the package only after its children have been read, so this finds earlier sets
    // only. A repeated id is an error and does not replace the first set.
    if (m_package.getSkinSet(id))
        m_description.throwObjectDefinedTwice(element, id);
    const P<CSkinSet> set = adopt(new CSkinSet(id));
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        // An element that matches no branch is skipped without an error.
        if (isSkinElementNamed(*child, "buttonskin"))
            readButtonSkin(*child, set.get(), CStateNames::button);
        else if (isSkinElementNamed(*child, "fieldskin"))
            readFieldSkin(*child, *set);
        else if (isSkinElementNamed(*child, "sliderbarskin"))
            readSliderBarSkin(*child, *set);
        else if (isSkinElementNamed(*child, "tabviewskin"))
            readTabViewSkin(*child, *set);
        else if (isSkinElementNamed(*child, "checkboxskin"))
            readCheckBoxSkin(*child, *set);
        else if (isSkinElementNamed(*child, "selectfieldskin"))
            readSelectFieldSkin(*child, *set);
        else if (isSkinElementNamed(*child, "objectpos"))
            readObjectPos(*child, *set);
    }
    m_package.m_skinSets.put(id, PC<ISkinSet>(set.get()));
}

// The id is optional here: without the attribute the null string is returned. A null set, passed
// for nested parts, turns the duplicate check off.
String CSkinPackageReader::readSkinID(const TiXmlElement& element, const CSkinSet* set) const
{
    const String id = CSkinDescription::text(element, "id");
    if (set && set->getSkin(id))
        m_description.throwObjectDefinedTwice(element, id);
    return id;
}

// Serves two cases. A buttonskin element comes with a set, which is checked for the id and
// receives the skin; a part of a slider bar comes with null, and the caller alone keeps the
// result.
P<CButtonSkin> CSkinPackageReader::readButtonSkin(const TiXmlElement& element, CSkinSet* set,
                                                  const CStateNames& states)
{
    const P<CButtonSkin> skin = adopt(new CButtonSkin(readSkinID(element, set)));
    readLayerStates(element, skin->layers(), states);
    if (set)
        set->addSkin(skin);
    return skin;
}

void CSkinPackageReader::readCheckBoxSkin(const TiXmlElement& element, CSkinSet& set)
{
    const P<CCheckBoxSkin> skin = adopt(new CCheckBoxSkin(readSkinID(element, &set)));
    readLayerStates(element, skin->layers(), CStateNames::checkBox);
    set.addSkin(skin);
}

void CSkinPackageReader::readSelectFieldSkin(const TiXmlElement& element, CSkinSet& set)
{
    const P<CSelectFieldSkin> skin = adopt(new CSelectFieldSkin(readSkinID(element, &set)));
    // Select fields use the same state names as check boxes.
    readLayerStates(element, skin->layers(), CStateNames::checkBox);
    set.addSkin(skin);
}

void CSkinPackageReader::readFieldSkin(const TiXmlElement& element, CSkinSet& set)
{
    const P<CFieldSkin> skin = adopt(new CFieldSkin(readSkinID(element, &set)));
    // Counts layers, not elements: a child for which readLayer returns null does not advance it.
    // For the children layer, other, layer the calls get 0, 1 and 1, and the two layers end up
    // with orders 0 and 1.
    int32_t order = 0;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (const P<ILayer> layer = readLayer(*child, order)) {
            skin->addLayer(layer);
            ++order;
        }
    }
    set.addSkin(skin);
}

void CSkinPackageReader::readSliderBarSkin(const TiXmlElement& element, CSkinSet& set)
{
    const P<CSliderBarSkin> skin = adopt(new CSliderBarSkin(readSkinID(element, &set)));
    // An absent part gives null, so the slider, the tick mark and both fillers are optional. The
    // background goes through requireChild instead, and its absence ends the reading.
    auto part = [&](const char* name) -> P<IButtonSkin> {
        const TiXmlElement* child = element.FirstChildElement(name);
        return child ? readButtonSkin(*child, nullptr, CStateNames::sliderPart) : nullptr;
    };
    if (const TiXmlElement* margins = element.FirstChildElement("sliderareamargins"))
        skin->sliderAreaMargins = m_description.readFactorMargins(*margins);
    skin->slider = part("slider");
    if (const TiXmlElement* margins = element.FirstChildElement("tickmarkareamargins"))
        skin->tickMarkAreaMargins = m_description.readFactorMargins(*margins);
    skin->tickMark = part("tickmark");
    skin->background =
        readButtonSkin(m_description.requireChild(element, "background"), nullptr, CStateNames::sliderPart);
    skin->staticFiller = part("staticfiller");
    skin->scalingFiller = part("scalingfiller");
    set.addSkin(skin);
}

// An absent attribute gives the default, but one that is present must match a side name exactly,
// in lower case; anything else is an error and does not fall back to the default.
int32_t CSkinPackageReader::readTabSide(const TiXmlElement& element, const char* name, int32_t defaultSide) const
{
    const char* value = element.Attribute(name);
    if (!value)
        return defaultSide;
    static const char* const sides[] = {"left", "top", "right", "bottom"};
    // The matching index is itself the result, so the names must stay in the order of the tabSide
    // constants. For "right" the loop stops at index 2 and returns 2.
    for (int32_t side = tabSideLeft; side <= tabSideBottom; ++side) {
        if (std::strcmp(value, sides[side]) == 0)
            return side;
    }
    m_description.throwInvalidAttribute(element, name);
}

void CSkinPackageReader::readTabViewSkin(const TiXmlElement& element, CSkinSet& set)
{
    const P<CTabViewSkin> skin = adopt(new CTabViewSkin(readSkinID(element, &set)));
    // The tab area and the content area must both be present, each with a background. Their
    // margins are optional and otherwise keep the values the skin was constructed with.
    const TiXmlElement& tabArea = m_description.requireChild(element, "tabarea");
    skin->tabPlacement = readTabSide(tabArea, "placement", tabSideTop);
    skin->tabAlignment = readTabSide(tabArea, "tabalign", tabSideLeft);
    if (const TiXmlElement* margins = tabArea.FirstChildElement("margins"))
        skin->tabAreaMargins = m_description.readMargins(*margins);
    skin->tabAreaBackground = readActiveFieldSkin(m_description.requireChild(tabArea, "background"));

    const TiXmlElement& contentArea = m_description.requireChild(element, "contentarea");
    skin->contentAreaBackground = readActiveFieldSkin(m_description.requireChild(contentArea, "background"));
    if (const TiXmlElement* margins = contentArea.FirstChildElement("margins"))
        skin->contentAreaMargins = m_description.readMargins(*margins);

    // One tab element can serve several ids: its skin is read once and the same object is added
    // under each id in the list.
    for (const TiXmlElement* tab = element.FirstChildElement("tab"); tab; tab = tab->NextSiblingElement("tab")) {
        const P<CTabSkin> tabSkin = readTabSkin(*tab);
        const char* tabIDs = tab->Attribute("tabids");
        // Each tabID is a view into the attribute text and need not end in a zero byte, hence the
        // explicit length. A missing attribute is passed on as empty text rather than a null
        // pointer.
        for (const std::string_view tabID : splitList(tabIDs ? tabIDs : ""))
            skin->addTabSkin(String::fromUTF8Count(reinterpret_cast<const uint8_t*>(tabID.data()),
                                                   static_cast<int32_t>(tabID.size())),
                             PC<ITabSkin>(tabSkin.get()));
    }
    set.addSkin(skin);
}

P<CActiveFieldSkin> CSkinPackageReader::readActiveFieldSkin(const TiXmlElement& element)
{
    const P<CActiveFieldSkin> skin = adopt(new CActiveFieldSkin(readSkinID(element, nullptr)));
    readLayerStates(element, skin->layers(), CStateNames::activeField);
    return skin;
}

P<CTabSkin> CSkinPackageReader::readTabSkin(const TiXmlElement& element)
{
    const P<CTabSkin> skin = adopt(new CTabSkin(readSkinID(element, nullptr)));
    if (const TiXmlElement* margins = element.FirstChildElement("coremargins"))
        skin->coreMargins = m_description.readFactorMargins(*margins);
    if (const TiXmlElement* margins = element.FirstChildElement("overlapmargins"))
        skin->overlapMargins = m_description.readFactorMargins(*margins);
    readLayerStates(element, skin->layers(), CStateNames::tab);
    return skin;
}

void CSkinPackageReader::readObjectPos(const TiXmlElement& element, CSkinSet& set)
{
    const String id = m_description.requireText(element, "id");
    CPoint position;
    if (set.getObjectPosition(id, position))
        m_description.throwObjectDefinedTwice(element, id);
    // Both coordinates are read before anything is stored, so an error in either leaves the set
    // without this position.
    position.x = m_description.readInt(element, "x");
    position.y = m_description.readInt(element, "y");
    set.setObjectPosition(id, position);
}

}
