#include "GUIBuilderErrors.h"
#include "WidgetKinds.h"

#include "korvo/gui/widgets/CScrollPanel.h"

#include <cstdint>

namespace korvo::gui {

namespace {

// The scroll mode that the attribute "scroll" names (lower-cased); an
// error for any other value and for none.
int32_t scrollModeOf(const CLayoutElement& element)
{
    const String scroll = element.getLowerCaseText("scroll");
    static constexpr struct {
        const char* name;
        int32_t mode;
    } modes[] = {{"none", scrollModeNone},
                 {"horz", scrollModeHorizontal},
                 {"vert", scrollModeVertical},
                 {"both", scrollModeBoth}};
    for (const auto& named : modes) {
        if (scroll.equals(String::fromLatin1Literal(named.name)))
            return named.mode;
    }
    throwUnknownScrollType(scroll.isNull() ? String::emptyUTF8() : scroll);
}

}

SMadeElement makeScrollPanelElement(IComponentBuild& build)
{
    const int32_t mode = scrollModeOf(build.getElement());
    const P<CScrollPanel> panel = adopt(new CScrollPanel(build.getProperties(), nullptr));
    panel->setScrollMode(mode);
    // The children and the layout belong to the content panel.
    return SMadeElement::component(panel, panel->getContentPanel());
}

}
