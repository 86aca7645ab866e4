// A column of a table view's model: its caption, the index of the cell of
// each row it shows, its width rules and two objects for its user. Like a
// row it knows its view (without a reference) and reports to it every
// change the view shows. Made by ITableView::createColumn. GUI thread only.
#pragma once

#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/layout/GUISizeLimits.h"

#include <cstdint>

namespace korvo::gui {

class ITableView;

// The width modes of a column.
enum ETableViewColumnWidth : int32_t {
    // The width follows the size limits only.
    columnWidthByLimits = 0,
    // The core fits the width to the caption and cell texts within the limits.
    columnWidthFitContent = 1,
};

class ITableViewColumn : public virtual IBase {
public:
    // The setters report to the view even when the value is unchanged.
    virtual void setCaption(const String& caption) = 0;
    virtual String getCaption() const = 0;
    // An ETableViewColumnWidth.
    virtual void setWidthMode(int32_t mode) = 0;
    virtual int32_t getWidthMode() const = 0;
    // The lower and upper width; may be null.
    virtual void setSizeLimits(IGUISizeLimits* limits) = 0;
    virtual P<IGUISizeLimits> getSizeLimits() const = 0;
    virtual void setCellIndex(int32_t cellIndex) = 0;
    virtual int32_t getCellIndex() const = 0;
    // Kept for the column's user; not reported to the view.
    virtual void setAttachedObject(IBase* object) = 0;
    virtual P<IBase> getAttachedObject() const = 0;
    virtual void setUserObject(IBase* object) = 0;
    virtual P<IBase> getUserObject() const = 0;
    // The view the column is in; null when none.
    virtual P<ITableView> getTableView() = 0;
    virtual PC<ITableView> getTableViewConst() const = 0;
    // For the view's insertion: the column leaves the view it is in first.
    virtual void setTableView(ITableView* view) = 0;
    // For the view's removal: forgets the view when it is that one.
    virtual void clearTableView(ITableView* view) = 0;
};

}
