#include "lumivex/mainwindow/picture/ImageViewGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using korvo::CPoint;
using korvo::CRect;
using korvo::CSize;

struct SDisplayCase {
    const char* name;
    CSize picture;
    CSize area;
    double zoom;
    CSize displayed;
};

TEST(ImageViewGeometry, computesTheDisplaySizeOfAPictureInAnArea)
{
    const std::vector<SDisplayCase> cases = {
        {"small picture raised to 100 wide, then 100 high", {50, 20}, {2000, 2000}, 1.0, {250, 100}},
        {"camera picture fitted, aspect kept, rounded", {4000, 3000}, {800, 500}, 1.0, {667, 500}},
        {"fitted by the width when the area is narrow", {4000, 3000}, {600, 1000}, 1.0, {600, 450}},
        {"never enlarged beyond its own size", {300, 200}, {1000, 1000}, 1.0, {300, 200}},
        {"exactly the area's size", {800, 600}, {800, 600}, 1.0, {800, 600}},
        {"zoom multiplies the fitted size", {4000, 3000}, {800, 500}, 2.0, {1334, 1000}},
        {"zoom rounds halves up", {300, 200}, {1000, 1000}, 1.3, {390, 260}},
        {"tall small picture raised on its height", {200, 40}, {5000, 5000}, 1.0, {500, 100}},
        {"tiny square becomes 100 x 100", {1, 1}, {500, 500}, 1.0, {100, 100}},
        {"a picture of no pixels shows nothing", {0, 0}, {800, 500}, 1.0, {0, 0}},
        {"a picture without height shows nothing", {50, 0}, {800, 500}, 1.0, {0, 0}},
        {"a picture of negative width shows nothing", {-5, 40}, {800, 500}, 1.0, {0, 0}},
        {"an area without room shows nothing", {400, 300}, {0, 500}, 1.0, {0, 0}},
        {"an area of negative height shows nothing", {400, 300}, {500, -20}, 1.0, {0, 0}},
    };
    for (const SDisplayCase& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(lvx::computeDisplaySize(each.picture, each.area, each.zoom), each.displayed);
    }
}

// The raised side fell short of 100 for a 97-pixel side: 97 * (100 / 97)
// truncates to 99.
TEST(ImageViewGeometry, raisesASmallSideToExactly100)
{
    EXPECT_EQ(lvx::computeDisplaySize({97, 300}, {5000, 5000}, 1.0), (CSize{100, 309}));
    EXPECT_EQ(lvx::computeDisplaySize({300, 97}, {5000, 5000}, 1.0), (CSize{309, 100}));
    EXPECT_EQ(lvx::computeDisplaySize({97, 10}, {5000, 5000}, 1.0), (CSize{1000, 100}));
}

TEST(ImageViewGeometry, holdsHugeDisplaySizesInsideTheIntegerRange)
{
    const CSize displayed = lvx::computeDisplaySize({1, 2000000000}, {100, 2000000000}, 20.0);
    EXPECT_EQ(displayed.width, 20);
    EXPECT_EQ(displayed.height, std::numeric_limits<int32_t>::max());
}

struct SZoomCase {
    const char* name;
    double zoom;
    double clamped;
};

TEST(ImageViewGeometry, clampsTheZoomBetween1And20)
{
    const std::vector<SZoomCase> cases = {
        {"inside", 2.5, 2.5},
        {"at the bottom", 1.0, 1.0},
        {"zoom-out below 1 (1.2 x 0.7)", 1.2 * 0.7, 1.0},
        {"negative", -3.0, 1.0},
        {"at the top", 20.0, 20.0},
        {"above the top", 20.5, 20.0},
        {"infinite", std::numeric_limits<double>::infinity(), 20.0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 1.0},
    };
    for (const SZoomCase& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(lvx::clampZoom(each.zoom), each.clamped);
    }
}

TEST(ImageViewGeometry, zoomsInThreeStepsOf1Point3To2Point197)
{
    double zoom = 1.0;
    for (int step = 0; step < 3; ++step)
        zoom = lvx::clampZoom(zoom * 1.3);
    EXPECT_NEAR(zoom, 2.197, 1e-12);
}

TEST(ImageViewGeometry, roundsToPixelsHalvesUpAndInsideTheIntegerRange)
{
    EXPECT_EQ(lvx::roundToPixel(2.5), 3);
    EXPECT_EQ(lvx::roundToPixel(2.49), 2);
    EXPECT_EQ(lvx::roundToPixel(-2.5), -2);
    EXPECT_EQ(lvx::roundToPixel(-2.51), -3);
    EXPECT_EQ(lvx::roundToPixel(1e12), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(lvx::roundToPixel(-1e12), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(lvx::roundToPixel(std::numeric_limits<double>::quiet_NaN()), 0);
}

struct SFitCase {
    const char* name;
    CSize offer;
    CSize display;
    // What the scroll bars take from the view at any size.
    CSize barRoom;
    CSize answer;
};

// A picture smaller than the offer got the whole offer on one side, so the
// canvas took that size and the picture showed stretched.
TEST(ImageViewGeometry, answersALayoutsOfferByHuggingTheDisplayedPicture)
{
    const std::vector<SFitCase> cases = {
        {"picture larger both ways: the offer stands", {800, 500}, {1334, 1000}, {0, 0}, {800, 500}},
        {"fitted picture, no bars", {800, 500}, {667, 500}, {0, 0}, {667, 500}},
        {"fitted picture, bars take 16 both ways", {800, 500}, {667, 500}, {16, 16}, {683, 500}},
        {"picture wider only: its height plus the bar's", {800, 500}, {1200, 300}, {0, 17}, {800, 317}},
        {"small picture in a square offer", {1000, 1000}, {300, 200}, {0, 0}, {300, 200}},
        {"small picture in a wide offer", {1000, 500}, {300, 200}, {0, 0}, {300, 200}},
        {"small picture, bars take 16 both ways", {1000, 500}, {300, 200}, {16, 16}, {316, 216}},
        {"no display: 1 x 1", {800, 500}, {0, 0}, {0, 0}, {1, 1}},
        {"display without height: 1 x 1", {800, 500}, {300, 0}, {0, 0}, {1, 1}},
        {"an empty offer", {0, 0}, {300, 200}, {0, 0}, {0, 0}},
        {"an offer without height", {400, 0}, {300, 200}, {0, 0}, {300, 0}},
    };
    for (const SFitCase& each : cases) {
        SCOPED_TRACE(each.name);
        const auto viewFor = [&each](CSize panel) {
            return CSize{panel.width - each.barRoom.width, panel.height - each.barRoom.height};
        };
        EXPECT_EQ(lvx::fitPanelSize(each.offer, each.display, viewFor), each.answer);
    }
}

TEST(ImageViewGeometry, neverAnswersMoreThanTheOffer)
{
    for (const CSize display : {CSize{667, 500}, CSize{300, 200}, CSize{5000, 100}, CSize{100, 5000}}) {
        const CSize answer = lvx::fitPanelSize({800, 500}, display, [](CSize panel) {
            return CSize{panel.width - 40, panel.height - 40};
        });
        EXPECT_LE(answer.width, 800);
        EXPECT_LE(answer.height, 500);
    }
}

// A canvas not laid out yet gave the scale 0, which windowToImage divided by.
TEST(ImageViewGeometry, scaleIsCanvasWidthPerPictureWidthOr1WithoutEither)
{
    EXPECT_DOUBLE_EQ(lvx::viewScale(667, 4000), 667.0 / 4000.0);
    EXPECT_DOUBLE_EQ(lvx::viewScale(8000, 4000), 2.0);
    EXPECT_EQ(lvx::viewScale(667, 0), 1.0);
    EXPECT_EQ(lvx::viewScale(667, -4), 1.0);
    EXPECT_EQ(lvx::viewScale(0, 4000), 1.0);
}

TEST(ImageViewGeometry, convertsBetweenPictureAndWindowCoordinates)
{
    const double scale = 667.0 / 4000.0;
    EXPECT_EQ(lvx::imageToWindow({4000.0, 3000.0}, scale), (CPoint{667, 500}));
    EXPECT_EQ(lvx::imageToWindow({3.0, 3.0}, 0.5), (CPoint{2, 2}));
    EXPECT_EQ(lvx::windowToImage({667, 500}, scale), (lvx::CImagePoint{4000.0, 500 / scale}));
    for (const CPoint window : {CPoint{0, 0}, CPoint{1, 2}, CPoint{333, 499}, CPoint{667, 500}}) {
        SCOPED_TRACE(window.x);
        EXPECT_EQ(lvx::imageToWindow(lvx::windowToImage(window, scale), scale), window);
    }
}

TEST(ImageViewGeometry, keepsThePictureCentreInTheViewAcrossAZoom)
{
    const CRect before{100, 50, 800, 500};
    const lvx::CImagePoint centre = lvx::viewCentre(before, {800, 500}, 0.5);
    EXPECT_EQ(centre, (lvx::CImagePoint{1000.0, 600.0}));
    // Twice the scale: the centre point lies at (1000, 600) in the canvas.
    const CPoint scroll = lvx::scrollToCentre(centre, before, {800, 500}, 1.0);
    EXPECT_EQ(scroll, (CPoint{1000 - 400, 600 - 250}));
}

TEST(ImageViewGeometry, neverScrollsToANegativePosition)
{
    EXPECT_EQ(lvx::scrollToCentre({10.0, 10.0}, {0, 0, 800, 500}, {800, 500}, 1.0), (CPoint{0, 0}));
    EXPECT_EQ(lvx::scrollToShowRect(0.0, 0.0, 10.0, 10.0, 2.0, {0, 0, 800, 500}), (CPoint{0, 0}));
}

TEST(ImageViewGeometry, zoomForASpanIsDecidedByTheWidthAlone)
{
    EXPECT_DOUBLE_EQ(lvx::zoomForSpan(4000, 1000.0, 1400.0, 0.95), 9.5);
    EXPECT_EQ(lvx::zoomForSpan(4000, 0.0, 4000.0, 0.95), 1.0);
    EXPECT_EQ(lvx::zoomForSpan(4000, 100.0, 101.0, 0.95), 20.0);
    // An empty or reversed span, or no picture, gives no usable zoom.
    EXPECT_EQ(lvx::zoomForSpan(4000, 100.0, 100.0, 0.95), 20.0);
    EXPECT_EQ(lvx::zoomForSpan(4000, 200.0, 100.0, 0.95), 1.0);
    EXPECT_EQ(lvx::zoomForSpan(0, 100.0, 100.0, 0.95), 1.0);
}

TEST(ImageViewGeometry, centresAPictureRectangleInTheView)
{
    const double scale = 2.0;
    const CRect visible{0, 0, 800, 500};
    const CPoint scroll = lvx::scrollToShowRect(1000.0, 600.0, 1100.0, 700.0, scale, visible);
    // The rectangle is 200 x 200 window pixels from (2000, 1200).
    EXPECT_EQ(scroll, (CPoint{2000 - 300, 1200 - 150}));
}

}
