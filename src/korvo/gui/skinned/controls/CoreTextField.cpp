// The skinned text field: all layers of its field skin, or the text drawn
// plainly on one line.
#include "korvo/gui/skinned/controls/CoreTextField.h"

#include "korvo/Cast.h"
#include "korvo/ConstArray.h"
#include "korvo/Enumerations.h"

namespace korvo::gui::skin {

// Hands on "textfield" as the default skin ID; the constructor below takes another one for fields
// that need a different skin.
CCoreTextField::CCoreTextField(ITextField* outerWindow) : CCoreTextField(outerWindow, "textfield")
{
}

CCoreTextField::CCoreTextField(ITextField* outerWindow, const char* defaultSkinID)
    : CCoreWindow(outerWindow)
    , m_textAlignment(outerWindow->getTextAlignment())
{
    // Set before lookupSkin, so that the lookup already finds this field's default ID.
    setDefaultSkinID(String::fromLatin1(defaultSkinID));
    outerWindow->invalidate(nullptr, true);
    lookupSkin(false);
}

void CCoreTextField::setTextAlignment(int32_t alignment)
{
    m_textAlignment = alignment;
    getOuterWindow()->invalidate(nullptr, true);
}

int32_t CCoreTextField::getTextAlignment() const
{
    return m_textAlignment;
}

void CCoreTextField::setText(const String& text)
{
    CCoreWindow::setText(text);
    redraw(nullptr, true);
}

void CCoreTextField::loadSkinLayers()
{
    m_fieldSkin = P<IFieldSkin>(cast<IFieldSkin>(getSkin().get()));
    CLayerManager& layers = getLayerManager();
    // Cleared before the skin is tested, so the layers of an earlier skin do not stay behind when
    // the new skin is missing or no IFieldSkin.
    layers.clearLayers();
    if (!m_fieldSkin)
        return;
    const P<IConstEnum> skinLayers = m_fieldSkin->getLayers();
    while (skinLayers->hasMoreElements())
        layers.addLayer(nextAs<ILayer>(skinLayers));
}

// Builds the list of layers to show: all of the skin's, or none when the field is invisible or has
// no field skin. The layers are applied even if redraw is false; only the repaint depends on it.
// Without a field skin, applyLayers cannot tell that the plain text changed, so a wanted redraw is
// then done in any case.
void CCoreTextField::showState(bool redraw)
{
    const P<CConstArray> shown = adopt(new CConstArray);
    if (m_fieldSkin && isVisible())
        shown->addAll(m_fieldSkin->getLayers().get());
    const P<IConstEnum> shownLayers = shown->getConstEnum();
    const bool changed = getLayerManager().applyLayers(*shownLayers);
    if ((changed || !m_fieldSkin) && redraw)
        getOuterWindow()->redraw(nullptr, true);
}

void CCoreTextField::paintWithoutSkin(IDraw* draw)
{
    // Comes first because the extent measured below depends on the font set here.
    preparePlainDrawing(*draw);
    const String text = getText();
    const CSize extent = draw->getTextExtent(text);
    const CSize size = getSize();
    // In a width of 100, text 40 wide starts at 30 when centred, at 60 when right-aligned and at 0
    // otherwise. Text 140 wide would start at -20 or -40.
    int32_t x = 0;
    if (m_textAlignment == textAlignCenter)
        x = (size.width - extent.width) / 2;
    else if (m_textAlignment == textAlignRight)
        x = size.width - extent.width;
    draw->drawText({x, (size.height - extent.height) / 2}, text);
}

SLayoutSize CCoreTextField::computeDefaultSizeLimit(int32_t type)
{
    if (type == sizeTypeMaximum)
        return {-1, -1, true, true};
    const CSize extent = getHostTextExtent(getText(), PFrail<IFont>(), 0);
    return {extent.width, extent.height, true, true};
}

void CCoreTextField::preparePlainDrawing(IDraw& draw) const
{
    CColor color;
    if (!getTextColor(color))
        color = CColor();
    draw.setColor(color);
    if (const P<IFont> font = getFont())
        draw.setFont(font);
}

P<ICoreTextField> CCoreTextFieldFactory::create(ITextField* front, const IValueList*)
{
    return adopt<ICoreTextField>(new CCoreTextField(front));
}

}
