/*
 * Builds a slider from its layout element, setting only what the element gives and leaving the
 * rest as the slider's constructor made it.
 */
#include "WidgetKinds.h"

#include "korvo/gui/widgets/CSliderBar.h"

namespace korvo::gui {

SMadeElement makeSliderBarElement(IComponentBuild& build)
{
    const CLayoutElement& element = build.getElement();
    const P<CSliderBar> slider = adopt(new CSliderBar(build.getProperties(), nullptr));
    // Shared by the four reads; each setter runs only after its own successful read.
    double value = 0;
    if (element.readNumber("barheightfactor", value))
        slider->setBarHeightFactor(value);
    if (element.readNumber("stepsize", value))
        slider->setStepSize(value);
    if (element.readNumber("maxpos", value))
        slider->setMaxPosition(value);
    if (element.readNumber("tickmarkdelta", value))
        slider->setTickMarkDelta(value);
    // Any other value, or none, leaves the orientation alone without an error.
    const String orientation = element.getLowerCaseText("orient");
    if (orientation.equals(String::fromLatin1Literal("horz")))
        slider->setOrientation(sliderHorizontal);
    else if (orientation.equals(String::fromLatin1Literal("vert")))
        slider->setOrientation(sliderVertical);
    return SMadeElement::component(slider);
}

}
