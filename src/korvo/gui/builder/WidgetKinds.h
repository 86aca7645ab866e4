// The makers of the widget kinds that the kind table holds from the start
// (GUIComponentKinds.cpp), one per element name.
#pragma once

#include "korvo/gui/builder/GUIComponentKinds.h"
#include "korvo/gui/image/Image.h"

namespace korvo::gui {

// The picture the attribute names; null when it is absent or no loader
// reads it.
P<IImage> loadImageAttribute(IComponentBuild& build, const char* attribute);

// The text widgets. applyTextAlignment sets the alignment that the
// attribute "textalign" names on a component that is a text field; other
// values and other components are left as they are.
SMadeElement makeTextFieldElement(IComponentBuild& build);
SMadeElement makeTextAreaElement(IComponentBuild& build);
void applyTextAlignment(const CLayoutElement& element, IWindow* window);
SMadeElement makeEditFieldElement(IComponentBuild& build);
SMadeElement makeEditAreaElement(IComponentBuild& build);
SMadeElement makeProgressBarElement(IComponentBuild& build);

SMadeElement makeCanvasElement(IComponentBuild& build);
SMadeElement makeScrollPanelElement(IComponentBuild& build);
SMadeElement makeImageDisplayElement(IComponentBuild& build);
SMadeElement makeSplitPanelElement(IComponentBuild& build);

SMadeElement makeButtonElement(IComponentBuild& build);
SMadeElement makeImageButtonElement(IComponentBuild& build);
SMadeElement makeCheckBoxElement(IComponentBuild& build);
SMadeElement makeSelectFieldElement(IComponentBuild& build);

// The slider, the drop list with its "entry" children and the tab view with
// its "page" children.
SMadeElement makeSliderBarElement(IComponentBuild& build);
SMadeElement makeDropListElement(IComponentBuild& build);
SMadeElement makeTabViewElement(IComponentBuild& build);

// The cell view with its lines, paddings and colours.
SMadeElement makeCellViewElement(IComponentBuild& build);

}
