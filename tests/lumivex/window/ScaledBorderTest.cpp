/*
 * Paints frame pictures through lvx::CScaledBorder and through the general image painter, and
 * requires both drawings to hold the same bytes. Each test walks a table of paints, and for each
 * entry makes two fresh drawings with the same background and clip, one per painter. A single
 * border object serves a whole table, so whatever it keeps from one paint meets the next entry's
 * size, insets, clip or picture. The order of the entries is thus part of what is tested.
 */
#include "lumivex/mainwindow/picture/ScaledBorder.h"

#include "korvo/gui/image/ImagePainter.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/native/draw/DIBDraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using korvo::CRect;
using korvo::CSize;
using korvo::P;
using korvo::gui::SInsets;
using korvo::gui::win32::CDIBDraw;

// A frame picture with soft, partly transparent edges unless opaque.
P<korvo::gui::IRGBAImage> framePicture(CSize size, bool opaque)
{
    const P<korvo::gui::IRGBAImage> picture =
        korvo::gui::newRGBAImage(size, *korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24));
    uint8_t* bytes = picture->getFirstRow();
    // The pattern runs from 0 to 252: bytes 0 to 4 are 0, 53, 106, 159 and 212. Every fourth byte
    // becomes 255 when opaque. In a soft picture it stays below 255, so each pixel lets some
    // background through.
    for (size_t i = 0; i < static_cast<size_t>(picture->getStride()) * static_cast<size_t>(size.height); ++i)
        bytes[i] = static_cast<uint8_t>(i % 4 == 3 && opaque ? 255 : i * 53 % 253);
    picture->setOpaque(opaque);
    return picture;
}

std::vector<uint8_t> pixelsOf(CDIBDraw& draw)
{
    // The bytes are copied out by stride, row padding included. Both drawings compared have the
    // same size, so the vectors line up.
    const P<korvo::gui::IRGBAImage> image = draw.getImage();
    const size_t bytes = static_cast<size_t>(image->getStride()) * static_cast<size_t>(image->getSize().height);
    return {image->getFirstRow(), image->getFirstRow() + bytes};
}

// One paint of a frame picture: where, with which insets, under which clip.
struct SBorderPaint {
    // Not owned: the pictures are held by the test that builds the table and outlive it.
    korvo::gui::IRGBAImage* picture;
    CRect destination;
    SInsets insets;
    CRect clip;
};

// A drawing with a background that blended pixels show through.
P<CDIBDraw> backgroundDrawing(const CRect& clip)
{
    const P<CDIBDraw> draw = korvo::adopt(new CDIBDraw(90, 70));
    // The colour stays set on the drawing, and the test that paints around the centre relies on
    // that when it fills the centre again.
    draw->setColor(korvo::CColor::fromRGB(0x30, 0x60, 0x90));
    draw->fillRect({0, 0, 90, 70});
    // The clip is set after the fill, so the background covers the whole drawing and a pixel
    // painted outside the clip would show.
    draw->setClipRect(clip);
    return draw;
}

}

// The frame is painted per paint as the painter paints it, while its
// stretched pieces are scaled once per size: painted at changing sizes,
// clips and pictures through one border, every byte matches.
TEST(ScaledBorder, paintsTheBytesThePainterPaintsAtEverySizeAndClip)
{
    const P<korvo::gui::IRGBAImage> soft = framePicture({12, 10}, false);
    const P<korvo::gui::IRGBAImage> opaque = framePicture({12, 10}, true);
    // The fourth entry returns to the first one's size after another size came between, and the
    // fifth changes only the insets. The sixth has the picture's own size, 12 by 10. In the
    // seventh the insets leave no centre: 3 + 4 is more than the width 6, and 2 + 3 uses up the
    // height 5. The last repeats the fourth with the other picture.
    const SBorderPaint paints[] = {
        {soft.get(), {5, 4, 60, 40}, {3, 2, 4, 3}, {0, 0, 90, 70}},
        {soft.get(), {5, 4, 60, 40}, {3, 2, 4, 3}, {20, 10, 30, 25}},
        {soft.get(), {2, 3, 80, 61}, {3, 2, 4, 3}, {0, 0, 90, 70}},
        {soft.get(), {5, 4, 60, 40}, {3, 2, 4, 3}, {0, 0, 90, 70}},
        {soft.get(), {5, 4, 60, 40}, {1, 1, 1, 1}, {0, 0, 90, 70}},
        {soft.get(), {7, 7, 12, 10}, {1, 1, 1, 1}, {0, 0, 90, 70}},
        {soft.get(), {1, 1, 6, 5}, {3, 2, 4, 3}, {0, 0, 90, 70}},
        {opaque.get(), {5, 4, 60, 40}, {3, 2, 4, 3}, {0, 0, 90, 70}},
    };
    lvx::CScaledBorder border;
    for (const auto& paint : paints) {
        const auto [x, y, width, height] = paint.destination;
        SCOPED_TRACE(testing::Message() << x << "," << y << " " << width << "x" << height << " insets "
                                        << paint.insets.left << (paint.picture->isOpaque() ? " opaque" : ""));
        const P<CDIBDraw> expected = backgroundDrawing(paint.clip);
        korvo::gui::CImagePainter().paintBordered(*expected, paint.destination, *paint.picture, paint.insets);
        const P<CDIBDraw> painted = backgroundDrawing(paint.clip);
        border.paint(*painted, paint.destination, *paint.picture, paint.insets);
        EXPECT_EQ(pixelsOf(*painted), pixelsOf(*expected));
    }
}

// Painted around its centre, the frame has the painter's bytes everywhere but
// in the stretched centre, which keeps the background.
TEST(ScaledBorder, paintsAroundTheCentreTheBytesThePainterPaints)
{
    const P<korvo::gui::IRGBAImage> soft = framePicture({12, 10}, false);
    const P<korvo::gui::IRGBAImage> opaque = framePicture({12, 10}, true);
    // The second clip spans columns 2 to 31, so it takes in the left edge at columns 5 to 7 as
    // well as part of the centre. A clip wholly inside the centre would leave nothing of the frame
    // to compare.
    const SBorderPaint paints[] = {
        {soft.get(), {5, 4, 60, 40}, {3, 2, 4, 3}, {0, 0, 90, 70}},
        {soft.get(), {5, 4, 60, 40}, {3, 2, 4, 3}, {2, 10, 30, 25}},
        {opaque.get(), {2, 3, 80, 61}, {1, 1, 1, 1}, {0, 0, 90, 70}},
        {opaque.get(), {1, 1, 6, 5}, {3, 2, 4, 3}, {0, 0, 90, 70}},
    };
    lvx::CScaledBorder border;
    for (const auto& paint : paints) {
        const auto [x, y, width, height] = paint.destination;
        const auto [left, top, right, bottom] = paint.insets;
        SCOPED_TRACE(testing::Message() << x << "," << y << " " << width << "x" << height << " insets " << left
                                        << (paint.picture->isOpaque() ? " opaque" : ""));
        const P<CDIBDraw> expected = backgroundDrawing(paint.clip);
        korvo::gui::CImagePainter().paintBordered(*expected, paint.destination, *paint.picture, paint.insets);
        // Puts the background back over the centre the painter filled. For {5, 4, 60, 40} with
        // insets {3, 2, 4, 3} that is {8, 6, 53, 35}. The last entry has no centre: its width
        // comes to -1 and its height to 0.
        expected->fillRect({x + left, y + top, width - left - right, height - top - bottom});
        const P<CDIBDraw> painted = backgroundDrawing(paint.clip);
        border.paintAround(*painted, paint.destination, *paint.picture, paint.insets);
        EXPECT_EQ(pixelsOf(*painted), pixelsOf(*expected));
    }
}
