// The makers of the widget kinds that the kind table holds from the start
// (GUIComponentKinds.cpp), one per element name.
#pragma once

#include "korvo/gui/GUIComponentKinds.h"

namespace korvo::gui {

}
