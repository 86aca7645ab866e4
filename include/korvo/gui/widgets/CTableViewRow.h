// The rows a table view makes (see TableViewRow.h). The cell store grows one
// cell at a time; cells a smaller count drops are released at once, so a
// larger count later brings them back as null strings. GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/SimpleArray.h"
#include "korvo/gui/widgets/TableViewRow.h"

#include <cstdint>

namespace korvo::gui {

class CTableViewRow : public CObject, public virtual ITableViewRow {
public:
    // That many null cells; a negative count makes none.
    explicit CTableViewRow(int32_t cellCount);

    void setCellCount(int32_t count) override;
    void setCellText(int32_t cellIndex, const String& text) override;
    String getCellText(int32_t cellIndex) const override;
    void setImage(IIcon* icon) override;
    P<IIcon> getImage() const override;
    void setState(int32_t value, int32_t mask) override;
    int32_t getState(int32_t mask) const override;
    void setAttachedObject(IBase* object) override;
    P<IBase> getAttachedObject() const override;
    void setUserObject(IBase* object) override;
    P<IBase> getUserObject() const override;
    P<ITableView> getTableView() override;
    PC<ITableView> getTableViewConst() const override;
    void setTableView(ITableView* view) override;
    void clearTableView(ITableView* view) override;

private:
    bool isCell(int32_t cellIndex) const;
    void resizeCells(int32_t count);

    TSimpleArray<String> m_cells{1};
    P<IIcon> m_icon;
    int32_t m_state = 0;
    P<IBase> m_attachedObject;
    P<IBase> m_userObject;
    ITableView* m_view = nullptr;
};

// The rows of a check table view: the same row, told apart by its interface.
class CCheckTableViewRow : public CTableViewRow, public virtual ICheckTableViewRow {
public:
    using CTableViewRow::CTableViewRow;
};

}
