/*
 * Moves the corner by a negative extent before flipping its sign: x 10, width -4 becomes x 6,
 * width 4.
 */
#include "lumivex/util/RectTools.h"

namespace lvx {

korvo::CRect normalizeRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (height < 0) {
        y += height;
        height = -height;
    }
    if (width < 0) {
        x += width;
        width = -width;
    }
    return {x, y, width, height};
}

}
