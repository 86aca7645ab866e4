// The owner-drawn list and tree view: a canvas window with a scroll panel
// whose top holds a header window per column and whose content shows the
// rows of a model. The view keeps the columns, the model, the cell metrics,
// the 17 colours and two callback lists for its user. GUI thread only.
#pragma once

#include "korvo/Callbacks.h"
#include "korvo/Color.h"
#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/gui/cellview/CellViewColumn.h"
#include "korvo/gui/cellview/CellViewModel.h"
#include "korvo/gui/window/MouseEvents.h"
#include "korvo/gui/window/Window.h"

#include <cstdint>

namespace korvo::gui {

class IScrollPanel;

// Colour bits: what each colour paints.
inline constexpr int32_t cellViewEvenBackColor = 1;
inline constexpr int32_t cellViewOddBackColor = 2;
inline constexpr int32_t cellViewEvenTextColor = 4;
inline constexpr int32_t cellViewOddTextColor = 8;
inline constexpr int32_t cellViewSelectedEvenBackColor = 16;
inline constexpr int32_t cellViewSelectedOddBackColor = 32;
inline constexpr int32_t cellViewSelectedEvenTextColor = 64;
inline constexpr int32_t cellViewSelectedOddTextColor = 128;
inline constexpr int32_t cellViewVerticalLinesColor = 256;
inline constexpr int32_t cellViewHorizontalLinesColor = 512;
inline constexpr int32_t cellViewLineHighlightColor = 1024;
inline constexpr int32_t cellViewHeaderBackColor = 2048;
inline constexpr int32_t cellViewHeaderTextColor = 4096;
inline constexpr int32_t cellViewHeaderBorderLightColor = 8192;
inline constexpr int32_t cellViewHeaderBorderDarkColor = 0x4000;
inline constexpr int32_t cellViewHeaderSortLightColor = 0x8000;
inline constexpr int32_t cellViewHeaderSortDarkColor = 0x10000;
inline constexpr int32_t cellViewColorCount = 17;

class ICellView : public virtual IWindow {
public:
    // Every bit of the mask gets the colour.
    virtual void setColors(int32_t mask, CColor color) = 0;
    // Every bit of the mask goes back to its default.
    virtual void resetColors(int32_t mask) = 0;
    // The colour of the lowest set bit; false while that bit has none (the
    // painter uses its fallback) and for a value with no colour bit.
    virtual bool getColor(int32_t bit, CColor& color) const = 0;
    virtual void setVerticalLines(bool lines) = 0;
    virtual bool hasVerticalLines() const = 0;
    virtual void setHorizontalLines(bool lines) = 0;
    virtual bool hasHorizontalLines() const = 0;
    virtual void setLineHighlightSize(int32_t size) = 0;
    virtual int32_t getLineHighlightSize() const = 0;
    virtual void addColumn(ICellViewColumn* column) = 0;
    // -1 appends.
    virtual void insertColumn(int32_t index, ICellViewColumn* column) = 0;
    // Nothing when the column is not shown.
    virtual void removeColumn(ICellViewColumn* column) = 0;
    virtual void removeColumnAt(int32_t index) = 0;
    virtual void removeAllColumns() = 0;
    virtual void setHorizontalPad(int32_t pad) = 0;
    virtual int32_t getHorizontalPad() const = 0;
    virtual void setVerticalPad(int32_t pad) = 0;
    virtual int32_t getVerticalPad() const = 0;
    // The filler column not counted.
    virtual int32_t getColumnCount() const = 0;
    virtual P<ICellViewColumn> getColumn(int32_t index) const = 0;
    virtual int32_t indexOfColumn(const ICellViewColumn* column) const = 0;
    // The first column with the ID; -1 when none.
    virtual int32_t findColumnIndex(int32_t columnID) const = 0;
    // A width the user chose: the layout keeps it.
    virtual void setColumnWidth(ICellViewColumn* column, int32_t width) = 0;
    virtual void setModel(ICellViewModel* model) = 0;
    virtual P<ICellViewModel> getModel() const = 0;
    // The part of the content that is on screen.
    virtual void getVisibleRect(CRect& rect) const = 0;
    virtual void ensureVisible(const CRect& rect) = 0;
    virtual P<IScrollPanel> getScrollPanel() const = 0;
    // Sorts the model by the column and marks it in its header.
    virtual void setSortColumn(ICellViewColumn* column, bool ascending) = 0;
    // The first sorted column; -1 when none.
    virtual int32_t getSortColumnIndex() const = 0;
    // Called with an ICellViewRowButtonEvent as sender, before the
    // selection reacts.
    virtual CCallbackRecord*& getRowButtonCallbacks() = 0;
    // Called with an ICellViewColumnWidthChange as sender.
    virtual CCallbackRecord*& getColumnWidthCallbacks() = 0;
    // y of the drop-position marker; -1 none.
    virtual void setHighlightLine(int32_t y) = 0;
    virtual int32_t getHighlightLine() const = 0;
    virtual void setAutoScrollOnDrag(bool autoScroll) = 0;
    virtual bool isAutoScrollOnDrag() const = 0;
    // The column behind the last one.
    virtual P<ICellViewColumn> getFillerColumn() const = 0;
    virtual void invalidateContent(const CRect* rect, bool erase) = 0;
    virtual void updateContent() = 0;
    virtual void redrawContent(const CRect* rect, bool erase) = 0;
};

// What a row-button callback receives: the model, the row under the
// pointer (null when none; valid during the call only) and the event.
class ICellViewRowButtonEvent : public virtual IBase {
public:
    virtual ICellViewModel* getModel() const = 0;
    virtual ICellViewRowIterator* getRow() const = 0;
    virtual IMouseButtonEvent* getEvent() const = 0;
};

// What a column-width callback receives.
class ICellViewColumnWidthChange : public virtual IBase {
public:
    virtual ICellView* getView() const = 0;
    virtual ICellViewColumn* getColumn() const = 0;
};

}
