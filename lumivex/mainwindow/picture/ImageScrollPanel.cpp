/*
 * Shows a picture on a scrolling canvas and turns each zoom request into a new layout, followed
 * where needed by a new scroll position. A zoom is only a stored number until the layout reaches
 * doFitSize, which works out the canvas size from the picture, the offer and the zoom. The scale
 * is never stored but read back from the canvas's client width, so anything needed from the old
 * view has to be read before layOutParent, and anything about the new one after it. Painting and
 * mouse events arrive at the canvas, which serves them itself or shares them with an installed
 * edit listener.
 */
#include "lumivex/mainwindow/picture/ImageScrollPanel.h"

#include "korvo/Cast.h"
#include "korvo/gui/draw/FocusFrame.h"
#include "korvo/gui/layout/CLayerLayout.h"
#include "korvo/gui/layout/CLayoutGroup.h"
#include "korvo/gui/layout/LayoutItem.h"
#include "lumivex/mainwindow/picture/ImageViewGeometry.h"
#include "lumivex/shell/NativeWindowHandle.h"
#include "winapi/user32.h"

namespace lvx {

namespace {

constexpr double horizontalStepFactor = 0.3;
constexpr uint32_t panelBackColour = 0xFFFFFF;
constexpr uint32_t focusFrameColour = 0x000000;
// The largest part of a shrunk picture kept scaled (16 MB); a larger part
// is scaled at each paint.
constexpr int64_t largestScaledPixels = int64_t{4} << 20;

}

CImageScrollPanel::CImageScrollPanel(korvo::gui::ILayoutGroup* layoutParent)
    : CScrollPanel(nullptr, nullptr)
    , m_layoutParent(layoutParent)
{
    const korvo::P<korvo::gui::IScrollContentPanel> content = getContentPanel();
    content->setLayout(korvo::gui::createLayerLayout().get());
    m_innerWindow = korvo::adopt(new CInnerWindow(content.get()));
    setWheelScrolling(true);
    setHorzScrollFactor(horizontalStepFactor);
    watchLayoutParent(true);
}

CImageScrollPanel::~CImageScrollPanel()
{
    // A parent that is still alive must drop the panel from its listeners, or it would later
    // notify a destroyed object.
    watchLayoutParent(false);
    // The canvas points at an installed module without a reference, so the module is taken off
    // before the window is disposed.
    m_innerWindow->setEditListener(nullptr);
    CWindow::dispose();
}

void CImageScrollPanel::setImage(korvo::gui::IImage* image, bool resetZoom)
{
    m_image = image;
    // Without a reset the next layout applies the zoom in force to the new picture.
    if (resetZoom)
        m_zoom = minimumZoom;
    m_innerWindow->setImage(image);
}

void CImageScrollPanel::setZoom(double zoom)
{
    m_zoom = clampZoom(zoom);
}

double CImageScrollPanel::getScale() const
{
    return m_innerWindow->getScale();
}

void CImageScrollPanel::zoomBy(double factor)
{
    // The centre has to be taken at the old scale, before the layout changes it. Example: a 1000
    // pixel wide picture on a 500 pixel canvas has scale 0.5, so an unscrolled 500 pixel view has
    // its centre at picture x = 250 / 0.5 = 500. Once the canvas is 1000 wide the scale is 1.0,
    // and the scroll position becomes 500 - 250 = 250.
    const korvo::CRect visible = getVisibleRect();
    const CImagePoint centre = viewCentre(visible, getViewSizeFor({visible.width, visible.height}), getScale());
    m_zoom = clampZoom(m_zoom * factor);
    layOutParent();
    // At zoom 1 the whole picture is in view.
    if (m_zoom == minimumZoom)
        return;
    // Read again, because scroll bars that came or went with the new canvas size change the view.
    const korvo::CRect after = getVisibleRect();
    setScrollPosition(scrollToCentre(centre, after, getViewSizeFor({after.width, after.height}), getScale()));
}

void CImageScrollPanel::zoomToFit()
{
    m_zoom = minimumZoom;
    layOutParent();
}

void CImageScrollPanel::zoomToRect(double x1, double y1, double x2, double y2, double factor)
{
    m_zoom = zoomForSpan(getImageSize().width, x1, x2, factor);
    layOutParent();
    // Scale and visible rectangle both follow from the canvas that the new zoom produced, hence
    // the layout first.
    setScrollPosition(scrollToShowRect(x1, y1, x2, y2, getScale(), getVisibleRect()));
}

void CImageScrollPanel::setEditListener(IEditListener* listener)
{
    m_innerWindow->setEditListener(listener);
}

void CImageScrollPanel::repaint()
{
    invalidate(nullptr, true);
    update();
}

CImagePoint CImageScrollPanel::windowToImage(int32_t x, int32_t y)
{
    // The qualifier is needed: the member of the same name hides the free function.
    return lvx::windowToImage({x, y}, getScale());
}

korvo::CPoint CImageScrollPanel::imageToWindow(double x, double y)
{
    return lvx::imageToWindow({x, y}, getScale());
}

korvo::P<korvo::gui::IImage> CImageScrollPanel::getImage()
{
    return m_image;
}

void CImageScrollPanel::paintImage(korvo::gui::IDraw* draw)
{
    m_innerWindow->paintImage(draw);
}

void CImageScrollPanel::captureMouse(korvo::gui::IMouseButtonEvent* event)
{
    m_innerWindow->captureMouse(event);
}

void CImageScrollPanel::mouseMoveHook(korvo::gui::IMouseMoveEvent*)
{
}

korvo::CRect CImageScrollPanel::getVisibleRect() const
{
    return CScrollPanel::getVisibleRect();
}

korvo::CSize CImageScrollPanel::getImageSize()
{
    return m_image ? m_image->getSize() : korvo::CSize{};
}

void CImageScrollPanel::doInvalidateLayout()
{
    // A size that stayed set would make doFitSize skip the computation and keep the canvas at the
    // size for the old offer or zoom.
    m_innerWindow->forgetDisplaySize();
    CScrollPanel::doInvalidateLayout();
}

bool CImageScrollPanel::doIsFlexible()
{
    return true;
}

void CImageScrollPanel::doFitSize(korvo::gui::SLayoutSize& size)
{
    const korvo::CSize offer{size.width, size.height};
    // The first offer after the size was forgotten decides the canvas size; later offers reuse it
    // and change only the panel's answer. A size with a zero side counts as not set.
    if (!m_innerWindow->hasDisplaySize())
        m_innerWindow->setDisplaySize(getViewSizeFor(computeDisplaySize(getImageSize(), offer, m_zoom)));
    const korvo::CSize answer = fitPanelSize(offer, m_innerWindow->getDisplaySize(),
                                             [this](korvo::CSize panel) { return getViewSizeFor(panel); });
    size.width = answer.width;
    size.height = answer.height;
}

void CImageScrollPanel::objectDestroyed(korvo::IBase*)
{
    // The panel registers with this one object only, so the argument need not be checked.
    m_layoutParent = nullptr;
}

void CImageScrollPanel::layOutParent()
{
    // zoomBy and zoomToRect read the scale right after this call and rely on the canvas having its
    // new size by then.
    if (auto* item = korvo::cast<korvo::gui::ILayoutItem>(m_layoutParent))
        item->doLayout();
}

void CImageScrollPanel::watchLayoutParent(bool watch)
{
    // A window and a plain layout group keep separate listener lists. Both calls, with true and
    // with false, must see the same parent so that the removal matches the registration; a parent
    // of neither kind is not watched.
    if (auto* window = korvo::cast<korvo::gui::IWindow>(m_layoutParent)) {
        if (watch)
            window->addDestructListener(this);
        else
            window->removeDestructListener(this);
    } else if (auto* group = dynamic_cast<korvo::gui::CLayoutGroup*>(m_layoutParent)) {
        if (watch)
            group->addGroupDestructListener(this);
        else
            group->removeGroupDestructListener(this);
    }
}

CImageScrollPanel::CInnerWindow::CInnerWindow(korvo::gui::IWindow* parent)
    : CCanvasWindow(parent, nullptr, nullptr, nullptr, nullptr)
{
    setDoubleBuffered(true);
    setBackColor(korvo::CColor(panelBackColour));
    // No module is set yet, so this just installs the window as its own painter and mouse
    // listener.
    setEditListener(nullptr);
    addFocusListener(this);
}

CImageScrollPanel::CInnerWindow::~CInnerWindow()
{
    removeFocusListener(this);
    // The base class outlives this part of the object and must not be left with it as painter.
    setPainter(nullptr);
}

void CImageScrollPanel::CInnerWindow::setImage(korvo::gui::IImage* image)
{
    m_image = image;
    m_scaledImage.forget();
    forgetDisplaySize();
}

void CImageScrollPanel::CInnerWindow::forgetDisplaySize()
{
    m_displaySize = {0, 0, false, false};
}

void CImageScrollPanel::CInnerWindow::setDisplaySize(korvo::CSize size)
{
    m_displaySize = {size.width, size.height, true, true};
}

void CImageScrollPanel::CInnerWindow::setEditListener(IEditListener* listener)
{
    // The previous module leaves first, so after a swap just the new one is notified.
    if (m_editListener) {
        removeMouseButtonListener(m_editListener);
        removeMouseMoveListener(m_editListener);
    }
    m_editListener = listener;
    if (listener) {
        // There is a single painter, so from here on the picture appears only if the module draws
        // it, for which the panel offers paintImage.
        setPainter(listener);
        addMouseButtonListener(listener);
        addMouseMoveListener(listener);
        return;
    }
    setPainter(this);
    // Our own listeners stay registered while a module is installed; add
    // them once.
    removeMouseButtonListener(this);
    removeMouseMoveListener(this);
    addMouseButtonListener(this);
    addMouseMoveListener(this);
}

double CImageScrollPanel::CInnerWindow::getScale() const
{
    // Taken from the width alone; rounding can make the height differ slightly. A 1000 x 667
    // picture on a 300 x 200 canvas has 0.3 across and about 0.29985 down.
    return viewScale(getClientRect().width, m_image ? m_image->getSize().width : 0);
}

void CImageScrollPanel::CInnerWindow::paintImage(korvo::gui::IDraw* draw)
{
    if (!m_image || !draw)
        return;
    const korvo::CRect client = getClientRect();
    // Only the part painted is scaled: of a zoomed picture, the part in view.
    korvo::CRect painted;
    korvo::CRect::intersect(painted, draw->getClipRect(), client);
    // Counted from the client's corner, as scaledPart expects, while `painted` stays in the
    // coordinates of the draw target.
    const korvo::CRect part{painted.x - client.x, painted.y - client.y, painted.width, painted.height};
    if (part.width > 0 && part.height > 0) {
        korvo::CPoint origin;
        if (korvo::gui::IImage* scaled = scaledPart({client.width, client.height}, part, origin)) {
            // The kept piece may be larger than the part. With the piece starting at (350, 250)
            // and the part at (400, 300), drawing starts at (50, 50) inside the piece.
            const korvo::CRect source{part.x - origin.x, part.y - origin.y, part.width, part.height};
            const bool whole = source == korvo::CRect{0, 0, scaled->getSize().width, scaled->getSize().height};
            draw->drawImage({painted.x, painted.y}, scaled, whole ? nullptr : &source);
        } else {
            draw->drawImageScaled(client, m_image.get(), nullptr);
        }
    }
    // Drawn last, so that the picture does not cover the frame; without a picture the early return
    // leaves the frame out too.
    if (hasFocus()) {
        draw->setColor(korvo::CColor(focusFrameColour));
        drawFocusFrame(*draw, getClientRect());
    }
}

korvo::gui::IImage* CImageScrollPanel::CInnerWindow::scaledPart(korvo::CSize size, const korvo::CRect& part,
                                                                korvo::CPoint& origin)
{
    const korvo::CSize full = m_image->getSize();
    // Neither side may be larger than the picture's and at least one must be smaller: at equal
    // size there is nothing to scale.
    const bool shrunk = size.width > 0 && size.height > 0 && size.width <= full.width && size.height <= full.height
        && (size.width < full.width || size.height < full.height);
    // Multiplied in 64 bits, as two large sides can overflow 32. The limit is 4194304 pixels: a
    // part of 2560 x 1440 (3686400) is kept, one of 3840 x 2160 (8294400) is not.
    if (!shrunk || int64_t{part.width} * part.height > largestScaledPixels) {
        m_scaledImage.forget();
        return nullptr;
    }
    // The caller gets no reference of its own, so the pointer is good only until the kept piece is
    // replaced or forgotten; paintImage uses it at once.
    return &m_scaledImage.partHolding(*m_image, size, part, origin);
}

void CImageScrollPanel::CInnerWindow::captureMouse(korvo::gui::IMouseButtonEvent* event)
{
    if (!event)
        return;
    const int32_t action = event->getAction();
    if (action == korvo::gui::mouseButtonDown) {
        const HWND window = nativeWindowOf(this);
        if (!window)
            return;
        if (GetCapture())
            ReleaseCapture();
        // With the capture, mouse moves keep arriving here while a drag leaves the window.
        SetCapture(window);
    } else if (action == korvo::gui::mouseButtonUp) {
        ReleaseCapture();
    }
}

void CImageScrollPanel::CInnerWindow::paint(korvo::gui::ICanvasWindow*, korvo::gui::IDraw* draw)
{
    paintImage(draw);
}

void CImageScrollPanel::CInnerWindow::focusChanged(korvo::gui::IWindow*)
{
    // Gaining and losing the focus both change the frame that paintImage draws.
    redraw(nullptr, false);
}

void CImageScrollPanel::CInnerWindow::mouseButton(korvo::gui::IMouseButtonEvent* event)
{
    captureMouse(event);
}

void CImageScrollPanel::CInnerWindow::mouseMoved(korvo::gui::IMouseMoveEvent*)
{
}

korvo::gui::SLayoutSize CImageScrollPanel::CInnerWindow::doGetSizeLimit(int32_t)
{
    return m_displaySize;
}

}
