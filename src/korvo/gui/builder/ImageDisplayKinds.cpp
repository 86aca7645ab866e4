/*
 * Makes image displays and loads the image an attribute names, resolving its address through the
 * build.
 */
#include "WidgetKinds.h"

#include "korvo/gui/image/ImageManager.h"
#include "korvo/gui/widgets/CImageDisplay.h"

namespace korvo::gui {

P<IImage> loadImageAttribute(IComponentBuild& build, const char* attribute)
{
    const CLayoutElement& element = build.getElement();
    // Without the attribute nothing is resolved or loaded, and the caller gets null, which
    // makeImageDisplayElement passes on as no image.
    if (!element.hasAttribute(attribute))
        return nullptr;
    return loadImage(build.resolveURI(element.getText(attribute)).get(), nullptr, false);
}

SMadeElement makeImageDisplayElement(IComponentBuild& build)
{
    return SMadeElement::component(adopt(new CImageDisplay(loadImageAttribute(build, "image").get(), nullptr,
                                                           nullptr, nullptr, build.getProperties(), nullptr)));
}

}
