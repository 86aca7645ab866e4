// The picture view laid out without window cores: the view is the panel's
// own size, the canvas's client area its size.
#include "lumivex/mainwindow/picture/ImageScrollPanel.h"

#include "korvo/Object.h"
#include "korvo/ObjectDestructListener.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/image/ScalingImageScan.h"
#include "korvo/gui/layout/CGrowLayout.h"
#include "korvo/gui/layout/CGrowLayoutParams.h"
#include "korvo/gui/layout/CLayoutGroup.h"
#include "lumivex/mainwindow/picture/ImageViewGeometry.h"
#include "support/ScopedMutexFactory.h"
#include "support/gui/RecordingDraw.h"
#include "support/gui/TestWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using korvo::adopt;
using korvo::CPoint;
using korvo::CRect;
using korvo::CSize;
using korvo::P;

// A picture that only has a size.
class CSizedImage : public korvo::CObject, public virtual korvo::gui::IImage {
public:
    explicit CSizedImage(CSize size) : m_size(size) {}

    CSize getSize() const override { return m_size; }
    bool isOpaque() const override { return true; }
    // No format and no scans: enough for the tests on sizes, zoom and scrolling. Tests that read
    // pixels need noisePicture.
    P<korvo::gui::IPixelFormat> getPixelFormat() const override { return {}; }
    P<korvo::gui::IImageScan> createScan(const korvo::gui::IPixelFormat*, const CRect*,
                                         korvo::gui::IImageScanConverterFactory*) override
    {
        return {};
    }
    // Null here too, so this picture cannot serve where the view scales the pixels itself.
    P<korvo::gui::IImageScan> mustCreateScan(const korvo::gui::IPixelFormat*, const CRect*,
                                             korvo::gui::IImageScanConverterFactory*) override
    {
        return {};
    }
    void setAttachment(korvo::IBase*) override {}
    P<korvo::IBase> getAttachment() const override { return {}; }

private:
    CSize m_size;
};

// A tool module that notes what reaches it.
class CRecordingModule : public korvo::CObject, public virtual lvx::IEditListener {
public:
    void paint(korvo::gui::ICanvasWindow*, korvo::gui::IDraw*) override { ++paints; }
    void mouseButton(korvo::gui::IMouseButtonEvent*) override { ++buttons; }
    void mouseMoved(korvo::gui::IMouseMoveEvent*) override { ++moves; }

    int paints = 0;
    int buttons = 0;
    int moves = 0;
};

// Collects the listeners as plain pointers for comparing by address. They hold no reference, so
// they are good only while something else keeps the listeners alive.
std::vector<korvo::IBase*> listenersIn(const P<korvo::IFrailEnum>& listeners)
{
    std::vector<korvo::IBase*> found;
    while (listeners->hasMoreElements())
        found.push_back(listeners->next().get());
    return found;
}

// Counting, rather than searching, also shows a listener that was added twice.
size_t countOf(const std::vector<korvo::IBase*>& listeners, korvo::IBase* listener)
{
    return static_cast<size_t>(std::count(listeners.begin(), listeners.end(), listener));
}

// A recording draw that keeps the images it is given to draw unscaled.
class CKeepingDraw : public testsupport::CRecordingDraw {
public:
    // Notes the call first and then holds the image. The reference keeps a replaced picture's
    // memory from being used again, so two entries with different addresses are different
    // pictures. Scaled drawing adds nothing to the list.
    void drawImage(CPoint topLeft, korvo::gui::IImage* image, const CRect* source) override
    {
        CRecordingDraw::drawImage(topLeft, image, source);
        images.emplace_back(image);
    }

    std::vector<P<korvo::gui::IImage>> images;
};

// Made at the first call and then shared, so pictures, scans and expected bytes agree on one
// layout of four bytes per pixel.
const P<korvo::gui::CRGBAPixelFormat>& drawingFormat()
{
    static const P<korvo::gui::CRGBAPixelFormat> format =
        korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    return format;
}

// Gives the same noise at each run. Neighbouring pixels differ, so a wrong offset or a different
// way of scaling changes the bytes, which a plain area would hide.
P<korvo::gui::IRGBAImage> noisePicture(CSize size)
{
    const P<korvo::gui::IRGBAImage> picture = korvo::gui::newRGBAImage(size, *drawingFormat());
    uint32_t state = 12345;
    uint8_t* bytes = picture->getFirstRow();
    for (size_t i = 0; i < static_cast<size_t>(picture->getStride()) * static_cast<size_t>(size.height); ++i) {
        // Unsigned arithmetic wraps by definition, which this generator relies on. The top byte is
        // taken because the low bits of such a generator repeat after short periods.
        state = state * 1103515245u + 12345u;
        // Each fourth byte is the alpha, set to full so that the picture really is opaque, as it
        // is marked below.
        bytes[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(state >> 24);
    }
    picture->setOpaque(true);
    return picture;
}

// Reads the scan to its end, so a scan serves for one call. The lines are joined without padding,
// which makes pictures with different strides comparable.
std::vector<uint8_t> linesOfScan(korvo::gui::IImageScan& scan, CSize size)
{
    std::vector<uint8_t> bytes;
    const auto lineBytes = static_cast<size_t>(size.width) * 4;
    // nextLine also steps onto the first line, so it has to come before getLine.
    while (scan.nextLine()) {
        const uint8_t* line = scan.getLine(0);
        bytes.insert(bytes.end(), line, line + lineBytes);
    }
    return bytes;
}

std::vector<uint8_t> pixelsOf(korvo::gui::IImage& image)
{
    // The scan is asked for in the shared format, so the bytes compare whatever format the image
    // keeps inside.
    const P<korvo::gui::IImageScan> scan = image.mustCreateScan(drawingFormat().get(), nullptr, nullptr);
    return linesOfScan(*scan, image.getSize());
}

// What a drawing context's scaling makes of the picture.
std::vector<uint8_t> scaledPixels(korvo::gui::IImage& picture, CSize size)
{
    const P<korvo::gui::IImageScan> scan =
        korvo::gui::createScalingScan(picture.mustCreateScan(drawingFormat().get(), nullptr, nullptr), size);
    return linesOfScan(*scan, size);
}

// Places the panel in a window with a grow layout, as a stand-alone tree that is laid out on
// demand. Tests choose a picture and an area size, then compare canvas size, zoom and scroll
// position.
class ImageScrollPanel : public testing::Test {
protected:
    ImageScrollPanel()
    {
        area->setLayout(korvo::gui::createGrowLayout(korvo::gui::growVertical).get());
        // The panel already got the area in its constructor, but it is this call that puts it into
        // the area's tree, where doLayout reaches it.
        area->addChild(panel.get(), nullptr);
        panel->setLayoutParams(adopt(new korvo::gui::CGrowLayoutParams(1, 1, 0.5, 0.5)).get());
    }

    // The area laid out at its size, with the picture in the view.
    void showInArea(CSize picture, CSize areaSize)
    {
        // The picture goes in before the layout, because the panel's size is worked out from it.
        // Passing true also sets the zoom back to 1, so calls in a row do not affect each other.
        image = adopt(new CSizedImage(picture));
        panel->setImage(image.get(), true);
        area->setRect({0, 0, areaSize.width, areaSize.height});
        area->doLayout();
    }
    // The same with a picture that has pixels.
    void showPictureInArea(korvo::gui::IImage& picture, CSize areaSize)
    {
        panel->setImage(&picture, true);
        area->setRect({0, 0, areaSize.width, areaSize.height});
        area->doLayout();
    }
    CSize canvasSize() { return inner().getSize(); }
    lvx::CImageScrollPanel::CInnerWindow& inner() { return panel->getInnerWindow(); }
    // Where the picture point lies in the view.
    CPoint inView(double x, double y)
    {
        // imageToWindow answers in canvas coordinates, which run over the whole zoomed picture.
        // Taking off the scroll position gives the place within the visible part.
        const CPoint canvas = panel->imageToWindow(x, y);
        const CPoint scroll = panel->getScrollPosition();
        return {canvas.x - scroll.x, canvas.y - scroll.y};
    }

    testsupport::ScopedMutexFactory mutexFactory;
    // Declared before the panel, whose constructor takes it: members are made in the order they
    // are declared.
    P<testsupport::CTestWindow> area = testsupport::makeWindow("area");
    P<lvx::CImageScrollPanel> panel = adopt(new lvx::CImageScrollPanel(area.get()));
    P<CSizedImage> image;
};

TEST_F(ImageScrollPanel, startsAtZoom1WithWheelScrollingAndAWhiteDoubleBufferedCanvas)
{
    EXPECT_EQ(panel->getZoom(), 1.0);
    EXPECT_TRUE(panel->isWheelScrolling());
    EXPECT_EQ(panel->getHorzScrollFactor(), 0.3);
    EXPECT_TRUE(inner().isDoubleBuffered());
    korvo::CColor back;
    ASSERT_TRUE(inner().getBackColor(back));
    EXPECT_EQ(back, korvo::CColor(0xFFFFFF));
    // The canvas sits in the content panel, the part that scrolls, not directly in the view.
    EXPECT_EQ(inner().getParent().get(), static_cast<korvo::gui::IWindow*>(panel->getContentPanel().get()));
}

TEST_F(ImageScrollPanel, fitsACameraPictureIntoTheAreaAtZoom1)
{
    // Height is the tighter side: 500 / 3000 is less than 800 / 4000, so the width becomes 4000 /
    // 6 = 666.7, rounded to 667.
    showInArea({4000, 3000}, {800, 500});
    EXPECT_EQ(panel->getSize(), (CSize{667, 500}));
    EXPECT_EQ(canvasSize(), (CSize{667, 500}));
    // The scale follows from the rounded canvas width, 0.16675, and not from the exact sixth. This
    // way the picture's far corner falls on the canvas corner and maps back to 4000.
    EXPECT_DOUBLE_EQ(panel->getScale(), 667.0 / 4000.0);
    EXPECT_EQ(panel->imageToWindow(4000.0, 3000.0), (CPoint{667, 500}));
    EXPECT_EQ(panel->windowToImage(667, 0), (lvx::CImagePoint{4000.0, 0.0}));
}

// The panel took the whole area on one side for a picture smaller than the
// area, and the canvas showed the picture stretched to it.
TEST_F(ImageScrollPanel, showsASmallPictureAtItsOwnSizeUnstretched)
{
    // Room to spare both ways, then mostly in width, then mostly in height. In all three the
    // picture fits, and zoom 1 must not enlarge it.
    for (const CSize areaSize : {CSize{1000, 1000}, CSize{1000, 500}, CSize{400, 1000}}) {
        // Packs both sides into one number for the failure message: 1000x500 reads 10000500.
        SCOPED_TRACE(areaSize.width * 10000 + areaSize.height);
        showInArea({300, 200}, areaSize);
        EXPECT_EQ(canvasSize(), (CSize{300, 200}));
        EXPECT_EQ(panel->getScale(), 1.0);
    }
}

TEST_F(ImageScrollPanel, withoutAPictureAnswersEveryOffer1x1AndScales1)
{
    // fitSize takes the offer and writes its answer into the same structure, so a size other than
    // 1x1 afterwards would mean that the offer went through.
    korvo::gui::SLayoutSize offer{800, 500, true, true};
    panel->fitSize(offer);
    EXPECT_EQ(offer, (korvo::gui::SLayoutSize{1, 1, true, true}));
    EXPECT_EQ(panel->getScale(), 1.0);
    EXPECT_EQ(panel->getImageSize(), (CSize{0, 0}));
    EXPECT_FALSE(panel->getImage());
    // At scale 1 and without a picture, points pass through unchanged.
    EXPECT_EQ(panel->windowToImage(7, 9), (lvx::CImagePoint{7.0, 9.0}));
    // There is nothing to measure the rectangle against, so the zoom stays where it was.
    panel->zoomToRect(0.0, 0.0, 10.0, 10.0, 0.95);
    EXPECT_EQ(panel->getZoom(), 1.0);
}

TEST_F(ImageScrollPanel, aNewPictureIsMeasuredAgainAtTheNextLayout)
{
    showInArea({4000, 3000}, {800, 500});
    panel->zoomBy(2.0);
    ASSERT_EQ(panel->getZoom(), 2.0);
    const P<CSizedImage> tall = adopt(new CSizedImage({1000, 2000}));
    // With false the zoom is kept, but the measured canvas size is dropped, since it belonged to
    // the picture before.
    panel->setImage(tall.get(), false);
    EXPECT_FALSE(inner().hasDisplaySize());
    EXPECT_EQ(panel->getZoom(), 2.0);
    EXPECT_EQ(panel->getImage().get(), static_cast<korvo::gui::IImage*>(tall.get()));
    panel->setImage(tall.get(), true);
    EXPECT_EQ(panel->getZoom(), 1.0);
    area->doLayout();
    // The new picture is bound by its height: 500 / 2000 = 0.25, and 0.25 * 1000 = 250.
    EXPECT_EQ(canvasSize(), (CSize{250, 500}));
}

TEST_F(ImageScrollPanel, zoomingInGrowsTheCanvasAndKeepsTheViewCentre)
{
    showInArea({4000, 3000}, {800, 500});
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        const CRect before = panel->getVisibleRect();
        // The visible rectangle is given in canvas coordinates, so its own position has to be
        // added to half its size to reach the point in the middle of the view.
        const lvx::CImagePoint centre =
            panel->windowToImage(before.x + before.width / 2, before.y + before.height / 2);
        panel->zoomBy(1.3);
        const CSize display = lvx::computeDisplaySize({4000, 3000}, {800, 500}, panel->getZoom());
        EXPECT_EQ(canvasSize(), display);
        const CPoint shown = inView(centre.x, centre.y);
        const CRect after = panel->getVisibleRect();
        // Canvas size and scroll position are whole pixels, so the centre may drift a little from
        // rounding. The centre is taken afresh in each round, which keeps the drift from adding
        // up.
        EXPECT_LE(std::abs(shown.x - after.width / 2), 2);
        EXPECT_LE(std::abs(shown.y - after.height / 2), 2);
    }
    // Three steps multiply: 1.3 * 1.3 * 1.3 = 2.197. The canvas is then about 1465 wide and 1098
    // high.
    EXPECT_NEAR(panel->getZoom(), 2.197, 1e-12);
    // Larger than the area both ways: the panel fills it and scrolls.
    EXPECT_EQ(panel->getSize(), (CSize{800, 500}));
}

TEST_F(ImageScrollPanel, neverZoomsBeyond20)
{
    showInArea({4000, 3000}, {800, 500});
    // 1.3 to the 11th is about 17.9 and to the 12th about 23.3, so the limit is met at the twelfth
    // step and the remaining ones must not move the zoom.
    for (int step = 0; step < 20; ++step)
        panel->zoomBy(1.3);
    EXPECT_EQ(panel->getZoom(), 20.0);
    EXPECT_EQ(canvasSize(), (CSize{667 * 20, 500 * 20}));
}

TEST_F(ImageScrollPanel, zoomingOutToTheFittedViewLeavesTheScrollPositionAlone)
{
    showInArea({4000, 3000}, {800, 500});
    panel->zoomBy(1.2);
    panel->setScrollPosition({30, 40});
    // 1.2 * 0.7 = 0.84, which is raised to 1: the fitted view is the smallest.
    panel->zoomBy(0.7);
    EXPECT_EQ(panel->getZoom(), 1.0);
    EXPECT_EQ(panel->getScrollPosition(), (CPoint{30, 40}));
    EXPECT_EQ(canvasSize(), (CSize{667, 500}));
}

TEST_F(ImageScrollPanel, zoomsToAPictureRectangleCentredInTheView)
{
    showInArea({4000, 3000}, {800, 500});
    // The rectangle is 400x300, a tenth of the picture each way, so it would fill the view at zoom
    // 10. The factor 0.95 leaves a margin and gives 9.5.
    panel->zoomToRect(1000.0, 1000.0, 1400.0, 1300.0, 0.95);
    EXPECT_DOUBLE_EQ(panel->getZoom(), 9.5);
    EXPECT_EQ(canvasSize(), lvx::computeDisplaySize({4000, 3000}, {800, 500}, 9.5));
    // The rectangle's middle, (1200, 1150), should lie at the middle of the 800x500 view, give or
    // take a pixel of rounding.
    const CPoint middle = inView(1200.0, 1150.0);
    EXPECT_LE(std::abs(middle.x - 400), 1);
    EXPECT_LE(std::abs(middle.y - 250), 1);
}

TEST_F(ImageScrollPanel, theFitCommandsZoom1BringsTheFittedViewBack)
{
    showInArea({4000, 3000}, {800, 500});
    panel->zoomBy(3.0);
    panel->setZoom(1.0);
    area->doLayout();
    EXPECT_EQ(canvasSize(), (CSize{667, 500}));
    // setZoom holds to the same upper limit as zooming in steps.
    panel->setZoom(50.0);
    EXPECT_EQ(panel->getZoom(), 20.0);
}

// A picture shrunk into the canvas is scaled once, with the bytes the
// drawing context's own scaling makes, and drawn as it is at every paint.
TEST_F(ImageScrollPanel, paintsThePictureShrunkOverTheWholeCanvasScaledOnce)
{
    const P<korvo::gui::IRGBAImage> picture = noisePicture({1600, 1200});
    showPictureInArea(*picture, {800, 500});
    CKeepingDraw draw;
    // Two ways to the same picture: the canvas painting itself, and paintImage called on the
    // panel. Both have to draw the one kept picture, shown by the same image name in both calls.
    inner().paint(&inner(), &draw);
    panel->paintImage(&draw);
    EXPECT_EQ(draw.calls, (std::vector<std::string>{"drawImage 0,0 image#1", "drawImage 0,0 image#1"}));
    ASSERT_EQ(draw.images.size(), 2u);
    // 1600x1200 in 800x500 is bound by its height, which gives 667x500.
    EXPECT_EQ(pixelsOf(*draw.images[0]), scaledPixels(*picture, {667, 500}));
    EXPECT_EQ(draw.images[0]->isOpaque(), picture->isOpaque());
}

// The kept picture is scaled again when the picture is set again (its
// pixels may have changed where it lies) and when the canvas size changes.
TEST_F(ImageScrollPanel, scalesThePictureAgainWhenItIsSetAgainOrTheCanvasSizeChanges)
{
    const P<korvo::gui::IRGBAImage> picture = noisePicture({1600, 1200});
    showPictureInArea(*picture, {800, 500});
    CKeepingDraw draw;
    inner().paint(&inner(), &draw);
    // Overwrites the pixels in place. The picture stays the same object, so its address cannot
    // tell the view of the change; setting it again does.
    std::memset(picture->getFirstRow(), 0x5A, static_cast<size_t>(picture->getStride()) * 1200);
    panel->setImage(picture.get(), false);
    area->doLayout();
    inner().paint(&inner(), &draw);
    // 400 / 1600 and 300 / 1200 are both a quarter, so the canvas now fills the area exactly.
    area->setRect({0, 0, 400, 300});
    area->doLayout();
    inner().paint(&inner(), &draw);
    ASSERT_EQ(draw.images.size(), 3u);
    // Both pictures are held by the draw, so different addresses prove that the second paint did
    // not reuse the first picture.
    EXPECT_NE(draw.images[1].get(), draw.images[0].get());
    EXPECT_EQ(pixelsOf(*draw.images[1]), scaledPixels(*picture, {667, 500}));
    EXPECT_EQ(draw.images[2]->getSize(), (CSize{400, 300}));
    EXPECT_EQ(pixelsOf(*draw.images[2]), scaledPixels(*picture, {400, 300}));
}

// Zoomed in, only the part in view (the part painted) is scaled, with the
// bytes of that part of the whole picture scaled; a paint inside it draws
// from the kept part.
TEST_F(ImageScrollPanel, paintsAZoomedPictureInThePartInViewWithTheBytesOfTheWholeScaled)
{
    const P<korvo::gui::IRGBAImage> picture = noisePicture({1600, 1200});
    showPictureInArea(*picture, {800, 500});
    panel->zoomBy(2.0);
    const CSize canvas = canvasSize();
    // Twice the fitted 667x500. Checked fatally, because the byte offsets below are counted with
    // this width.
    ASSERT_EQ(canvas, (CSize{1334, 1000}));
    const std::vector<uint8_t> whole = scaledPixels(*picture, canvas);
    // Cuts the expected bytes out of the whole scaled picture, row by row. The pixel at x 3, y 2
    // starts at byte (2 * 1334 + 3) * 4 = 10684.
    const auto partOf = [&](const CRect& part) {
        std::vector<uint8_t> bytes;
        for (int32_t y = part.y; y < part.y + part.height; ++y) {
            const auto begin = whole.begin() + (static_cast<ptrdiff_t>(y) * canvas.width + part.x) * 4;
            bytes.insert(bytes.end(), begin, begin + static_cast<ptrdiff_t>(part.width) * 4);
        }
        return bytes;
    };
    CKeepingDraw draw;
    const CRect inView = panel->getVisibleRect();
    draw.clipRect = inView;
    inner().paint(&inner(), &draw);
    // Lies wholly inside the part painted before, so the kept picture can serve it. The source
    // rectangle expected below starts at 10,20 because it counts from the corner of the kept part,
    // not of the canvas.
    draw.clipRect = {inView.x + 10, inView.y + 20, 30, 40};
    inner().paint(&inner(), &draw);
    const std::string keptName = "image#1";
    EXPECT_EQ(draw.calls,
              (std::vector<std::string>{"drawImage " + std::to_string(inView.x) + "," + std::to_string(inView.y)
                                            + " " + keptName,
                                        "drawImage " + std::to_string(inView.x + 10) + ","
                                            + std::to_string(inView.y + 20) + " " + keptName + " src 10,20,30,40"}));
    ASSERT_EQ(draw.images.size(), 2u);
    // The kept picture is as large as the part in view, not as the canvas.
    EXPECT_EQ(draw.images[0]->getSize(), (CSize{inView.width, inView.height}));
    EXPECT_EQ(pixelsOf(*draw.images[0]), partOf(inView));
}

// Enlarged, the picture is scaled in the part that is painted.
TEST_F(ImageScrollPanel, paintsAnEnlargedPictureScaledByTheDrawing)
{
    // A picture without pixels is enough here: the view hands it to the drawing context as it is,
    // with the target size 600x400, and scales nothing itself.
    showInArea({300, 200}, {1000, 1000});
    panel->zoomBy(2.0);
    testsupport::CRecordingDraw draw;
    draw.name(image.get(), "picture");
    inner().paint(&inner(), &draw);
    EXPECT_EQ(draw.calls, (std::vector<std::string>{"drawImageScaled 0,0,600,400 picture"}));
}

TEST_F(ImageScrollPanel, paintsNothingWithoutAPicture)
{
    // Both ways of painting are tried, as each could reach for the missing picture on its own.
    testsupport::CRecordingDraw draw;
    inner().paint(&inner(), &draw);
    panel->paintImage(&draw);
    EXPECT_TRUE(draw.calls.empty());
}

TEST_F(ImageScrollPanel, aModuleReplacesThePainterAndJoinsTheCanvasListeners)
{
    const P<CRecordingModule> first = adopt(new CRecordingModule);
    const P<CRecordingModule> second = adopt(new CRecordingModule);
    // Listeners are compared by address as IBase pointers, so the canvas and the module are
    // brought to that type first.
    korvo::IBase* const canvas = static_cast<korvo::gui::IMouseButtonListener*>(&inner());
    korvo::IBase* const module = static_cast<korvo::gui::IMouseButtonListener*>(second.get());

    panel->setEditListener(first.get());
    EXPECT_EQ(inner().getPainter().get(), static_cast<korvo::gui::ICanvasWindowPainter*>(first.get()));
    // Takes the first module off before the second one comes, as when the user changes tools.
    panel->setEditListener(nullptr);
    panel->setEditListener(second.get());

    const auto buttons = listenersIn(inner().enumMouseButtonListeners());
    const auto moves = listenersIn(inner().enumMouseMoveListeners());
    for (const auto& listeners : {buttons, moves}) {
        // Two in all, one of them the canvas and one the second module, which leaves no place for
        // the first module.
        EXPECT_EQ(listeners.size(), 2u);
        EXPECT_EQ(countOf(listeners, canvas), 1u);
        EXPECT_EQ(countOf(listeners, module), 1u);
    }
    EXPECT_EQ(inner().getPainter().get(), static_cast<korvo::gui::ICanvasWindowPainter*>(second.get()));
    EXPECT_EQ(inner().getEditListener(), second.get());

    panel->setEditListener(nullptr);
    // Without a module the canvas becomes its own painter again and the one listener left.
    EXPECT_EQ(inner().getPainter().get(), static_cast<korvo::gui::ICanvasWindowPainter*>(&inner()));
    EXPECT_EQ(listenersIn(inner().enumMouseButtonListeners()).size(), 1u);
    EXPECT_EQ(listenersIn(inner().enumMouseMoveListeners()).size(), 1u);
}

TEST_F(ImageScrollPanel, removingNoModuleTwiceKeepsTheCanvasListenedToOnce)
{
    // Taking off a module that is not there must not add the canvas as a listener once more, which
    // would deliver each mouse event to it twice.
    panel->setEditListener(nullptr);
    panel->setEditListener(nullptr);
    EXPECT_EQ(listenersIn(inner().enumMouseButtonListeners()).size(), 1u);
    EXPECT_EQ(listenersIn(inner().enumMouseMoveListeners()).size(), 1u);
}

// Counts the objects it heard go.
class CDestructCounter : public korvo::CObject, public virtual korvo::IObjectDestructListener {
public:
    // Counts without looking at which object went, so a test has to know how many it watches.
    void objectDestroyed(korvo::IBase*) override { ++destroyed; }

    int destroyed = 0;
};

// The view kept its layout parent with a reference while the parent held
// the view in its tree: neither was ever freed.
TEST(ImageScrollPanelLifetime, releasingTheViewAndItsLayoutParentFreesBoth)
{
    const testsupport::ScopedMutexFactory mutexFactory;
    // Made outside the block, so that it is still there to be told when the two objects go at the
    // block's end.
    const P<CDestructCounter> counter = adopt(new CDestructCounter);
    {
        const P<testsupport::CTestWindow> parent = testsupport::makeWindow("area");
        const P<lvx::CImageScrollPanel> view = adopt(new lvx::CImageScrollPanel(parent.get()));
        // Now the parent holds the view. A counted reference from the view back to the parent
        // would close a ring, and the count below would stay at 0.
        parent->addChild(view.get(), nullptr);
        parent->addDestructListener(counter.get());
        view->addDestructListener(counter.get());
    }
    EXPECT_EQ(counter->destroyed, 2);
}

// Without the reference, a view that outlives its layout parent must not
// lay out the freed parent.
TEST(ImageScrollPanelLifetime, aViewWhoseLayoutParentIsGoneStillZooms)
{
    const testsupport::ScopedMutexFactory mutexFactory;
    const P<CSizedImage> image = adopt(new CSizedImage({400, 300}));
    P<testsupport::CTestWindow> window = testsupport::makeWindow("area");
    // The second kind of layout parent, a group that is not a window; the view has to cope with
    // the loss of either.
    P<korvo::gui::CLayoutGroup> group = adopt(
        new korvo::gui::CLayoutGroup(korvo::PFrail<korvo::gui::ILayoutGroup>(), korvo::PFrail<korvo::gui::ILayout>(),
                                     korvo::PFrail<korvo::gui::ILayoutParams>()));
    const P<lvx::CImageScrollPanel> inWindow = adopt(new lvx::CImageScrollPanel(window.get()));
    const P<lvx::CImageScrollPanel> inGroup = adopt(new lvx::CImageScrollPanel(group.get()));
    window->addChild(inWindow.get(), nullptr);
    group->addItem(inGroup.get(), nullptr);
    // Drops the test's references to both parents while the two views are still held, so the views
    // outlive what they were laid out in.
    window = nullptr;
    group = nullptr;
    for (lvx::CImageScrollPanel* view : {inWindow.get(), inGroup.get()}) {
        view->setImage(image.get(), true);
        // Zooming asks for a new layout, and so it is the step that would reach for the parent
        // that is gone. The zoom itself still has to change.
        view->zoomBy(2.0);
        EXPECT_EQ(view->getZoom(), 2.0);
    }
}

}
