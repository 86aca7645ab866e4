// A column that shows nothing: the filler a cell view keeps behind its last
// column, which takes the width that is left over.
#pragma once

#include "korvo/gui/cellview/CCellViewColumn.h"

#include <cstdint>

namespace korvo::gui {

class CEmptyCellViewColumn : public CCellViewColumn {
public:
    explicit CEmptyCellViewColumn(int32_t columnID);

    int32_t compareCells(IBase* cellA, IBase* reservedA, IBase* cellB, IBase* reservedB) override;

protected:
    void paintContent(IDraw* draw, const CRect& rect, ICellViewRowIterator* row) override;
    int32_t getContentWidth(ICellViewRowIterator* row) override;
    int32_t getContentHeight(ICellViewRowIterator* row) override;
};

}
