#include "korvo/gui/skinned/Layer.h"

#include "korvo/Errors.h"
#include "korvo/ScopedFlag.h"
#include "korvo/ValueList.h"

#include <cstdlib>

namespace korvo::gui::skin {

namespace {

// The URI the control's property gives: a URI value as it is, a text value
// parsed; null when there is none or the text is no URI.
P<IURI> propertyURI(const IWindow& window, const String& name)
{
    const PC<IValueList> values = window.getValueListConst();
    if (!values)
        return {};
    if (P<IURI> uri = values->getURI(name, nullptr))
        return uri;
    const String text = values->getString(name, String());
    if (text.isNull())
        return {};
    try {
        return createURI(text);
    } catch (const CException&) {
        return {};
    }
}

}

P<IAnimation> CAnimationLayer::getAnimation(IWindow& window) const
{
    if (picture)
        return picture;
    if (propertyName.isEmpty() || !animationCache)
        return {};
    const P<IURI> uri = propertyURI(window, propertyName);
    return uri ? animationCache->getAnimation(uri.get()) : nullptr;
}

SLayoutSize CAnimationLayer::getContentSize(IWindow& window) const
{
    const P<IAnimation> animation = getAnimation(window);
    const CSize pictureSize = animation ? animation->getSize() : CSize{};
    SLayoutSize size;
    size.width =
        minimumWidth != sizeNotSet ? minimumWidth : pictureSize.width + contentMargins.left + contentMargins.right;
    size.height = minimumHeight != sizeNotSet ? minimumHeight
                                              : pictureSize.height + contentMargins.top + contentMargins.bottom;
    return size;
}

CSize CTextLayer::measureText(const IWindow& window, const String& text, IFont* givenFont, bool useLayerFont,
                              int32_t extentFlags)
{
    IFont* const measuringFont = useLayerFont ? font.get() : givenFont;
    const PFrail<IFont> frailFont(measuringFont, false);
    if (m_busy)
        return window.getTextExtent(text, frailFont, extentFlags);
    CSize size;
    {
        const CScopedFlag busy(m_busy);
        size = window.getTextExtent(text, frailFont, extentFlags);
    }
    if (halo) {
        size.width += 2;
        size.height += 2;
    }
    size.width += std::abs(shadowXOffset);
    size.height += std::abs(shadowYOffset);
    return size;
}

}
