/*
 * Checks the arithmetic behind the image display without any window: how large a picture is shown
 * in an area, where its corner lies, which size limits it reports and how it answers an offered
 * size. The table feeds the first two functions in a row, the shown size going into the
 * computation of the origin. The plain tests below it cover the limits and the offers, each also
 * without a picture.
 */
#include "korvo/gui/widgets/ImageDisplayFit.h"

#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::gui;

namespace {

// The inputs are picture, area and scaleToFit; shown and origin are the expected results. An
// origin is negative where the picture is larger than the area.
struct SFitCase {
    const char* name;
    CSize picture;
    CSize area;
    bool scaleToFit;
    CSize shown;
    CPoint origin;
};

// Scaling uses the smaller of the two ratios: 400x300 in 400x100 is limited by the height, and 400
// * 100 / 300 gives a width of 133. The origin is half the space left over, with the fraction
// dropped towards zero: (400 - 133) / 2 gives 133, and a width of -5 with nothing shown gives -2,
// not -3. A picture without rows has no ratio to scale by and comes out as 0x0.
const SFitCase fitCases[] = {
    {"wideScaledIntoSquare", {200, 100}, {100, 100}, true, {100, 50}, {0, 25}},
    {"wideUnscaledInSquareIsCutAtBothSides", {200, 100}, {100, 100}, false, {200, 100}, {-50, 0}},
    {"landscapeScaledIntoSquare", {400, 300}, {200, 200}, true, {200, 150}, {0, 25}},
    {"landscapeScaledIntoWideAreaRoundsHalfUp", {400, 300}, {400, 100}, true, {133, 100}, {133, 0}},
    {"tallScaledIntoWideArea", {100, 200}, {300, 100}, true, {50, 100}, {125, 0}},
    {"smallPictureScaledUp", {10, 5}, {100, 100}, true, {100, 50}, {0, 25}},
    {"smallPictureUnscaledIsCentred", {10, 6}, {101, 101}, false, {10, 6}, {45, 47}},
    {"equalAspectTieGoesToTheWidth", {200, 100}, {100, 50}, true, {100, 50}, {0, 0}},
    {"noPictureShowsNothing", {0, 0}, {100, 100}, true, {0, 0}, {50, 50}},
    {"noPictureUnscaledShowsNothing", {0, 0}, {100, 100}, false, {0, 0}, {50, 50}},
    {"pictureWithoutRowsShowsNothing", {50, 0}, {100, 100}, true, {0, 0}, {50, 50}},
    {"emptyAreaShowsScaledPictureAtNoSize", {200, 100}, {0, 0}, true, {0, 0}, {0, 0}},
    {"areaWithoutHeightShowsScaledPictureAtNoSize", {200, 100}, {80, 0}, true, {0, 0}, {40, 0}},
    {"negativeAreaShowsScaledPictureAtNoSize", {200, 100}, {-5, 40}, true, {0, 0}, {-2, 20}},
};

class ImageDisplayFitTable : public testing::TestWithParam<SFitCase> {};

TEST_P(ImageDisplayFitTable, showsThePictureAtItsSizeAndPlace)
{
    const SFitCase& c = GetParam();
    const CSize shown = shownImageSize(c.picture, c.area, c.scaleToFit);
    EXPECT_EQ(shown, c.shown);
    // Uses the computed size, not the expected one, so a wrong size usually fails here as well.
    EXPECT_EQ(centredImageOrigin(c.area, shown), c.origin);
}

// GoogleTest wants case names that are unique and made of plain letters and digits, which new rows
// in the table have to respect.
INSTANTIATE_TEST_SUITE_P(ImageDisplayFit, ImageDisplayFitTable, testing::ValuesIn(fitCases),
                         testsupport::SCaseName());

// The size alone matters to these tests; no pixel is set.
P<IRGBAImage> pictureOf(CSize size)
{
    return newRGBAImage(size, *newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24));
}

TEST(ImageDisplayFit, asksForThePicturesOwnSizeUnlessScaled)
{
    const P<IRGBAImage> picture = pictureOf({400, 300});
    for (const int32_t type : {sizeTypeMinimum, sizeTypePreferred}) {
        EXPECT_EQ(imageDisplaySizeLimit(picture.get(), false, type), (SLayoutSize{400, 300, true, true}));
        // A scaled picture can shrink to nothing, so it claims no room of its own, just like a
        // missing one.
        EXPECT_EQ(imageDisplaySizeLimit(picture.get(), true, type), (SLayoutSize{0, 0, true, true}));
        EXPECT_EQ(imageDisplaySizeLimit(nullptr, false, type), (SLayoutSize{0, 0, true, true}));
    }
    // The maximum is -1 both for an unscaled picture and for a scaled display without one.
    EXPECT_EQ(imageDisplaySizeLimit(picture.get(), false, sizeTypeMaximum), (SLayoutSize{-1, -1, true, true}));
    EXPECT_EQ(imageDisplaySizeLimit(nullptr, true, sizeTypeMaximum), (SLayoutSize{-1, -1, true, true}));
}

TEST(ImageDisplayFit, aFlexibleDisplayAnswersAnOfferedSizeWithTheShownSize)
{
    const P<IRGBAImage> picture = pictureOf({400, 300});
    // One flag is false here so that the check also shows the flags coming back unchanged. For the
    // size, 400x300 is limited by the width: 300 / 400 = 0.75, and 300 * 0.75 = 225.
    SLayoutSize scaled{300, 300, true, false};
    fitImageDisplaySize(picture.get(), true, false, scaled);
    EXPECT_EQ(scaled, (SLayoutSize{300, 225, true, false}));

    // Without scaling the offer has no influence: the answer is the picture's own size, even where
    // that is wider than the 300 offered.
    SLayoutSize unscaled{300, 300, true, true};
    fitImageDisplaySize(picture.get(), false, false, unscaled);
    EXPECT_EQ(unscaled, (SLayoutSize{400, 300, true, true}));

    SLayoutSize empty{300, 300, true, true};
    fitImageDisplaySize(nullptr, true, false, empty);
    EXPECT_EQ(empty, (SLayoutSize{0, 0, true, true}));
}

TEST(ImageDisplayFit, aFixedDisplayKeepsTheOfferedSize)
{
    const P<IRGBAImage> picture = pictureOf({400, 300});
    for (const bool scaleToFit : {false, true}) {
        SLayoutSize offered{300, 300, true, true};
        // The third argument marks the display as fixed, which outweighs scaling: the offer stays
        // 300x300 in both rounds.
        fitImageDisplaySize(picture.get(), scaleToFit, true, offered);
        EXPECT_EQ(offered, (SLayoutSize{300, 300, true, true}));
    }
}

}
