// A column whose cells are texts: a string cell, or a coloured object that
// wraps one and paints it in its own colour. Measured with the font of the
// view's canvas window; sortable, by default ignoring letter case.
#pragma once

#include "korvo/String.h"
#include "korvo/gui/cellview/CCellViewColumn.h"

#include <cstdint>

namespace korvo::gui {

class CTextCellViewColumn : public CCellViewColumn {
public:
    explicit CTextCellViewColumn(int32_t columnID);

    int32_t compareCells(IBase* cellA, IBase* reservedA, IBase* cellB, IBase* reservedB) override;

    void setIgnoreCase(bool ignoreCase);
    bool isIgnoreCase() const;
    // The text a cell shows: the null string for anything but a text.
    static String cellText(IBase* cell);

protected:
    void paintContent(IDraw* draw, const CRect& rect, ICellViewRowIterator* row) override;
    int32_t getContentWidth(ICellViewRowIterator* row) override;
    int32_t getContentHeight(ICellViewRowIterator* row) override;

private:
    CSize measure(ICellViewRowIterator* row) const;

    bool m_bIgnoreCase = true;
};

}
