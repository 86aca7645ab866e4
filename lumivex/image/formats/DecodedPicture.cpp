/*
 * Decoders fill a picture whose format has no alpha bits, and once its rows are complete the alpha
 * bytes are scanned to choose the format handed out. The pixels are never copied or changed for
 * this.
 */
#include "lumivex/image/formats/DecodedPicture.h"

#include "lumivex/image/PictureImage.h"
#include "lumivex/image/formats/PixelRows.h"

#include "korvo/gui/image/RGBAImage.h"

namespace lvx {

using korvo::P;
using namespace korvo::gui;

namespace {

bool hasAlphaBelowOpaque(const SPixelRows& rows)
{
    for (uint32_t y = 0; y < rows.height; ++y) {
        const uint8_t* line = rows.row(y);
        // A whole row at a time, which the compiler vectorises.
        uint8_t all = 0xFF;
        for (uint32_t x = 0; x < rows.width; ++x)
            all &= line[size_t{x} * 4 + FI_RGBA_ALPHA];
        // Anding keeps 0xFF only if every alpha in the row is 0xFF: 0xFF & 0x80 gives 0x80, which
        // ends the scan.
        if (all != 0xFF)
            return true;
    }
    return false;
}

}

P<CRGBAPixelFormat> pictureFormat(bool hasAlpha)
{
    return newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, hasAlpha ? 8 : 0, 24);
}

P<IRGBAImage> newDecodedPicture(korvo::CSize size)
{
    return newPictureImage(size, *pictureFormat(false));
}

P<IImage> withAlphaAsDecoded(P<IRGBAImage> picture)
{
    if (!hasAlphaBelowOpaque(pixelRowsOf(*picture)))
        return picture;
    return viewWithOtherAlpha(*picture, *pictureFormat(true));
}

}
