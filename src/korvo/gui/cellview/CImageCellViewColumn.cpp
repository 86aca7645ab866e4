/*
 * Shows a cell's image or icon at its own size, placed in the cell by the column's alignment.
 * Painting and measuring both fetch the cell by column ID and try IImage before IIcon; a cell that
 * is neither paints nothing and measures as an empty size.
 */
#include "korvo/gui/cellview/CImageCellViewColumn.h"

#include "korvo/Cast.h"
#include "korvo/gui/draw/Icon.h"
#include "korvo/gui/image/Image.h"

namespace korvo::gui {

CImageCellViewColumn::CImageCellViewColumn(int32_t columnID) : CCellViewColumn(columnID, false, false)
{
}

// Pictures have no order, so two cells compare as equal whatever they hold.
int32_t CImageCellViewColumn::compareCells(IBase*, IBase*, IBase*, IBase*)
{
    return 0;
}

void CImageCellViewColumn::paintContent(IDraw* draw, const CRect& rect, ICellViewRowIterator* row)
{
    const P<IBase> cell = row->getCell(getColumnID());
    auto* image = cast<IImage>(cell.get());
    auto* icon = image ? nullptr : cast<IIcon>(cell.get());
    if (!image && !icon)
        return;
    const CSize size = image ? image->getSize() : icon->getSize();
    // The alignment is the share of the free space left of and above the picture: with rect.x 10,
    // width 100, a picture 20 wide and alignment 0.5, x is 10 + 80 * 0.5 = 50. A picture larger
    // than the cell gives a negative share and starts before the cell's edge.
    const CPoint at{static_cast<int32_t>(rect.x + (rect.width - size.width) * getHorizontalAlignment()),
                    static_cast<int32_t>(rect.y + (rect.height - size.height) * getVerticalAlignment())};
    if (image)
        draw->drawImage(at, image, nullptr);
    else
        draw->drawIcon(at, icon);
}

int32_t CImageCellViewColumn::getContentWidth(ICellViewRowIterator* row)
{
    return contentSize(row).width;
}

int32_t CImageCellViewColumn::getContentHeight(ICellViewRowIterator* row)
{
    return contentSize(row).height;
}

CSize CImageCellViewColumn::contentSize(ICellViewRowIterator* row) const
{
    const P<IBase> cell = row->getCell(getColumnID());
    if (auto* image = cast<IImage>(cell.get()))
        return image->getSize();
    if (auto* icon = cast<IIcon>(cell.get()))
        return icon->getSize();
    return {};
}

}
