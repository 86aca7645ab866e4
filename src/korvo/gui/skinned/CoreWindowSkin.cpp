// The skinned core's skin: finding it through the window values, painting
// with it or without it, switching the shown layers, and measuring text
// the way its topmost text layer draws it.
#include "korvo/gui/skinned/CoreWindow.h"

#include "korvo/Cast.h"
#include "korvo/ConstArray.h"
#include "korvo/ScopedFlag.h"
#include "korvo/gui/draw/FocusFrame.h"
#include "korvo/gui/skinned/SkinManager.h"

namespace korvo::gui::skin {

namespace {

String valueOf(const IWindow& window, const char* name)
{
    // The null default lets callers tell a value that is not set from an empty one.
    const PC<IValueList> values = window.getValueListConst();
    return values ? values->getString(String::fromLatin1Literal(name), String()) : String();
}

// The nearest "skinset" value from the window up; a window whose value is
// set, even to the empty string, ends the search. Null when none has one.
String findSkinSetID(const IWindow& window)
{
    PC<IWindow> current(&window);
    for (;;) {
        const String id = valueOf(*current, "skinset");
        if (id.isNotNull())
            return id;
        current = current->getParentConst();
        if (!current)
            return id;
    }
}

}

// Resolves the skin set and the skin afresh and acts only if either differs from the one in use.
// The default skin ID stands in for a "skin" value that is not set; an empty value is looked up as
// it is. Without a manager or a set the skin becomes null.
void CCoreWindow::lookupSkin(bool redraw)
{
    const String setID = findSkinSetID(*m_outerWindow);
    String skinID = valueOf(*m_outerWindow, "skin");
    if (skinID.isNull())
        skinID = m_defaultSkinID;
    const P<ISkinManager> manager = ISkinManager::global;
    const PC<ISkinSet> skinSet = manager ? manager->getSkinSet(setID) : PC<ISkinSet>();
    const P<ISkin> skin = skinSet ? skinSet->getSkin(skinID) : P<ISkin>();
    // The usual end of a call from paint: the same objects were found, so the layers and their
    // states stay untouched.
    if (skinSet == m_skinSet && skin == m_skin)
        return;
    // Both members are stored before the calls below, so an override of loadSkinLayers or
    // showState already sees the new skin.
    m_skinSet = skinSet;
    m_skin = skin;
    loadSkinLayers();
    if (m_skin)
        showState(redraw);
    else if (redraw)
        m_outerWindow->redraw(nullptr, true);
}

void CCoreWindow::loadSkinLayers()
{
}

void CCoreWindow::showState(bool)
{
}

void CCoreWindow::paint(IDraw* draw)
{
    // Passing false keeps the lookup from asking for another redraw while a paint is running.
    lookupSkin(false);
    if (drawsWithSkin())
        paintSkin(draw);
    else
        paintWithoutSkin(draw);
    paintChildren(draw);
    // Drawn last, so that neither the skin nor the children cover the frame.
    if (m_focused && showsFocusFrame()) {
        CColor colour{0x00000000};
        getTextColor(colour);
        draw->setColor(colour);
        drawFocusFrame(*draw, getClientRect());
    }
}

void CCoreWindow::paintSkin(IDraw* draw)
{
    m_layerManager.paint(*draw);
}

void CCoreWindow::paintWithoutSkin(IDraw*)
{
}

void CCoreWindow::paintChildren(IDraw* draw)
{
    m_childHost->paintChildren(draw);
}

// Shows the layers of the next state, preceded by those of the transition when the state really
// changes. Without a skin or while invisible the list stays empty, so applyLayers drops the states
// that exist.
void CCoreWindow::switchState(const IStateSkin* skin, CLayerManager& layers, int32_t previous, int32_t next,
                              bool redraw)
{
    const P<CConstArray> shown = adopt(new CConstArray);
    if (skin && m_visible) {
        if (previous != next)
            shown->addAll(skin->getTransitionLayers(previous, next).get());
        shown->addAll(skin->getStateLayers(next).get());
    }
    const P<IConstEnum> shownLayers = shown->getConstEnum();
    const bool changed = layers.applyLayers(*shownLayers);
    // Without a skin no layer can report a change, so the redraw is asked for regardless.
    if ((changed || !skin) && redraw)
        m_outerWindow->redraw(nullptr, true);
}

// Lets the topmost text layer measure, since its halo and shadow may add to the size; the host
// measures if there is no such layer.
CSize CCoreWindow::computeTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const
{
    // A text layer measures through the window, which may lead back here; the flag sends that
    // inner call to the host instead of into endless recursion.
    if (m_measuring)
        return getHostTextExtent(text, font, flags);
    const CScopedFlag measuring(m_measuring);
    for (int32_t index = m_layerManager.getLayerCount() - 1; index >= 0; --index) {
        const P<ILayer> layer = m_layerManager.getLayerAt(index);
        // A null font makes the fifth argument true, which selects the layer's own font.
        if (ITextLayer* textLayer = cast<ITextLayer>(layer.get()))
            return textLayer->measureText(*m_outerWindow, text, nullptr, font.get(), !font, flags);
    }
    return getHostTextExtent(text, font, flags);
}

// Null: in the control's own font.
CSize CCoreWindow::getHostTextExtent(const String& text, const PFrail<IFont>& font, int32_t flags) const
{
    return m_host->getTextExtent(text, font ? font : PFrail<IFont>(m_font.get(), false), flags);
}

}
