/*
 * Makes edit fields and edit areas from the build's properties; an edit area also takes its
 * read-only state from the element, with false as the default.
 */
#include "WidgetKinds.h"

#include "korvo/gui/widgets/CEditArea.h"
#include "korvo/gui/widgets/CEditField.h"

namespace korvo::gui {

SMadeElement makeEditFieldElement(IComponentBuild& build)
{
    return SMadeElement::component(adopt<IWindow>(new CEditField(build.getProperties(), nullptr)));
}

SMadeElement makeEditAreaElement(IComponentBuild& build)
{
    const P<CEditArea> area = adopt(new CEditArea(build.getProperties(), nullptr));
    area->setReadOnly(build.getElement().getBool("readonly", false));
    return SMadeElement::component(area);
}

}
