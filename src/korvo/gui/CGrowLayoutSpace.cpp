/*
 * Makes a layout space of the given size with its own grow parameters and alignment 0.
 */
#include "korvo/gui/CGrowLayoutSpace.h"

#include "korvo/gui/CGrowLayoutParams.h"

namespace korvo::gui {

CGrowLayoutSpace::CGrowLayoutSpace(int32_t width, int32_t height, double horzGrow, double vertGrow)
    : CLayoutSpace(width, height, adopt(new CGrowLayoutParams(horzGrow, vertGrow, 0, 0)).get())
{
}

}
