// A change of the picture's colour-tune values from the sliders of the
// colour correction: the picture is shown with the new values, or, when it
// cannot be (memory for the tuned picture refused, say), keeps the values
// it had. GUI thread only.
#pragma once

#include "lumivex/history/ImageModificationInfo.h"
#include "lumivex/mainwindow/toolpanels/ColorTuneSliderMapping.h"

namespace lvx {

inline SColorTuneValues colorTuneOf(const CImageModificationInfo& info)
{
    return {info.brightness, info.contrast, info.gamma};
}

inline void setColorTune(CImageModificationInfo& info, const SColorTuneValues& values)
{
    info.setBrightness(values.brightness);
    info.setContrast(values.contrast);
    info.setGamma(values.gamma);
}

// Sets the values and shows the picture with them. When showing fails the
// values before come back, the sliders follow them (syncSliders) and the
// picture is shown again as it was; then the failure goes on to the
// caller.
template <class TShow, class TSyncSliders>
void changeColorTune(CImageModificationInfo& info, const SColorTuneValues& values, const TShow& show,
                     const TSyncSliders& syncSliders)
{
    const SColorTuneValues before = colorTuneOf(info);
    setColorTune(info, values);
    try {
        show();
    } catch (...) {
        setColorTune(info, before);
        syncSliders();
        show();
        throw;
    }
}

}
