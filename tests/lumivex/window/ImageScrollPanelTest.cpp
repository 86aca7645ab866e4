// The picture view on the display with the native window system: the
// picture read back from the screen at zoom 1 and zoomed in, the canvas's
// size after a zoom, scrolling, and the mouse capture of a button press.
#include "lumivex/mainwindow/picture/ImageScrollPanel.h"

// GoogleTest before the X11 headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include "NativeWindowPackages.h"
#include "korvo/PackageManager.h"
#include "korvo/System.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "korvo/gui/layout/CGrowLayout.h"
#include "korvo/gui/layout/CGrowLayoutParams.h"
#include "korvo/gui/window/CFrameWindow.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "support/display/PumpMessages.h"
#include "support/display/ScreenPixels.h"

#include <gdk/gdkx.h>

#include <cstring>

namespace {

using korvo::adopt;
using korvo::CPoint;
using korvo::CSize;
using korvo::P;

constexpr int blankScrollFrame = 1;
constexpr CSize pictureSize{800, 600};
constexpr CSize areaSize{400, 300};

constexpr uint32_t red = 0xFF0000u;
constexpr uint32_t green = 0x00FF00u;
constexpr uint32_t blue = 0x0000FFu;
constexpr uint32_t yellow = 0xFFFF00u;

// The colour (0x00RRGGBB) of the picture's quarter the point lies in.
uint32_t quarterColour(int32_t x, int32_t y)
{
    const bool right = x >= pictureSize.width / 2;
    const bool bottom = y >= pictureSize.height / 2;
    return bottom ? (right ? yellow : blue) : (right ? green : red);
}

// An opaque picture in the program's working format, one colour per quarter.
P<korvo::gui::CRGBAImage> quarteredPicture()
{
    const P<korvo::gui::CRGBAPixelFormat> format = korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
    P<korvo::gui::CRGBAImage> image = adopt(new korvo::gui::CRGBAImage(*format, pictureSize));
    uint8_t* data = image->getData();
    for (int32_t y = 0; y < pictureSize.height; ++y) {
        for (int32_t x = 0; x < pictureSize.width; ++x) {
            const uint32_t pixel = 0xFF000000u | quarterColour(x, y);
            std::memcpy(data + static_cast<size_t>((y * pictureSize.width + x) * 4), &pixel, 4);
        }
    }
    return image;
}

// A tool module that paints the picture through the view and marks a
// square over it in black.
class CMarkingModule : public korvo::CObject, public virtual lvx::IEditListener {
public:
    explicit CMarkingModule(lvx::IImagePanel& view) : m_view(view) {}

    void paint(korvo::gui::ICanvasWindow*, korvo::gui::IDraw* draw) override
    {
        m_view.paintImage(draw);
        draw->setColor(korvo::CColor(0));
        draw->fillRect({10, 10, 20, 20});
    }
    void mouseButton(korvo::gui::IMouseButtonEvent*) override {}
    void mouseMoved(korvo::gui::IMouseMoveEvent*) override {}

private:
    lvx::IImagePanel& m_view;
};

class ImageScrollPanelOnScreen : public testing::Test {
protected:
    ImageScrollPanelOnScreen()
    {
        windowtest::startNativeWindowPackages();

        frame = adopt(new korvo::gui::CFrameWindow(blankScrollFrame, korvo::String::fromLatin1Literal("view"),
                                                   nullptr, nullptr, nullptr));
        frame->setLayout(korvo::gui::createGrowLayout(korvo::gui::growVertical).get());
        panel = adopt(new lvx::CImageScrollPanel(frame.get()));
        panel->setLayoutParams(adopt(new korvo::gui::CGrowLayoutParams(1, 1, 0.5, 0.5)).get());
        frame->addChild(panel.get(), nullptr);
        const CSize outer = frame->clientToWindowSize(areaSize);
        frame->setRect({40, 40, outer.width, outer.height});
        frame->setVisible(true);
        panel->setImage(picture.get(), true);
        frame->doLayout();
    }
    ~ImageScrollPanelOnScreen() override
    {
        frame->dispose();
        panel = nullptr;
        frame = nullptr;
        korvo::IPackageManager::global->stopAllPackages();
        korvo::IPackageManager::global = nullptr;
    }

    HWND canvasWindow() { return lvx::nativeWindowOf(&panel->getInnerWindow()); }
    // The screen colour at a point of the view (the panel's client area).
    uint32_t shownInView(CPoint point)
    {
        POINT screen{point.x, point.y};
        ClientToScreen(lvx::nativeWindowOf(panel.get()), &screen);
        return displaytest::screenPixel(gdk_x11_get_default_xdisplay(), screen.x, screen.y);
    }
    // Waits until the view shows the colour at the point.
    ::testing::AssertionResult showsInView(CPoint point, uint32_t colour)
    {
        if (displaytest::pumpUntil([&] { return shownInView(point) == colour; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "at " << point.x << "," << point.y << " shown " << std::hex
                                             << shownInView(point) << " instead of " << colour;
    }

    P<korvo::gui::CRGBAImage> picture = quarteredPicture();
    P<korvo::gui::CFrameWindow> frame;
    P<lvx::CImageScrollPanel> panel;
};

TEST_F(ImageScrollPanelOnScreen, showsTheWholePictureFittedAtZoom1)
{
    EXPECT_EQ(panel->getInnerWindow().getSize(), areaSize);
    EXPECT_EQ(panel->getViewSize(), areaSize);
    EXPECT_DOUBLE_EQ(panel->getScale(), 0.5);
    for (const CPoint point : {CPoint{5, 5}, CPoint{195, 145}, CPoint{205, 5}, CPoint{395, 145}, CPoint{5, 155},
                               CPoint{195, 295}, CPoint{205, 155}, CPoint{394, 294}}) {
        EXPECT_TRUE(showsInView(point, quarterColour(point.x * 2, point.y * 2)));
    }
}

TEST_F(ImageScrollPanelOnScreen, zoomingInGrowsTheCanvasBeyondTheViewAndScrollsToItsCentre)
{
    panel->zoomBy(2.0);
    EXPECT_EQ(panel->getInnerWindow().getSize(), (CSize{800, 600}));
    RECT client{};
    GetClientRect(canvasWindow(), &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    // The bars take their room from the view.
    const CSize view = panel->getViewSize();
    EXPECT_LT(view.width, areaSize.width);
    EXPECT_LT(view.height, areaSize.height);
    // The picture's centre stays at the view's centre.
    const CPoint centre{view.width / 2, view.height / 2};
    EXPECT_TRUE(showsInView({centre.x - 10, centre.y - 10}, red));
    EXPECT_TRUE(showsInView({centre.x + 10, centre.y - 10}, green));
    EXPECT_TRUE(showsInView({centre.x - 10, centre.y + 10}, blue));
    EXPECT_TRUE(showsInView({centre.x + 10, centre.y + 10}, yellow));
}

TEST_F(ImageScrollPanelOnScreen, atTheLargestZoomTheCanvasIs20TimesTheFittedSize)
{
    for (int step = 0; step < 15; ++step)
        panel->zoomBy(1.3);
    ASSERT_EQ(panel->getZoom(), 20.0);
    EXPECT_EQ(panel->getInnerWindow().getSize(), (CSize{8000, 6000}));
    const CSize view = panel->getViewSize();
    EXPECT_TRUE(showsInView({view.width / 2 - 10, view.height / 2 - 10}, red));
    EXPECT_TRUE(showsInView({view.width / 2 + 10, view.height / 2 + 10}, yellow));
}

TEST_F(ImageScrollPanelOnScreen, scrollsTheZoomedPicture)
{
    panel->zoomBy(2.0);
    const CSize view = panel->getViewSize();
    panel->setScrollPosition({800 - view.width, 600 - view.height});
    EXPECT_EQ(panel->getVisibleRect(), (korvo::CRect{800 - view.width, 600 - view.height, view.width, view.height}));
    EXPECT_TRUE(showsInView({3, 3}, yellow));
    EXPECT_TRUE(showsInView({view.width - 3, view.height - 3}, yellow));
    panel->setScrollPosition({0, 0});
    EXPECT_TRUE(showsInView({3, 3}, red));
}

TEST_F(ImageScrollPanelOnScreen, zoomsToAPictureRectangle)
{
    // A 100-pixel-wide rectangle around the blue quarter's corner.
    panel->zoomToRect(350.0, 300.0, 450.0, 400.0, 1.0);
    EXPECT_DOUBLE_EQ(panel->getZoom(), 8.0);
    EXPECT_EQ(panel->getInnerWindow().getSize(), (CSize{3200, 2400}));
    const CSize view = panel->getViewSize();
    // The rectangle's centre (400, 350), on the border of the blue and the
    // yellow quarter, is the view's centre; the view shows picture rows
    // 332 to 368, all in the lower half.
    for (const int32_t y : {3, view.height / 2, view.height - 3}) {
        EXPECT_TRUE(showsInView({view.width / 2 - 3, y}, blue));
        EXPECT_TRUE(showsInView({view.width / 2 + 3, y}, yellow));
    }
}

TEST_F(ImageScrollPanelOnScreen, anInstalledModulePaintsTheCanvasUntilItIsRemoved)
{
    EXPECT_TRUE(showsInView({15, 15}, red));
    const P<CMarkingModule> module = adopt(new CMarkingModule(*panel));
    panel->setEditListener(module.get());
    panel->repaint();
    EXPECT_TRUE(showsInView({15, 15}, 0x000000u));
    EXPECT_TRUE(showsInView({45, 45}, red));
    panel->setEditListener(nullptr);
    panel->repaint();
    EXPECT_TRUE(showsInView({15, 15}, red));
}

TEST_F(ImageScrollPanelOnScreen, aButtonPressTakesTheMouseFromAnyWindowAndItsReleaseGivesItBack)
{
    const HWND frameWindow = lvx::nativeWindowOf(frame.get());
    const HWND canvas = canvasWindow();
    ASSERT_NE(canvas, nullptr);
    SetCapture(frameWindow);
    ASSERT_EQ(GetCapture(), frameWindow);

    korvo::gui::IWindow* source = &panel->getInnerWindow();
    const auto press = [&](int32_t action) {
        const auto event =
            adopt(new korvo::gui::CMouseButtonEvent(source, korvo::gui::mouseButtonRight, action, CPoint{10, 10}));
        panel->captureMouse(event.get());
    };
    press(korvo::gui::mouseButtonDown);
    EXPECT_EQ(GetCapture(), canvas);
    press(korvo::gui::mouseButtonClick);
    press(korvo::gui::mouseButtonDoubleClick);
    EXPECT_EQ(GetCapture(), canvas);
    press(korvo::gui::mouseButtonUp);
    EXPECT_EQ(GetCapture(), nullptr);
    // The canvas's own listener does the same for a press that reaches it.
    const auto down = adopt(new korvo::gui::CMouseButtonEvent(source, korvo::gui::mouseButtonLeft,
                                                              korvo::gui::mouseButtonDown, CPoint{10, 10}));
    panel->getInnerWindow().mouseButton(down.get());
    EXPECT_EQ(GetCapture(), canvas);
    ReleaseCapture();
}

}
