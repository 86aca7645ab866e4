/*
 * Makes the text field and the text area, and applies the "textalign" attribute to components that
 * have an alignment. The makers only construct the widget; the alignment is a separate step on an
 * existing window.
 */
#include "WidgetKinds.h"

#include "korvo/Cast.h"
#include "korvo/gui/widgets/CTextArea.h"
#include "korvo/gui/widgets/CTextField.h"

#include <utility>

namespace korvo::gui {

void applyTextAlignment(const CLayoutElement& element, IWindow* window)
{
    // Most elements name no alignment: that is cheaper to see than the type.
    const String alignment = element.getLowerCaseText("textalign");
    if (alignment.isNull())
        return;
    ITextField* const field = cast<ITextField>(window);
    if (!field)
        return;
    // Lower case is enough here, since getLowerCaseText() has folded the attribute: "Center"
    // arrives as "center" and selects textAlignCenter.
    const std::pair<const char*, ETextAlignment> names[] = {
        {"left", textAlignLeft}, {"center", textAlignCenter}, {"right", textAlignRight}};
    for (const auto& [name, value] : names) {
        if (alignment.equals(String::fromLatin1Literal(name))) {
            field->setTextAlignment(value);
            return;
        }
    }
}

SMadeElement makeTextFieldElement(IComponentBuild& build)
{
    return SMadeElement::component(adopt<IWindow>(new CTextField(build.getProperties(), nullptr)));
}

SMadeElement makeTextAreaElement(IComponentBuild& build)
{
    return SMadeElement::component(adopt<IWindow>(new CTextArea(build.getProperties(), nullptr)));
}

}
