// A drawing context's saved state (colour, opacity, font, origin and clip
// rectangles), made by IDraw::saveState and handed back to restoreState of
// the same kind of context. Opaque to everyone else.
#pragma once

#include "korvo/IBase.h"

namespace korvo::gui {

class IDrawState : public virtual IBase {};

}
