/*
 * Makes a cell view from a layout element, setting lines, padding and colours only where the
 * element has a readable attribute, so the view's own defaults survive otherwise. The colours are
 * driven by a table that maps attribute names to colour bits.
 */
#include "WidgetKinds.h"

#include "korvo/gui/cellview/CCellView.h"

#include <cstdint>

namespace korvo::gui {

namespace {

// The colour attributes and the bits each one sets; the combined ones set
// the even and the odd bit together.
struct SColorAttribute {
    const char* name;
    int32_t mask;
};

// The order matters: combined entries come before the single ones, so the more specific attribute
// wins. With "backcolor" red and "oddbackcolor" blue, both rows are first set to red and then the
// odd one to blue. A new combined entry belongs above the single ones it covers.
constexpr SColorAttribute colorAttributes[] = {
    {"backcolor", cellViewEvenBackColor | cellViewOddBackColor},
    {"textcolor", cellViewEvenTextColor | cellViewOddTextColor},
    {"selbackcolor", cellViewSelectedEvenBackColor | cellViewSelectedOddBackColor},
    {"seltextcolor", cellViewSelectedEvenTextColor | cellViewSelectedOddTextColor},
    {"evenbackcolor", cellViewEvenBackColor},
    {"oddbackcolor", cellViewOddBackColor},
    {"eventextcolor", cellViewEvenTextColor},
    {"oddtextcolor", cellViewOddTextColor},
    {"selevenbackcolor", cellViewSelectedEvenBackColor},
    {"seloddbackcolor", cellViewSelectedOddBackColor},
    {"seleventextcolor", cellViewSelectedEvenTextColor},
    {"seloddtextcolor", cellViewSelectedOddTextColor},
    {"vlinescolor", cellViewVerticalLinesColor},
    {"hlinescolor", cellViewHorizontalLinesColor},
    {"linehighlightcolor", cellViewLineHighlightColor},
    {"headerbackcolor", cellViewHeaderBackColor},
    {"headertextcolor", cellViewHeaderTextColor},
    {"headerborderlightcolor", cellViewHeaderBorderLightColor},
    {"headerborderdarkcolor", cellViewHeaderBorderDarkColor},
    {"headersortlightcolor", cellViewHeaderSortLightColor},
    {"headersortdarkcolor", cellViewHeaderSortDarkColor},
};

}

SMadeElement makeCellViewElement(IComponentBuild& build)
{
    const CLayoutElement& element = build.getElement();
    const P<CCellView> view = adopt(new CCellView(nullptr, nullptr));
    // The variable is shared by the reads below, so its value counts only right after a read that
    // returned true.
    bool flag = false;
    if (element.readBool("hlines", flag))
        view->setHorizontalLines(flag);
    if (element.readBool("vlines", flag))
        view->setVerticalLines(flag);
    int32_t value = 0;
    if (element.readInt("hpad", value))
        view->setHorizontalPad(value);
    if (element.readInt("vpad", value))
        view->setVerticalPad(value);
    if (element.readInt("linehighlightsize", value))
        view->setLineHighlightSize(value);
    for (const SColorAttribute& attribute : colorAttributes) {
        CColor color;
        if (element.readColor(attribute.name, color))
            view->setColors(attribute.mask, color);
    }
    return SMadeElement::component(view);
}

}
