/*
 * Paints a header's text at the left edge of its rectangle, centred vertically, and reports the
 * text's extent as the content size.
 */
#include "korvo/gui/cellview/CTextCellViewColumnHeader.h"

namespace korvo::gui {

CTextCellViewColumnHeader::CTextCellViewColumnHeader(const String& text)
{
    setText(text);
}

void CTextCellViewColumnHeader::paintContent(IDraw* draw, const CRect& rect)
{
    const String text = getText();
    const CSize extent = draw->getTextExtent(text);
    // A text 14 high in a rectangle 20 high starts (20 - 14) / 2 = 3 pixels down.
    draw->drawText(CPoint{rect.x, rect.y + (rect.height - extent.height) / 2}, text);
}

CSize CTextCellViewColumnHeader::getContentSize()
{
    return getTextExtent(getText(), PFrail<IFont>(), 0);
}

}
