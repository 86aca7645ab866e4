/*
 * Builds a split panel: bar pictures and orientation come from the element, the two parts from the
 * sub-panels in its details. Each part gets its own text, colours, layout and children through the
 * same build object.
 */
#include "GUIBuilderErrors.h"
#include "WidgetKinds.h"

#include "korvo/gui/widgets/CSplitPanel.h"

#include <iterator>
#include <vector>

namespace korvo::gui {

namespace {

// "horz" (also when absent) or "vert" in any letter case; anything else
// fails the build.
int32_t orientationOf(const CLayoutElement& element)
{
    if (!element.hasAttribute("orient"))
        return ISplitPanel::OrientHorz;
    const String orientation = element.getLowerCaseText("orient");
    if (orientation.equals(String::fromLatin1Literal("horz")))
        return ISplitPanel::OrientHorz;
    if (orientation.equals(String::fromLatin1Literal("vert")))
        return ISplitPanel::OrientVert;
    // An absent attribute has returned above, so only a present but unknown value gets here.
    throwUnknownSplitPanelType(orientation);
}

// The first two `subpanel` elements of the details describe the two parts;
// further ones are ignored.
void buildSubPanels(IComponentBuild& build, ISplitPanel& panel)
{
    const CLayoutElement details = build.getDetails();
    if (details.isNull())
        return;
    const std::vector<CLayoutElement> subPanels = build.findChildren(details, "subpanel");
    const P<IWindow> parts[] = {panel.getFirstPanel(), panel.getSecondPanel()};
    // A single sub-panel fills the first part and leaves the second untouched.
    for (size_t i = 0; i < subPanels.size() && i < std::size(parts); ++i) {
        const CLayoutElement& subPanel = subPanels[i];
        IWindow* part = parts[i].get();
        part->setText(subPanel.getTextPair("text", "textid"));
        part->setID(subPanel.getText("id"));
        // Shared by both reads; each colour is applied only if its own read succeeds.
        CColor color;
        if (subPanel.readColor("backcolor", color))
            part->setBackColor(color);
        if (subPanel.readColor("textcolor", color))
            part->setTextColor(color);
        part->setLayout(build.makeLayout(subPanel).get());
        build.buildChildren(subPanel, part);
    }
}

}

SMadeElement makeSplitPanelElement(IComponentBuild& build)
{
    const CLayoutElement& element = build.getElement();
    // Read before the panel is created, so a bad value fails the build first.
    const int32_t orientation = orientationOf(element);
    const P<CSplitPanel> panel = adopt(new CSplitPanel(build.getProperties(), nullptr));
    if (const P<IImage> back = loadImageAttribute(build, "backimage")) {
        panel->setBackImage(back.get());
        const CSize size = back->getSize();
        // The bar is as thick as its picture: a 6 by 40 image gives 40 for OrientVert and 6
        // otherwise.
        panel->setBarSize(orientation == ISplitPanel::OrientVert ? size.height : size.width);
        panel->setBackScaleMargins({element.getInt("backscaleleft", 0), element.getInt("backscaletop", 0),
                                    element.getInt("backscaleright", 0), element.getInt("backscalebottom", 0)});
    }
    // Called even without a picture, passing null, whereas the back image is set only when there
    // is one.
    panel->setCenterImage(loadImageAttribute(build, "centerimage").get());
    panel->setOrientation(orientation);
    buildSubPanels(build, *panel);
    return SMadeElement::component(panel);
}

}
