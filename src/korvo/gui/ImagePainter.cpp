/*
 * Paints an image into a rectangle of another size without distorting its border. The insets cut
 * the image into nine pieces: the corners keep their size, the edges stretch along one direction
 * and the centre along both. An image that already fits is drawn whole.
 */
#include "korvo/gui/ImagePainter.h"

namespace korvo::gui {

namespace {

// Negative sizes count as empty too.
bool hasPixels(const CRect& rect)
{
    return rect.width > 0 && rect.height > 0;
}

}

void CImagePainter::paintBordered(IDraw& draw, const CRect& destination, IImage& image, const SInsets& insets) const
{
    const CSize size = image.getSize();
    const auto [x, y, width, height] = destination;
    if (width == size.width && height == size.height) {
        draw.drawImage({x, y}, &image, nullptr);
        return;
    }
    const auto [left, top, right, bottom] = insets;
    const int32_t centreWidth = size.width - left - right;
    const int32_t centreHeight = size.height - top - bottom;

    const auto corner = [&](const CRect& source, CPoint at) {
        // An inset of 0 leaves a corner without pixels.
        if (hasPixels(source))
            draw.drawImage(at, &image, &source);
    };
    corner({0, 0, left, top}, {x, y});
    corner({size.width - right, 0, right, top}, {x + width - right, y});
    corner({size.width - right, size.height - bottom, right, bottom}, {x + width - right, y + height - bottom});
    corner({0, size.height - bottom, left, bottom}, {x, y + height - bottom});

    const auto stretched = [&](const CRect& source, const CRect& target) {
        if (hasPixels(source) && hasPixels(target))
            draw.drawImageScaled(target, &image, &source);
    };
    const int32_t middleHeight = height - top - bottom;
    // For an image 30 wide with insets of 10, a target of 100 stretches the middle 10 to 80. A
    // target of 15 gives -5, so the middle pieces are skipped.
    const int32_t middleWidth = width - left - right;
    stretched({0, top, left, centreHeight}, {x, y + top, left, middleHeight});
    stretched({size.width - right, top, right, centreHeight}, {x + width - right, y + top, right, middleHeight});
    stretched({left, 0, centreWidth, top}, {x + left, y, middleWidth, top});
    stretched({left, size.height - bottom, centreWidth, bottom},
              {x + left, y + height - bottom, middleWidth, bottom});
    stretched({left, top, centreWidth, centreHeight}, {x + left, y + top, middleWidth, middleHeight});
}

}
