/*
 * Base of the layer states: holds the layer, window, text source and size, draws nothing by
 * itself, and derives the content rectangle from the size and the layer's margins, with its origin
 * at 0, 0.
 */
#include "korvo/gui/skinned/LayerStates.h"

namespace korvo::gui::skin {

CLayerState::CLayerState(const P<CLayer>& layer, IWindow& window, const P<ITextSource>& textSource, CSize size)
    : m_window(window)
    , m_textSource(textSource)
    , m_layer(layer)
    , m_size(size)
{
}

P<ILayer> CLayerState::getLayer() const
{
    return m_layer;
}

void CLayerState::setSize(CSize size)
{
    m_size = size;
}

CSize CLayerState::getSize() const
{
    return m_size;
}

void CLayerState::paint(IDraw&)
{
}

CRect CLayerState::getContentRect() const
{
    return applyMargins(CRect{0, 0, m_size.width, m_size.height}, m_layer->contentMargins);
}

}
