// A row of a table view's model: the texts of its cells, an icon, a state
// word and two objects for its user. A row knows the view it is in (without
// a reference) and reports every change the view shows to it; outside a
// view it is a plain record. Made by ITableView::createRow. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/draw/Icon.h"

#include <cstdint>

namespace korvo::gui {

class ITableView;

// The bits of a row's state word; the other bits are the user's.
enum ETableViewRowState : int32_t {
    rowStateSelected = 1,
    rowStateFocused = 2,
    rowStateChecked = 4,
};

class ITableViewRow : public virtual IBase {
public:
    // Cells a larger count brings in hold the null string; a negative count
    // is ignored.
    virtual void setCellCount(int32_t count) = 0;
    // An index outside the cells changes nothing.
    virtual void setCellText(int32_t cellIndex, const String& text) = 0;
    // The null string for an index outside the cells.
    virtual String getCellText(int32_t cellIndex) const = 0;
    // May be null.
    virtual void setImage(IIcon* icon) = 0;
    virtual P<IIcon> getImage() const = 0;
    // The bits of the mask take the value's bits; the value's bits outside
    // the mask are set as well. Nothing when the masked state already
    // equals the value.
    virtual void setState(int32_t value, int32_t mask) = 0;
    // The state AND the mask.
    virtual int32_t getState(int32_t mask) const = 0;
    // Kept for the row's user; not reported to the view.
    virtual void setAttachedObject(IBase* object) = 0;
    virtual P<IBase> getAttachedObject() const = 0;
    virtual void setUserObject(IBase* object) = 0;
    virtual P<IBase> getUserObject() const = 0;
    // The view the row is in; null when none.
    virtual P<ITableView> getTableView() = 0;
    virtual PC<ITableView> getTableViewConst() const = 0;
    // For the view's insertion: the row leaves the view it is in first.
    virtual void setTableView(ITableView* view) = 0;
    // For the view's removal: forgets the view when it is that one.
    virtual void clearTableView(ITableView* view) = 0;
};

// The rows of a check table view; the check mark is the state's checked bit.
class ICheckTableViewRow : public virtual ITableViewRow {};

}
