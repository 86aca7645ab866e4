// The canvas window's native core: background and erase, the painter's
// draw, the pooled double buffer, windowless children, fonts, keys, and
// what a painter's error leaves behind.
#include "NativeWindowFixture.h"
#include "PaintSurface.h"

#include "korvo/Errors.h"
#include "korvo/gui/native/controls/CoreCanvasWindow.h"
#include "korvo/gui/native/draw/Win32Font.h"
#include "korvo/gui/widgets/CCanvasWindow.h"
#include "korvo/gui/window/GuiKeys.h"
#include "korvo/gui/window/VirtualWindow.h"

#include <functional>
#include <string>
#include <vector>

using korvo::adopt;
using korvo::CColor;
using korvo::CRect;
using korvo::P;
using korvo::gui::CCanvasWindow;
using korvo::gui::ICanvasWindow;
using korvo::gui::ICanvasWindowPainter;
using korvo::gui::IDraw;
using korvo::gui::win32::CCoreCanvasWindow;
using namespace nativetest;

namespace {

// The size goes to both the canvas and the test surfaces, so a surface pixel has the same
// coordinates as the canvas's client pixel.
constexpr int canvasWidth = 40;
constexpr int canvasHeight = 30;
// The surface's starting colour. It differs from the fixed colours the tests paint, so a pixel
// that still has it shows that nothing was drawn there.
constexpr uint32_t untouched = 0x123456u;

// Lets each test give its painting as a lambda. An exception from the lambda passes straight
// through paint(), which the painter error test relies on.
class CFunctionPainter : public korvo::CObject, public virtual ICanvasWindowPainter {
public:
    explicit CFunctionPainter(std::function<void(IDraw*)> paint, bool* destroyed = nullptr)
        : m_paint(std::move(paint))
        , m_destroyed(destroyed)
    {
    }
    ~CFunctionPainter() override
    {
        // The flag belongs to the test and must outlive the painter. Null means that nobody
        // watches for the destruction.
        if (m_destroyed)
            *m_destroyed = true;
    }
    void paint(ICanvasWindow*, IDraw* draw) override { m_paint(draw); }

private:
    std::function<void(IDraw*)> m_paint;
    bool* m_destroyed;
};

// The colour is captured by value, so the painter may outlive this call. It fills the clip, so it
// covers exactly the part being painted, whatever its size.
P<CFunctionPainter> fillingPainter(CColor colour)
{
    return adopt(new CFunctionPainter([colour](IDraw* draw) {
        draw->setColor(colour);
        draw->fillRect(draw->getClipRect());
    }));
}

// A windowless child covering its window's rectangle with the draw's colour
// as it finds it.
class CFillingVirtualWindow : public korvo::CObject, public virtual korvo::gui::IVirtualWindow {
public:
    // Keeps a plain pointer without a reference, so the window must live as long as painting can
    // happen.
    explicit CFillingVirtualWindow(korvo::gui::IWindow* window) : m_window(window) {}

    void paint(IDraw* draw) override
    {
        // Only the size is used: the fill starts at 0,0 and counts on the caller having moved the
        // origin to the child. A child at {10, 10, 5, 5} fills {0, 0, 5, 5} and must appear on
        // canvas pixels 10 to 14.
        const CRect rect = m_window->getRect();
        draw->fillRect({0, 0, rect.width, rect.height});
    }
    bool hitTest(korvo::CPoint) override { return false; }
    // Key down and key up are recorded alike, so one full press adds two entries.
    void processKeyEvent(korvo::gui::IKeyEvent* event) override { keys.push_back(event->getKey()); }
    void mouseMoved(korvo::gui::IMouseMoveEvent*) override {}
    void mouseButton(korvo::gui::IMouseButtonEvent*) override {}
    void mouseCrossed(korvo::gui::IMouseCrossEvent*) override {}
    void dragStarted(korvo::gui::IMouseDragEvent*) override {}
    void dragMoved(korvo::gui::IMouseDragEvent*) override {}
    void dragEnded(korvo::gui::IMouseDragEvent*, bool) override {}
    void filesDropped(korvo::gui::IFileDropEvent*) override {}
    void setFocused(bool) override {}
    korvo::CSize getTextExtent(const korvo::String&, const korvo::PFrail<korvo::gui::IFont>&, int32_t) const override
    {
        return {1, 1};
    }

    std::vector<int32_t> keys;

private:
    korvo::gui::IWindow* m_window;
};

class CanvasWindowCore : public NativeWindowTest {
protected:
    CanvasWindowCore() { windowSystem->registerFactories(); }

    // The core is made before the rectangle is set, so the placement acts on an existing native
    // window and leaves it with an invalidated area. A test that needs a clean update state has to
    // validate the window first.
    P<CCanvasWindow> addCanvas()
    {
        P<CCanvasWindow> canvas = adopt(new CCanvasWindow(frame.get(), nullptr, nullptr, nullptr, nullptr));
        canvas->ensureCore();
        canvas->setRect({0, 0, canvasWidth, canvasHeight});
        return canvas;
    }
    // Gives null when the window's core is of another class. The first test asserts that it is not
    // null.
    static CCoreCanvasWindow* canvasCoreOf(korvo::gui::IWindow* window)
    {
        return dynamic_cast<CCoreCanvasWindow*>(coreOf(window));
    }
    // RECT holds edges, while CRect holds a width and a height. The same four numbers fit both
    // here only because the origin is 0,0.
    static constexpr RECT wholeCanvas{0, 0, canvasWidth, canvasHeight};
};

TEST_F(CanvasWindowCore, isAChildWindowUnderTheParent)
{
    const P<CCanvasWindow> canvas = addCanvas();
    const HWND window = windowOf(canvas.get());
    ASSERT_NE(canvasCoreOf(canvas.get()), nullptr);
    EXPECT_EQ(GetParent(window), windowOf(frame.get()));
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    // The mask keeps other style bits out of the comparison; all four named bits must be set.
    EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE),
              WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE);
}

// Without a painter: the own colour fills the window; without one the
// erase shows the class background; with a painter nothing is erased or
// filled under it, buffered or not.
TEST_F(CanvasWindowCore, backgroundWithAndWithoutColourAndPainter)
{
    // Read at run time because the system colour can differ between setups, and converted so that
    // it compares with surface pixels.
    const uint32_t face = surfaceColour(GetSysColor(COLOR_3DFACE));
    struct Case {
        const char* name;
        bool ownColour;
        bool painter;
        bool doubleBuffered;
        uint32_t expected;
    };
    // The last column is the colour expected at pixel 1,1, which lies in the half the painter
    // covers. So a painter must win over the own colour there, and without a painter the fill or
    // the erase shows.
    const Case cases[] = {
        {"erased with the class background", false, false, false, face},
        {"filled with its own colour", true, false, false, 0x102030u},
        {"own colour, buffered", true, false, true, 0x102030u},
        {"painter only", false, true, false, 0x00FF00u},
        {"painter over own colour", true, true, false, 0x00FF00u},
        {"painter, buffered", false, true, true, 0x00FF00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const P<CCanvasWindow> canvas = addCanvas();
        if (c.ownColour)
            canvas->setBackColor(CColor::fromRGB(0x10, 0x20, 0x30));
        const P<CFunctionPainter> painter = adopt(new CFunctionPainter([](IDraw* draw) {
            // Only the left half: the right half shows whether anything
            // was erased or filled under the painter.
            draw->setColor(CColor::fromRGB(0, 255, 0));
            draw->fillRect({0, 0, canvasWidth / 2, canvasHeight});
        }));
        if (c.painter)
            canvas->setPainter(painter.get());
        canvas->setDoubleBuffered(c.doubleBuffered);
        // The system erases only what was invalidated with erasing; placing
        // the window asked for that.
        RedrawWindow(windowOf(canvas.get()), nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE);
        // Only the cases without a painter ask for an erase. In the others none is pending, so the
        // right half tells what the canvas itself filled.
        if (!c.painter)
            InvalidateRect(windowOf(canvas.get()), nullptr, TRUE);
        CPaintSurface surface(canvasWidth, canvasHeight, untouched);
        surface.paint(windowOf(canvas.get()), wholeCanvas);
        EXPECT_EQ(surface.at(1, 1), c.expected);
        // Pixel 38,28 lies outside the painter's half, which ends before x = 20.
        const uint32_t right = surface.at(canvasWidth - 2, canvasHeight - 2);
        // The right half under a buffered painter is left unchecked: the test makes no promise
        // about pixels the painter leaves alone in a buffer.
        if (c.painter && !c.doubleBuffered) {
            EXPECT_EQ(right, untouched) << "nothing under the painter";
        } else if (!c.painter) {
            EXPECT_EQ(right, c.expected);
        }
    }
}

TEST_F(CanvasWindowCore, painterGetsTheTextColourAndTheClipOfThePart)
{
    const P<CCanvasWindow> canvas = addCanvas();
    canvas->setTextColor(CColor::fromRGB(0xAA, 0xBB, 0xCC));
    for (const bool buffered : {false, true}) {
        SCOPED_TRACE(buffered ? "buffered" : "direct");
        canvas->setDoubleBuffered(buffered);
        // Declared before the painter, whose lambda writes to them by reference during the paint.
        CColor seenColour;
        CRect seenClip;
        const P<CFunctionPainter> painter = adopt(new CFunctionPainter([&](IDraw* draw) {
            seenColour = draw->getColor();
            seenClip = draw->getClipRect();
            // Fills without setting a colour, so the pixels prove that the text colour was really
            // in force and not merely reported.
            draw->fillRect(seenClip);
        }));
        canvas->setPainter(painter.get());
        CPaintSurface surface(canvasWidth, canvasHeight, untouched);
        // The edges 5,6 to 15,16 become a clip at 5,6 that is 10 wide and 10 high. The right and
        // bottom edges are exclusive: 14,15 is the last pixel painted and 15,16 the first left
        // alone.
        surface.paint(windowOf(canvas.get()), RECT{5, 6, 15, 16});
        EXPECT_EQ(seenColour.getValue(), CColor::fromRGB(0xAA, 0xBB, 0xCC).getValue());
        EXPECT_EQ(seenClip, (CRect{5, 6, 10, 10}));
        EXPECT_EQ(surface.at(5, 6), 0xAABBCCu);
        EXPECT_EQ(surface.at(14, 15), 0xAABBCCu);
        EXPECT_EQ(surface.at(15, 16), untouched);
        // The canvas outlives this pass's painter and holds no reference to one set with
        // setPainter, so it must let go before the painter is destroyed.
        canvas->setPainter(nullptr);
    }
}

TEST_F(CanvasWindowCore, paintsAfterTheFirstTakeNoNewDoubleBuffer)
{
    const P<CCanvasWindow> canvas = addCanvas();
    const P<CFunctionPainter> painter = fillingPainter(CColor::fromRGB(1, 2, 3));
    canvas->setPainter(painter.get());
    canvas->setDoubleBuffered(true);
    // The count is compared with its value before the first paint, so only buffers made by these
    // paints matter.
    const size_t before = windowSystem->getCreatedDoubleBufferCount();
    for (int pass = 0; pass < 3; ++pass) {
        CPaintSurface surface(canvasWidth, canvasHeight, untouched);
        surface.paint(windowOf(canvas.get()), wholeCanvas);
        EXPECT_EQ(surface.at(20, 20), 0x010203u);
    }
    // The first pass creates one buffer and the other two reuse it. One idle buffer at the end
    // shows that it went back to the pool after the last paint.
    EXPECT_EQ(windowSystem->getCreatedDoubleBufferCount(), before + 1);
    EXPECT_EQ(windowSystem->getIdleDoubleBufferCount(), 1u);
}

// Guards against a painter's error skipping EndPaint (the paint context
// kept its clip) and the buffer's return to the pool.
TEST_F(CanvasWindowCore, aPainterErrorPassesOutAfterTheCleanUp)
{
    const P<CCanvasWindow> canvas = addCanvas();
    const P<CFunctionPainter> painter = adopt(new CFunctionPainter([](IDraw* draw) {
        draw->fillRect(draw->getClipRect());
        throw korvo::CError(korvo::String::fromLatin1Literal("painter failed"));
    }));
    canvas->setPainter(painter.get());
    // Direct painting has to come first: it expects no idle buffer, and the buffered pass leaves
    // one in the pool.
    for (const bool buffered : {false, true}) {
        SCOPED_TRACE(buffered ? "buffered" : "direct");
        canvas->setDoubleBuffered(buffered);
        CPaintSurface surface(canvasWidth, canvasHeight, untouched);
        // The part is 10 by 10, so a clip left behind would give extents of 10 and 10 below
        // instead of the full 40 and 30.
        EXPECT_THROW(surface.paint(windowOf(canvas.get()), RECT{2, 3, 12, 13}), korvo::CError);
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
        cairo_clip_extents(surface.cairo(), &left, &top, &right, &bottom);
        EXPECT_EQ(right - left, canvasWidth) << "EndPaint restores the context";
        EXPECT_EQ(bottom - top, canvasHeight);
        EXPECT_EQ(windowSystem->getIdleDoubleBufferCount(), buffered ? 1u : 0u);
    }
}

TEST_F(CanvasWindowCore, replacingAKeptPainterReleasesItOnce)
{
    const P<CCanvasWindow> canvas = addCanvas();
    bool destroyed = false;
    P<CFunctionPainter> kept = adopt(new CFunctionPainter([](IDraw*) {}, &destroyed));
    canvas->setKeptPainter(kept.get());
    {
        // The scope ends this reference before the painter's destruction is checked; held longer,
        // it could keep the painter alive.
        const korvo::PFrail<ICanvasWindowPainter> fromCore = canvasCoreOf(canvas.get())->getPainter();
        EXPECT_TRUE(fromCore.holdsReference());
        EXPECT_EQ(fromCore.get(), kept.get());
    }
    const P<CFunctionPainter> plain = fillingPainter(CColor());
    canvas->setPainter(plain.get());
    EXPECT_FALSE(canvasCoreOf(canvas.get())->getPainter().holdsReference());
    // The test's own reference still keeps the painter alive. A reference released twice by the
    // canvas would have destroyed it already.
    EXPECT_FALSE(destroyed);
    // Drops the last reference, so a painter that survives this is still held by the front or the
    // core.
    kept.reset();
    EXPECT_TRUE(destroyed) << "front and core both let go of it";
}

// The painter's colour and origin must not reach the windowless children.
TEST_F(CanvasWindowCore, childrenPaintOnTopWithTheStateBeforeThePainter)
{
    const P<CCanvasWindow> canvas = addCanvas();
    canvas->setTextColor(CColor::fromRGB(0, 0, 0xFF));
    const P<testsupport::CTestWindow> childWindow = testsupport::makeWindow<testsupport::CTestWindow>("child");
    // Covers pixels 10 to 14 both ways. Had the painter's shift of -3 leaked, the child would
    // cover 7 to 11, turning 9,9 blue and leaving 14,14 red.
    childWindow->setRect({10, 10, 5, 5});
    const P<CFillingVirtualWindow> child = adopt(new CFillingVirtualWindow(childWindow.get()));
    const P<korvo::gui::IVirtualWindowParent> parent = korvo::mustCast<korvo::gui::IVirtualWindowParent>(
        canvas->queryCoreObject(korvo::String::fromLatin1Literal(korvo::gui::virtualWindowParentKey)).get());
    ASSERT_NE(parent, nullptr);
    parent->addChild(childWindow.get(), child.get(), 0);
    const P<CFunctionPainter> painter = adopt(new CFunctionPainter([](IDraw* draw) {
        draw->setColor(CColor::fromRGB(255, 0, 0));
        draw->fillRect(draw->getClipRect());
        draw->translate({-3, -3});
    }));
    canvas->setPainter(painter.get());
    CPaintSurface surface(canvasWidth, canvasHeight, untouched);
    surface.paint(windowOf(canvas.get()), wholeCanvas);
    EXPECT_EQ(surface.at(0, 0), 0xFF0000u);
    EXPECT_EQ(surface.at(10, 10), 0x0000FFu);
    EXPECT_EQ(surface.at(14, 14), 0x0000FFu);
    EXPECT_EQ(surface.at(9, 9), 0xFF0000u);
    // Taken out while the child and its window still exist, since both are destroyed before the
    // canvas.
    parent->removeChild(child.get());
}

TEST_F(CanvasWindowCore, keysReachTheFocusedChildOnlyWithoutRepeat)
{
    const P<CCanvasWindow> canvas = addCanvas();
    const P<testsupport::CTestWindow> childWindow = testsupport::makeWindow<testsupport::CTestWindow>("child");
    // The canvas passes keys to the child whose window has the focus, so without this the child
    // would get none.
    childWindow->setHasFocus(true);
    const P<CFillingVirtualWindow> child = adopt(new CFillingVirtualWindow(childWindow.get()));
    const P<korvo::gui::IVirtualWindowParent> parent = korvo::mustCast<korvo::gui::IVirtualWindowParent>(
        canvas->queryCoreObject(korvo::String::fromLatin1Literal(korvo::gui::virtualWindowParentKey)).get());
    parent->addChild(childWindow.get(), child.get(), 0);
    const HWND window = windowOf(canvas.get());
    // The low word of lParam is the repeat count: 2 marks a repeat, which must be dropped, and 1 a
    // single press.
    SendMessageW(window, WM_KEYDOWN, 'A', 2);
    EXPECT_TRUE(child->keys.empty()) << "a repeated key";
    EXPECT_EQ(SendMessageW(window, WM_KEYDOWN, 'A', 1), 0);
    SendMessageW(window, WM_KEYUP, 'A', 1);
    // One key down and one key up. SendMessageW returns only after the window has handled the
    // message, so no pumping is needed.
    EXPECT_EQ(child->keys.size(), 2u);
    parent->removeChild(child.get());
}

TEST_F(CanvasWindowCore, setFontStoresWithoutRepaintUnlessAsked)
{
    const P<CCanvasWindow> canvas = addCanvas();
    const HWND window = windowOf(canvas.get());
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)), GetStockObject(DEFAULT_GUI_FONT));
    const HGDIOBJ font = GetStockObject(SYSTEM_FONT);
    int paints = 0;
    const P<CFunctionPainter> counting = adopt(new CFunctionPainter([&](IDraw*) { ++paints; }));
    canvas->setPainter(counting.get());
    // Clears what creation and placement invalidated, so an update area found later can only come
    // from WM_SETFONT.
    ValidateRect(window, nullptr);
    // An lParam of 0 asks for no redraw.
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)), font);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE)) << "no repaint asked for";
    // Catches a repaint done at once, which would leave no update area for the check above to
    // find.
    EXPECT_EQ(paints, 0);
    canvas->setPainter(nullptr);
}

// Guards against the font set before the core existed being lost: the base
// hands it over before the canvas answers WM_SETFONT.
TEST_F(CanvasWindowCore, keepsTheFontTheFrontHadBeforeItsCore)
{
    const HGDIOBJ systemFont = GetStockObject(SYSTEM_FONT);
    const P<korvo::gui::IFont> font =
        adopt<korvo::gui::IFont>(new korvo::gui::win32::CFont(static_cast<HFONT>(systemFont), nullptr, false));
    // Built without a parent, so that the font is set while there is no core; the core comes only
    // after the canvas joins the frame.
    const P<CCanvasWindow> canvas = adopt(new CCanvasWindow(nullptr, nullptr));
    canvas->setFont(font.get());
    frame->addChild(canvas.get(), nullptr);
    canvas->ensureCore();
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageW(windowOf(canvas.get()), WM_GETFONT, 0, 0)), systemFont);
}

}
