/*
 * Builds a progress bar from its layout element, setting the height factor only when readNumber()
 * reports one.
 */
#include "WidgetKinds.h"

#include "korvo/gui/widgets/CProgressBar.h"

namespace korvo::gui {

SMadeElement makeProgressBarElement(IComponentBuild& build)
{
    const P<CProgressBar> bar = adopt(new CProgressBar(build.getProperties(), nullptr));
    double factor = 0;
    if (build.getElement().readNumber("barheightfactor", factor))
        bar->setBarHeightFactor(factor);
    return SMadeElement::component(bar);
}

}
