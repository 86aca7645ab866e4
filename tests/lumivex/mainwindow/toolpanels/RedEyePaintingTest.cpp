/*
 * Checks the red-eye tool's three painting functions by the exact list of drawing calls each one
 * leaves in a recording draw object. No pixels are compared, so a changed order, colour or opacity
 * fails a test even where the result would look the same.
 */
#include "lumivex/mainwindow/toolpanels/RedEyePainting.h"

#include "korvo/gui/image/RGBAImage.h"
#include "support/gui/RecordingDraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

korvo::P<korvo::gui::IRGBAImage> selectionImage()
{
    return korvo::gui::newRGBAImage({100, 100}, *korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24));
}

TEST(RedEyePainting, theRectangleIsFilledFaintlyThenOutlined)
{
    // The second pair drags backwards, from the lower right corner; both must give the corner (10,
    // 20) and the size 40 x 60.
    for (const auto& [press, current] : {std::pair<korvo::CPoint, korvo::CPoint>{{10, 20}, {50, 80}},
                                         std::pair<korvo::CPoint, korvo::CPoint>{{50, 80}, {10, 20}}}) {
        testsupport::CRecordingDraw draw;
        lvx::paintSelectionRectangle(draw, press, current);
        EXPECT_EQ(draw.calls,
                  (Calls{"setColor #FFFFFF", "setOpacity 0.3", "fillRect 10,20,40,60", "setOpacity 1",
                         "drawRect 10,20,40,60"}));
    }
}

TEST(RedEyePainting, theCircleGoesThroughTheRimWithALineToIt)
{
    testsupport::CRecordingDraw draw;
    // The rim point lies 3 across and 4 down from the centre, so the radius is 5 and the box
    // starts at 95 with sides of 10.
    lvx::paintSelectionCircle(draw, {100, 100}, {103, 104});
    EXPECT_EQ(
        draw.calls,
        (Calls{"setColor #FFFFFF", "setOpacity 1", "drawEllipse 95,95,10,10 pen 1", "drawLine 100,100 103,104"}));
}

TEST(RedEyePainting, smallEyesGetAGreyEllipseAndLargeOnesTheSelectionImage)
{
    const korvo::P<korvo::gui::IRGBAImage> image = selectionImage();
    {
        // 3 x 10 = 30 is below 31.
        testsupport::CRecordingDraw draw;
        lvx::paintEyeMarker(draw, {200, 100}, 10, image.get());
        EXPECT_EQ(draw.calls, (Calls{"setColor #C0C0C0", "drawEllipse 170,70,60,60 pen 1"}));
    }
    {
        testsupport::CRecordingDraw draw;
        // Gives the image the name that the recorded calls show.
        draw.name(image.get(), "selection");
        lvx::paintEyeMarker(draw, {200, 100}, 11, image.get());
        // Stops the test here if nothing was drawn, since front() on an empty list is undefined.
        ASSERT_FALSE(draw.calls.empty());
        // The top-left corner piece comes first, unscaled: 34 x 34.
        EXPECT_EQ(draw.calls.front(), "drawImage 167,67 selection src 0,0,34,34");
        // No call may lack the image, which rules out an ellipse drawn as well.
        for (const std::string& call : draw.calls)
            EXPECT_NE(call.find("selection"), std::string::npos) << call;
    }
    {
        testsupport::CRecordingDraw draw;
        // Radius 11 gives 33, large enough for the image, but without one the ellipse is drawn:
        // 200 - 33 = 167, with sides of 66.
        lvx::paintEyeMarker(draw, {200, 100}, 11, nullptr);
        EXPECT_EQ(draw.calls, (Calls{"setColor #C0C0C0", "drawEllipse 167,67,66,66 pen 1"}));
    }
}

}
