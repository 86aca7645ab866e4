// How callers reach the rows of a cell view: an iterator walks rows and
// works on its current row; a marker follows one row while rows are
// inserted or removed above it. Neither is ever addressed by a raw index.
//
// A model hands out the same iterator objects again on later calls, so a
// later call moves an iterator a caller still holds. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"

#include <cstdint>

namespace korvo::gui {

class ICellViewRowMarker : public virtual IBase {
public:
    // The marker still tracks a row; once invalid it stays invalid.
    virtual bool isValid() const = 0;
};

// Row flag bits.
inline constexpr int32_t cellViewRowSelected = 1;
inline constexpr int32_t cellViewRowExpanded = 2;
inline constexpr int32_t cellViewRowNotSelectable = 4;

// Without a current row the getters answer null, false or 0 and the setters
// do nothing.
class ICellViewRowIterator : public virtual IBase {
public:
    // The rows shown when the whole expanded tree is listed.
    virtual int32_t getVisibleRowCount() const = 0;
    // False at the end, and on every later call until reset.
    virtual bool next() = 0;
    // Back to before the first row.
    virtual void reset() = 0;
    virtual P<IBase> getCell(int32_t columnID) const = 0;
    virtual P<IBase> getCellAlternative(int32_t columnID) const = 0;
    virtual P<IBase> getRowObject() const = 0;
    virtual void setSelected(bool select) = 0;
    virtual bool isSelected() const = 0;
    virtual void setSelectable(bool selectable) = 0;
    virtual bool isSelectable() const = 0;
    virtual void setExpanded(bool expand) = 0;
    virtual bool isExpanded() const = 0;
    // The current row becomes the selection anchor.
    virtual void setAnchor() = 0;
    virtual bool isAnchor() const = 0;
    // Applies the selected and expanded bits; the not-selectable bit is not
    // applied.
    virtual void setFlags(int32_t flags) = 0;
    virtual int32_t getFlags() const = 0;
    // The row has child data, even an empty one.
    virtual bool hasChildren() const = 0;
    virtual void setVerticalRange(int32_t top, int32_t height) = 0;
    // Leaves the outputs untouched without a current row.
    virtual void getVerticalRange(int32_t& top, int32_t& height) const = 0;
    // The first row of a walk is even; a visible-range walk keeps counting
    // from the first row of the tree.
    virtual bool isEven() const = 0;
    // Nesting depth; 0 for rows of the walk's root.
    virtual int32_t getLevel() const = 0;
    // First or last row of its own data.
    virtual bool isFirst() const = 0;
    virtual bool isLast() const = 0;
    virtual P<ICellViewRowMarker> createMarker() = 0;
    virtual bool isAtMarker(const ICellViewRowMarker* marker) const = 0;
    // The marker's row lies in data nested below the current row's data.
    virtual bool isMarkerBelow(const ICellViewRowMarker* marker) const = 0;
};

}
