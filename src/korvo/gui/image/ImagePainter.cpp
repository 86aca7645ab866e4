/*
 * Paints an image with a border that keeps its size while the middle is stretched. borderPieces
 * cuts the image into up to nine parts and pairs each with its target; paintBordered draws them,
 * scaled or not as each piece says.
 */
#include "korvo/gui/image/ImagePainter.h"

namespace korvo::gui {

namespace {

bool hasPixels(const CRect& rect)
{
    return rect.width > 0 && rect.height > 0;
}

}

// Take an image of 30 x 30 with insets of 10 and a destination of 100 x 50 at 0, 0. The corners
// stay 10 x 10, the bottom right one landing at 90, 40. The middle is 100 - 20 = 80 wide and 50 -
// 20 = 30 high, so the top edge goes from 10 x 10 to 80 x 10 and the centre from 10 x 10 to 80 x
// 30.
std::vector<SBorderPiece> borderPieces(CSize imageSize, const CRect& destination, const SInsets& insets)
{
    const auto [x, y, width, height] = destination;
    if (width == imageSize.width && height == imageSize.height)
        return {{{0, 0, width, height}, destination, false}};
    const auto [left, top, right, bottom] = insets;
    const int32_t centreWidth = imageSize.width - left - right;
    const int32_t centreHeight = imageSize.height - top - bottom;
    std::vector<SBorderPiece> pieces;
    const auto corner = [&](const CRect& source, CPoint at) {
        // An inset of 0 makes empty corners, which are left out.
        if (hasPixels(source))
            pieces.push_back({source, {at.x, at.y, source.width, source.height}, false});
    };
    corner({0, 0, left, top}, {x, y});
    corner({imageSize.width - right, 0, right, top}, {x + width - right, y});
    corner({imageSize.width - right, imageSize.height - bottom, right, bottom},
           {x + width - right, y + height - bottom});
    corner({0, imageSize.height - bottom, left, bottom}, {x, y + height - bottom});

    const auto stretched = [&](const CRect& source, const CRect& target) {
        // Either side may be empty or negative: insets can use up the whole image, and a
        // destination 15 wide with insets of 10 leaves a middle of -5. Such a piece is dropped and
        // not passed on to the scaling call.
        if (hasPixels(source) && hasPixels(target))
            pieces.push_back({source, target, true});
    };
    const int32_t middleHeight = height - top - bottom;
    const int32_t middleWidth = width - left - right;
    stretched({0, top, left, centreHeight}, {x, y + top, left, middleHeight});
    stretched({imageSize.width - right, top, right, centreHeight},
              {x + width - right, y + top, right, middleHeight});
    stretched({left, 0, centreWidth, top}, {x + left, y, middleWidth, top});
    stretched({left, imageSize.height - bottom, centreWidth, bottom},
              {x + left, y + height - bottom, middleWidth, bottom});
    stretched({left, top, centreWidth, centreHeight}, {x + left, y + top, middleWidth, middleHeight});
    return pieces;
}

void CImagePainter::paintBordered(IDraw& draw, const CRect& destination, IImage& image, const SInsets& insets) const
{
    const CSize size = image.getSize();
    if (destination.width == size.width && destination.height == size.height) {
        // At its natural size the image is drawn in one call without building the list of pieces.
        draw.drawImage({destination.x, destination.y}, &image, nullptr);
        return;
    }
    for (const SBorderPiece& piece : borderPieces(size, destination, insets)) {
        if (piece.stretched)
            draw.drawImageScaled(piece.target, &image, &piece.source);
        else
            draw.drawImage({piece.target.x, piece.target.y}, &image, &piece.source);
    }
}

}
