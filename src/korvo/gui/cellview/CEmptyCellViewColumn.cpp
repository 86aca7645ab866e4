/*
 * Implements a column that paints nothing, measures zero in both directions and reports two cells
 * as equal whatever they hold, so comparing by it favours no row.
 */
#include "korvo/gui/cellview/CEmptyCellViewColumn.h"

namespace korvo::gui {

CEmptyCellViewColumn::CEmptyCellViewColumn(int32_t columnID) : CCellViewColumn(columnID, true, true)
{
}

int32_t CEmptyCellViewColumn::compareCells(IBase*, IBase*, IBase*, IBase*)
{
    return 0;
}

void CEmptyCellViewColumn::paintContent(IDraw*, const CRect&, ICellViewRowIterator*)
{
}

int32_t CEmptyCellViewColumn::getContentWidth(ICellViewRowIterator*)
{
    return 0;
}

int32_t CEmptyCellViewColumn::getContentHeight(ICellViewRowIterator*)
{
    return 0;
}

}
