// The red-eye remover: its states and checks, scans of synthetic faces at
// full and reduced resolution, corrections of the detected eyes, and
// cancelled scans.
#include "redeye/RedEyeRemover.h"

#include "PortraitTestSupport.h"
#include "RedEyeTestSupport.h"
#include "korvo/Errors.h"
#include "support/ErrorText.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace imgu;
using namespace redeyetest;
using korvo::P;
using korvo::gui::IRGBAImage;
using testsupport::errorText;

namespace {

// A picture that is no RGBA image.
class CPlainImage : public korvo::CObject, public korvo::gui::IImage {
public:
    korvo::CSize getSize() const override { return {10, 10}; }
    bool isOpaque() const override { return true; }
    // With no format to report, this picture checks that the remover refuses it by an error
    // instead of reading through the null pointer.
    P<korvo::gui::IPixelFormat> getPixelFormat() const override { return nullptr; }
    P<korvo::gui::IImageScan> createScan(const korvo::gui::IPixelFormat*, const korvo::CRect*,
                                         korvo::gui::IImageScanConverterFactory*) override
    {
        return nullptr;
    }
    P<korvo::gui::IImageScan> mustCreateScan(const korvo::gui::IPixelFormat*, const korvo::CRect*,
                                             korvo::gui::IImageScanConverterFactory*) override
    {
        // An attempt to scan this picture would end in this text. The tests compare whole error
        // messages, so they would fail if the remover got as far as scanning instead of refusing
        // the picture first.
        throw korvo::CError(korvo::String("no scan"));
    }
    void setAttachment(korvo::IBase*) override {}
    P<korvo::IBase> getAttachment() const override { return nullptr; }
};

// A circle as getRedEyeInfo reports it, in pixels of the picture given to init. The -1 values
// stand for "not written": for an index without an eye the call leaves its arguments as they were,
// and the tests look for the -1 afterwards.
struct SEyeCircle {
    double centreX = -1.0;
    double centreY = -1.0;
    double radius = -1.0;
};

SEyeCircle eyeCircle(IRedEyeRemover& remover, int32_t index)
{
    SEyeCircle circle;
    remover.getRedEyeInfo(index, circle.centreX, circle.centreY, circle.radius);
    return circle;
}

// The tolerance holds for each of the three values on its own, so a centre may be off by it in x
// and in y at once.
void expectCircleNear(const SEyeCircle& circle, korvo::CPoint centre, double radius, double tolerance)
{
    EXPECT_NEAR(circle.centreX, centre.x, tolerance);
    EXPECT_NEAR(circle.centreY, centre.y, tolerance);
    EXPECT_NEAR(circle.radius, radius, tolerance);
}

// A remover that has not seen a picture yet, and a picture with one face to give it. The
// constructor leaves out init on purpose: each test calls it, and refusesEveryOperationBeforeInit
// needs a remover without it.
class RedEyeRemover : public testing::Test {
protected:
    RedEyeRemover()
    {
        m_picture = pictureOf(400, 300);
        // The face covers columns 100 to 299 and rows 60 to 239, with pupils of radius 6. Its
        // right half, from column 200, holds exactly one eye, which the scans of a part rely on.
        m_face = paintFace(planeOf(*m_picture), {100, 60, 200, 180}, 6);
    }

    std::string scanError(int32_t x, int32_t y, int32_t width, int32_t height)
    {
        return errorText<korvo::CError>([&] { m_remover->doRedEyeScan(x, y, width, height, nullptr); });
    }

    // Members are built in this order and destroyed in reverse, so the services exist before
    // newRemover() runs and outlive the remover. Keep them first.
    ScopedRedEyeServices m_services;
    RemoverPointer m_remover = newRemover();
    P<IRGBAImage> m_picture;
    SFace m_face;
};

TEST_F(RedEyeRemover, findsBothEyesOfAFaceWithTheirCircles)
{
    m_remover->init(m_picture.get());
    EXPECT_EQ(m_remover->doRedEyeScan(0, 0, 400, 300, nullptr), 2);
    EXPECT_EQ(m_remover->getRedEyeCount(), 2);
    // Eye 0 is the one whose first red pixel comes later: the right one.
    expectCircleNear(eyeCircle(*m_remover, 0), m_face.rightEye, detectedRadius(6), 1.0);
    expectCircleNear(eyeCircle(*m_remover, 1), m_face.leftEye, detectedRadius(6), 1.0);
}

TEST_F(RedEyeRemover, scansARectangleDraggedFromEitherCorner)
{
    m_remover->init(m_picture.get());
    ASSERT_EQ(m_remover->doRedEyeScan(200, 60, 100, 100, nullptr), 1);
    const SEyeCircle normal = eyeCircle(*m_remover, 0);
    // The same square from its opposite corner: 300 - 100 = 200 and 160 - 100 = 60. Once the
    // negative sizes are turned round both scans read the same pixels, so the circles must be
    // equal exactly, not just nearly.
    ASSERT_EQ(m_remover->doRedEyeScan(300, 160, -100, -100, nullptr), 1);
    const SEyeCircle dragged = eyeCircle(*m_remover, 0);
    EXPECT_EQ(dragged.centreX, normal.centreX);
    EXPECT_EQ(dragged.centreY, normal.centreY);
    EXPECT_EQ(dragged.radius, normal.radius);
    // Clipped to the picture.
    EXPECT_EQ(m_remover->doRedEyeScan(-100, -100, 1000, 1000, nullptr), 2);
}

TEST_F(RedEyeRemover, findsNoEyeWithoutRedOrWithoutSkin)
{
    const P<IRGBAImage> noRed = pictureOf(400, 300);
    fillRect(planeOf(*noRed), {100, 60, 200, 180}, skin);
    paintEye(planeOf(*noRed), 150, 120, 6);
    // Drawn after the eye and over its whole pupil, so that the iris and the skin stay and only
    // the red goes: 40, 40, 40 has a red excess of 0.
    fillDisk(planeOf(*noRed), 150, 120, 6, {40, 40, 40});
    m_remover->init(noRed.get());
    EXPECT_EQ(m_remover->doRedEyeScan(0, 0, 400, 300, nullptr), 0);

    // The reverse case: two red pupils on the plain background. Red without skin in the picture
    // must not count as an eye.
    const P<IRGBAImage> noSkin = pictureOf(400, 300);
    paintEye(planeOf(*noSkin), 150, 120, 6);
    paintEye(planeOf(*noSkin), 250, 120, 6);
    m_remover->init(noSkin.get());
    EXPECT_EQ(m_remover->doRedEyeScan(0, 0, 400, 300, nullptr), 0);
}

TEST_F(RedEyeRemover, correctsAnEyeInPlaceAsItsRedoStreamDoes)
{
    m_remover->init(m_picture.get());
    ASSERT_EQ(m_remover->doRedEyeScan(0, 0, 400, 300, nullptr), 2);
    const std::vector<uint8_t> before = bytesOf(*m_picture);
    // Writing the streams returns 0 on success and must leave the picture itself alone, which the
    // next check compares byte by byte.
    EXPECT_EQ(m_remover->writeRedEyeUndoRedo(1, m_services.uri("redo").get(), m_services.uri("undo").get()), 0);
    EXPECT_EQ(bytesOf(*m_picture), before);

    const P<IRGBAImage> redone = m_remover->handleUndoRedo(m_picture.get(), m_services.uri("redo").get());
    // The pupil's centre is grey now; the other eye is still red.
    const SPixelPlane plane = planeOf(*redone);
    // Opaque grey with 30 (0x1E) in each channel. Only eye 1, the left one, was asked for, so the
    // right pupil must still have its painted colour.
    EXPECT_EQ(plane.word(m_face.leftEye.x, m_face.leftEye.y), 0xFF1E1E1Eu);
    EXPECT_EQ(plane.word(m_face.rightEye.x, m_face.rightEye.y), wordOf(pupil));

    // This call changes the picture in place, where the redo stream gave its result through
    // handleUndoRedo. Both ways must agree in every byte, or redoing a correction would differ
    // from making it.
    m_remover->removeRedEye(m_picture.get(), 1);
    EXPECT_EQ(bytesOf(*m_picture), bytesOf(*redone));
    const P<IRGBAImage> undone = m_remover->handleUndoRedo(redone.get(), m_services.uri("undo").get());
    EXPECT_EQ(bytesOf(*undone), before);
}

TEST_F(RedEyeRemover, correctsNothingForAnEyeIndexOutOfRange)
{
    m_remover->init(m_picture.get());
    ASSERT_EQ(m_remover->doRedEyeScan(0, 0, 400, 300, nullptr), 2);
    const std::vector<uint8_t> before = bytesOf(*m_picture);
    // With two eyes found, 2 is the first index past the end and -1 the first below the start.
    // Both are ignored without an error.
    m_remover->removeRedEye(m_picture.get(), 2);
    m_remover->removeRedEye(m_picture.get(), -1);
    EXPECT_EQ(bytesOf(*m_picture), before);
    EXPECT_EQ(m_remover->writeRedEyeUndoRedo(2, m_services.uri("redo").get(), m_services.uri("undo").get()), -1);
    // The index is checked before the redo stream is opened: a refused call leaves no empty file
    // behind.
    EXPECT_FALSE(m_services.files->getFile("redo"));

    SEyeCircle unchanged;
    m_remover->getRedEyeInfo(2, unchanged.centreX, unchanged.centreY, unchanged.radius);
    EXPECT_EQ(unchanged.centreX, -1.0);
    EXPECT_EQ(unchanged.centreY, -1.0);
    EXPECT_EQ(unchanged.radius, -1.0);
}

TEST_F(RedEyeRemover, refusesRectanglesWithoutPixelsOfThePicture)
{
    m_remover->init(m_picture.get());
    const std::string invalid = "CRedEyeRemover::doRedEyeScan - invalid Rect size";
    EXPECT_EQ(scanError(500, 0, 10, 10), invalid);
    // Columns run from 0 to 399, so 400 is the first one outside. The next rectangle touches the
    // other side: -20 + 20 = 0, and its end is exclusive, so it stops just before column 0.
    EXPECT_EQ(scanError(400, 0, 10, 10), invalid);
    EXPECT_EQ(scanError(-20, 0, 20, 10), invalid);
    EXPECT_EQ(scanError(10, 10, 0, 10), invalid);
    EXPECT_EQ(scanError(10, 10, 10, 0), invalid);
    // The right edge would be 4294967294, which wraps to -2 in 32 bits; the edges must be worked
    // out without overflow.
    EXPECT_EQ(scanError(2147483647, 10, 2147483647, 10), invalid);
    // The least 32-bit number as position and as width: its negation does not fit in 32 bits, so
    // turning the rectangle round must not overflow either. It is written as a difference because
    // 2147483648 is no 32-bit literal.
    EXPECT_EQ(scanError(-2147483647 - 1, 0, -2147483647 - 1, 10), invalid);
}

// Regression: a scaled rectangle that rounded to no pixel was scanned as an
// empty buffer.
TEST_F(RedEyeRemover, refusesARectangleThatScalesToNoPixel)
{
    // Scaled by 0.25 to 2500 x 2.
    const P<IRGBAImage> wide = pictureOf(10000, 10);
    m_remover->init(wide.get());
    // One pixel becomes a quarter of a pixel in the copy.
    EXPECT_EQ(scanError(0, 0, 1, 1), "CRedEyeRemover::doRedEyeScan - invalid Rect size");
    // Here the width is enough (8 * 0.25 = 2), but row 9 falls at 2.25, and the copy has only rows
    // 0 and 1.
    EXPECT_EQ(scanError(0, 9, 8, 1), "CRedEyeRemover::doRedEyeScan - invalid Rect size");
    // The counterpart that is large enough: 8 x 8 becomes 2 x 2, so the scan runs and finds
    // nothing, and picture 0 has the size of the scanned part of the copy.
    EXPECT_EQ(m_remover->doRedEyeScan(0, 0, 8, 8, nullptr), 0);
    EXPECT_EQ(m_remover->getDebugImage(0)->getSize(), (korvo::CSize{2, 2}));

    // Scaled by 0.25 to 2500 x 0: no rectangle has pixels in the copy.
    const P<IRGBAImage> thin = pictureOf(10000, 3);
    // init accepts the picture although 3 * 0.25 leaves the copy without a row; it is the scan
    // that refuses.
    m_remover->init(thin.get());
    EXPECT_EQ(scanError(0, 0, 10000, 3), "CRedEyeRemover::doRedEyeScan - invalid Rect size");
}

// Regression: the operations ran on a null working copy before init.
TEST_F(RedEyeRemover, refusesEveryOperationBeforeInit)
{
    const auto notInitialized = [](const char* operation) {
        return std::string("CRedEyeRemover::") + operation + " - not initialized";
    };
    EXPECT_EQ(scanError(0, 0, 10, 10), notInitialized("doRedEyeScan"));
    EXPECT_EQ(errorText<korvo::CError>([&] { m_remover->removeRedEye(m_picture.get(), 0); }),
              notInitialized("removeRedEye"));
    EXPECT_EQ(errorText<korvo::CError>([&] { m_remover->removeRedEyeInCircle(m_picture.get(), 5, 5, 3); }),
              notInitialized("removeRedEyeInCircle"));
    EXPECT_EQ(errorText<korvo::CError>([&] {
                  m_remover->writeCircleUndoRedo(5, 5, 3, m_services.uri("r").get(), m_services.uri("u").get());
              }),
              notInitialized("writeCircleUndoRedo"));
    EXPECT_EQ(errorText<korvo::CError>(
                  [&] { m_remover->writeRedEyeUndoRedo(0, m_services.uri("r").get(), m_services.uri("u").get()); }),
              notInitialized("writeRedEyeUndoRedo"));
    EXPECT_EQ(errorText<korvo::CError>([&] { m_remover->getDebugImage(0); }), notInitialized("getDebugImage"));
    // The count is the exception: it answers 0 instead of throwing.
    EXPECT_EQ(m_remover->getRedEyeCount(), 0);
    EXPECT_FALSE(m_services.files->getFile("r"));
}

// Regression: init with a picture that is no RGBA image used a null pointer.
TEST_F(RedEyeRemover, refusesPicturesOutsideTheWorkingFormat)
{
    m_remover->init(m_picture.get());
    // Two eyes have to be there first, or the loop below could not show that a refused init drops
    // them. Its first pass shows this; the later ones start from a remover already emptied.
    ASSERT_EQ(m_remover->doRedEyeScan(0, 0, 400, 300, nullptr), 2);
    const P<CPlainImage> plain = korvo::adopt(new CPlainImage);
    const P<IRGBAImage> rgb = korvo::gui::newRGBAImage({10, 10}, *imagetest::rgbFormat());
    const P<IRGBAImage> rgba = korvo::gui::newRGBAImage({10, 10}, *imagetest::rgbaFormat());
    for (korvo::gui::IImage* picture :
         std::vector<korvo::gui::IImage*>{plain.get(), rgb.get(), rgba.get(), nullptr}) {
        EXPECT_EQ(errorText<korvo::CError>([&] { m_remover->init(picture); }),
                  "CRedEyeRemover::init - invalid PixelFormat");
        // Nothing of the earlier picture is left.
        EXPECT_EQ(m_remover->getRedEyeCount(), 0);
        EXPECT_EQ(scanError(0, 0, 10, 10), "CRedEyeRemover::doRedEyeScan - not initialized");
    }
}

TEST_F(RedEyeRemover, correctsOnlyPicturesOfTheInitialisedSizeAndFormat)
{
    m_remover->init(m_picture.get());
    ASSERT_EQ(m_remover->doRedEyeScan(0, 0, 400, 300, nullptr), 2);
    const P<IRGBAImage> smaller = pictureOf(399, 300);
    const P<IRGBAImage> rgba = korvo::gui::newRGBAImage({400, 300}, *imagetest::rgbaFormat());
    const P<CPlainImage> plain = korvo::adopt(new CPlainImage);
    // One column narrower but in the right format, so only the size is wrong.
    EXPECT_EQ(errorText<korvo::CError>([&] { m_remover->removeRedEye(smaller.get(), 0); }),
              "CRedEyeRemover::removeRedEyeInImage - invalid Image size");
    // The right size this time, so only the format is wrong. The message names removeRedEyeInImage
    // for the circle as well as for the eye index, since both report through the same check.
    EXPECT_EQ(errorText<korvo::CError>([&] { m_remover->removeRedEyeInCircle(rgba.get(), 5, 5, 3); }),
              "CRedEyeRemover::removeRedEyeInImage - invalid PixelFormat");
    // This picture is wrong in both ways, 10 x 10 and without a format. The expected message fixes
    // the order: the format is checked before the size.
    EXPECT_EQ(errorText<korvo::CError>([&] { m_remover->removeRedEye(plain.get(), 0); }),
              "CRedEyeRemover::removeRedEyeInImage - invalid PixelFormat");
    EXPECT_EQ(errorText<korvo::CError>([&] { m_remover->removeRedEye(nullptr, 0); }),
              "CRedEyeRemover::removeRedEyeInImage - no Image");
}

// A place to cancel a scan: the step, counted from 1 over the whole scan, and the error of the
// stage it falls in.
struct SAbortCase {
    const char* name;
    int32_t abortAtStep;
    const char* error;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of its raw bytes.
void PrintTo(const SAbortCase& c, std::ostream* os)
{
    *os << c.name;
}

// 400 x 300 pixels: the classification takes 120 steps, then the search.
const SAbortCase abortCases[] = {
    {"inTheClassification", 1, "CPixelClassifier::classify - abort by User"},
    {"atTheLastStepOfTheClassification", 120, "CPixelClassifier::classify - abort by User"},
    {"inTheAreaSearch", 121, "CBaseRedPixelCollector::findAllPixelAreas - abort by User"},
};

// RedEyeRemover is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RedEyeRemoverAbort : public RedEyeRemover, public testing::WithParamInterface<SAbortCase> {};

// Regression: a cancelled scan left the eyes of the scan before it, and the
// eye operations ran on them.
TEST_P(RedEyeRemoverAbort, leavesNoEyesAndAllowsANewScan)
{
    m_remover->init(m_picture.get());
    ASSERT_EQ(m_remover->doRedEyeScan(0, 0, 400, 300, nullptr), 2);
    const P<CCountingReactor> reactor = korvo::adopt(new CCountingReactor(GetParam().abortAtStep));
    EXPECT_EQ(errorText<korvo::CError>([&] { m_remover->doRedEyeScan(0, 0, 400, 300, reactor.get()); }),
              GetParam().error);
    // One range is announced for the whole scan, 120 steps of classification and 120 of search,
    // and not one for each stage.
    EXPECT_EQ(reactor->ranges, std::vector<int32_t>{240});
    // No step is reported after the one that cancelled.
    EXPECT_EQ(reactor->steps, GetParam().abortAtStep);

    EXPECT_EQ(m_remover->getRedEyeCount(), 0);
    EXPECT_EQ(eyeCircle(*m_remover, 0).radius, -1.0);
    // The picture was given to init, yet the operations that need a scan's result answer as if it
    // had not been: a cancelled scan takes its result with it.
    EXPECT_EQ(errorText<korvo::CError>([&] { m_remover->removeRedEye(m_picture.get(), 0); }),
              "CRedEyeRemover::removeRedEye - not initialized");
    EXPECT_EQ(errorText<korvo::CError>(
                  [&] { m_remover->writeRedEyeUndoRedo(0, m_services.uri("r").get(), m_services.uri("u").get()); }),
              "CRedEyeRemover::writeRedEyeUndoRedo - not initialized");
    EXPECT_EQ(errorText<korvo::CError>([&] { m_remover->getDebugImage(0); }),
              "CRedEyeRemover::getDebugImage - not initialized");

    const P<CCountingReactor> patient = korvo::adopt(new CCountingReactor);
    // No new init comes before this scan: cancelling drops the result but keeps the working copy.
    // An uncancelled scan then takes all 240 steps.
    EXPECT_EQ(m_remover->doRedEyeScan(0, 0, 400, 300, patient.get()), 2);
    EXPECT_EQ(patient->steps, 240);
    m_remover->removeRedEye(m_picture.get(), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, RedEyeRemoverAbort, testing::ValuesIn(abortCases), caseName<SAbortCase>);

TEST_F(RedEyeRemover, drawsItsDebugPictures)
{
    m_remover->init(m_picture.get());
    // The left eye with its iris and the white beside it.
    ASSERT_EQ(m_remover->doRedEyeScan(126, 100, 50, 40, nullptr), 1);
    // The debug pictures begin at the scanned rectangle's corner, so the eye's place in the
    // picture is shifted by (126, 100).
    const korvo::CPoint eye{m_face.leftEye.x - 126, m_face.leftEye.y - 100};
    for (const int32_t kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
        EXPECT_EQ(m_remover->getDebugImage(kind)->getSize(), (korvo::CSize{50, 40})) << kind;
    const auto wordAt = [&](int32_t kind, int32_t x, int32_t y) {
        // The word is read within the one expression, while the returned picture still exists; a
        // plane kept for later could point into a released one.
        return planeOf(*m_remover->getDebugImage(kind)).word(x, y);
    };
    EXPECT_EQ(wordAt(0, eye.x, eye.y), wordOf(pupil));
    // The rectangle's corner lies on the face's skin, which picture 1 marks green.
    EXPECT_EQ(wordAt(1, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(wordAt(2, eye.x + 15, eye.y), 0xFF0000FFu);
    EXPECT_EQ(wordAt(3, eye.x, eye.y), 0xFFFF0000u);
    EXPECT_EQ(wordAt(4, eye.x, eye.y), 0xFFFF0000u);
    // Outside the marked red, picture 4 is fully transparent (0), while picture 7 below has opaque
    // black there.
    EXPECT_EQ(wordAt(4, eye.x + 10, eye.y), 0u);
    EXPECT_EQ(wordAt(7, eye.x, eye.y), 0xFFFF0000u); // the eye's area
    EXPECT_EQ(wordAt(7, 0, 0), 0xFF000000u);
    EXPECT_EQ(wordAt(6, eye.x + 6, eye.y + 6), 0xFF0000FFu); // on the circle of radius 8.49
    EXPECT_EQ(wordAt(6, eye.x, eye.y), wordOf(pupil));
    // Picture 8 shows the corrected pupil, the same grey as a real correction gives, though no
    // correction was called here.
    EXPECT_EQ(wordAt(8, eye.x, eye.y), 0xFF1E1E1Eu);
}

TEST_F(RedEyeRemover, scansALargePictureOnAScaledCopyAndMapsTheCirclesBack)
{
    // 6000 x 4000 is scanned at 2500 x 1666 (scale 5/12). The eyes are open:
    // scaled down, a pupil that touches both lids (paintFace) meets lids
    // lighter than its glow all along its top and bottom.
    const P<IRGBAImage> large = pictureOf(6000, 4000);
    // The skin covers exactly the rectangle scanned below. The eyes lie 300 pixels in from its
    // left and right sides, and their radius of 18 becomes 7.5 in the copy.
    fillRect(planeOf(*large), {2400, 1500, 1200, 1000}, skin);
    const struct {
        korvo::CPoint leftEye{2700, 1833};
        korvo::CPoint rightEye{3300, 1833};
    } face;
    paintOpenEye(planeOf(*large), face.leftEye, 18);
    paintOpenEye(planeOf(*large), face.rightEye, 18);
    m_remover->init(large.get());
    // The working copy's last row is 1665: the picture's last row maps past it.
    EXPECT_EQ(scanError(0, 3999, 6000, 1), "CRedEyeRemover::doRedEyeScan - invalid Rect size");
    ASSERT_EQ(m_remover->doRedEyeScan(2400, 1500, 1200, 1000, nullptr), 2);
    // 1200 * 5/12 = 500, and 1000 * 5/12 = 416.7 gives 417 rows. Picture 0 is shown at the copy's
    // scale, picture 4 at the full picture's.
    EXPECT_EQ(m_remover->getDebugImage(0)->getSize(), (korvo::CSize{500, 417}));
    EXPECT_EQ(m_remover->getDebugImage(4)->getSize(), (korvo::CSize{1200, 1000}));
    // Found to a pixel of the scanned copy.
    const double copyPixel = 6000.0 / 2500.0;
    expectCircleNear(eyeCircle(*m_remover, 0), face.rightEye, detectedRadius(18), copyPixel);
    expectCircleNear(eyeCircle(*m_remover, 1), face.leftEye, detectedRadius(18), copyPixel);

    // The correction works at full resolution.
    ASSERT_EQ(m_remover->writeRedEyeUndoRedo(0, m_services.uri("redo").get(), m_services.uri("undo").get()), 0);
    const P<IRGBAImage> redone = m_remover->handleUndoRedo(large.get(), m_services.uri("redo").get());
    EXPECT_EQ(planeOf(*redone).word(face.rightEye.x, face.rightEye.y), 0xFF1E1E1Eu);
    const P<IRGBAImage> undone = m_remover->handleUndoRedo(redone.get(), m_services.uri("undo").get());
    EXPECT_EQ(bytesOf(*undone), bytesOf(*large));
}

}
