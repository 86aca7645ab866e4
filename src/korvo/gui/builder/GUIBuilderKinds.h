// The element kinds of the window model itself, which the kind table holds
// from the start.
#pragma once

#include "korvo/gui/builder/GUIComponentKinds.h"

#include <string>

namespace korvo::gui {

// The UTF-8 bytes of the text in lower case; plain ASCII is lowered byte by
// byte, anything else through String::toLowerCase.
std::string lowerCaseKey(const char* utf8);
std::string lowerCaseKey(const String& text);
// The maker of the kind whose lower-case key this is; null when none.
ComponentMaker findComponentKindByKey(const std::string& key);

SMadeElement makeLayoutGroupElement(IComponentBuild& build);
SMadeElement makeSpaceElement(IComponentBuild& build);
SMadeElement makePaddedLayoutGroupElement(IComponentBuild& build);
SMadeElement makeFrameElement(IComponentBuild& build);
SMadeElement makeModalFrameElement(IComponentBuild& build);

}
