// The canvas inside a cell view's scroll panel that shows the rows: it lays
// out the column widths and the rows' vertical ranges, sizes the scrolled
// content, paints the visible rows and turns mouse input into tree-box
// clicks, row callbacks and selection changes. Everything it shows comes
// from its view, the view's model and the columns.
//
// The view makes and owns the panel; the panel points at the view without a
// reference. It paints itself and listens to its own mouse. GUI thread only.
//
//   cell: | hpad | content | hpad | line |   row: vpad, content, vpad, line
#pragma once

#include "korvo/gui/cellview/CellView.h"
#include "korvo/gui/widgets/CCanvasWindow.h"
#include "korvo/gui/window/MouseListeners.h"

#include <cstdint>

namespace korvo::gui {

class CCellViewContentPanel : public CCanvasWindow,
                              public virtual ICanvasWindowPainter,
                              public virtual IMouseButtonListener,
                              public virtual IMouseMoveListener,
                              public virtual IMouseCrossListener,
                              public virtual IMouseDragListener {
public:
    // A press and a drag further apart than this in x or y are no click.
    static constexpr int32_t clickSlop = 5;

    CCellViewContentPanel(ICellView* view, IWindow* parent, ILayoutParams* layoutParams);
    ~CCellViewContentPanel() override;

    // Gives the model the visible rectangle's range when it changed or when
    // forced.
    void updateVisibleRange(bool force);
    void setHighlightLine(int32_t y);
    int32_t getHighlightLine() const { return m_highlightLineY; }
    // Repaints the drop-position marker's band.
    void invalidateHighlightLine();
    // The next layout only sums the column widths.
    void setWidthsOnly(bool widthsOnly) { m_bWidthsOnly = widthsOnly; }
    CSize getContentSize() const { return CSize{m_contentWidth, m_contentHeight}; }

    void paint(ICanvasWindow* window, IDraw* draw) override;
    void mouseButton(IMouseButtonEvent* event) override;
    void mouseMoved(IMouseMoveEvent* event) override;
    void mouseCrossed(IMouseCrossEvent* event) override;
    void dragStarted(IMouseDragEvent* event) override;
    void dragMoved(IMouseDragEvent* event) override;
    void dragEnded(IMouseDragEvent* event) override;

protected:
    void doInvalidateLayout() override;
    void doSetLayoutPosition(CPoint position) override;
    SLayoutSize doGetSizeLimit(int32_t type) override;

private:
    struct SRowColors;

    void layoutContent();
    void layoutWidths();
    // The column under x and its left edge; null beyond the last column.
    ICellViewColumn* columnAt(int32_t x, int32_t& left) const;
    void setHoverColumn(ICellViewColumn* column);
    SRowColors rowColors() const;
    void paintRowBackgrounds(IDraw* draw, ICellViewRowIterator* row, const CRect& clip, const SRowColors& colors);
    void paintCells(IDraw* draw, ICellViewRowIterator* row, const CRect& clip, const SRowColors& colors);
    void paintVerticalLines(IDraw* draw);
    void paintHighlightLine(IDraw* draw);
    // False when the column's tree box took the event.
    bool offerToTreeBox(ICellViewModel* model, IMouseButtonEvent* event);
    void callRowButtonCallbacks(ICellViewModel* model, IMouseButtonEvent* event);
    void pressSelects(ICellViewModel* model, CPoint position);
    void releaseNarrowsSelection(ICellViewModel* model);
    void redrawRow(ICellViewRowIterator* row);
    void redrawBand(int32_t y);
    int32_t panelWidth() const;

    ICellView* m_cellView;
    int32_t m_contentWidth = 0;
    int32_t m_contentHeight = 0;
    int32_t m_lastVisibleY = 0;
    int32_t m_lastVisibleHeight = 0;
    bool m_bWidthsOnly = false;
    int32_t m_highlightLineY = -1;
    bool m_bBoxPressed = false;
    bool m_bDeselectDrag = false;
    P<ICellViewColumn> m_hoverColumn;
    P<ICellViewRowMarker> m_pressedRowMarker;
};

}
