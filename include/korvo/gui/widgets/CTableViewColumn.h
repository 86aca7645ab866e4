// The columns a table view makes (see TableViewColumn.h). GUI thread only.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/widgets/TableViewColumn.h"

#include <cstdint>

namespace korvo::gui {

// Keeps one column's settings and its link to the table view that shows it. The settings live in
// the column itself, so they can be given before it belongs to a view.
class CTableViewColumn : public CObject, public virtual ITableViewColumn {
public:
    CTableViewColumn(const String& caption, int32_t cellIndex, int32_t widthMode);

    void setCaption(const String& caption) override;
    String getCaption() const override;
    void setWidthMode(int32_t mode) override;
    int32_t getWidthMode() const override;
    void setSizeLimits(IGUISizeLimits* limits) override;
    P<IGUISizeLimits> getSizeLimits() const override;
    void setCellIndex(int32_t cellIndex) override;
    int32_t getCellIndex() const override;
    void setAttachedObject(IBase* object) override;
    P<IBase> getAttachedObject() const override;
    void setUserObject(IBase* object) override;
    P<IBase> getUserObject() const override;
    P<ITableView> getTableView() override;
    PC<ITableView> getTableViewConst() const override;
    void setTableView(ITableView* view) override;
    void clearTableView(ITableView* view) override;

private:
    String m_caption;
    // Names the cell of each row, not the column's place in the view, so moving a column need not
    // change it.
    int32_t m_cellIndex;
    int32_t m_widthMode;
    P<IGUISizeLimits> m_sizeLimits;
    P<IBase> m_attachedObject;
    P<IBase> m_userObject;
    // Raw, unlike the P members: the column holds no reference to its view, which avoids a
    // reference cycle but leaves the pointer usable only while the view lives.
    ITableView* m_view = nullptr;
};

}
