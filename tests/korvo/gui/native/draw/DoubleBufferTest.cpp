/*
 * Runs a double buffer through its cycle of prepare, drawing, copyTo and reset, and checks what
 * each step leaves behind. A DibDc serves as the target, wrapped in a recording draw whose pushed
 * clip decides which part the buffer stands for. Drawing on the buffer uses the target's
 * coordinates, while the buffer's image starts at the corner of that area, so a pixel has one
 * position in the target and another in the image. Results are read from both sides.
 */
#include "DrawTestSupport.h"

#include "korvo/gui/native/draw/DoubleBuffer.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;
using namespace korvo::gui::win32;
using drawtest::CRecordingDCDraw;
using drawtest::DibDc;
using drawtest::imagePixel;

TEST(DoubleBuffer, prepareCoversTheTargetsClipCutToTheBuffer)
{
    struct Case {
        CRect targetClip;
        CSize size;
        CRect area;
    };
    const Case cases[] = {
        {{5, 6, 20, 10}, {100, 100}, {5, 6, 20, 10}},
        // An empty clip covers the whole size.
        {{5, 6, 0, 10}, {30, 20}, {0, 0, 30, 20}},
        // A clip larger than the buffer is cut to it.
        {{2, 3, 80, 70}, {100, 100}, {2, 3, 64, 48}},
    };
    for (const Case& entry : cases) {
        DibDc target(100, 100);
        const P<CRecordingDCDraw> targetDraw = adopt(new CRecordingDCDraw(target.dc()));
        // A table entry of zero width is turned into a clip at 200, 200, which lies wholly outside
        // the 100 × 100 target and so leaves nothing to draw on.
        if (entry.targetClip.width > 0)
            targetDraw->pushClipRect(entry.targetClip);
        else
            targetDraw->pushClipRect(CRect{200, 200, 5, 5});
        // Distinctive values, so that the comparisons below show that prepare took them from the
        // target.
        targetDraw->setColor(CColor::fromRGB(1, 2, 3));
        targetDraw->setOpacity(0.25);
        const P<CDoubleBuffer> buffer = adopt(new CDoubleBuffer(64, 48));
        buffer->prepare(*targetDraw, entry.size);
        EXPECT_EQ(buffer->getArea(), entry.area);
        EXPECT_EQ(buffer->getClipRect(), entry.area) << "the target's drawing coordinates";
        EXPECT_EQ(buffer->getColor(), CColor::fromRGB(1, 2, 3));
        EXPECT_DOUBLE_EQ(buffer->getOpacity(), 0.25);
        EXPECT_EQ(buffer->getFont().get(), targetDraw->getFont().get());
    }
}

TEST(DoubleBuffer, copyToPutsThePassOnTheTargetAndResetClearsIt)
{
    DibDc target(50, 50, 0xFF202020u);
    const P<CRecordingDCDraw> targetDraw = adopt(new CRecordingDCDraw(target.dc()));
    targetDraw->pushClipRect(CRect{10, 10, 20, 20});
    const P<CDoubleBuffer> buffer = adopt(new CDoubleBuffer(32, 32));
    buffer->prepare(*targetDraw, CSize{50, 50});
    buffer->setColor(CColor::fromRGB(255, 255, 255));
    // Larger than the clip on purpose: pixels 10 to 29 in both directions may reach the target,
    // and the checks at 9 and 30 find the grey it was filled with.
    buffer->fillRect(CRect{0, 0, 50, 50});
    buffer->setColor(CColor::fromRGB(255, 0, 0));
    buffer->fillRect(CRect{12, 12, 2, 2});
    buffer->copyTo(*targetDraw);
    EXPECT_EQ(target.colour(12, 12), 0xFF0000u);
    EXPECT_EQ(target.colour(10, 10), 0xFFFFFFu);
    EXPECT_EQ(target.colour(29, 29), 0xFFFFFFu);
    EXPECT_EQ(target.colour(30, 30), 0x202020u);
    EXPECT_EQ(target.colour(9, 9), 0x202020u);

    buffer->reset();
    EXPECT_EQ(buffer->getArea(), (CRect{}));
    EXPECT_EQ(buffer->getClipRect(), (CRect{0, 0, 32, 32}));
    EXPECT_EQ(buffer->getOrigin(), (CPoint{}));
    EXPECT_TRUE(buffer->getImage()->isOpaque());
    // Image pixel 2, 2 held the red of target pixel 12, 12, since the area began at 10, 10. After
    // the reset it is black again.
    EXPECT_EQ(imagePixel(*buffer->getImage(), 2, 2), 0xFF000000u);
}

// Guards the fill skipped for a buffer that is clear already: a buffer
// prepared again without a reset must not keep the last pass's pixels or
// its translation.
TEST(DoubleBuffer, prepareAfterAPassStartsFromBlack)
{
    DibDc target(50, 50, 0xFF202020u);
    const P<CRecordingDCDraw> targetDraw = adopt(new CRecordingDCDraw(target.dc()));
    targetDraw->pushClipRect(CRect{10, 10, 20, 20});
    const P<CDoubleBuffer> buffer = adopt(new CDoubleBuffer(32, 32));
    buffer->prepare(*targetDraw, CSize{50, 50});
    buffer->setColor(CColor::fromRGB(255, 255, 255));
    buffer->fillRect(CRect{10, 10, 20, 20});

    DibDc second(50, 50, 0xFF202020u);
    const P<CRecordingDCDraw> secondDraw = adopt(new CRecordingDCDraw(second.dc()));
    secondDraw->pushClipRect(CRect{0, 0, 8, 8});
    // The area moves from 10, 10 to 0, 0, so image pixel 2, 2, white from the first pass, now
    // stands for target pixel 2, 2.
    buffer->prepare(*secondDraw, CSize{50, 50});
    EXPECT_EQ(buffer->getOrigin(), (CPoint{}));
    EXPECT_EQ(imagePixel(*buffer->getImage(), 2, 2), 0xFF000000u);
    buffer->copyTo(*secondDraw);
    // Nothing was drawn in this pass, so black is copied over the 8 × 8 clip, and pixel 8, 8 just
    // outside it stays grey.
    EXPECT_EQ(second.colour(2, 2), 0u);
    EXPECT_EQ(second.colour(8, 8), 0x202020u);
}
