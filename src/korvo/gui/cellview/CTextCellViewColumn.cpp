/*
 * Shows, sorts and measures cells that hold text, either as a plain IString or wrapped in an
 * IColoredObject that can add a colour. Sorting, painting and measuring all get their text from
 * cellText, so a coloured cell sorts and measures like a plain one with the same text.
 */
#include "korvo/gui/cellview/CTextCellViewColumn.h"

#include "korvo/Cast.h"
#include "korvo/IString.h"
#include "korvo/gui/widgets/CanvasWindow.h"

namespace korvo::gui {

CTextCellViewColumn::CTextCellViewColumn(int32_t columnID) : CCellViewColumn(columnID, false, true)
{
    setSortable(true);
}

// Sorts by the two cell texts alone; the other two arguments are ignored, so a cell's colour has
// no influence on the order. m_bIgnoreCase picks the comparison at the time of the call.
int32_t CTextCellViewColumn::compareCells(IBase* cellA, IBase*, IBase* cellB, IBase*)
{
    const String a = cellText(cellA);
    const String b = cellText(cellB);
    return m_bIgnoreCase ? a->compareIgnoreCase(b, 0, -1) : a->compare(b, 0, -1);
}

void CTextCellViewColumn::setIgnoreCase(bool ignoreCase)
{
    m_bIgnoreCase = ignoreCase;
}

bool CTextCellViewColumn::isIgnoreCase() const
{
    return m_bIgnoreCase;
}

String CTextCellViewColumn::cellText(IBase* cell)
{
    if (auto* text = cast<IString>(cell))
        return String(text);
    // The wrapper is looked through one level deep: the object inside must itself be an IString to
    // give its text.
    if (auto* colored = cast<IColoredObject>(cell)) {
        const P<IBase> wrapped = colored->getObject();
        return String(cast<IString>(wrapped.get()));
    }
    return String();
}

void CTextCellViewColumn::paintContent(IDraw* draw, const CRect& rect, ICellViewRowIterator* row)
{
    const P<IBase> cell = row->getCell(getColumnID());
    const String text = cellText(cell.get());
    CColor color;
    auto* colored = cast<IColoredObject>(cell.get());
    if (colored && colored->getColor(color)) {
        // The draw context is shared with whatever is painted next, so its colour is put back
        // after the text. A coloured cell whose getColor returns false is painted below in the
        // current colour.
        const CColor saved = draw->getColor();
        draw->setColor(color);
        draw->drawTextInRect(rect, text, getHorizontalAlignment(), getVerticalAlignment(), false);
        draw->setColor(saved);
        return;
    }
    draw->drawTextInRect(rect, text, getHorizontalAlignment(), getVerticalAlignment(), false);
}

int32_t CTextCellViewColumn::getContentWidth(ICellViewRowIterator* row)
{
    return measure(row).width;
}

int32_t CTextCellViewColumn::getContentHeight(ICellViewRowIterator* row)
{
    return measure(row).height;
}

CSize CTextCellViewColumn::measure(ICellViewRowIterator* row) const
{
    ICanvasWindow* window = measureWindow();
    // Text extents need a window; without one the content measures as an empty size and the row is
    // not asked for its cell.
    if (!window)
        return {};
    const P<IBase> cell = row->getCell(getColumnID());
    return window->getTextExtent(cellText(cell.get()), PFrail<IFont>(), 0);
}

}
