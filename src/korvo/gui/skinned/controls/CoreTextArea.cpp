// The skinned text area: the text field's layers, or the text wrapped into
// lines drawn from the top.
#include "korvo/gui/skinned/controls/CoreTextArea.h"

#include "korvo/gui/widgets/CTextTools.h"

namespace korvo::gui::skin {

namespace {

// Gives the share of the spare width that goes before the text: none for left, half for centre,
// all for right. An unknown alignment counts as left.
double horizontalFactor(int32_t alignment)
{
    switch (alignment) {
    case textAlignCenter:
        return 0.5;
    case textAlignRight:
        return 1.0;
    default:
        return 0.0;
    }
}

}

CCoreTextArea::CCoreTextArea(ITextArea* outerWindow) : CCoreTextField(outerWindow, "textarea")
{
}

void CCoreTextArea::paintWithoutSkin(IDraw* draw)
{
    // Sets up the draw object before the text tools use it.
    preparePlainDrawing(*draw);
    const P<CTextTools> tools = adopt(new CTextTools(getOuterWindow(), getFont().get()));
    const CSize size = getSize();
    tools->drawText(draw, {0, 0, size.width, size.height}, getText(), 1.0, horizontalFactor(getTextAlignment()),
                    0.0);
}

SLayoutSize CCoreTextArea::computeDefaultSizeLimit(int32_t type)
{
    if (type == sizeTypeMaximum)
        return {-1, -1, true, true};
    const SLayoutSize layout = getLayoutSize();
    const P<CTextTools> tools = adopt(new CTextTools(getOuterWindow(), getFont().get()));
    int32_t height = 0;
    // The text is wrapped at the current layout width, so the height follows from that width: a
    // narrower area takes more lines.
    tools->measureText(nullptr, getText(), layout.width, nullptr, &height, 1.0);
    // The width asks for nothing. The height counts as set only if the layout width was, since
    // wrapping depends on it.
    return {0, height, true, layout.widthSet};
}

P<ICoreTextArea> CCoreTextAreaFactory::create(ITextArea* front, const IValueList*)
{
    return adopt<ICoreTextArea>(new CCoreTextArea(front));
}

}
