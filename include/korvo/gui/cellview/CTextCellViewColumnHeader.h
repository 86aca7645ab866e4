// A column header that shows a text (its window text) at its left edge,
// vertically centred.
#pragma once

#include "korvo/String.h"
#include "korvo/gui/cellview/CCellViewColumnHeader.h"

namespace korvo::gui {

class CTextCellViewColumnHeader : public CCellViewColumnHeader {
public:
    explicit CTextCellViewColumnHeader(const String& text);

protected:
    void paintContent(IDraw* draw, const CRect& rect) override;
    CSize getContentSize() override;
};

}
