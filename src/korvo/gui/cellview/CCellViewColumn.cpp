/*
 * Keeps a column's settings and handles the level indent and the expand box in front of each cell.
 * The content itself is measured and painted through getContentWidth(), getContentHeight() and
 * paintContent(). Measuring, painting and mouse handling each work out the indent and box for
 * themselves, so a change to one has to be carried over to the others. The setters only store
 * values; layout and repainting are up to the caller.
 */
#include "korvo/gui/cellview/CCellViewColumn.h"

#include "korvo/gui/cellview/CellView.h"
#include "korvo/gui/widgets/CanvasWindow.h"
#include "korvo/gui/window/MouseEvents.h"

#include <algorithm>

namespace korvo::gui {

CCellViewColumn::CCellViewColumn(int32_t columnID, bool fixedWidth, bool uniformHeight)
    : m_columnID(columnID)
    , m_bFixedWidth(fixedWidth)
    , m_bUniformHeight(uniformHeight)
{
}

CCellViewColumn::~CCellViewColumn()
{
    // The header may outlive the column and must not keep pointing to it.
    if (m_header)
        m_header->setColumn(nullptr);
}

int32_t CCellViewColumn::getColumnID() const
{
    return m_columnID;
}

void CCellViewColumn::setMeasureWindow(ICanvasWindow* window)
{
    m_measureWindow = window;
}

P<ICanvasWindow> CCellViewColumn::getMeasureWindow() const
{
    return P<ICanvasWindow>(m_measureWindow);
}

void CCellViewColumn::setCellView(ICellView* view)
{
    m_cellView = view;
}

P<ICellView> CCellViewColumn::getCellView() const
{
    return P<ICellView>(m_cellView);
}

void CCellViewColumn::setHeader(ICellViewColumnHeader* header)
{
    // Keeps both directions of the link in step: the old header is released before the new one is
    // tied to this column. Without this test, setting the same header again would unlink and
    // relink it.
    if (header == m_header.get())
        return;
    if (m_header)
        m_header->setColumn(nullptr);
    m_header = P<ICellViewColumnHeader>(header);
    if (m_header)
        m_header->setColumn(this);
}

P<ICellViewColumnHeader> CCellViewColumn::getHeader() const
{
    return m_header;
}

bool CCellViewColumn::hasUniformHeight() const
{
    return m_bUniformHeight;
}

bool CCellViewColumn::hasFixedWidth() const
{
    return m_bFixedWidth;
}

int32_t CCellViewColumn::getPreferredWidth(ICellViewRowIterator* row)
{
    // Adds what paintCell() takes away again: content 50, level 2, indent 10, spacing 4 and a box
    // of 9 make 50 + 20 + 13 = 83.
    return getContentWidth(row) + row->getLevel() * m_indent + (m_bHasBox ? m_boxSpacing + boxSize : 0);
}

int32_t CCellViewColumn::getPreferredHeight(ICellViewRowIterator* row)
{
    const int32_t height = getContentHeight(row);
    return m_bHasBox ? std::max(height, boxSize) : height;
}

void CCellViewColumn::setAutoWidth(bool autoWidth)
{
    m_bAutoWidth = autoWidth;
}

bool CCellViewColumn::isAutoWidth() const
{
    return m_bAutoWidth;
}

void CCellViewColumn::setFitHeader(bool fitHeader)
{
    m_bFitHeader = fitHeader;
}

bool CCellViewColumn::isFitHeader() const
{
    return m_bFitHeader;
}

void CCellViewColumn::setWidth(int32_t width)
{
    m_width = width;
}

int32_t CCellViewColumn::getWidth() const
{
    return m_width;
}

void CCellViewColumn::setHorizontalAlignment(double alignment)
{
    m_horizontalAlignment = alignment;
}

double CCellViewColumn::getHorizontalAlignment() const
{
    return m_horizontalAlignment;
}

void CCellViewColumn::setVerticalAlignment(double alignment)
{
    m_verticalAlignment = alignment;
}

double CCellViewColumn::getVerticalAlignment() const
{
    return m_verticalAlignment;
}

bool CCellViewColumn::isSortable() const
{
    return m_bSortable;
}

bool CCellViewColumn::isResizable() const
{
    return m_bResizable;
}

void CCellViewColumn::paintCell(IDraw* draw, const CRect& rect, ICellViewRowIterator* row)
{
    const int32_t offset = row->getLevel() * m_indent;
    CRect content{rect.x + offset, rect.y, rect.width - offset, rect.height};
    if (m_bHasBox) {
        if (row->hasChildren()) {
            const int32_t x = content.x;
            // Centres the box in the row: a height of 21 and a box of 9 leave 6 above it.
            const int32_t y = content.y + (content.height - boxSize) / 2;
            draw->drawRect(CRect{x, y, boxSize, boxSize});
            draw->drawLine(CPoint{x + 2, y + 4}, CPoint{x + 6, y + 4});
            // The horizontal stroke is there for both states; the vertical one turns the minus of
            // an expanded row into the plus of a collapsed one.
            if (!row->isExpanded())
                draw->drawLine(CPoint{x + 4, y + 2}, CPoint{x + 4, y + 6});
        }
        // Room for the box is kept even in rows without children, so content on the same level
        // lines up.
        content.x += m_boxSpacing + boxSize;
        content.width -= m_boxSpacing + boxSize;
    }
    paintContent(draw, content, row);
}

bool CCellViewColumn::hasBox() const
{
    return m_bHasBox;
}

void CCellViewColumn::mouseLeft()
{
}

// Returns true when the event is not on the box and false when the box has taken it.
bool CCellViewColumn::handleMouse(ICellViewRowIterator* row, CPoint point, IMouseButtonEvent* event)
{
    if (!m_bHasBox)
        return true;
    int32_t top = 0;
    int32_t height = 0;
    row->getVerticalRange(top, height);
    // The active area is 13 pixels wide and at most 13 high. A row height of 21 gives boxTop 4 and
    // accepts y from 4 to 16; a height of 10 accepts 0 to 9.
    const int32_t boxHeight = std::min(height, 13);
    const int32_t left = row->getLevel() * m_indent;
    const int32_t boxTop = (height - boxHeight) / 2;
    if (point.x < left - 2 || point.x > left + 10 || point.y < boxTop || point.y > boxTop + boxHeight - 1)
        return true;
    // Only a left click toggles the row, but other mouse events on the box are held back too.
    if (event->getButton() == mouseButtonLeft && event->getAction() == mouseButtonClick)
        row->setExpanded(!row->isExpanded());
    return false;
}

// Only records the state; CCellView::setSortColumn() has the rows sorted.
void CCellViewColumn::setSortState(int32_t state)
{
    m_sortState = state;
}

int32_t CCellViewColumn::getSortState() const
{
    return m_sortState;
}

void CCellViewColumn::setSortable(bool sortable)
{
    m_bSortable = sortable;
}

void CCellViewColumn::setUniformHeight(bool uniformHeight)
{
    m_bUniformHeight = uniformHeight;
}

void CCellViewColumn::setResizable(bool resizable)
{
    m_bResizable = resizable;
}

// Counted once per level, so rows at level 0 are not indented.
void CCellViewColumn::setIndent(int32_t indent)
{
    m_indent = indent;
}

void CCellViewColumn::setHasBox(bool box)
{
    m_bHasBox = box;
}

// The gap between box and content, which has no effect while the column has no box.
void CCellViewColumn::setBoxSpacing(int32_t spacing)
{
    m_boxSpacing = spacing;
}

}
