// A column whose cells are images or icons, placed in the cell by the
// column's alignment. Rows are not ordered by it.
#pragma once

#include "korvo/gui/cellview/CCellViewColumn.h"

#include <cstdint>

namespace korvo::gui {

class CImageCellViewColumn : public CCellViewColumn {
public:
    explicit CImageCellViewColumn(int32_t columnID);

    int32_t compareCells(IBase* cellA, IBase* reservedA, IBase* cellB, IBase* reservedB) override;

protected:
    void paintContent(IDraw* draw, const CRect& rect, ICellViewRowIterator* row) override;
    int32_t getContentWidth(ICellViewRowIterator* row) override;
    int32_t getContentHeight(ICellViewRowIterator* row) override;

private:
    // The size of the row's image or icon; 0 by 0 for anything else.
    CSize contentSize(ICellViewRowIterator* row) const;
};

}
