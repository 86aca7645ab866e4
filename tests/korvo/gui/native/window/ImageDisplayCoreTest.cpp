// The image display's native core: where the picture goes, the borders
// around it, transparency composed over the background, its answers to the
// layout, and what a drawing error leaves behind.
#include "NativeWindowFixture.h"
#include "PaintSurface.h"

#include "korvo/gui/image/ImageConversionError.h"
#include "korvo/gui/native/controls/CoreImageDisplay.h"
#include "korvo/gui/native/draw/DrawTestSupport.h"
#include "korvo/gui/widgets/CImageDisplay.h"

using korvo::adopt;
using korvo::CColor;
using korvo::CSize;
using korvo::P;
using korvo::gui::CImageDisplay;
using korvo::gui::IImage;
using korvo::gui::SLayoutSize;
using korvo::gui::win32::CCoreImageDisplay;
using namespace nativetest;

namespace {

// Expected colour of the area the picture leaves free, as long as the display has no background
// colour of its own.
constexpr uint32_t grey = 0xC0C0C0u;
// Every paint surface starts out in this colour. It equals neither the grey nor a picture colour,
// so a pixel the paint skipped fails the comparison instead of passing by chance.
constexpr uint32_t untouchedPixel = 0x123456u;

// A picture with transparency whose pixels cannot be read.
class CUnreadableImage : public korvo::CObject, public virtual IImage {
public:
    CSize getSize() const override { return {8, 8}; }
    // Reporting transparency makes the display compose through a buffer, which the error test
    // below needs: it checks that the buffer comes back.
    bool isOpaque() const override { return false; }
    P<korvo::gui::IPixelFormat> getPixelFormat() const override { return nullptr; }
    P<korvo::gui::IImageScan> createScan(const korvo::gui::IPixelFormat*, const korvo::CRect*,
                                         korvo::gui::IImageScanConverterFactory*) override
    {
        return nullptr;
    }
    P<korvo::gui::IImageScan> mustCreateScan(const korvo::gui::IPixelFormat*, const korvo::CRect*,
                                             korvo::gui::IImageScanConverterFactory*) override
    {
        // The error that the paint has to let through; the test expects exactly this type at the
        // caller.
        throw korvo::gui::CImageConversionError();
    }
    void setAttachment(IBase*) override {}
    P<IBase> getAttachment() const override { return nullptr; }
};

class ImageDisplayCore : public NativeWindowTest {
protected:
    // The factories are registered before any test body runs, because addDisplay makes the native
    // core of each display at once.
    ImageDisplayCore() { windowSystem->registerFactories(); }

    // Makes a display at the frame's origin with its native core already there. The core is made
    // before the rectangle is set, so the size goes to an existing native window. The caller holds
    // the returned reference for as long as it paints or asks the core.
    P<CImageDisplay> addDisplay(IImage* image, CSize size, bool scaleToFit)
    {
        P<CImageDisplay> display = adopt(new CImageDisplay(image, frame.get(), nullptr, nullptr, nullptr, nullptr));
        display->setScaleToFit(scaleToFit);
        display->ensureCore();
        display->setRect({0, 0, size.width, size.height});
        return display;
    }
    // Gives null when the window's core is of another type, so a caller has to check the result
    // before using it.
    static CCoreImageDisplay* displayCoreOf(korvo::gui::IWindow* window)
    {
        return dynamic_cast<CCoreImageDisplay*>(coreOf(window));
    }
};

// A red picture; points along the middle row and column, inside and just
// outside where the picture should land.
TEST_F(ImageDisplayCore, placesThePictureCentredWithBordersAround)
{
    struct Case {
        const char* name;
        CSize picture;
        CSize display;
        bool scaleToFit;
        // The picture's expected rectangle in the display.
        korvo::CRect shown;
    };
    // Scaling takes the smaller of the two ratios and centres the rest. 400x300 in 200x200 shrinks
    // by 1/2 to 200x150, leaving (200 - 150) / 2 = 25 rows above. In 400x100 it shrinks by 1/3 to
    // 133x100, and the left border of 133.5 is cut to 133. Unscaled, 20x10 in 40x30 starts at (40
    // - 20) / 2 = 10, while 60x50 gets the negative start -10 and is clipped on all sides.
    const Case cases[] = {
        {"wide picture scaled into a square", {400, 300}, {200, 200}, true, {0, 25, 200, 150}},
        {"picture scaled into a wide display", {400, 300}, {400, 100}, true, {133, 0, 133, 100}},
        {"small picture at its own size", {20, 10}, {40, 30}, false, {10, 10, 20, 10}},
        {"large picture clipped at its own size", {60, 50}, {40, 30}, false, {-10, -10, 60, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const P<korvo::gui::IRGBAImage> picture = drawtest::imageOf(c.picture, 0xFFFF0000u);
        const P<CImageDisplay> display = addDisplay(picture.get(), c.display, c.scaleToFit);
        CPaintSurface surface(c.display.width, c.display.height, untouchedPixel);
        surface.paint(windowOf(display.get()), RECT{0, 0, c.display.width, c.display.height});
        // The right and bottom edges are exclusive: a picture at x 10 with width 20 covers 10 to
        // 29, and 30 is border again. Surface pixels carry no alpha, hence 0xFF0000 for the
        // picture's 0xFFFF0000.
        const auto expectedAt = [&](int x, int y) {
            const bool inside =
                x >= c.shown.x && x < c.shown.x + c.shown.width && y >= c.shown.y && y < c.shown.y + c.shown.height;
            return inside ? 0xFF0000u : grey;
        };
        const int midX = c.display.width / 2;
        const int midY = c.display.height / 2;
        // Probes the display's first and last pixel and both sides of each picture edge, so a
        // picture off by a single pixel is noticed.
        for (const int x : {0, c.shown.x - 1, c.shown.x, c.shown.x + c.shown.width - 1, c.shown.x + c.shown.width,
                            c.display.width - 1}) {
            // Some probes fall off the surface when the picture reaches the edge or beyond. The
            // clipped case gives -11, -10, 49 and 50 for a width of 40, so just 0 and 39 are read.
            if (x >= 0 && x < c.display.width) {
                EXPECT_EQ(surface.at(x, midY), expectedAt(x, midY)) << "x " << x;
            }
        }
        for (const int y : {0, c.shown.y - 1, c.shown.y, c.shown.y + c.shown.height - 1, c.shown.y + c.shown.height,
                            c.display.height - 1}) {
            if (y >= 0 && y < c.display.height) {
                EXPECT_EQ(surface.at(midX, y), expectedAt(midX, y)) << "y " << y;
            }
        }
    }
}

TEST_F(ImageDisplayCore, fillsWithTheOwnColourAndWithoutAPicture)
{
    const P<korvo::gui::IRGBAImage> picture = drawtest::imageOf({10, 10}, 0xFF00FF00u);
    // Unscaled, the 10 pixel wide picture covers x 10 to 19 of 30; x 0 and 29 below are therefore
    // border and x 15 is picture.
    const P<CImageDisplay> display = addDisplay(picture.get(), {30, 10}, false);
    display->setBackColor(CColor::fromRGB(0, 0, 0xFF));
    CPaintSurface framed(30, 10, untouchedPixel);
    framed.paint(windowOf(display.get()), RECT{0, 0, 30, 10});
    EXPECT_EQ(framed.at(0, 5), 0x0000FFu);
    EXPECT_EQ(framed.at(15, 5), 0x00FF00u);
    EXPECT_EQ(framed.at(29, 5), 0x0000FFu);

    // With the picture gone, the background colour has to cover its place too: x 15, green a
    // moment ago, must now be blue.
    display->setImage(nullptr);
    CPaintSurface empty(30, 10, untouchedPixel);
    empty.paint(windowOf(display.get()), RECT{0, 0, 30, 10});
    EXPECT_EQ(empty.at(15, 5), 0x0000FFu);
}

TEST_F(ImageDisplayCore, composesTransparencyOverTheBackgroundInABuffer)
{
    // Half-transparent red, and a fully transparent corner.
    const P<korvo::gui::IRGBAImage> picture = drawtest::imageOf({10, 10}, 0x80FF0000u);
    drawtest::setImagePixel(*picture, 0, 0, 0x00000000u);
    // The pixel was written directly into the image, so its opacity state is brought up to date
    // before the display paints it.
    picture->updateOpaque();
    const P<CImageDisplay> display = addDisplay(picture.get(), {10, 10}, false);
    CPaintSurface surface(10, 10, untouchedPixel);
    surface.paint(windowOf(display.get()), RECT{0, 0, 10, 10});
    // Alpha 0x80 is 128/255, about 0.502. Red gives 255 * 0.502 + 192 * 0.498 = 224, green and
    // blue 192 * 0.498 = 96, close to 0xDF6060; the tolerance of 2 takes up rounding.
    EXPECT_TRUE(drawtest::near(surface.at(5, 5), 0xDF6060u, 2)) << std::hex << surface.at(5, 5);
    EXPECT_EQ(surface.at(0, 0), grey);
    // One idle buffer shows both that the paint composed in a buffer and that it gave the buffer
    // back.
    EXPECT_EQ(windowSystem->getIdleDoubleBufferCount(), 1u);
}

// Guards against a drawing error skipping EndPaint and the buffer's return.
TEST_F(ImageDisplayCore, aDrawingErrorPassesOutAfterTheCleanUp)
{
    const P<CUnreadableImage> picture = adopt(new CUnreadableImage);
    const P<CImageDisplay> display = addDisplay(picture.get(), {20, 20}, false);
    CPaintSurface surface(20, 20, untouchedPixel);
    // The 8x8 picture sits at (20 - 8) / 2 = 6, so the painted 10x10 corner overlaps it and its
    // pixels are really asked for.
    EXPECT_THROW(surface.paint(windowOf(display.get()), RECT{0, 0, 10, 10}), korvo::gui::CImageConversionError);
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    // The paint was limited to 10x10. Had its clip stayed on the context, these extents would be
    // 10 instead of the full 20.
    cairo_clip_extents(surface.cairo(), &left, &top, &right, &bottom);
    EXPECT_EQ(right - left, 20) << "EndPaint restores the context";
    EXPECT_EQ(bottom - top, 20);
    EXPECT_EQ(windowSystem->getIdleDoubleBufferCount(), 1u);
}

TEST_F(ImageDisplayCore, answersTheLayoutFromThePictureAndItsFlags)
{
    const P<korvo::gui::IRGBAImage> picture = drawtest::imageOf({400, 300}, 0xFF000000u);
    const P<CImageDisplay> display = addDisplay(picture.get(), {10, 10}, true);
    display->setFixedSize(false);
    CCoreImageDisplay* core = displayCoreOf(display.get());
    ASSERT_NE(core, nullptr);
    // While the display scales and its size is not fixed, the picture's 400x300 shows up in
    // neither limit.
    EXPECT_EQ(core->getSizeLimit(korvo::gui::sizeTypeMaximum), (SLayoutSize{-1, -1, true, true}));
    EXPECT_EQ(core->getSizeLimit(korvo::gui::sizeTypeMinimum), (SLayoutSize{0, 0, true, true}));
    EXPECT_TRUE(core->isFlexible());
    // The offer is cut to the picture's 4:3 shape: at width 300 the height becomes 300 * 300 / 400
    // = 225.
    SLayoutSize offered{300, 300, true, true};
    core->fitSize(offered);
    EXPECT_EQ(offered, (SLayoutSize{300, 225, true, true}));

    display->setScaleToFit(false);
    // Without scaling the preferred size is the picture's own, whatever rectangle the display has
    // at the moment; here that is 10x10.
    EXPECT_EQ(core->getSizeLimit(korvo::gui::sizeTypePreferred), (SLayoutSize{400, 300, true, true}));
    display->setFixedSize(true);
    EXPECT_FALSE(core->isFlexible());
    // With scaling off and the size fixed, the same offer comes back unchanged.
    SLayoutSize kept{300, 300, true, true};
    core->fitSize(kept);
    EXPECT_EQ(kept, (SLayoutSize{300, 300, true, true}));
}

}
