/*
 * Shows a picture centred in a native window and answers the layout's questions about its size.
 * The front's picture and flags are copied at construction; later changes arrive through setters
 * that only store the value. A paint pass works out the shown size and origin from the stored
 * picture, then draws straight to the window or, for a picture that is not opaque, through a
 * pooled double buffer. The window class has no background and erasing is suppressed, so the paint
 * pass has to cover the client area itself.
 */
#include "korvo/gui/native/controls/CoreImageDisplay.h"

#include "korvo/ScopeExit.h"
#include "korvo/gui/native/BufferingWindowSystem.h"
#include "korvo/gui/native/CoreWindowClass.h"
#include "korvo/gui/native/controls/ControlCreation.h"
#include "korvo/gui/native/draw/DCDraw.h"
#include "korvo/gui/widgets/ImageDisplayFit.h"

#include <vector>

namespace korvo::gui::win32 {

namespace {

// The parts of the client area around the shown picture; empty ones are
// left out.
std::vector<CRect> bordersAround(const CRect& client, CPoint origin, CSize shown)
{
    // The side strips run the full height and the other two the full width, so they may overlap in
    // the corners, where the same colour is filled twice. With a client of 100 by 50 and a picture
    // of 40 by 50 at (30, 0), the left strip is 30 wide, the right one 100 - 30 - 40 = 30, and the
    // top and bottom ones have height 0 and drop out.
    const CRect candidates[] = {
        {0, 0, origin.x, client.height},
        {0, 0, client.width, origin.y},
        {origin.x + shown.width, 0, client.width - origin.x - shown.width, client.height},
        {0, origin.y + shown.height, client.width, client.height - origin.y - shown.height},
    };
    std::vector<CRect> borders;
    for (const CRect& candidate : candidates) {
        if (candidate.width > 0 && candidate.height > 0)
            borders.push_back(candidate);
    }
    return borders;
}

}

P<CCoreImageDisplay> CCoreImageDisplay::create(IImageDisplay* front, IWin32WindowSystem* windowSystem)
{
    registerCoreWindowClass(className, CS_DBLCLKS, EClassBackground::none);
    return createControlCore<CCoreImageDisplay>(front, windowSystem, SControlClass{className});
}

CCoreImageDisplay::CCoreImageDisplay(IImageDisplay* front, IWin32WindowSystem* windowSystem, HWND window)
    : CCoreWindow(window, front, windowSystem)
    , m_image(front->getImage())
    , m_scaleToFit(front->isScaleToFit())
    , m_fixedSize(front->isFixedSize())
{
}

void CCoreImageDisplay::setScaleToFit(bool scaleToFit)
{
    m_scaleToFit = scaleToFit;
}

void CCoreImageDisplay::setFixedSize(bool fixedSize)
{
    m_fixedSize = fixedSize;
}

void CCoreImageDisplay::setImage(IImage* image)
{
    m_image = image;
}

P<IImage> CCoreImageDisplay::getImage() const
{
    return m_image;
}

SLayoutSize CCoreImageDisplay::getSizeLimit(int32_t type)
{
    return imageDisplaySizeLimit(m_image.get(), m_scaleToFit, type);
}

bool CCoreImageDisplay::isFlexible()
{
    return !m_fixedSize;
}

void CCoreImageDisplay::fitSize(SLayoutSize& size)
{
    fitImageDisplaySize(m_image.get(), m_scaleToFit, m_fixedSize, size);
}

bool CCoreImageDisplay::handleMessage(LRESULT& result, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return CCoreWindow::handleMessage(result, message, wParam, lParam);
    paint();
    result = 0;
    return true;
}

// Claims the background as erased without drawing, since the paint pass fills whatever the picture
// leaves free. An erase beforehand would show as flicker.
bool CCoreImageDisplay::onEraseBackground(LRESULT& result, HDC)
{
    result = 1;
    return true;
}

void CCoreImageDisplay::paint()
{
    RECT update{};
    // Without an update area there is nothing to paint; FALSE keeps this query from triggering an
    // erase.
    if (!GetUpdateRect(m_window, &update, FALSE))
        return;
    PAINTSTRUCT paintInfo{};
    const HDC dc = BeginPaint(m_window, &paintInfo);
    if (!dc)
        return;
    // Guards run in reverse: the buffer goes back and the drawing is
    // destroyed before EndPaint, also when drawing throws.
    const TScopeExit endPaint([&] { EndPaint(m_window, &paintInfo); });
    const P<CDCDraw> draw = adopt(new CDCDraw(dc));
    CColor background;
    if (!getBackColor(background))
        background = CColor(defaultBackground);
    const CRect client = getClientRect();
    // Held for the pass, whatever a drawing call does to the core.
    const P<IImage> image = m_image;
    if (!image) {
        draw->setColor(background);
        draw->fillRect(client);
        return;
    }

    IWin32WindowSystem* pool = bufferingWindowSystem(m_windowSystem.get());
    // An opaque picture hides what was below it and can go straight to the window. Other pictures
    // need the background beneath them first, and the buffer keeps that half-finished state off
    // the screen.
    const P<CDoubleBuffer> buffer = image->isOpaque() ? P<CDoubleBuffer>() : pool->getDoubleBuffer(m_window, *draw);
    const TScopeExit releaseBuffer([&] {
        if (buffer)
            pool->releaseDoubleBuffer(buffer.get());
    });
    IDraw* target = draw.get();
    if (buffer) {
        buffer->setColor(background);
        buffer->fillRect({0, 0, client.width, client.height});
        target = buffer.get();
    }

    const CSize pictureSize = image->getSize();
    const CSize shown = shownImageSize(pictureSize, {client.width, client.height}, m_scaleToFit);
    const CPoint origin = centredImageOrigin({client.width, client.height}, shown);
    // At its own size the picture is drawn without the scaling call.
    if (shown == pictureSize)
        target->drawImage(origin, image.get(), nullptr);
    else
        target->drawImageScaled({origin.x, origin.y, shown.width, shown.height}, image.get(), nullptr);

    // The buffer was filled with the background before the picture was drawn, so the copy brings
    // the borders along and they need no filling of their own.
    if (buffer) {
        buffer->copyTo(*draw);
        return;
    }
    draw->setColor(background);
    for (const CRect& border : bordersAround(client, origin, shown))
        draw->fillRect(border);
}

}
