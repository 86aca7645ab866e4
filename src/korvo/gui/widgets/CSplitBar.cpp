/*
 * Implements the bar between the two halves of a split panel. The bar is its own painter and its
 * own drag listener: drags are turned into a wanted coordinate and handed to the panel's
 * moveBarTo, which decides where the bar goes. It keeps no orientation, colours or images itself
 * but asks the panel for them at each use, so it needs the panel for as long as it can be painted
 * or dragged.
 */
#include "korvo/gui/widgets/CSplitPanel.h"

#include "korvo/gui/image/ImagePainter.h"
#include "korvo/gui/window/WindowSystem.h"
#include "korvo/gui/window/WindowSystemTable.h"

#include <algorithm>

namespace korvo::gui {

namespace {

constexpr CColor plainBarColor{0x00C0C0C0};
constexpr CColor lightEdgeColor{0x00FFFFFF};
constexpr CColor darkEdgeColor{0x00808080};
// The standard cursors with arrows across the bar.
constexpr int32_t westEastCursor = 4;
constexpr int32_t northSouthCursor = 5;
constexpr int32_t longestGrip = 10;

}

CSplitPanel::CSplitBar::CSplitBar(CSplitPanel* panel)
    : CCanvasWindow(panel, nullptr, nullptr, nullptr, nullptr)
    , m_panel(panel)
{
    // The panel creates the bar in its own constructor, so the orientation that chooseCursor reads
    // is the panel's initial one. CSplitPanel::setOrientation calls chooseCursor again.
    setDoubleBuffered(true);
    setPainter(this);
    addMouseDragListener(this);
    chooseCursor();
}

void CSplitPanel::CSplitBar::chooseCursor()
{
    if (!defaultWindowSystem)
        return;
    // OrientVert stacks the panels from top to bottom, so the bar lies flat and is dragged up and
    // down.
    const bool vertical = m_panel->getOrientation() == OrientVert;
    setCursor(defaultWindowSystem->getStandardCursor(vertical ? northSouthCursor : westEastCursor).get());
}

void CSplitPanel::CSplitBar::dragStarted(IMouseDragEvent* event)
{
    dragMoved(event);
}

void CSplitPanel::CSplitBar::dragMoved(IMouseDragEvent* event)
{
    // Both positions are the bar's own: the grabbed point stays under the
    // mouse.
    const CPoint at = getPosition();
    const CPoint start = event->getStartPosition();
    const CPoint now = event->getPosition();
    // With the bar at x 100, grabbed at 3 and the mouse now at 8, the wanted x is 105. Once the
    // bar is there, the mouse is at 3 again.
    const CPoint wanted{at.x + now.x - start.x, at.y + now.y - start.y};
    m_panel->moveBarTo(m_panel->getOrientation() == OrientVert ? wanted.y : wanted.x);
}

void CSplitPanel::CSplitBar::dragEnded(IMouseDragEvent*)
{
}

void CSplitPanel::CSplitBar::paint(ICanvasWindow*, IDraw* draw)
{
    const CRect bar = getClientRect();
    // The last pixel inside the bar: x 0 and width 6 give 5.
    const int32_t right = bar.x + bar.width - 1;
    const int32_t bottom = bar.y + bar.height - 1;
    const bool vertical = m_panel->getOrientation() == OrientVert;

    // A back image takes the place of both the fill and the edge lines.
    if (const P<IImage> back = m_panel->getBackImage()) {
        CImagePainter().paintBordered(*draw, bar, *back, m_panel->getBackScaleMargins());
    } else {
        CColor background;
        if (!m_panel->getBackColor(background))
            background = plainBarColor;
        draw->setColor(background);
        draw->fillRect(bar);
        const CPoint darkStart = vertical ? CPoint{bar.x, bottom} : CPoint{right, bar.y};
        draw->setColor(lightEdgeColor);
        draw->drawLine({bar.x, bar.y}, vertical ? CPoint{right, bar.y} : CPoint{bar.x, bottom});
        draw->setColor(darkEdgeColor);
        draw->drawLine(darkStart, {right, bottom});
    }

    // A center image replaces the grip, whichever background was drawn.
    if (const P<IImage> center = m_panel->getCenterImage()) {
        const CSize size = center->getSize();
        draw->drawImage({(bar.width - size.width) / 2, (bar.height - size.height) / 2}, center.get(), nullptr);
        return;
    }
    const int32_t length = vertical ? bar.width : bar.height;
    // The grip is at most half the bar's length: a length of 100 gives 10, starting at 45, and a
    // length of 8 gives 4, starting at 2.
    const int32_t grip = std::min(longestGrip, length / 2);
    if (vertical) {
        const int32_t start = (bar.width - grip) / 2;
        const int32_t middle = bar.y + bar.height / 2;
        draw->setColor(lightEdgeColor);
        draw->drawLine({start, middle}, {start + grip, middle});
        draw->setColor(darkEdgeColor);
        draw->drawLine({start, middle + 1}, {start + grip, middle + 1});
    } else {
        const int32_t start = (bar.height - grip) / 2;
        const int32_t middle = bar.x + bar.width / 2;
        draw->setColor(lightEdgeColor);
        draw->drawLine({middle, start}, {middle, start + grip});
        draw->setColor(darkEdgeColor);
        draw->drawLine({middle + 1, start}, {middle + 1, start + grip});
    }
}

}
