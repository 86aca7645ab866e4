/*
 * Draws one column's header cell in a cell view and turns mouse input on it into sorting and
 * resizing. Painting fills a bevelled background, then splits the inset area into a text part and
 * a sort mark on its right, taking colours from the column's view where it supplies them. A click
 * that began inside the inset area sorts by the column. A left drag that began in a narrow strip
 * at either side edge resizes a column instead, and the resize mode set at its start steers each
 * later drag step until the drag ends.
 */
#include "korvo/gui/cellview/CCellViewColumnHeader.h"

#include "korvo/Geometry.h"
#include "korvo/gui/cellview/CellView.h"
#include "korvo/gui/draw/CClipScope.h"
#include "korvo/gui/window/MouseEvents.h"
#include "korvo/gui/window/WindowSystemTable.h"

#include <algorithm>

namespace korvo::gui {

namespace {

constexpr int32_t sizingCursorWestEast = 4;

}

CCellViewColumnHeader::CCellViewColumnHeader() : CCanvasWindow(nullptr, nullptr)
{
    setDoubleBuffered(true);
    setPainter(this);
    addMouseButtonListener(this);
    addMouseMoveListener(this);
    addMouseDragListener(this);
}

CCellViewColumnHeader::~CCellViewColumnHeader()
{
    // The base window is destroyed after this object's own part, so its painter pointer to this
    // object is dropped first.
    setPainter(nullptr);
}

// Null is accepted: the header then has width 0, paints no sort mark, uses the fallback colours
// and offers no resizing.
void CCellViewColumnHeader::setColumn(ICellViewColumn* column)
{
    m_column = column;
}

P<ICellViewColumn> CCellViewColumnHeader::getColumn() const
{
    return P<ICellViewColumn>(m_column);
}

P<IWindow> CCellViewColumnHeader::getWindow()
{
    return P<IWindow>(this);
}

// Room for the sort mark is counted even while the column is unsorted, so sorting never changes
// the preferred size. With an empty content size this gives 0 + 1 + 8 + 2 * 5 = 19 wide and max(0,
// 7) + 2 * 2 = 11 high.
void CCellViewColumnHeader::getPreferredSize(CSize& size)
{
    const CSize content = getContentSize();
    const CSize mark = getSortMarkSize();
    size.width = content.width + getSortMarkGap() + mark.width + 2 * getHorizontalInset();
    size.height = std::max(content.height, mark.height) + 2 * getVerticalInset();
}

void CCellViewColumnHeader::paint(ICanvasWindow*, IDraw* draw)
{
    const CColor saved = draw->getColor();
    paintBackground(draw);
    // The background step leaves its border colour set, so the caller's colour is put back before
    // the header is painted.
    draw->setColor(saved);
    paintHeader(draw);
}

void CCellViewColumnHeader::mouseButton(IMouseButtonEvent* event)
{
    if (event->getButton() != mouseButtonLeft)
        return;
    if (event->getAction() == mouseButtonDown) {
        CRect content;
        getContentRect(content, getClientRect());
        // The press position decides whether the later click may sort, because the click branch
        // doesn't look at its own position. In a 100 by 20 header the content covers x 5 to 94 and
        // y 2 to 17.
        m_bPressedInContent = rectContainsPoint(event->getPosition(), content);
    } else if (event->getAction() == mouseButtonClick) {
        if (m_bPressedInContent && m_column && m_column->isSortable()) {
            // The flag is true unless the column is already sorted ascending, so a click on an
            // unsorted or descending column passes true and a click on an ascending one passes
            // false.
            if (const P<ICellView> view = m_column->getCellView())
                view->setSortColumn(m_column, m_column->getSortState() != cellViewSortedAscending);
        }
        m_bPressedInContent = false;
    }
}

void CCellViewColumnHeader::dragStarted(IMouseDragEvent* event)
{
    // A mode other than -1 means a resize is already running, and a second start must not replace
    // its mode or reference point.
    if (event->getButton() != mouseButtonLeft || m_resizeMode != -1)
        return;
    int32_t mode = -1;
    // The zone is tested at the point where the button went down, since the pointer may have left
    // the narrow strip by the time the drag is reported.
    if (!columnInZone(event->getStartPosition(), mode))
        return;
    m_resizeMode = mode;
    showSizeCursor(true);
    m_lastDragX = event->getStartPosition().x;
    m_lastDragY = event->getStartPosition().y;
    // Applies the distance already covered between the press and this event, so the edge doesn't
    // lag behind the pointer.
    resizeStep(event->getPosition());
}

void CCellViewColumnHeader::dragMoved(IMouseDragEvent* event)
{
    if (event->getButton() == mouseButtonLeft && m_resizeMode != -1)
        resizeStep(event->getPosition());
}

void CCellViewColumnHeader::dragEnded(IMouseDragEvent* event)
{
    if (event->getButton() != mouseButtonLeft)
        return;
    int32_t mode = -1;
    // The sizing cursor stays if the pointer still rests over a resizable edge; otherwise it would
    // vanish until the next mouse move.
    if (!columnInZone(event->getPosition(), mode))
        showSizeCursor(false);
    m_resizeMode = -1;
}

void CCellViewColumnHeader::mouseMoved(IMouseMoveEvent* event)
{
    int32_t mode = -1;
    // While a resize runs the cursor is kept even when the pointer is outside the zones.
    showSizeCursor(columnInZone(event->getPosition(), mode) != nullptr || m_resizeMode != -1);
}

void CCellViewColumnHeader::paintBackground(IDraw* draw)
{
    const CRect r = getClientRect();
    const int32_t right = r.x + r.width - 1;
    const int32_t bottom = r.y + r.height - 1;
    draw->setColor(colorOf(cellViewHeaderBackColor, CColor(0x00FFFFFF)));
    draw->fillRect(r);
    draw->setColor(colorOf(cellViewHeaderBorderLightColor, CColor(0x00FFFFFF)));
    draw->drawLine(CPoint{r.x, r.y}, CPoint{r.x, bottom});
    draw->drawLine(CPoint{r.x, r.y}, CPoint{right, r.y});
    draw->setColor(colorOf(cellViewHeaderBorderDarkColor, CColor(0x00808080)));
    // The dark lines start one pixel in, which leaves the top right and bottom left corners to the
    // light lines.
    draw->drawLine(CPoint{right, r.y + 1}, CPoint{right, bottom});
    draw->drawLine(CPoint{r.x + 1, bottom}, CPoint{right, bottom});
}

void CCellViewColumnHeader::paintHeader(IDraw* draw)
{
    CRect content;
    getContentRect(content, getClientRect());
    CRect textRect;
    CRect sortRect;
    splitContentRect(content, textRect, sortRect);
    draw->setColor(colorOf(cellViewHeaderTextColor, CColor(0x00000000)));
    {
        // The clip ends with this block because the sort mark lies outside the text rectangle and
        // would be cut off by it.
        const CClipScope clip(draw, textRect);
        paintContent(draw, textRect);
    }
    paintSortMark(draw, sortRect);
}

void CCellViewColumnHeader::paintSortMark(IDraw* draw, const CRect& rect)
{
    const int32_t state = m_column ? m_column->getSortState() : cellViewUnsorted;
    if (state != cellViewSortedAscending && state != cellViewSortedDescending)
        return;
    const CColor saved = draw->getColor();
    drawSortArrow(draw, rect, state == cellViewSortedDescending,
                  colorOf(cellViewHeaderSortLightColor, CColor(0x00C0C0C0)),
                  colorOf(cellViewHeaderSortDarkColor, CColor(0x00808080)));
    draw->setColor(saved);
}

void CCellViewColumnHeader::drawSortArrow(IDraw* draw, const CRect& rect, bool pointsDown, CColor light, CColor dark)
{
    // For the 8 by 7 mark, half is 3, so the slanted sides end at x + 3 and x2 - 3 = x + 4. An
    // even width thus gets a tip two pixels wide.
    const int32_t half = (rect.width - 1) / 2;
    const int32_t x = rect.x;
    const int32_t y = rect.y;
    const int32_t x2 = rect.x + rect.width - 1;
    const int32_t y2 = rect.y + rect.height - 1;
    if (pointsDown) {
        draw->setColor(light);
        draw->drawLine(CPoint{x2, y}, CPoint{x2 - half, y2});
        draw->setColor(dark);
        draw->drawLine(CPoint{x, y}, CPoint{x2, y});
        draw->drawLine(CPoint{x, y}, CPoint{x + half, y2});
    } else {
        draw->setColor(light);
        draw->drawLine(CPoint{x, y2}, CPoint{x2, y2});
        draw->drawLine(CPoint{x2, y2}, CPoint{x2 - half, y});
        draw->setColor(dark);
        draw->drawLine(CPoint{x, y2}, CPoint{x + half, y});
    }
}

void CCellViewColumnHeader::getContentRect(CRect& content, const CRect& rect)
{
    const int32_t h = getHorizontalInset();
    const int32_t v = getVerticalInset();
    content = CRect{rect.x + h, rect.y + v, rect.width - 2 * h, rect.height - 2 * v};
}

int32_t CCellViewColumnHeader::getHorizontalInset()
{
    return 5;
}

int32_t CCellViewColumnHeader::getVerticalInset()
{
    return 2;
}

int32_t CCellViewColumnHeader::getSortMarkGap()
{
    return 1;
}

// Puts the mark at the right end, centred vertically, and gives the text the rest less the gap. A
// content rectangle at (5, 2) of 90 by 16 gives a mark at (87, 6) and a text width of 90 - 8 - 1 =
// 81.
void CCellViewColumnHeader::splitContentRect(const CRect& rect, CRect& textRect, CRect& sortRect)
{
    const CSize mark = getSortMarkSize();
    sortRect =
        CRect{rect.x + rect.width - mark.width, rect.y + (rect.height - mark.height) / 2, mark.width, mark.height};
    textRect = CRect{rect.x, rect.y, rect.width - mark.width - getSortMarkGap(), rect.height};
}

CSize CCellViewColumnHeader::getSortMarkSize()
{
    return CSize{8, 7};
}

void CCellViewColumnHeader::paintContent(IDraw*, const CRect&)
{
}

CSize CCellViewColumnHeader::getContentSize()
{
    return CSize{0, 0};
}

SLayoutSize CCellViewColumnHeader::doGetSizeLimit(int32_t type)
{
    CSize preferred;
    getPreferredSize(preferred);
    // The column's width is used for every size type, so the header follows the column and not its
    // own preferred width. Only the height depends on the type.
    CSize size{m_column ? m_column->getWidth() : 0, type == sizeTypeMaximum ? -1 : preferred.height};
    if (isSizeType(type)) {
        if (const P<IGUISizeLimits> limits = getSizeLimits(type))
            limits->limitSize(this, size);
    }
    return SLayoutSize{size.width, size.height, true, true};
}

CColor CCellViewColumnHeader::colorOf(int32_t bit, CColor fallback) const
{
    CColor color;
    const P<ICellView> view = m_column ? m_column->getCellView() : nullptr;
    // The local colour is used only when the view reports that it has one for this bit; a missing
    // column or view also leads to the fallback.
    return view && view->getColor(bit, color) ? color : fallback;
}

// Returns the column that a drag from this position would resize, or null. Mode 0 is the left
// edge, which belongs to the column before this one, and mode 1 is the right edge of the header's
// own column. The mode may be set even when null is returned, so callers must test the result
// first.
ICellViewColumn* CCellViewColumnHeader::columnInZone(CPoint position, int32_t& mode) const
{
    const CRect client = getClientRect();
    if (position.y < 0 || position.y >= client.height)
        return nullptr;
    ICellViewColumn* column = nullptr;
    // The left strip is tested first and therefore wins where a very narrow header makes the two
    // strips overlap.
    if (position.x >= 0 && position.x < resizeZoneWidth) {
        column = columnLeftOfThis();
        mode = 0;
    } else if (position.x >= client.width - resizeZoneWidth && position.x < client.width) {
        column = m_column;
        mode = 1;
    }
    return column && column->isResizable() ? column : nullptr;
}

ICellViewColumn* CCellViewColumnHeader::columnLeftOfThis() const
{
    if (!m_column)
        return nullptr;
    const P<ICellView> view = m_column->getCellView();
    if (!view)
        return nullptr;
    int32_t index = view->indexOfColumn(m_column);
    if (index < 0) {
        // The filler column has no index of its own. Treating it as the one after the last lets
        // the last column be resized from the filler's header.
        if (view->getFillerColumn().get() != m_column)
            return nullptr;
        index = view->getColumnCount();
    }
    if (index == 0)
        return nullptr;
    // The view keeps the column; the pointer stays good while it shows it.
    return view->getColumn(index - 1).get();
}

void CCellViewColumnHeader::showSizeCursor(bool show)
{
    // Mouse moves call this again and again, so the cursor is touched only when the state changes.
    if (show == m_bSizeCursorShown)
        return;
    m_bSizeCursorShown = show;
    if (!show) {
        setCursor(nullptr);
        return;
    }
    const P<IMouseCursor> cursor =
        defaultWindowSystem ? defaultWindowSystem->getStandardCursor(sizingCursorWestEast) : nullptr;
    setCursor(cursor.get());
}

// Changes the target's width by the pointer's movement since the reference x, but not below the
// minimum. The target is looked up again at each step, and the step is skipped if it or the view
// is gone.
void CCellViewColumnHeader::resizeStep(CPoint position)
{
    ICellViewColumn* target = m_resizeMode == 0 ? columnLeftOfThis() : m_column;
    const P<ICellView> view = m_column ? m_column->getCellView() : nullptr;
    if (!target || !view)
        return;
    const int32_t wanted = target->getWidth() + position.x - m_lastDragX;
    const int32_t width = std::max(wanted, minimumColumnWidth);
    view->setColumnWidth(target, width);
    // On the right edge the header's left side stays put, so the reference moves along with the
    // pointer.
    if (m_resizeMode == 1) {
        m_lastDragX = position.x;
        m_lastDragY = position.y;
    } else {
        // On the left edge the header itself shifts with the resized column, so the reference
        // changes only by what the minimum held back. With a minimum of 10, a width of 15 and a
        // move of -10, wanted is 5 and width is 10. The header shifts by 5 instead of 10, and the
        // reference drops by 5 to match the pointer.
        m_lastDragX -= width - wanted;
    }
}

}
