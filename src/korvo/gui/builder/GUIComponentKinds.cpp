/*
 * Keeps the table from element names to the functions that make them. Names are reduced to a
 * lower-case key before they are stored or removed, and a lookup expects a key already reduced the
 * same way, so letter case in a layout does not matter. Registering and removing act on the same
 * table that holds the built-in kinds.
 */
#include "korvo/gui/builder/GUIComponentKinds.h"

#include "GUIBuilderKinds.h"
#include "WidgetKinds.h"

#include <string>
#include <unordered_map>

namespace korvo::gui {

namespace {

using CKindTable = std::unordered_map<std::string, ComponentMaker>;

CKindTable& kinds()
{
    // Built on first use, so a kind can be registered during the start-up of another source file.
    // Keys written here must be lower case or no lookup will match them.
    static CKindTable table{
        {"layoutgroup", makeLayoutGroupElement},
        {"space", makeSpaceElement},
        {"paddedlayoutgroup", makePaddedLayoutGroupElement},
        {"frame", makeFrameElement},
        {"modalframe", makeModalFrameElement},
        {"textfield", makeTextFieldElement},
        {"textarea", makeTextAreaElement},
        {"editfield", makeEditFieldElement},
        {"editarea", makeEditAreaElement},
        {"progressbar", makeProgressBarElement},
        {"button", makeButtonElement},
        {"imagebutton", makeImageButtonElement},
        {"checkbox", makeCheckBoxElement},
        {"selectfield", makeSelectFieldElement},
        {"canvas", makeCanvasElement},
        {"scrollpanel", makeScrollPanelElement},
        {"imagedisplay", makeImageDisplayElement},
        {"splitpanel", makeSplitPanelElement},
        {"sliderbar", makeSliderBarElement},
        {"droplist", makeDropListElement},
        {"tabview", makeTabViewElement},
        {"cellview", makeCellViewElement},
    };
    return table;
}

}

std::string lowerCaseKey(const char* utf8)
{
    std::string key(utf8);
    for (char& c : key) {
        // Starts over from the untouched input, not from the partly lowered key. "TabView" never
        // gets here and becomes "tabview" byte by byte.
        if (static_cast<unsigned char>(c) >= 0x80)
            return lowerCaseKey(
                String::fromUTF8Count(reinterpret_cast<const uint8_t*>(utf8), static_cast<int32_t>(key.size())));
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

std::string lowerCaseKey(const String& text)
{
    // Keeps the UTF-8 buffer alive until its bytes are copied into the result.
    const String bytes = text.toLowerCase().toUTF8();
    return {reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->byteLength())};
}

void registerComponentKind(const String& kind, ComponentMaker maker)
{
    // An existing kind of the same name is replaced, built-in ones included.
    kinds()[lowerCaseKey(kind)] = maker;
}

bool unregisterComponentKind(const String& kind)
{
    return kinds().erase(lowerCaseKey(kind)) != 0;
}

ComponentMaker findComponentKindByKey(const std::string& key)
{
    // The key is used as it is; a caller with a raw name has to pass it through lowerCaseKey
    // first.
    const CKindTable& table = kinds();
    const auto found = table.find(key);
    return found == table.end() ? nullptr : found->second;
}

}
