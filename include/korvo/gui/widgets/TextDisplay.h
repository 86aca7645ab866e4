// The marks of the text-bearing widgets and their cores. A text display
// keeps its text, font and colours as every window does; a text-bearing
// core shows them through the core-window operations.
#pragma once

#include "korvo/gui/window/CoreWindow.h"
#include "korvo/gui/window/Window.h"

namespace korvo::gui {

class ITextDisplay : public virtual IWindow {};

class ICoreTextDisplay : public virtual ICoreWindow {};

}
