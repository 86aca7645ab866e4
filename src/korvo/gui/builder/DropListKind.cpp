/*
 * Makes a drop list and fills it from the element's "entry" children, adding an item before
 * selecting it; of several entries marked selected, the last is set last.
 */
#include "WidgetKinds.h"

#include "korvo/gui/widgets/CDropList.h"

namespace korvo::gui {

SMadeElement makeDropListElement(IComponentBuild& build)
{
    const P<CDropList> list = adopt(new CDropList(build.getProperties(), nullptr));
    for (const CLayoutElement& entry : build.findChildren(build.getElement(), "entry")) {
        const P<IDropListItem> item = list->createItem(entry.getTextPair("text", "textid"));
        list->addItem(item.get());
        if (entry.getBool("selected", false))
            list->setSelectedItem(item.get());
    }
    // The entries have already become items, so the build run must not build them as elements.
    return SMadeElement::componentWithOwnChildren(list);
}

}
