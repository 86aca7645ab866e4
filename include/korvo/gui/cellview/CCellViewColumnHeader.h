// The header window of a cell-view column: a raised box with the column's
// title and sort arrow. A click sorts the view by the column; dragging an
// edge resizes the column left of it (left edge) or its own (right edge).
// The header paints itself and listens to its own mouse; it points at its
// column without a reference. GUI thread only.
//
//   |<5>| content ............ |1| sort 8x7 |<5>|   2 pixels above and below
#pragma once

#include "korvo/gui/cellview/CellViewColumn.h"
#include "korvo/gui/widgets/CCanvasWindow.h"
#include "korvo/gui/window/MouseListeners.h"

#include <cstdint>

namespace korvo::gui {

class CCellViewColumnHeader : public CCanvasWindow,
                              public virtual ICellViewColumnHeader,
                              public virtual ICanvasWindowPainter,
                              public virtual IMouseButtonListener,
                              public virtual IMouseDragListener,
                              public virtual IMouseMoveListener {
public:
    // The narrowest a column gets by dragging.
    static constexpr int32_t minimumColumnWidth = 12;
    // Width of the resize zone at each edge.
    static constexpr int32_t resizeZoneWidth = 5;

    CCellViewColumnHeader();
    ~CCellViewColumnHeader() override;

    void setColumn(ICellViewColumn* column) override;
    P<ICellViewColumn> getColumn() const override;
    P<IWindow> getWindow() override;
    void getPreferredSize(CSize& size) override;

    void paint(ICanvasWindow* window, IDraw* draw) override;
    void mouseButton(IMouseButtonEvent* event) override;
    void dragStarted(IMouseDragEvent* event) override;
    void dragMoved(IMouseDragEvent* event) override;
    void dragEnded(IMouseDragEvent* event) override;
    void mouseMoved(IMouseMoveEvent* event) override;

protected:
    virtual void paintBackground(IDraw* draw);
    virtual void paintHeader(IDraw* draw);
    virtual void paintSortMark(IDraw* draw, const CRect& rect);
    virtual void drawSortArrow(IDraw* draw, const CRect& rect, bool pointsDown, CColor light, CColor dark);
    virtual void getContentRect(CRect& content, const CRect& rect);
    virtual int32_t getHorizontalInset();
    virtual int32_t getVerticalInset();
    virtual int32_t getSortMarkGap();
    virtual void splitContentRect(const CRect& rect, CRect& textRect, CRect& sortRect);
    virtual CSize getSortMarkSize();
    // The header's own content in the text rectangle; nothing here.
    virtual void paintContent(IDraw* draw, const CRect& rect);
    virtual CSize getContentSize();

    SLayoutSize doGetSizeLimit(int32_t type) override;

private:
    // The view's colour of the bit, else the fallback.
    CColor colorOf(int32_t bit, CColor fallback) const;
    // The column a drag at x resizes; resizeMode tells which zone.
    ICellViewColumn* columnInZone(CPoint position, int32_t& mode) const;
    ICellViewColumn* columnLeftOfThis() const;
    void showSizeCursor(bool show);
    void resizeStep(CPoint position);

    ICellViewColumn* m_column = nullptr;
    int32_t m_resizeMode = -1;
    int32_t m_lastDragX = 0;
    int32_t m_lastDragY = 0;
    bool m_bPressedInContent = false;
    bool m_bSizeCursorShown = false;
};

}
