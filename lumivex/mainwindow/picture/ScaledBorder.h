// An image painted as a frame, as korvo::gui::CImagePainter::paintBordered
// paints it, with the very same bytes, its stretched pieces scaled once per
// size and kept (CScaledPicture). Kept for one image and insets; another
// image or insets start afresh. GUI thread only.
#pragma once

#include "lumivex/mainwindow/picture/ScaledPicture.h"

#include "korvo/Geometry.h"
#include "korvo/P.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/image/Image.h"
#include "korvo/gui/image/ImagePainter.h"

#include <vector>

namespace lvx {

class CScaledBorder {
public:
    void paint(korvo::gui::IDraw& draw, const korvo::CRect& destination, korvo::gui::IImage& image,
               const korvo::gui::SInsets& insets);
    // The frame with its stretched centre left out, for a centre that an
    // opaque window covers.
    void paintAround(korvo::gui::IDraw& draw, const korvo::CRect& destination, korvo::gui::IImage& image,
                     const korvo::gui::SInsets& insets);

private:
    struct SStretchedPiece {
        korvo::CRect source;
        // The piece cut out of the image, scaled as a whole.
        korvo::P<korvo::gui::IImage> piece;
        CScaledPicture scaled;
    };

    void paintPieces(korvo::gui::IDraw& draw, const korvo::CRect& destination, korvo::gui::IImage& image,
                     const korvo::gui::SInsets& insets, bool withCentre);
    SStretchedPiece& stretchedPiece(korvo::gui::IImage& image, const korvo::CRect& source);

    korvo::P<korvo::gui::IImage> m_image;
    korvo::gui::SInsets m_insets;
    std::vector<SStretchedPiece> m_pieces;
};

}
