// The layers of one skinned control: every layer of the control's current
// skin, sorted by order value, and a layer state for each layer that the
// control's current state shows. The control's core owns the manager; the
// manager owns its records, each holding its layer and its state. GUI
// thread only.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/Object.h"
#include "korvo/P.h"
#include "korvo/PFrail.h"
#include "korvo/SimpleArray.h"
#include "korvo/gui/draw/Draw.h"
#include "korvo/gui/layout/LayoutSize.h"
#include "korvo/gui/skinned/Layer.h"
#include "korvo/gui/skinned/LayerState.h"
#include "korvo/gui/window/Window.h"

#include <cstdint>

namespace korvo::gui::skin {

class CLayerManager : public CObject {
public:
    // The window is the control's outer window (the cores do not keep it).
    CLayerManager(const PFrail<IWindow>& window, const P<ITextSource>& textSource);
    ~CLayerManager() override;
    CLayerManager(const CLayerManager&) = delete;
    CLayerManager& operator=(const CLayerManager&) = delete;

    // Inserts the layer after every layer of a lower or equal order value;
    // a layer already held is only counted again.
    void addLayer(const P<ILayer>& layer);
    // Drops every layer with its state.
    void clearLayers();
    // Gives a state to each held layer that the enumeration (of ILayer)
    // names and takes it from every other; true when a state was made or
    // dropped. Elements that are not held are ignored.
    bool applyLayers(IConstEnum& layers);
    // The shown layers in ascending order value.
    void paint(IDraw& draw);
    // Passes a changed size to every state.
    void setSize(int32_t width, int32_t height);
    // The largest content size of all held layers, shown or not; a flag is
    // set only when every layer sets it.
    SLayoutSize getContentSize(const SLayoutSize* limit, bool flag);
    int32_t getLayerCount() const;
    P<ILayer> getLayerAt(int32_t index) const;

private:
    struct LayerRecord {
        P<ILayer> layer;
        // Null while the layer is not shown.
        P<ILayerState> state;
        int32_t count = 1;
    };

    IWindow& window() const;

    TSimpleArray<LayerRecord*> m_records{10};
    CSize m_size;
    PFrail<IWindow> m_window;
    P<ITextSource> m_textSource;
};

}
