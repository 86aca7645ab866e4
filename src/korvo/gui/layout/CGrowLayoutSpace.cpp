/*
 * Builds a fixed-size space whose parameters carry growth factors and alignment 0; negative or
 * non-finite factors throw.
 */
#include "korvo/gui/layout/CGrowLayoutSpace.h"

#include "korvo/gui/layout/CGrowLayoutParams.h"

namespace korvo::gui {

CGrowLayoutSpace::CGrowLayoutSpace(int32_t width, int32_t height, double horzGrow, double vertGrow)
    : CLayoutSpace(width, height, adopt(new CGrowLayoutParams(horzGrow, vertGrow, 0, 0)).get())
{
}

}
