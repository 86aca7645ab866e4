// Paints an image into a rectangle of any size with unscaled borders: the
// insets cut the image into nine pieces; the corners are drawn as they are,
// the edges stretched along their length and the centre both ways.
//
//   +----+-----------+----+
//   | TL |    top    | TR |   top
//   +----+-----------+----+
//   |left|  centre   |rght|   stretched
//   +----+-----------+----+
//   | BL |  bottom   | BR |   bottom
//   +----+-----------+----+
//   left              right
//
// An image that fits the rectangle exactly is drawn once, whole. Nothing
// keeps corners apart when the rectangle is smaller than the insets.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/Object.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/image/Image.h"

#include <vector>

namespace korvo::gui {

struct SInsets {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    friend bool operator==(const SInsets&, const SInsets&) = default;
};

// A piece of the image and where it goes: at its own size, or stretched
// over the target.
struct SBorderPiece {
    CRect source;
    CRect target;
    bool stretched = false;
};

// The pieces paintBordered draws, in its order; the whole image alone
// when it fits the destination.
std::vector<SBorderPiece> borderPieces(CSize imageSize, const CRect& destination, const SInsets& insets);

class CImagePainter : public CObject {
public:
    // Draws the corners (top-left, top-right, bottom-right, bottom-left),
    // then the left, right, top and bottom edges and the centre; a piece
    // with no source or destination pixels is left out.
    void paintBordered(IDraw& draw, const CRect& destination, IImage& image, const SInsets& insets) const;
};

}
