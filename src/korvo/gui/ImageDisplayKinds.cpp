#include "WidgetKinds.h"

#include "korvo/gui/CImageDisplay.h"
#include "korvo/gui/ImageManager.h"

namespace korvo::gui {

SMadeElement makeImageDisplayElement(IComponentBuild& build)
{
    const CLayoutElement& element = build.getElement();
    // Null when the attribute is missing or no loader reads the picture.
    const P<IImage> image = element.hasAttribute("image")
        ? loadImage(build.resolveURI(element.getText("image")).get(), nullptr, false)
        : P<IImage>();
    return SMadeElement::component(
        adopt(new CImageDisplay(image.get(), nullptr, nullptr, nullptr, build.getProperties(), nullptr)));
}

}
