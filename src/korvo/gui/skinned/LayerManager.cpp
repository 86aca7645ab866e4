/*
 * Keeps a core's layers sorted by their order and holds, for each layer now shown, the state
 * object that paints it. Layers are added first; applyLayers then creates or drops states to match
 * an enumeration of the shown layers, and painting and resizing reach only the states that exist.
 * A record with a null state is a layer that is known but not shown. The last size is kept for
 * states created later.
 */
#include "korvo/gui/skinned/LayerManager.h"

#include "korvo/Cast.h"
#include "korvo/Errors.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace korvo::gui::skin {

CLayerManager::CLayerManager(const PFrail<IWindow>& window, const P<ITextSource>& textSource)
    : m_window(window)
    , m_textSource(textSource)
{
    assert(m_window && "CLayerManager: the control's window is required");
}

CLayerManager::~CLayerManager()
{
    clearLayers();
}

IWindow& CLayerManager::window() const
{
    return *m_window.get();
}

// Inserts the layer behind those of equal or lower order: with orders 0, 1, 1 present, a new layer
// of order 1 goes to index 3. A layer already present only has its count raised.
void CLayerManager::addLayer(const P<ILayer>& layer)
{
    if (!layer)
        throw CInvalidArgError(String::fromLatin1Literal("null layer"),
                               String::fromLatin1Literal("CLayerManager::addLayer"));
    const int32_t order = layer->getOrder();
    int32_t index = 0;
    for (; index < m_records.m_nSize; ++index) {
        LayerRecord* record = m_records.getAt(index);
        if (record->layer == layer) {
            ++record->count;
            return;
        }
        if (record->layer->getOrder() > order)
            break;
    }
    // The unique_ptr owns the record until insertAt has returned, so a throw there does not leak
    // it; afterwards the array owns it.
    auto record = std::make_unique<LayerRecord>();
    record->layer = layer;
    m_records.insertAt(index, record.get());
    record.release();
}

void CLayerManager::clearLayers()
{
    // Each record leaves the array before it is deleted, so a state's
    // destructor never meets a half-removed record.
    while (m_records.m_nSize > 0)
        delete m_records.takeAt(m_records.m_nSize - 1);
}

// Returns true if a state was created or dropped. A layer shown both before and after keeps its
// state object, and with it whatever progress that holds.
bool CLayerManager::applyLayers(IConstEnum& layers)
{
    bool changed = false;
    for (int32_t index = 0; index < m_records.m_nSize; ++index) {
        LayerRecord* record = m_records.getAt(index);
        bool shown = false;
        // The search stops at a match, so each record has to start the enumeration again from the
        // front.
        layers.reset();
        while (!shown && layers.hasMoreElements()) {
            const PC<IBase> element = layers.next();
            shown = cast<ILayer>(const_cast<IBase*>(element.get())) == record->layer.get();
        }
        if (shown && !record->state) {
            record->state = record->layer->createState(window(), m_textSource.get(), m_size);
            changed = true;
        } else if (!shown && record->state) {
            record->state = nullptr;
            changed = true;
        }
    }
    return changed;
}

void CLayerManager::paint(IDraw& draw)
{
    // Ascending order paints higher layers over lower ones.
    for (int32_t index = 0; index < m_records.m_nSize; ++index) {
        if (const P<ILayerState> state = m_records.getAt(index)->state)
            state->paint(draw);
    }
}

void CLayerManager::setSize(int32_t width, int32_t height)
{
    if (width == m_size.width && height == m_size.height)
        return;
    // Stored even if no state exists yet, because applyLayers hands it to the states it creates.
    m_size = {width, height};
    for (int32_t index = m_records.m_nSize - 1; index >= 0; --index) {
        if (const P<ILayerState> state = m_records.getAt(index)->state)
            state->setSize(m_size);
    }
}

// Merges the limits of all layers, shown or not, so the result does not depend on which state is
// showing.
SLayoutSize CLayerManager::getContentSize(const SLayoutSize* limit, bool flag)
{
    SLayoutSize result{0, 0, true, true};
    for (int32_t index = m_records.m_nSize - 1; index >= 0; --index) {
        const P<ILayer> layer = m_records.getAt(index)->layer;
        result = mergeSizeLimits(result, layer->getContentSize(window(), m_textSource.get(), limit, flag));
    }
    return result;
}

int32_t CLayerManager::getLayerCount() const
{
    return m_records.m_nSize;
}

P<ILayer> CLayerManager::getLayerAt(int32_t index) const
{
    if (index < 0 || index >= m_records.m_nSize)
        throw CInvalidArgError(String::fromInt(index), String::fromLatin1Literal("CLayerManager::getLayerAt"));
    return m_records.getAt(index)->layer;
}

}
