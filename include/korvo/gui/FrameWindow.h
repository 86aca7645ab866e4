// A top-level window: it has no parent, gets its core as soon as it is made
// and is the origin of the coordinates in which getRectInFrame answers. The
// window model only needs to recognise one (korvo::cast); the frame's own
// operations belong to the frame window class.
#pragma once

#include "korvo/gui/Window.h"

namespace korvo::gui {

class IFrameWindow : public virtual IWindow {};

}
