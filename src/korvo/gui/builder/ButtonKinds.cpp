// The builder's button kinds: "button" (its "default" true makes it the
// default button of the modal frame built), "imagebutton" (with its
// "image"), "checkbox" and "selectfield" (entered into the select group its
// "selectgroup" names).
#include "WidgetKinds.h"

#include "korvo/gui/widgets/CButton.h"
#include "korvo/gui/widgets/CCheckBox.h"
#include "korvo/gui/widgets/CImageButton.h"
#include "korvo/gui/widgets/CSelectField.h"

namespace korvo::gui {

SMadeElement makeButtonElement(IComponentBuild& build)
{
    const P<CButton> button = adopt(new CButton(build.getProperties(), nullptr));
    if (build.getElement().getBool("default", false))
        build.enterDefaultButton(button.get());
    return SMadeElement::component(button);
}

SMadeElement makeImageButtonElement(IComponentBuild& build)
{
    return SMadeElement::component(
        adopt(new CImageButton(String::emptyUTF8(), loadImageAttribute(build, "image").get(), nullptr, nullptr,
                               nullptr, nullptr, nullptr)));
}

SMadeElement makeCheckBoxElement(IComponentBuild& build)
{
    return SMadeElement::component(adopt(new CCheckBox(build.getProperties(), nullptr)));
}

SMadeElement makeSelectFieldElement(IComponentBuild& build)
{
    const P<CSelectField> field = adopt(new CSelectField(build.getProperties(), nullptr));
    build.enterSelectGroup(build.getElement().getLowerCaseText("selectgroup"), field.get());
    return SMadeElement::component(field);
}

}
