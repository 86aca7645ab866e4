/*
 * Turns the layer elements of a skin description into animation and text layers and files each one
 * under the states and transitions it names. readLayerStates drives the work: the element's tag
 * picks the reader that builds the layer, and the list readers then expand names and "*" into
 * state indexes. Faults found in the attributes go to the throwing methods of m_description, which
 * add the file and line. Pictures named by the same text share one entry in m_picturesByText.
 */
#include "SkinPackageReader.h"

#include "ListItems.h"

#include "korvo/Errors.h"
#include "korvo/gui/draw/FontFactory.h"
#include "korvo/gui/window/WindowSystemTable.h"

#include <cstring>
#include <vector>

namespace korvo::gui::skin {

namespace {

bool isElementNamed(const TiXmlElement& element, const char* name)
{
    return std::strcmp(element.Value(), name) == 0;
}

// True when the attribute is there and not empty.
bool given(const char* value)
{
    return value && *value;
}

}

// Reads the children in document order, which becomes the layers' order: later elements lie above
// earlier ones. An element that is no layer is skipped and uses up no number, so an animlayer, an
// unknown element and a textlayer give orders 0 and 1.
void CSkinPackageReader::readLayerStates(const TiXmlElement& element, CStateLayers& layers,
                                         const CStateNames& states)
{
    int32_t order = 0;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char* stateList = child->Attribute("states");
        const char* transitionList = child->Attribute("transitions");
        const P<ILayer> layer = readLayer(*child, order);
        if (!layer)
            continue;
        // Checked only after readLayer has recognised the element, so unknown elements are not
        // faulted for lacking the attributes.
        if (!stateList && !transitionList)
            m_description.throwLayerMissingStateTrans(*child);
        if (stateList)
            readLayerStateList(*child, stateList, layer, layers, states);
        if (transitionList)
            readLayerTransitionList(*child, transitionList, layer, layers, states);
        ++order;
    }
}

// Adds the layer to each state the list names, with "*" for all of them. A state may be reached
// only once per layer, so "*" together with any name is refused, in either order.
void CSkinPackageReader::readLayerStateList(const TiXmlElement& layer, const char* list, const P<ILayer>& definition,
                                            CStateLayers& layers, const CStateNames& states) const
{
    const int32_t count = states.getCount();
    std::vector<bool> reached(static_cast<size_t>(count));
    auto add = [&](int32_t state) {
        if (reached[static_cast<size_t>(state)])
            m_description.throwInvalidAttribute(layer, "states");
        reached[static_cast<size_t>(state)] = true;
        layers.addStateLayer(state, definition);
    };
    for (const std::string_view item : splitList(list)) {
        if (item == "*") {
            for (int32_t state = 0; state < count; ++state)
                add(state);
            continue;
        }
        const int32_t state = states.indexOf(item);
        if (state < 0)
            m_description.throwInvalidAttribute(layer, "states");
        add(state);
    }
}

// Each item is "from-to", where either side may be "*". The layer is added to every pair the two
// ranges span, including a state paired with itself, and no pair may be reached twice.
void CSkinPackageReader::readLayerTransitionList(const TiXmlElement& layer, const char* list,
                                                 const P<ILayer>& definition, CStateLayers& layers,
                                                 const CStateNames& states) const
{
    const int32_t count = states.getCount();
    // One flag per ordered pair, at from * count + to. With states a, b, c the item "*-b" marks 1,
    // 4 and 7; a following "a-b" finds 1 already marked and is refused.
    std::vector<bool> reached(static_cast<size_t>(count * count));
    // The states one side names: [first, last].
    auto side = [&](std::string_view name, int32_t& first, int32_t& last) {
        if (name == "*") {
            first = 0;
            last = count - 1;
            return;
        }
        first = last = states.indexOf(name);
        if (first < 0)
            m_description.throwInvalidAttribute(layer, "transitions");
    };
    for (const std::string_view item : splitList(list)) {
        // The first dash divides the item, so a state name with a dash can stand only on the right
        // side. An empty list is one empty item and fails here for want of a dash.
        const size_t dash = item.find('-');
        if (dash == std::string_view::npos)
            m_description.throwInvalidAttribute(layer, "transitions");
        int32_t firstFrom = 0;
        int32_t lastFrom = 0;
        int32_t firstTo = 0;
        int32_t lastTo = 0;
        // Trimmed once more, since splitList strips only the ends of the whole item: "a - b" reads
        // like "a-b".
        side(trimListItem(item.substr(0, dash)), firstFrom, lastFrom);
        side(trimListItem(item.substr(dash + 1)), firstTo, lastTo);
        for (int32_t from = firstFrom; from <= lastFrom; ++from) {
            for (int32_t to = firstTo; to <= lastTo; ++to) {
                const auto pair = static_cast<size_t>(from * count + to);
                if (reached[pair])
                    m_description.throwInvalidAttribute(layer, "transitions");
                reached[pair] = true;
                layers.addTransitionLayer(from, to, definition);
            }
        }
    }
}

// Null means that the element is no layer, which readLayerStates takes as a sign to skip it.
P<ILayer> CSkinPackageReader::readLayer(const TiXmlElement& element, int32_t order)
{
    if (isElementNamed(element, "animlayer"))
        return readAnimationLayer(element, order);
    if (isElementNamed(element, "textlayer"))
        return readTextLayer(element, order);
    return {};
}

// Handles the children that both kinds of layer share. False means the child was not one of them,
// and the caller goes on to try its own names.
bool CSkinPackageReader::readCommonLayerChild(const TiXmlElement& child, CLayer& layer) const
{
    if (isElementNamed(child, "opacity")) {
        layer.opacity = m_description.readDouble(child, "value");
    } else if (isElementNamed(child, "contentmargins")) {
        layer.contentMargins = m_description.readFactorMargins(child);
    } else if (isElementNamed(child, "contentalign")) {
        // Each alignment is read only if given, so the other keeps the layer's value.
        if (child.Attribute("halign"))
            layer.horizontalAlignment = m_description.readDouble(child, "halign");
        if (child.Attribute("valign"))
            layer.verticalAlignment = m_description.readDouble(child, "valign");
    } else {
        return false;
    }
    return true;
}

// Children are applied in document order, so a repeated element overrides the earlier one. Unknown
// children are ignored, but at least one file element is required.
P<ILayer> CSkinPackageReader::readAnimationLayer(const TiXmlElement& element, int32_t order)
{
    const P<CAnimationLayer> layer = adopt(new CAnimationLayer(order));
    bool hasFile = false;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (readCommonLayerChild(*child, *layer))
            continue;
        if (isElementNamed(*child, "scalemargins")) {
            layer->scaleMargins = m_description.readMargins(*child);
        } else if (isElementNamed(*child, "noscale")) {
            layer->scaled = false;
        } else if (isElementNamed(*child, "minsize")) {
            // A side left out goes back to sizeNotSet, and the layer then measures that side from
            // its picture and margins.
            layer->minimumWidth =
                child->Attribute("width") ? m_description.readInt(*child, "width") : CAnimationLayer::sizeNotSet;
            layer->minimumHeight =
                child->Attribute("height") ? m_description.readInt(*child, "height") : CAnimationLayer::sizeNotSet;
        } else if (isElementNamed(*child, "file")) {
            hasFile = true;
            const char* uriText = child->Attribute("uri");
            const char* propertyName = child->Attribute("uriprop");
            if (!given(uriText) && !given(propertyName))
                m_description.throwMissingAttribute(*child, "uri/uriprop");
            // A uri that is not empty wins over uriprop. With uriprop alone no picture can be
            // loaded yet: the name and the cache are kept, and CAnimationLayer::getAnimation looks
            // the picture up for each window.
            if (!given(uriText)) {
                layer->picture = nullptr;
                layer->propertyName = CSkinDescription::text(*child, "uriprop");
                layer->animationCache = m_package.m_animationCache;
                continue;
            }
            layer->picture = pictureOf(*child, uriText);
            // Clears what an earlier file element may have left, so that the last one alone
            // decides the source.
            layer->propertyName = String::emptyUTF8();
            layer->animationCache = nullptr;
        }
    }
    if (!hasFile)
        m_description.throwMissingElement(element, "file");
    return layer;
}

// Returns the animation for the address text, parsing the text and asking the cache only the first
// time it is met.
P<IAnimation> CSkinPackageReader::pictureOf(const TiXmlElement& file, const char* uriText)
{
    // A reference to the map's slot, created null if new; a slot still null, after a failure for
    // instance, is tried again at the next use.
    P<IAnimation>& picture = m_picturesByText[uriText];
    if (picture)
        return picture;
    P<IURI> uri;
    // Only the parsing is guarded: a malformed address becomes an error with file and line, while
    // an exception from the cache passes through unchanged.
    try {
        uri = createURI(CSkinDescription::text(file, "uri"));
    } catch (const CException&) {
        m_description.throwInvalidAttribute(file, "uri");
    }
    picture = m_package.m_animationCache->getAnimation(uri.get());
    return picture;
}

// Every child is optional, and a colour not given leaves the layer's own value in place. Naming
// halo or multiline is enough to switch it on.
P<ILayer> CSkinPackageReader::readTextLayer(const TiXmlElement& element, int32_t order)
{
    const P<CTextLayer> layer = adopt(new CTextLayer(order));
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (readCommonLayerChild(*child, *layer))
            continue;
        const bool hasColor = child->Attribute("color") != nullptr;
        if (isElementNamed(*child, "font")) {
            layer->font = readFont(*child);
            if (hasColor)
                layer->textColor = m_description.readColor(*child);
        } else if (isElementNamed(*child, "halo")) {
            layer->halo = true;
            if (hasColor)
                layer->haloColor = m_description.readColor(*child);
        } else if (isElementNamed(*child, "shadow")) {
            // A shadow element without offsets still gives a visible shift, one to the right and
            // one down.
            layer->shadowXOffset = child->Attribute("xoffset") ? m_description.readInt(*child, "xoffset") : 1;
            layer->shadowYOffset = child->Attribute("yoffset") ? m_description.readInt(*child, "yoffset") : 1;
            if (hasColor)
                layer->shadowColor = m_description.readColor(*child);
        } else if (isElementNamed(*child, "multiline")) {
            layer->multiLine = true;
            if (child->Attribute("linespacing"))
                layer->lineSpacing = m_description.readDouble(*child, "linespacing");
        }
    }
    return layer;
}

// Builds the font from the attributes given and fills a missing name or size from the default
// window system's font. A size of 0 counts as missing.
P<IFont> CSkinPackageReader::readFont(const TiXmlElement& element) const
{
    String faceName = CSkinDescription::text(element, "name");
    int32_t style = fontStylePlain;
    // A style attribute may also say false, so its presence alone does not set the bit.
    auto styleBit = [&](const char* name, int32_t bit) {
        if (element.Attribute(name) && m_description.readBool(element, name))
            style |= bit;
    };
    styleBit("bold", fontStyleBold);
    styleBit("italics", fontStyleItalic);
    styleBit("underline", fontStyleUnderline);
    styleBit("strikeout", fontStyleStrikeOut);
    int32_t antialiasMode = fontAntialiasSystemDefault;
    // Three outcomes: without the attribute the system's setting holds, and true or false override
    // it.
    if (element.Attribute("antialias"))
        antialiasMode = m_description.readBool(element, "antialias") ? fontAntialiasOn : fontAntialiasOff;
    int32_t height = element.Attribute("size") ? m_description.readInt(element, "size") : 0;
    // The default font is asked for only when something is missing, so a font with both name and
    // size needs no default window system here.
    if (faceName.isEmpty() || height == 0) {
        if (!defaultWindowSystem)
            throw CError(String::fromLatin1Literal("No default window system for the skin's fonts."));
        const P<IFont> defaultFont = defaultWindowSystem->getDefaultFont();
        if (!defaultFont)
            throw CError(String::fromLatin1Literal("The default window system has no default font."));
        // Name and height are filled separately: a font with a name but no size keeps its name and
        // takes only the default height.
        if (faceName.isEmpty())
            faceName = defaultFont->getFaceName();
        if (height == 0)
            height = defaultFont->getHeight();
    }
    if (!fontFactory)
        throw CError(String::fromLatin1Literal("No font factory for the skin's fonts."));
    return fontFactory->createFont(faceName, height, style, antialiasMode, 0, 1);
}

}
