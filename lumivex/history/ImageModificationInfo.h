// An operation history with the picture's colour-tune values (brightness,
// contrast, gamma; 0, 0 and 1 are neutral) and their values as last read
// from or written to the history file.
#pragma once

#include "lumivex/history/operations/OperationHistory.h"

#include <utility>

namespace lvx {

class CImageModificationInfo : public COperationHistory {
public:
    virtual void setBrightness(double value) { brightness = value; }
    virtual void setContrast(double value) { contrast = value; }
    virtual void setGamma(double value) { gamma = value; }

    // The three values of the section from an ini file (defaults 0, 0, 1);
    // the saved copies follow.
    void readIniValues(const korvo::String& file, const korvo::String& section);
    // The values of "colortunevalues" in the image element; missing ones
    // stay. The saved copies follow in every case.
    void readXMLValues(wxXmlNode& imageElement);
    // Appends "colortunevalues" with the current values.
    void writeXMLValues(wxXmlNode& imageElement);

    double brightness = 0.0;
    double contrast = 0.0;
    double gamma = 1.0;
    double savedBrightness = 0.0;
    double savedContrast = 0.0;
    double savedGamma = 1.0;

protected:
    CImageModificationInfo() = default;
    // Over the given original picture, shared.
    explicit CImageModificationInfo(korvo::P<korvo::gui::IImage> original) : COperationHistory(std::move(original))
    {
    }
    // Keeps the values as saved.
    void markValuesSaved();
};

}
