// The common base of cell-view columns: the column's settings, the tree box
// (a 9 by 9 plus or minus box in front of rows that have children) and the
// cell painting around it. Subclasses measure, paint and compare the content
// of a cell. The column keeps its header; it points at its view and measure
// window without references. GUI thread only.
//
//   | indent x level | box 9 | boxSpacing | content ... |
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/cellview/CellViewColumn.h"

#include <cstdint>

namespace korvo::gui {

class CCellViewColumn : public CObject, public virtual ICellViewColumn {
public:
    static constexpr int32_t boxSize = 9;

    int32_t getColumnID() const override;
    void setMeasureWindow(ICanvasWindow* window) override;
    P<ICanvasWindow> getMeasureWindow() const override;
    void setCellView(ICellView* view) override;
    P<ICellView> getCellView() const override;
    void setHeader(ICellViewColumnHeader* header) override;
    P<ICellViewColumnHeader> getHeader() const override;
    bool hasUniformHeight() const override;
    bool hasFixedWidth() const override;
    int32_t getPreferredWidth(ICellViewRowIterator* row) override;
    int32_t getPreferredHeight(ICellViewRowIterator* row) override;
    void setAutoWidth(bool autoWidth) override;
    bool isAutoWidth() const override;
    void setFitHeader(bool fitHeader) override;
    bool isFitHeader() const override;
    void setWidth(int32_t width) override;
    int32_t getWidth() const override;
    void setHorizontalAlignment(double alignment) override;
    double getHorizontalAlignment() const override;
    void setVerticalAlignment(double alignment) override;
    double getVerticalAlignment() const override;
    bool isSortable() const override;
    bool isResizable() const override;
    void paintCell(IDraw* draw, const CRect& rect, ICellViewRowIterator* row) override;
    bool hasBox() const override;
    void mouseLeft() override;
    bool handleMouse(ICellViewRowIterator* row, CPoint point, IMouseButtonEvent* event) override;
    void setSortState(int32_t state) override;
    int32_t getSortState() const override;

    void setSortable(bool sortable);
    void setUniformHeight(bool uniformHeight);
    void setResizable(bool resizable);
    // Pixels of indentation per nesting level.
    void setIndent(int32_t indent);
    // Draws and handles the tree box.
    void setHasBox(bool box);
    void setBoxSpacing(int32_t spacing);

protected:
    CCellViewColumn(int32_t columnID, bool fixedWidth, bool uniformHeight);
    ~CCellViewColumn() override;

    virtual void paintContent(IDraw* draw, const CRect& rect, ICellViewRowIterator* row) = 0;
    virtual int32_t getContentWidth(ICellViewRowIterator* row) = 0;
    virtual int32_t getContentHeight(ICellViewRowIterator* row) = 0;

    ICanvasWindow* measureWindow() const { return m_measureWindow; }

private:
    int32_t m_columnID;
    bool m_bFixedWidth;
    bool m_bUniformHeight;
    int32_t m_indent = 0;
    bool m_bHasBox = false;
    int32_t m_boxSpacing = 4;
    ICellView* m_cellView = nullptr;
    ICanvasWindow* m_measureWindow = nullptr;
    P<ICellViewColumnHeader> m_header;
    bool m_bAutoWidth = false;
    bool m_bFitHeader = false;
    int32_t m_width = 0;
    double m_horizontalAlignment = 0.0;
    double m_verticalAlignment = 0.5;
    bool m_bSortable = false;
    bool m_bResizable = true;
    int32_t m_sortState = cellViewUnsorted;
};

}
