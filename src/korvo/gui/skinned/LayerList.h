// Adds the layers of a skin's enumeration to a core's layer manager.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/gui/skinned/Layer.h"
#include "korvo/gui/skinned/LayerManager.h"

namespace korvo::gui::skin {

inline void addLayers(CLayerManager& layers, const P<IConstEnum>& enumeration)
{
    while (enumeration->hasMoreElements())
        layers.addLayer(nextAs<ILayer>(enumeration));
}

}
