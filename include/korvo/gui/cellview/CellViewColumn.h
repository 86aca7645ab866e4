// A column of a cell view: which model column it shows, how wide it is and
// where its content sits, how it measures, paints and compares the cells of
// a row, and its optional tree box and header window. The view points the
// column at itself and at the window it measures with while it shows the
// column. GUI thread only.
#pragma once

#include "korvo/Color.h"
#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/gui/cellview/CellViewRows.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/window/MouseEvents.h"

#include <cstdint>

namespace korvo::gui {

class ICanvasWindow;
class ICellView;
class ICellViewColumnHeader;
class IWindow;

// Sort states.
inline constexpr int32_t cellViewUnsorted = 0;
inline constexpr int32_t cellViewSortedAscending = 1;
inline constexpr int32_t cellViewSortedDescending = 2;

class ICellViewColumn : public virtual IBase {
public:
    virtual int32_t getColumnID() const = 0;
    // Not retained.
    virtual void setMeasureWindow(ICanvasWindow* window) = 0;
    virtual P<ICanvasWindow> getMeasureWindow() const = 0;
    // Not retained.
    virtual void setCellView(ICellView* view) = 0;
    virtual P<ICellView> getCellView() const = 0;
    // The column keeps the header and points the header at itself.
    virtual void setHeader(ICellViewColumnHeader* header) = 0;
    virtual P<ICellViewColumnHeader> getHeader() const = 0;
    // A row height measured once serves every row.
    virtual bool hasUniformHeight() const = 0;
    // The layout never widens the column to its content.
    virtual bool hasFixedWidth() const = 0;
    // Content, indentation and tree box.
    virtual int32_t getPreferredWidth(ICellViewRowIterator* row) = 0;
    virtual int32_t getPreferredHeight(ICellViewRowIterator* row) = 0;
    virtual void setAutoWidth(bool autoWidth) = 0;
    virtual bool isAutoWidth() const = 0;
    virtual void setFitHeader(bool fitHeader) = 0;
    virtual bool isFitHeader() const = 0;
    virtual void setWidth(int32_t width) = 0;
    virtual int32_t getWidth() const = 0;
    // 0 left, 1 right.
    virtual void setHorizontalAlignment(double alignment) = 0;
    virtual double getHorizontalAlignment() const = 0;
    // 0 top, 0.5 centred, 1 bottom.
    virtual void setVerticalAlignment(double alignment) = 0;
    virtual double getVerticalAlignment() const = 0;
    virtual bool isSortable() const = 0;
    virtual bool isResizable() const = 0;
    // The caller has set the text colour and clipped to the cell.
    virtual void paintCell(IDraw* draw, const CRect& rect, ICellViewRowIterator* row) = 0;
    // Below 0, 0 or above 0; the reserved arguments are null.
    virtual int32_t compareCells(IBase* cellA, IBase* reservedA, IBase* cellB, IBase* reservedB) = 0;
    virtual bool hasBox() const = 0;
    // The view stops routing the mouse to the column.
    virtual void mouseLeft() = 0;
    // The point is relative to the cell's inner origin; false when the
    // column consumed the event.
    virtual bool handleMouse(ICellViewRowIterator* row, CPoint point, IMouseButtonEvent* event) = 0;
    virtual void setSortState(int32_t state) = 0;
    virtual int32_t getSortState() const = 0;
};

class ICellViewColumnHeader : public virtual IBase {
public:
    // Not retained.
    virtual void setColumn(ICellViewColumn* column) = 0;
    virtual P<ICellViewColumn> getColumn() const = 0;
    virtual P<IWindow> getWindow() = 0;
    virtual void getPreferredSize(CSize& size) = 0;
};

// A cell object with a text colour of its own; text columns accept it.
class IColoredObject : public virtual IBase {
public:
    virtual P<IBase> getObject() const = 0;
    // False when the object has no colour.
    virtual bool getColor(CColor& color) const = 0;
};

}
