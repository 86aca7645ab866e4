/*
 * Holds an ordered list of columns and an optional model, and shows them through a scroll panel
 * whose top panel carries the header row. Adding or removing a column links or unlinks it and then
 * rebuilds that row. Drag-and-drop and mouse drag events come in from the content panel and go out
 * again as new events that name the view as their source. Columns and model point back to the
 * view, so these pointers are cleared on removal, on replacement and in the destructor.
 */
#include "korvo/gui/cellview/CCellView.h"

#include "korvo/Errors.h"
#include "korvo/String.h"
#include "korvo/System.h"
#include "korvo/gui/cellview/CCellViewColumnHeader.h"
#include "korvo/gui/cellview/CCellViewContentPanel.h"
#include "korvo/gui/cellview/CEmptyCellViewColumn.h"
#include "korvo/gui/layout/CGrowLayout.h"
#include "korvo/gui/layout/CGrowLayoutParams.h"
#include "korvo/gui/widgets/CScrollPanel.h"
#include "korvo/gui/window/DragDropTargetEvent.h"

#include <algorithm>
#include <bit>

namespace korvo::gui {

namespace {

// One bit per colour: three colours would give (1 << 3) - 1 = 7. getColor() masks with it to keep
// its index below cellViewColorCount.
constexpr int32_t allColorBits = (1 << cellViewColorCount) - 1;
constexpr int32_t layoutVertical = 0;
constexpr int32_t layoutHorizontal = 1;

// The event passed to the column width callbacks. It holds plain pointers and owns neither object,
// so a callback that keeps the event can't count on the view or column still being there later.
class CColumnWidthChange : public CObject, public ICellViewColumnWidthChange {
public:
    CColumnWidthChange(ICellView* view, ICellViewColumn* column) : m_view(view), m_column(column) {}

    ICellView* getView() const override { return m_view; }
    ICellViewColumn* getColumn() const override { return m_column; }

private:
    ICellView* m_view;
    ICellViewColumn* m_column;
};

}

CCellView::CCellView(IWindow* parent, ILayoutParams* layoutParams)
    : CCanvasWindow(parent, nullptr, layoutParams, nullptr, nullptr)
{
    m_lastAutoScrollTime = now();
    // No colour counts as set until setColors() names it, so getColor() returns false for all of
    // them at first.
    m_colorIsDefault.fill(true);
    // The filler stays out of m_columns, so counts, indices and searches don't include it. It only
    // ends the header row, where it takes the width that is left over.
    m_fillerColumn = adopt<ICellViewColumn>(new CEmptyCellViewColumn(-1));
    m_fillerColumn->setCellView(this);
    m_fillerColumn->setHeader(adopt<ICellViewColumnHeader>(new CCellViewColumnHeader()).get());

    // doSetLayout() drops layouts while this flag is false. It is raised just long enough to
    // install the view's own layout, which later calls then can't replace.
    m_bLayoutSettable = true;
    setLayout(createGrowLayout(layoutVertical).get());
    m_bLayoutSettable = false;

    m_scrollPanel = adopt(new CScrollPanel(this, nullptr, createGrowLayoutParams(1, 1).get(), nullptr, nullptr));
    m_scrollPanel->setScrollMode(scrollModeBoth);

    const P<IScrollContentPanel> contentSubPanel = m_scrollPanel->getContentPanel();
    contentSubPanel->setLayout(createGrowLayout(layoutVertical).get());
    m_contentPanel =
        adopt(new CCellViewContentPanel(this, contentSubPanel.get(), createGrowLayoutParams(1, 1).get()));

    // The starting position, against which onScrolled() tells a real move from a callback without
    // one.
    const CPoint scroll = m_scrollPanel->getScrollPosition();
    m_lastScrollX = scroll.x;
    m_lastScrollY = scroll.y;
    addCallback(m_scrollPanel->getScrollCallbacks(), makeMethodCallback(this, &CCellView::onScrolled));
    m_contentPanel->setDoubleBuffered(true);
}

CCellView::~CCellView()
{
    // Taken off before dispose(), so that a scroll change during teardown can't call into a
    // half-destroyed view.
    removeCallback(m_scrollPanel->getScrollCallbacks(), this, CCallbackMethod());
    CWindow::dispose();
    // Nothing that outlives the view may keep pointing at it.
    if (m_model)
        m_model->setCellView(nullptr);
    for (const P<ICellViewColumn>& column : m_columns)
        detachColumn(column.get());
    // The filler is not in m_columns, so the loop above does not reach it and it has to be
    // unlinked separately.
    m_fillerColumn->setCellView(nullptr);
    m_fillerColumn->setHeader(nullptr);
    m_fillerColumn = nullptr;
    m_dragDropTarget.reset();
    clearCallbacks(m_rowButtonCallbacks);
    clearCallbacks(m_columnWidthCallbacks);
    m_columns.clear();
    m_plainHeaders.clear();
    m_model = nullptr;
    m_contentPanel = nullptr;
    m_scrollPanel = nullptr;
}

void CCellView::setColors(int32_t mask, CColor color)
{
    // The mask may name several colours at once: mask 5 has bits 0 and 2 set, so slots 0 and 2
    // both get the colour. Bits from cellViewColorCount upwards are ignored.
    for (int32_t bit = 0; bit < cellViewColorCount; ++bit) {
        if ((mask & (1 << bit)) != 0) {
            m_colors[static_cast<size_t>(bit)] = color;
            m_colorIsDefault[static_cast<size_t>(bit)] = false;
        }
    }
}

void CCellView::resetColors(int32_t mask)
{
    // Only the flags change. The old values stay in m_colors, but getColor() no longer hands them
    // out.
    for (int32_t bit = 0; bit < cellViewColorCount; ++bit) {
        if ((mask & (1 << bit)) != 0)
            m_colorIsDefault[static_cast<size_t>(bit)] = true;
    }
}

bool CCellView::getColor(int32_t bit, CColor& color) const
{
    const auto bits = static_cast<uint32_t>(bit & allColorBits);
    if (bits == 0)
        return false;
    // With several bits set the lowest one wins: 12 is binary 1100, with two trailing zeros, so
    // slot 2 is read. When the result is false, the caller's colour is left unchanged.
    const auto index = static_cast<size_t>(std::countr_zero(bits));
    if (m_colorIsDefault[index])
        return false;
    color = m_colors[index];
    return true;
}

void CCellView::setVerticalLines(bool lines)
{
    m_bVerticalLines = lines;
}

bool CCellView::hasVerticalLines() const
{
    return m_bVerticalLines;
}

void CCellView::setHorizontalLines(bool lines)
{
    m_bHorizontalLines = lines;
}

bool CCellView::hasHorizontalLines() const
{
    return m_bHorizontalLines;
}

void CCellView::setLineHighlightSize(int32_t size)
{
    m_lineHighlightSize = size;
}

int32_t CCellView::getLineHighlightSize() const
{
    return m_lineHighlightSize;
}

void CCellView::addColumn(ICellViewColumn* column)
{
    insertColumn(-1, column);
}

// Accepts 0 to the column count, and -1 for the end. With three columns, both 3 and -1 append. The
// arguments are checked before anything changes, so a rejected call leaves the list as it was.
void CCellView::insertColumn(int32_t index, ICellViewColumn* column)
{
    const auto count = static_cast<int32_t>(m_columns.size());
    if (!column)
        throw CInvalidArgError(String("no column"), String("insertColumn"));
    if (index == -1)
        index = count;
    if (index < 0 || index > count)
        throw CInvalidArgError(String("column index outside the columns"), String("insertColumn"));
    m_columns.insert(m_columns.begin() + index, P<ICellViewColumn>(column));
    column->setMeasureWindow(this);
    column->setCellView(this);
    rebuildHeaderRow();
}

// A column that is not in the list is ignored here, while removeColumnAt() throws for a bad index.
void CCellView::removeColumn(ICellViewColumn* column)
{
    const int32_t index = indexOfColumn(column);
    if (index >= 0)
        removeColumnAt(index);
}

void CCellView::removeColumnAt(int32_t index)
{
    if (index < 0 || index >= getColumnCount())
        throw CInvalidArgError(String("column index outside the columns"), String("removeColumnAt"));
    // This reference outlasts the erase, so the column still exists while the header row is
    // rebuilt.
    const P<ICellViewColumn> column = m_columns[static_cast<size_t>(index)];
    detachColumn(column.get());
    m_columns.erase(m_columns.begin() + index);
    rebuildHeaderRow();
}

void CCellView::removeAllColumns()
{
    for (const P<ICellViewColumn>& column : m_columns)
        detachColumn(column.get());
    m_columns.clear();
    rebuildHeaderRow();
}

void CCellView::setHorizontalPad(int32_t pad)
{
    m_hpad = pad;
}

int32_t CCellView::getHorizontalPad() const
{
    return m_hpad;
}

void CCellView::setVerticalPad(int32_t pad)
{
    m_vpad = pad;
}

int32_t CCellView::getVerticalPad() const
{
    return m_vpad;
}

int32_t CCellView::getColumnCount() const
{
    return static_cast<int32_t>(m_columns.size());
}

P<ICellViewColumn> CCellView::getColumn(int32_t index) const
{
    if (index < 0 || index >= getColumnCount())
        throw CInvalidArgError(String("column index outside the columns"), String("getColumn"));
    return m_columns[static_cast<size_t>(index)];
}

// Compares identity, not column IDs; -1 means the column is not in the list.
int32_t CCellView::indexOfColumn(const ICellViewColumn* column) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].get() == column)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// insertColumn() does not check IDs for duplicates, so the first column with the ID is the one
// found.
int32_t CCellView::findColumnIndex(int32_t columnID) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i]->getColumnID() == columnID)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void CCellView::setColumnWidth(ICellViewColumn* column, int32_t width)
{
    if (!column)
        throw CInvalidArgError(String("no column"), String("setColumnWidth"));
    column->setWidth(width);
    // An explicit width ends automatic sizing and header fitting for this column until those flags
    // are set again.
    column->setAutoWidth(false);
    column->setFitHeader(false);
    // The widths-only mode is meant for this one layout pass. The handler below switches it off
    // again if the layout throws, since it would otherwise stay on for later passes.
    m_contentPanel->setWidthsOnly(true);
    try {
        doLayout();
    } catch (...) {
        m_contentPanel->setWidthsOnly(false);
        throw;
    }
    m_contentPanel->setWidthsOnly(false);
    redraw(nullptr, true);
    // Runs after layout and redraw, so callbacks find the new width already in place.
    if (m_columnWidthCallbacks) {
        const P<CColumnWidthChange> change = adopt(new CColumnWidthChange(this, column));
        callCallbacks(m_columnWidthCallbacks, change.get());
    }
}

// Setting the current model again does nothing. Otherwise the old model loses its pointer to the
// view before the new one gets it, and the visible range is updated even when the new model is
// null.
void CCellView::setModel(ICellViewModel* model)
{
    if (model == m_model.get())
        return;
    if (m_model)
        m_model->setCellView(nullptr);
    m_model = P<ICellViewModel>(model);
    if (m_model)
        m_model->setCellView(this);
    m_contentPanel->updateVisibleRange(true);
}

P<ICellViewModel> CCellView::getModel() const
{
    return m_model;
}

void CCellView::getVisibleRect(CRect& rect) const
{
    rect = m_scrollPanel->getVisibleRect();
}

void CCellView::ensureVisible(const CRect& rect)
{
    m_scrollPanel->ensureVisible(rect);
}

P<IScrollPanel> CCellView::getScrollPanel() const
{
    return m_scrollPanel;
}

void CCellView::setSortColumn(ICellViewColumn* column, bool ascending)
{
    if (!column)
        throw CInvalidArgError(String("no column"), String("setSortColumn"));
    // The other columns are cleared first, so that only one keeps a sort state;
    // getSortColumnIndex() stops at the first sorted column it meets.
    for (const P<ICellViewColumn>& other : m_columns) {
        if (other.get() != column)
            other->setSortState(cellViewUnsorted);
    }
    column->setSortState(ascending ? cellViewSortedAscending : cellViewSortedDescending);
    // Without a model the column still takes the sort state, but no rows are sorted.
    if (m_model)
        m_model->sortRows(column, ascending);
    layoutAndRedraw();
}

int32_t CCellView::getSortColumnIndex() const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i]->getSortState() != cellViewUnsorted)
            return static_cast<int32_t>(i);
    }
    return -1;
}

CCallbackRecord*& CCellView::getRowButtonCallbacks()
{
    return m_rowButtonCallbacks;
}

CCallbackRecord*& CCellView::getColumnWidthCallbacks()
{
    return m_columnWidthCallbacks;
}

void CCellView::setHighlightLine(int32_t y)
{
    m_contentPanel->setHighlightLine(y);
}

int32_t CCellView::getHighlightLine() const
{
    return m_contentPanel->getHighlightLine();
}

void CCellView::setAutoScrollOnDrag(bool autoScroll)
{
    m_bAutoScrollOnDrag = autoScroll;
}

bool CCellView::isAutoScrollOnDrag() const
{
    return m_bAutoScrollOnDrag;
}

P<ICellViewColumn> CCellView::getFillerColumn() const
{
    return m_fillerColumn;
}

void CCellView::invalidateContent(const CRect* rect, bool erase)
{
    m_contentPanel->invalidate(rect, erase);
}

void CCellView::updateContent()
{
    m_contentPanel->update();
}

void CCellView::redrawContent(const CRect* rect, bool erase)
{
    m_contentPanel->redraw(rect, erase);
}

int32_t CCellView::getAcceptedEffects(IDragDropTargetEvent* event)
{
    const P<IDragDropTargetEvent> passed = passOn(event);
    // No effects are accepted while the view has no target.
    return passed ? m_dragDropTarget->getAcceptedEffects(passed.get()) : 0;
}

void CCellView::dragEnter(IDragDropTargetEvent* event)
{
    if (const P<IDragDropTargetEvent> passed = passOn(event)) {
        m_dragDropTarget->dragEnter(passed.get());
        // Scrolling follows the target's own handling, and takes place only when there is a
        // target.
        autoScroll(event->getPosition());
    }
}

void CCellView::dragOver(IDragDropTargetEvent* event)
{
    if (const P<IDragDropTargetEvent> passed = passOn(event)) {
        m_dragDropTarget->dragOver(passed.get());
        autoScroll(event->getPosition());
    }
}

void CCellView::dragLeave(IDragDropTargetEvent* event)
{
    if (const P<IDragDropTargetEvent> passed = passOn(event))
        m_dragDropTarget->dragLeave(passed.get());
}

void CCellView::drop(IDragDropTargetEvent* event)
{
    if (const P<IDragDropTargetEvent> passed = passOn(event))
        m_dragDropTarget->drop(passed.get());
}

// The content panel's event is copied with the view as its source; positions, button and cancel
// flag are unchanged. The view receives these events only while it has listeners of its own, see
// dragListenersChanged().
void CCellView::dragStarted(IMouseDragEvent* event)
{
    const P<CMouseDragEvent> passed =
        adopt(new CMouseDragEvent(static_cast<ICellView*>(this), event->getStartPosition(), event->getPosition(),
                                  event->getButton(), event->isCancelled()));
    m_mouseDragListeners.notifyNewestFirst(
        [&](IMouseDragListener* listener) { listener->dragStarted(passed.get()); });
}

void CCellView::dragMoved(IMouseDragEvent* event)
{
    const P<CMouseDragEvent> passed =
        adopt(new CMouseDragEvent(static_cast<ICellView*>(this), event->getStartPosition(), event->getPosition(),
                                  event->getButton(), event->isCancelled()));
    m_mouseDragListeners.notifyNewestFirst([&](IMouseDragListener* listener) { listener->dragMoved(passed.get()); });
}

void CCellView::dragEnded(IMouseDragEvent* event)
{
    const P<CMouseDragEvent> passed =
        adopt(new CMouseDragEvent(static_cast<ICellView*>(this), event->getStartPosition(), event->getPosition(),
                                  event->getButton(), event->isCancelled()));
    m_mouseDragListeners.notifyNewestFirst([&](IMouseDragListener* listener) { listener->dragEnded(passed.get()); });
}

P<CCellViewContentPanel> CCellView::getContentPanel() const
{
    return m_contentPanel;
}

void CCellView::doSetLayout(ILayout* layout)
{
    if (m_bLayoutSettable)
        CCanvasWindow::doSetLayout(layout);
}

void CCellView::doSetDragDropTarget(IDragDropTarget* target)
{
    m_dragDropTarget = PFrail<IDragDropTarget>(target, false);
    targetChanged();
}

void CCellView::doSetOwnedDragDropTarget(IDragDropTarget* target)
{
    m_dragDropTarget = PFrail<IDragDropTarget>(target, true);
    targetChanged();
}

PFrail<IDragDropTarget> CCellView::doGetDragDropTarget() const
{
    return m_dragDropTarget;
}

void CCellView::doAddMouseDragListener(IMouseDragListener* listener)
{
    // The count is taken before the change because dragListenersChanged() needs both sides to
    // notice the step from none to one.
    const int32_t before = m_mouseDragListeners.getCount();
    m_mouseDragListeners.add(listener);
    dragListenersChanged(before);
}

void CCellView::doAddKeptMouseDragListener(IMouseDragListener* listener)
{
    const int32_t before = m_mouseDragListeners.getCount();
    m_mouseDragListeners.addKept(listener);
    dragListenersChanged(before);
}

bool CCellView::doRemoveMouseDragListener(IMouseDragListener* listener)
{
    const int32_t before = m_mouseDragListeners.getCount();
    const bool removed = m_mouseDragListeners.remove(listener);
    dragListenersChanged(before);
    return removed;
}

P<IFrailEnum> CCellView::doEnumMouseDragListeners() const
{
    return m_mouseDragListeners.getEnum();
}

void CCellView::rebuildHeaderRow()
{
    const P<IScrollTopPanel> top = m_scrollPanel->getTopPanel();
    top->removeAllChildren();
    for (const P<IWindow>& plain : m_plainHeaders) {
        if (auto* header = cast<ICellViewColumnHeader>(plain.get()))
            header->setColumn(nullptr);
    }
    m_plainHeaders.clear();
    // One column with a header is enough to show the row, and then the columns without one get a
    // plain header. If none has a header, the row stays empty.
    const bool anyHeader = std::any_of(m_columns.begin(), m_columns.end(),
                                       [](const P<ICellViewColumn>& column) { return column->getHeader(); });
    if (!anyHeader)
        return;
    top->setLayout(createGrowLayout(layoutHorizontal).get());
    const auto addHeader = [&](ICellViewColumn* column, int32_t horzGrow) {
        P<IWindow> window;
        if (const P<ICellViewColumnHeader> header = column->getHeader()) {
            window = header->getWindow();
        } else {
            const P<CCellViewColumnHeader> plain = adopt(new CCellViewColumnHeader());
            // The link goes one way only: the column is not told, so its getHeader() stays null
            // and the next rebuild again treats it as having no header.
            plain->setColumn(column);
            window = P<IWindow>(plain.get());
            m_plainHeaders.push_back(window);
        }
        window->setLayoutParams(createGrowLayoutParams(horzGrow, 1).get());
        top->addChild(window.get(), nullptr);
    };
    // Real columns do not grow; the filler, added last with a grow factor of 1, takes the
    // remaining width.
    for (const P<ICellViewColumn>& column : m_columns)
        addHeader(column.get(), 0);
    addHeader(m_fillerColumn.get(), 1);
}

// Undoes the two links that insertColumn() sets up.
void CCellView::detachColumn(ICellViewColumn* column)
{
    column->setMeasureWindow(nullptr);
    column->setCellView(nullptr);
}

void CCellView::layoutAndRedraw()
{
    doLayout();
    redraw(nullptr, true);
}

void CCellView::onScrolled(IBase*)
{
    const CPoint scroll = m_scrollPanel->getScrollPosition();
    // A callback without a change of position needs no repainting of the highlight line.
    if (scroll.x == m_lastScrollX && scroll.y == m_lastScrollY)
        return;
    m_contentPanel->invalidateHighlightLine();
    m_lastScrollX = scroll.x;
    m_lastScrollY = scroll.y;
}

// The content panel is given the view rather than the real target, so that each event passes
// through passOn() first. Without a target the panel gets none either.
void CCellView::targetChanged()
{
    if (m_dragDropTarget)
        m_contentPanel->setDragDropTarget(this);
    else
        m_contentPanel->setDragDropTarget(nullptr);
}

// One registration at the content panel serves all listeners: going from 0 to 1 adds it, from 1 to
// 2 changes nothing, and from 1 to 0 removes it.
void CCellView::dragListenersChanged(int32_t countBefore)
{
    const int32_t count = m_mouseDragListeners.getCount();
    if (countBefore == 0 && count == 1)
        m_contentPanel->addMouseDragListener(this);
    else if (countBefore > 0 && count == 0)
        m_contentPanel->removeMouseDragListener(this);
}

// Null tells the callers that there is no target. The copy names the view as its source and keeps
// data, position and mode.
P<IDragDropTargetEvent> CCellView::passOn(IDragDropTargetEvent* event)
{
    if (!m_dragDropTarget)
        return nullptr;
    const P<IMultiFormatData> data = event->getData();
    return adopt<IDragDropTargetEvent>(
        new CDragDropTargetEvent(static_cast<ICellView*>(this), data.get(), event->getPosition(), event->getMode()));
}

void CCellView::autoScroll(CPoint position)
{
    if (!m_bAutoScrollOnDrag)
        return;
    CRect visible;
    getVisibleRect(visible);
    const CRect client = m_contentPanel->getClientRect();
    // A square around the pointer that should stay in view, so scrolling starts before the pointer
    // reaches the edge.
    CRect square{position.x - autoScrollMargin, position.y - autoScrollMargin, 2 * autoScrollMargin,
                 2 * autoScrollMargin};
    // Cuts off what lies left of zero. With a margin of 20 and the pointer at 5, the square starts
    // at -15 with width 40 and becomes 0 with width 25.
    if (square.x < 0) {
        square.width += square.x;
        square.x = 0;
    }
    if (square.y < 0) {
        square.height += square.y;
        square.y = 0;
    }
    // Cuts off the far side as well: in a client area from 0 to 100, a square starting at 70 with
    // width 40 is left with 30.
    square.width = std::min(square.width, client.x + client.width - square.x);
    square.height = std::min(square.height, client.y + client.height - square.y);
    // Nothing is left when the pointer is far enough outside the client area.
    if (square.width <= 0 || square.height <= 0)
        return;
    const auto inside = [&](int32_t x, int32_t y) {
        return x >= visible.x && x < visible.x + visible.width && y >= visible.y && y < visible.y + visible.height;
    };
    // The last pixel inside the square, hence the -1; inside() excludes the far edges of the
    // visible area. Both areas are upright rectangles, so testing four corners covers the whole
    // square.
    const int32_t right = square.x + square.width - 1;
    const int32_t bottom = square.y + square.height - 1;
    if (inside(square.x, square.y) && inside(right, square.y) && inside(square.x, bottom) && inside(right, bottom))
        return;
    int64_t time = now();
    // Keeps scroll steps at least one interval apart by making the caller wait. With an interval
    // of 50, a last step at 1000 and the clock at 1020, it sleeps 30 and records 1050, the planned
    // time and not the one after waking.
    if (time - m_lastAutoScrollTime < autoScrollIntervalMs) {
        if (ISystem::global)
            ISystem::global->sleep(static_cast<int32_t>(m_lastAutoScrollTime + autoScrollIntervalMs - time));
        time = m_lastAutoScrollTime + autoScrollIntervalMs;
    }
    ensureVisible(square);
    m_lastAutoScrollTime = time;
}

int64_t CCellView::now()
{
    // Without a system the clock stands at 0, and autoScroll() scrolls without waiting.
    return ISystem::global ? ISystem::global->getTimeMillis() : 0;
}

}
