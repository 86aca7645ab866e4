/*
 * Lays out, paints and handles the mouse for the body of a cell view, with rows coming from the
 * model and columns from the view. Layout measures the cells, stores row positions in the model
 * and column widths in the columns, and keeps the total size that the window reports as its
 * limits. Painting first tells the model which vertical range is visible, then walks the visible
 * rows once for backgrounds and once for cells, with grid and highlight lines on top. A button
 * event goes first to a column with a box, then to the row callbacks, and last to selection, whose
 * press, drag and release steps share a row marker and two flags. Iterators from the model may
 * move when the selection changes, so rows are fetched again after such calls.
 */
#include "korvo/gui/cellview/CCellViewContentPanel.h"

#include "korvo/KeyboardManager.h"
#include "korvo/Object.h"
#include "korvo/SaturatedInt.h"
#include "korvo/gui/draw/CClipScope.h"
#include "korvo/gui/window/MouseEvents.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace korvo::gui {

namespace {

constexpr int32_t keyControl = -2;
constexpr int32_t keyShift = -3;

bool isKeyDown(int32_t key)
{
    // Without a keyboard manager the modifier keys count as up, so presses act as plain ones.
    return IKeyboardManager::global && IKeyboardManager::global->isKeyDown(key);
}

// Steps the row on to the next row that meets the clip's band; false past
// the band or the last row.
bool nextRowInBand(ICellViewRowIterator* row, const CRect& clip, int32_t& top, int32_t& height)
{
    while (row->next()) {
        row->getVerticalRange(top, height);
        // Rows come from top to bottom, so the first one starting at or below the clip's end
        // finishes the walk. With a clip from y 20 to 30 and rows 20 high, the row at 0 ends at 20
        // and is skipped, the row at 20 is returned, and the row at 40 stops the loop.
        if (top >= clip.y + clip.height)
            return false;
        if (top + height > clip.y)
            return true;
    }
    return false;
}

// Carries one button event to the row callbacks. The pointers are plain and keep nothing alive, so
// they are meant for the length of the call only. The row is null when the event lies on no row.
class CRowButtonEvent : public CObject, public ICellViewRowButtonEvent {
public:
    CRowButtonEvent(ICellViewModel* model, ICellViewRowIterator* row, IMouseButtonEvent* event)
        : m_model(model)
        , m_row(row)
        , m_event(event)
    {
    }

    ICellViewModel* getModel() const override { return m_model; }
    ICellViewRowIterator* getRow() const override { return m_row; }
    IMouseButtonEvent* getEvent() const override { return m_event; }

private:
    ICellViewModel* m_model;
    ICellViewRowIterator* m_row;
    IMouseButtonEvent* m_event;
};

}

// Colours looked up once per paint and used for all its rows. Only the two unselected backgrounds
// have flags: when one isn't set, its rows aren't filled and the panel's background shows through.
// The others get a fallback.
struct CCellViewContentPanel::SRowColors {
    bool hasEvenBack = false;
    bool hasOddBack = false;
    CColor evenBack;
    CColor oddBack;
    CColor evenText;
    CColor oddText;
    CColor selectedEvenBack;
    CColor selectedOddBack;
    CColor selectedEvenText;
    CColor selectedOddText;
    CColor horizontalLines;
};

CCellViewContentPanel::CCellViewContentPanel(ICellView* view, IWindow* parent, ILayoutParams* layoutParams)
    : CCanvasWindow(parent, nullptr, layoutParams, nullptr, nullptr)
    , m_cellView(view)
{
    setPainter(this);
    addMouseButtonListener(this);
    addMouseDragListener(this);
    updateVisibleRange(true);
}

CCellViewContentPanel::~CCellViewContentPanel()
{
    // Lets the hovered column know that the mouse is gone and takes this panel off the move and
    // cross listeners.
    setHoverColumn(nullptr);
    setPainter(nullptr);
}

// Passes the visible band to the model, but only when it differs from the last one passed. Force
// is for cases where the rows themselves moved, since the same band then covers other rows.
void CCellViewContentPanel::updateVisibleRange(bool force)
{
    const P<ICellViewModel> model = m_cellView->getModel();
    if (!model)
        return;
    CRect visible;
    m_cellView->getVisibleRect(visible);
    if (!force && visible.y == m_lastVisibleY && visible.height == m_lastVisibleHeight)
        return;
    m_lastVisibleY = visible.y;
    m_lastVisibleHeight = visible.height;
    model->setVisibleRange(visible.y, visible.height);
}

void CCellViewContentPanel::setHighlightLine(int32_t y)
{
    if (y == m_highlightLineY)
        return;
    // The new position is stored before redrawing, and both bands are redrawn so that the old line
    // is erased. Either may be -1, meaning no line, which redrawBand ignores.
    const int32_t old = std::exchange(m_highlightLineY, y);
    redrawBand(old);
    redrawBand(y);
}

void CCellViewContentPanel::invalidateHighlightLine()
{
    redrawBand(m_highlightLineY);
}

void CCellViewContentPanel::doInvalidateLayout()
{
    // When only widths changed, the costly walk over the rows is left out. Either way the sizes
    // that doGetSizeLimit reports are renewed before the base class carries on.
    if (m_bWidthsOnly)
        layoutWidths();
    else
        layoutContent();
    CCanvasWindow::doInvalidateLayout();
}

void CCellViewContentPanel::doSetLayoutPosition(CPoint position)
{
    CCanvasWindow::doSetLayoutPosition(position);
    const P<ICellViewColumn> filler = m_cellView->getFillerColumn();
    // The filler takes the space that the columns leave free: a panel of 500 with 420 of content
    // gives 80, and content wider than the panel gives 0. This follows the base call because
    // panelWidth reads the client rectangle.
    if (filler)
        filler->setWidth(std::max(0, panelWidth() - m_contentWidth));
}

SLayoutSize CCellViewContentPanel::doGetSizeLimit(int32_t)
{
    return SLayoutSize{m_contentWidth, m_contentHeight, true, true};
}

// Works out all column widths, row heights and the total size. Widths are held without padding and
// line while rows are measured, and these are added at the end. Without a model both totals stay
// 0.
void CCellViewContentPanel::layoutContent()
{
    m_contentWidth = 0;
    m_contentHeight = 0;
    const P<ICellViewModel> model = m_cellView->getModel();
    if (!model)
        return;
    // Each grid line takes one pixel inside its cell. With a pad of 3 and vertical lines on, the
    // extra width is 7.
    const int32_t hExtra = 2 * m_cellView->getHorizontalPad() + (m_cellView->hasVerticalLines() ? 1 : 0);
    const int32_t vExtra = 2 * m_cellView->getVerticalPad() + (m_cellView->hasHorizontalLines() ? 1 : 0);
    const int32_t count = m_cellView->getColumnCount();
    std::vector<P<ICellViewColumn>> columns;
    std::vector<int32_t> widths;
    std::vector<bool> fixed;
    bool allUniform = true;
    bool anyGrowing = false;
    ICellViewRowIterator* row = model->getRowIterator();
    for (int32_t i = 0; i < count; ++i) {
        P<ICellViewColumn> column = m_cellView->getColumn(i);
        const bool isFixed = column->hasFixedWidth() || !column->isAutoWidth();
        // The extra is taken off a fixed width because it is added to every column later: with an
        // extra of 7, a width of 80 becomes 73 here and 80 again at the end. A growing column is
        // asked before the iterator has stepped on to a row, so getPreferredWidth must cope with
        // that state.
        widths.push_back(isFixed ? column->getWidth() - hExtra : column->getPreferredWidth(row));
        fixed.push_back(isFixed);
        allUniform = allUniform && column->hasUniformHeight();
        anyGrowing = anyGrowing || !isFixed;
        columns.push_back(std::move(column));
    }
    const auto widen = [&](ICellViewRowIterator* current) {
        for (size_t c = 0; c < columns.size(); ++c) {
            if (!fixed[c])
                widths[c] = std::max(widths[c], columns[c]->getPreferredWidth(current));
        }
    };
    const auto rowHeight = [&](ICellViewRowIterator* current) {
        int32_t height = 0;
        for (const P<ICellViewColumn>& column : columns)
            height = std::max(height, column->getPreferredHeight(current));
        return height + vExtra;
    };
    if (row->getVisibleRowCount() == 0) {
        m_contentHeight = 0;
    } else if (allUniform) {
        // When every column has a uniform height, the first row's height serves for all, and the
        // model places the rows and returns the total.
        row->next();
        m_contentHeight = model->layoutRowsUniform(rowHeight(row));
        if (anyGrowing) {
            // The first iterator already stands on the first row, so a new one is taken to measure
            // every row. This pass is needed only if some column grows with its content.
            row = model->getRowIterator();
            while (row->next())
                widen(row);
        }
    } else {
        int32_t top = 0;
        // With mixed heights each row is measured and placed in one pass, with its top at the sum
        // of the heights before it.
        while (row->next()) {
            const int32_t height = rowHeight(row);
            widen(row);
            row->setVerticalRange(top, height);
            top += height;
        }
        m_contentHeight = top;
    }
    for (size_t c = 0; c < columns.size(); ++c) {
        widths[c] += hExtra;
        const ICellViewColumn* column = columns[c].get();
        // The header's preferred width already includes its own insets, so it is compared after
        // the extra was added. Cells 60 wide with an extra of 7 give 67, and a header that wants
        // 75 raises the column to 75.
        if (column->isAutoWidth() || column->isFitHeader()) {
            if (const P<ICellViewColumnHeader> header = column->getHeader()) {
                CSize preferred;
                header->getPreferredSize(preferred);
                widths[c] = std::max(widths[c], preferred.width);
            }
        }
        columns[c]->setWidth(widths[c]);
        m_contentWidth += widths[c];
    }
    if (const P<ICellViewColumn> filler = m_cellView->getFillerColumn())
        filler->setWidth(0);
    // Row positions moved: the visible range starts at another row.
    updateVisibleRange(true);
}

// Adds up the widths the columns already have and leaves the content height and row positions as
// they are.
void CCellViewContentPanel::layoutWidths()
{
    m_contentWidth = 0;
    for (int32_t i = m_cellView->getColumnCount() - 1; i >= 0; --i)
        m_contentWidth += m_cellView->getColumn(i)->getWidth();
    if (const P<ICellViewColumn> filler = m_cellView->getFillerColumn())
        filler->setWidth(0);
}

// Finds the column under x and sets left to its start. Each column covers its left edge but not
// its right: with widths of 50 and 30, x 50 is in the second column and left is 50. Negative x and
// x past the last column, where the filler lies, give null and leave the output unchanged.
ICellViewColumn* CCellViewContentPanel::columnAt(int32_t x, int32_t& left) const
{
    if (x < 0)
        return nullptr;
    int32_t edge = 0;
    const int32_t count = m_cellView->getColumnCount();
    for (int32_t i = 0; i < count; ++i) {
        const P<ICellViewColumn> column = m_cellView->getColumn(i);
        if (edge + column->getWidth() > x) {
            left = edge;
            return column.get();
        }
        edge += column->getWidth();
    }
    return nullptr;
}

void CCellViewContentPanel::setHoverColumn(ICellViewColumn* column)
{
    if (column == m_hoverColumn.get())
        return;
    // The member is changed before the old column is told, and the local reference keeps that
    // column alive during the call.
    const P<ICellViewColumn> old = std::exchange(m_hoverColumn, P<ICellViewColumn>(column));
    if (old)
        old->mouseLeft();
    // Move and cross events matter only while a column is hovered, so the listeners are added and
    // removed at the change from or to null. Going from one column to another leaves them in
    // place.
    if (!old && column) {
        addMouseMoveListener(this);
        addMouseCrossListener(this);
    } else if (old && !column) {
        removeMouseMoveListener(this);
        removeMouseCrossListener(this);
    }
}

CCellViewContentPanel::SRowColors CCellViewContentPanel::rowColors() const
{
    SRowColors colors;
    colors.hasEvenBack = m_cellView->getColor(cellViewEvenBackColor, colors.evenBack);
    colors.hasOddBack = m_cellView->getColor(cellViewOddBackColor, colors.oddBack);
    // The text colour falls back from the even row colour to the view's text colour and then to
    // black. Odd colours fall back to the even ones, so the even ones must be settled first.
    if (!m_cellView->getColor(cellViewEvenTextColor, colors.evenText) && !m_cellView->getTextColor(colors.evenText))
        colors.evenText = CColor(0x00000000);
    if (!m_cellView->getColor(cellViewOddTextColor, colors.oddText))
        colors.oddText = colors.evenText;
    if (!m_cellView->getColor(cellViewSelectedEvenBackColor, colors.selectedEvenBack))
        colors.selectedEvenBack = CColor(0x0092320C);
    if (!m_cellView->getColor(cellViewSelectedOddBackColor, colors.selectedOddBack))
        colors.selectedOddBack = colors.selectedEvenBack;
    if (!m_cellView->getColor(cellViewSelectedEvenTextColor, colors.selectedEvenText))
        colors.selectedEvenText = CColor(0x00FFFFFF);
    if (!m_cellView->getColor(cellViewSelectedOddTextColor, colors.selectedOddText))
        colors.selectedOddText = colors.selectedEvenText;
    if (!m_cellView->getColor(cellViewHorizontalLinesColor, colors.horizontalLines))
        colors.horizontalLines = CColor(0x00808080);
    return colors;
}

void CCellViewContentPanel::paint(ICanvasWindow*, IDraw* draw)
{
    const P<ICellViewModel> model = m_cellView->getModel();
    // Scrolling can change the visible rectangle without a new layout, so the model's range is
    // brought up to date before its visible rows are asked for.
    if (model)
        updateVisibleRange(false);
    const CRect clip = draw->getClipRect();
    CColor back;
    if (!m_cellView->getBackColor(back))
        back = CColor(0x00FFFFFF);
    draw->setColor(back);
    draw->fillRect(clip);
    if (!model)
        return;
    const SRowColors colors = rowColors();
    paintRowBackgrounds(draw, model->getVisibleRowIterator(), clip, colors);
    // The background pass has used up its iterator, so the cells ask the model for the visible
    // rows again.
    paintCells(draw, model->getVisibleRowIterator(), clip, colors);
    if (m_cellView->hasVerticalLines())
        paintVerticalLines(draw);
    paintHighlightLine(draw);
}

void CCellViewContentPanel::paintRowBackgrounds(IDraw* draw, ICellViewRowIterator* row, const CRect& clip,
                                                const SRowColors& colors)
{
    const int32_t width = panelWidth();
    const bool lines = m_cellView->hasHorizontalLines();
    int32_t top = 0;
    int32_t height = 0;
    while (nextRowInBand(row, clip, top, height)) {
        const bool even = row->isEven();
        // Selected rows are filled every time, since their colours have fallbacks; other rows only
        // if the view supplied a colour.
        if (row->isSelected()) {
            draw->setColor(even ? colors.selectedEvenBack : colors.selectedOddBack);
            draw->fillRect(CRect{0, top, width, height});
        } else if (even ? colors.hasEvenBack : colors.hasOddBack) {
            draw->setColor(even ? colors.evenBack : colors.oddBack);
            draw->fillRect(CRect{0, top, width, height});
        }
        if (lines) {
            draw->setColor(colors.horizontalLines);
            // Drawn on the row's last pixel line, the one that layout added to the row height. A
            // row at 21 with a height of 21 has its line at y 41.
            draw->drawLine(CPoint{0, top + height - 1}, CPoint{width - 1, top + height - 1});
        }
    }
}

void CCellViewContentPanel::paintCells(IDraw* draw, ICellViewRowIterator* row, const CRect& clip,
                                       const SRowColors& colors)
{
    const int32_t width = panelWidth();
    const int32_t hpad = m_cellView->getHorizontalPad();
    const int32_t vpad = m_cellView->getVerticalPad();
    const int32_t lineWidth = m_cellView->hasVerticalLines() ? 1 : 0;
    const int32_t count = m_cellView->getColumnCount();
    std::vector<P<ICellViewColumn>> columns;
    columns.reserve(static_cast<size_t>(count) + 1);
    for (int32_t i = 0; i < count; ++i)
        columns.push_back(m_cellView->getColumn(i));
    const P<ICellViewColumn> filler = m_cellView->getFillerColumn();
    int32_t top = 0;
    int32_t height = 0;
    while (nextRowInBand(row, clip, top, height)) {
        const bool even = row->isEven();
        const CColor text = row->isSelected() ? (even ? colors.selectedEvenText : colors.selectedOddText)
                                              : (even ? colors.evenText : colors.oddText);
        int32_t x = 0;
        // The loop runs one step past the real columns, and that last step stands for the filler.
        // It is painted only if it exists and the columns end before the panel does.
        for (size_t c = 0; c <= columns.size(); ++c) {
            const bool isFiller = c == columns.size();
            if (isFiller && (!filler || x >= width))
                break;
            ICellViewColumn* column = isFiller ? filler.get() : columns[c].get();
            const int32_t columnWidth = column->getWidth();
            // Columns run from left to right, so the first one starting beyond the clip ends the
            // row. Columns that end before the clip are skipped but still move x on.
            if (x >= clip.x + clip.width)
                break;
            if (x + columnWidth > clip.x) {
                // Takes off the same horizontal extra that layout added: a column at 50, 80 wide,
                // with a pad of 3 and a line, gets a cell at 53 that is 73 wide.
                const CRect cell{x + hpad, top + vpad, columnWidth - 2 * hpad - lineWidth, height - 2 * vpad};
                const CClipScope scope(draw, cell);
                // Set again for each cell because the column before may have changed the drawing
                // colour.
                draw->setColor(text);
                column->paintCell(draw, cell, row);
            }
            x += columnWidth;
        }
    }
}

void CCellViewContentPanel::paintVerticalLines(IDraw* draw)
{
    CColor color;
    if (!m_cellView->getColor(cellViewVerticalLinesColor, color))
        color = CColor(0x00808080);
    draw->setColor(color);
    const int32_t width = panelWidth();
    int32_t x = 0;
    const int32_t count = m_cellView->getColumnCount();
    for (int32_t i = 0; i < count; ++i) {
        x += m_cellView->getColumn(i)->getWidth();
        // The line goes on the column's last pixel, which the cell rectangles leave free.
        draw->drawLine(CPoint{x - 1, 0}, CPoint{x - 1, m_contentHeight});
    }
    const P<ICellViewColumn> filler = m_cellView->getFillerColumn();
    if (filler && x < width) {
        x += filler->getWidth();
        draw->drawLine(CPoint{x - 1, 0}, CPoint{x - 1, m_contentHeight});
    }
}

// Draws the line as two triangles at the sides of the visible area, pointing inwards to the line's
// y, from vertical strokes that get shorter by two pixels at each step. With a size of 3 and y
// 100, the strokes run from 98 to 102, then 99 to 101, then only at 100.
void CCellViewContentPanel::paintHighlightLine(IDraw* draw)
{
    if (m_highlightLineY == -1)
        return;
    CColor color;
    if (!m_cellView->getColor(cellViewLineHighlightColor, color))
        color = CColor(0x00000000);
    draw->setColor(color);
    // The sums are done in 64 bits and clamped afterwards, so positions near the ends of the
    // 32-bit range don't overflow.
    const int64_t n = std::max(m_cellView->getLineHighlightSize(), 0);
    CRect visible;
    m_cellView->getVisibleRect(visible);
    const int64_t y = m_highlightLineY;
    // Past the middle of the view a triangle's columns fall on the longer
    // ones of the other triangle.
    const int64_t columns = std::min<int64_t>(n, (int64_t{visible.width} + 1) / 2);
    for (int64_t k = 0; k < columns; ++k) {
        const int32_t top = clampToInt32(y - n + 1 + k);
        const int32_t bottom = clampToInt32(y + n - 1 - k);
        const int32_t left = clampToInt32(visible.x + k);
        draw->drawLine(CPoint{left, top}, CPoint{left, bottom});
        const int32_t right = clampToInt32(int64_t{visible.x} + visible.width - 1 - k);
        draw->drawLine(CPoint{right, top}, CPoint{right, bottom});
    }
}

void CCellViewContentPanel::mouseButton(IMouseButtonEvent* event)
{
    const int32_t button = event->getButton();
    const int32_t action = event->getAction();
    if (button == mouseButtonLeft) {
        // Every left button event clears both flags, and the handling below sets them anew, so a
        // drag sees only the state of its own press.
        m_bBoxPressed = false;
        m_bDeselectDrag = false;
    }
    if (const P<ICellViewModel> model = m_cellView->getModel()) {
        // False means that the column's box took the event, which then causes no callbacks, no
        // selection change and no focus change.
        if (!offerToTreeBox(model.get(), event))
            return;
        callRowButtonCallbacks(model.get(), event);
        if (button == mouseButtonLeft && model->getSelectionMode() != cellViewSelectNone) {
            if (action == mouseButtonDown)
                pressSelects(model.get(), event->getPosition());
            else if (action == mouseButtonUp)
                releaseNarrowsSelection(model.get());
        }
    }
    if (action == mouseButtonDown)
        setFocus();
}

// Gives the event to the column under the pointer if that column has a box and there is a row.
// Returns true when normal handling should go on, which is the case when nothing was hit or the
// column didn't want the event.
bool CCellViewContentPanel::offerToTreeBox(ICellViewModel* model, IMouseButtonEvent* event)
{
    const CPoint position = event->getPosition();
    int32_t left = 0;
    ICellViewColumn* column = columnAt(position.x, left);
    ICellViewRowIterator* row = column && column->hasBox() ? model->getRowAt(position.y) : nullptr;
    if (!row) {
        setHoverColumn(nullptr);
        return true;
    }
    // Set before the call, so that the column gets its mouseLeft later if it keeps the event. If
    // it declines, the hover is cleared at once.
    setHoverColumn(column);
    int32_t top = 0;
    int32_t height = 0;
    row->getVerticalRange(top, height);
    // The position is made relative to the padded corner of the cell: a point at (57, 45) in a
    // cell at (50, 42) with pads of 3 and 2 becomes (4, 1).
    const CPoint inner{position.x - left - m_cellView->getHorizontalPad(),
                       position.y - top - m_cellView->getVerticalPad()};
    if (!column->handleMouse(row, inner, event)) {
        // Tells dragMoved to leave the selection alone for a drag that started on the box.
        if (event->getButton() == mouseButtonLeft)
            m_bBoxPressed = true;
        return false;
    }
    setHoverColumn(nullptr);
    return true;
}

void CCellViewContentPanel::callRowButtonCallbacks(ICellViewModel* model, IMouseButtonEvent* event)
{
    CCallbackRecord*& callbacks = m_cellView->getRowButtonCallbacks();
    if (!callbacks)
        return;
    const P<CRowButtonEvent> rowEvent =
        adopt(new CRowButtonEvent(model, model->getRowAt(event->getPosition().y), event));
    callCallbacks(callbacks, rowEvent.get());
}

// Applies a left press to the selection. Control toggles the row, and shift with multiple
// selection selects a range. A plain press selects the row alone, except on an already selected
// row of a multiple selection, where the rest is kept until the button is released.
void CCellViewContentPanel::pressSelects(ICellViewModel* model, CPoint position)
{
    m_pressedRowMarker = nullptr;
    const bool several = model->getSelectionMode() == cellViewSelectSeveral;
    const bool control = isKeyDown(keyControl);
    const bool shift = isKeyDown(keyShift);
    ICellViewRowIterator* row = model->getRowAt(position.y);
    if (!row) {
        if (!several)
            return;
        if (!control)
            model->selectAll(false);
        // A press below or between rows still sets an anchor at the nearest row, so that a range
        // can start from there.
        if (ICellViewRowIterator* nearest = model->getNearestRowAt(position.y))
            nearest->setAnchor();
        redraw(nullptr, true);
        return;
    }
    if (shift && several) {
        model->selectAll(false);
        // Clearing the selection may have moved the model's iterators, so the row is looked up
        // again.
        if (ICellViewRowIterator* again = model->getRowAt(position.y))
            model->selectRange(again, true);
        redraw(nullptr, true);
        return;
    }
    if (!row->isSelectable()) {
        redraw(nullptr, true);
        return;
    }
    const bool wasSelected = row->isSelected();
    bool select = true;
    bool onlyRow = false;
    if (!several) {
        select = control ? !wasSelected : true;
    } else if (control) {
        select = !wasSelected;
        onlyRow = true;
    } else if (wasSelected) {
        // The press may be the start of a drag of the whole selection, so narrowing waits for the
        // release. With rows 2, 3 and 4 selected, pressing 3 changes nothing yet, and releasing it
        // leaves only 3. A marker is kept because an iterator might not stay on the row that long.
        m_pressedRowMarker = row->createMarker();
        onlyRow = true;
    } else {
        model->selectAll(false);
        row = model->getRowAt(position.y);
        if (!row)
            return;
    }
    row->setSelected(select);
    // A press that deselected its row makes the drag that follows deselect the rows it covers.
    if (!select)
        m_bDeselectDrag = true;
    row->setAnchor();
    // One row is enough to redraw when no other row could change. Otherwise a row elsewhere may
    // have lost its selection, so the whole panel is redrawn.
    if (onlyRow)
        redrawRow(row);
    else
        redraw(nullptr, true);
}

// Finishes a press on an already selected row by leaving only that row selected. It does nothing
// when the marker was never set or a drag has dropped it.
void CCellViewContentPanel::releaseNarrowsSelection(ICellViewModel* model)
{
    if (!m_pressedRowMarker)
        return;
    model->selectAll(false);
    if (ICellViewRowIterator* marked = model->getMarkedRow(m_pressedRowMarker.get()))
        marked->setSelected(true);
    m_pressedRowMarker = nullptr;
    redraw(nullptr, true);
}

void CCellViewContentPanel::mouseMoved(IMouseMoveEvent* event)
{
    int32_t left = 0;
    // Only ends a hover when the pointer leaves the column; a hover begins with a button event in
    // offerToTreeBox.
    if (columnAt(event->getPosition().x, left) != m_hoverColumn.get())
        setHoverColumn(nullptr);
}

void CCellViewContentPanel::mouseCrossed(IMouseCrossEvent* event)
{
    if (event->getKind() == 1)
        setHoverColumn(nullptr);
}

void CCellViewContentPanel::dragStarted(IMouseDragEvent*)
{
}

void CCellViewContentPanel::dragMoved(IMouseDragEvent* event)
{
    if (event->getButton() != mouseButtonLeft || m_bBoxPressed)
        return;
    const CPoint position = event->getPosition();
    const P<ICellViewModel> model = m_cellView->getModel();
    if (model && model->getSelectionMode() == cellViewSelectSeveral) {
        // A pointer outside all rows leaves the selection as it was at the last row reached.
        if (model->getRowAt(position.y)) {
            // Each step builds the range anew, so rows drop out when the pointer moves back. With
            // control down, what was selected before is kept.
            if (!isKeyDown(keyControl))
                model->selectAll(false);
            // Deselecting may have moved the model's iterators.
            if (ICellViewRowIterator* row = model->getRowAt(position.y)) {
                // Once the drag covers more than one row, the release must not narrow the
                // selection to the pressed row.
                if (model->selectRange(row, !m_bDeselectDrag) > 1)
                    m_pressedRowMarker = nullptr;
            }
            redraw(nullptr, true);
        }
    }
    const CPoint start = event->getStartPosition();
    // Movement beyond the slop in either direction makes this a real drag rather than a click, so
    // the pending narrowing is dropped in every selection mode.
    if (std::abs(position.x - start.x) > clickSlop || std::abs(position.y - start.y) > clickSlop)
        m_pressedRowMarker = nullptr;
}

void CCellViewContentPanel::dragEnded(IMouseDragEvent*)
{
}

void CCellViewContentPanel::redrawRow(ICellViewRowIterator* row)
{
    int32_t top = 0;
    int32_t height = 0;
    row->getVerticalRange(top, height);
    const CRect band{0, top, panelWidth(), height};
    redraw(&band, false);
}

void CCellViewContentPanel::redrawBand(int32_t y)
{
    if (y == -1)
        return;
    const int64_t n = std::max(m_cellView->getLineHighlightSize(), 0);
    CRect visible;
    m_cellView->getVisibleRect(visible);
    // The band covers all the strokes that paintHighlightLine draws: with a size of 3 and y 100 it
    // starts at 97 and is 6 high, while the strokes lie between 98 and 102.
    const int32_t top = clampToInt32(y - n);
    const int32_t bottom = clampToInt32(y + n);
    const CRect band{visible.x, top, visible.width, clampToInt32(int64_t{bottom} - top)};
    redraw(&band, false);
}

int32_t CCellViewContentPanel::panelWidth() const
{
    return getClientRect().width;
}

}
