/*
 * Scales the picture through a scan and splits each line into the separate colour and alpha
 * buffers of a wxImage.
 */
#include "lumivex/mainwindow/printing/PrintImage.h"

#include "korvo/gui/image/ImageScan.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/image/ScalingImageScan.h"

#include <cstring>

namespace lvx {

wxImage makePrintImage(korvo::gui::IImage& picture, korvo::CSize size)
{
    // Bytes red, green, blue, alpha.
    const korvo::P<korvo::gui::CRGBAPixelFormat> format =
        korvo::gui::newRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24);
    const korvo::P<korvo::gui::IImageScan> scan =
        korvo::gui::createScalingScan(picture.mustCreateScan(format.get(), nullptr, nullptr), size);
    // The buffer is not cleared first, as the scan's lines fill it.
    wxImage image(size.width, size.height, false);
    image.InitAlpha();
    unsigned char* colours = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const size_t width = static_cast<size_t>(size.width);
    while (scan->nextLine()) {
        const uint8_t* pixel = scan->getLine(0);
        const size_t row = static_cast<size_t>(scan->getLineIndex()) * width;
        for (size_t x = 0; x < width; ++x, pixel += 4) {
            std::memcpy(colours + (row + x) * 3, pixel, 3);
            alpha[row + x] = pixel[3];
        }
    }
    return image;
}

}
