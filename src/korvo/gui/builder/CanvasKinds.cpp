/*
 * Makes the canvas window of a layout element and sets its double buffering from the attribute's
 * text, taken without lower-casing, so that "TRUE" leaves the canvas as it was constructed.
 */
#include "WidgetKinds.h"

#include "korvo/gui/widgets/CCanvasWindow.h"

namespace korvo::gui {

SMadeElement makeCanvasElement(IComponentBuild& build)
{
    const P<CCanvasWindow> canvas = adopt(new CCanvasWindow(build.getProperties(), nullptr));
    // Only the exact keywords count; anything else keeps the default.
    const String doubleBuffer = build.getElement().getText("doublebuffer");
    if (doubleBuffer.equals(String::fromLatin1Literal("true")))
        canvas->setDoubleBuffered(true);
    else if (doubleBuffer.equals(String::fromLatin1Literal("false")))
        canvas->setDoubleBuffered(false);
    return SMadeElement::component(canvas);
}

}
