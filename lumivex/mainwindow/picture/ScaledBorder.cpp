/*
 * Paints an image as a frame: unstretched pieces are drawn straight from the image, stretched ones
 * from scaled copies kept between paints. Both public methods end in one routine, which first
 * drops the kept pieces if they belong to another image or other insets, then walks the pieces
 * korvo::gui::borderPieces lays out. A stretched piece is looked up by its source rectangle and
 * cut out on first use.
 */
#include "lumivex/mainwindow/picture/ScaledBorder.h"

namespace lvx {

namespace {

// The image's part as an image of its own, as opaque as the image.
korvo::P<korvo::gui::IImage> cutOut(korvo::gui::IImage& image, const korvo::CRect& part)
{
    // Asks for lines in the scaling format, because imageOfScan copies them as they come, four
    // bytes a pixel.
    const korvo::P<korvo::gui::IImageScan> scan = image.mustCreateScan(scalingFormat().get(), &part, nullptr);
    return imageOfScan(*scan, {part.width, part.height}, image.isOpaque());
}

}

void CScaledBorder::paint(korvo::gui::IDraw& draw, const korvo::CRect& destination, korvo::gui::IImage& image,
                          const korvo::gui::SInsets& insets)
{
    paintPieces(draw, destination, image, insets, true);
}

void CScaledBorder::paintAround(korvo::gui::IDraw& draw, const korvo::CRect& destination, korvo::gui::IImage& image,
                                const korvo::gui::SInsets& insets)
{
    paintPieces(draw, destination, image, insets, false);
}

void CScaledBorder::paintPieces(korvo::gui::IDraw& draw, const korvo::CRect& destination, korvo::gui::IImage& image,
                                const korvo::gui::SInsets& insets, bool withCentre)
{
    // Pieces are found by source rectangle alone, so those of another image or other insets would
    // be taken for the right ones.
    if (m_image.get() != &image || m_insets != insets) {
        m_pieces.clear();
        m_image = &image;
        m_insets = insets;
    }
    const korvo::CSize size = image.getSize();
    if (destination.width == size.width && destination.height == size.height) {
        draw.drawImage({destination.x, destination.y}, &image, nullptr);
        return;
    }
    // For example, x 10 and width 100 with insets of 4 left and 6 right give a centre at x 14, 90
    // wide.
    const korvo::CRect centre{destination.x + insets.left, destination.y + insets.top,
                              destination.width - insets.left - insets.right,
                              destination.height - insets.top - insets.bottom};
    for (const korvo::gui::SBorderPiece& piece : korvo::gui::borderPieces(size, destination, insets)) {
        const korvo::CPoint at{piece.target.x, piece.target.y};
        if (!withCentre && piece.stretched && piece.target == centre)
            continue;
        if (!piece.stretched) {
            draw.drawImage(at, &image, &piece.source);
            continue;
        }
        // The reference holds only until the next stretchedPiece call, whose push_back may move
        // the entries.
        SStretchedPiece& stretched = stretchedPiece(image, piece.source);
        draw.drawImage(at, &stretched.scaled.of(*stretched.piece, {piece.target.width, piece.target.height}),
                       nullptr);
    }
}

CScaledBorder::SStretchedPiece& CScaledBorder::stretchedPiece(korvo::gui::IImage& image, const korvo::CRect& source)
{
    for (SStretchedPiece& piece : m_pieces) {
        if (piece.source == source)
            return piece;
    }
    m_pieces.push_back({source, cutOut(image, source), {}});
    return m_pieces.back();
}

}
