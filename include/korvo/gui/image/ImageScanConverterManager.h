// The registry of scan-converter factories, and the process-wide one that
// images and scaling scans use when no factory is named. The GUI package
// makes the global manager with the RGBA factory when it starts and releases
// it when it stops; the static set-up releases one left over at exit.
//
// No lock: factories are added and removed while packages start and stop, on
// the GUI thread.
#pragma once

#include "korvo/Array.h"
#include "korvo/Object.h"
#include "korvo/gui/image/ImageScanConverter.h"

namespace korvo::gui {

class CImageScanConverterManager : public CObject, public IImageScanConverterManager {
public:
    CImageScanConverterManager();

    // The first converter of the factories from the last added to the first.
    P<IImageScan> createConverter(P<IImageScan> source, const IPixelFormat* format) override;
    // CImageConversionError "No suitable converter could be created from
    // '<source format>' to '<format>'." when no factory converts.
    P<IImageScan> mustCreateConverter(P<IImageScan> source, const IPixelFormat* format) override;
    void addFactory(P<IImageScanConverterFactory> factory) override;
    bool removeFactory(const IImageScanConverterFactory* factory) override;

private:
    P<CArray> m_factories;
};

// Null while the GUI package is not started.
extern P<IImageScanConverterManager> imageScanConverterManager;

// imageScanConverterManager; CError while there is none.
P<IImageScanConverterManager> getImageScanConverterManager();

}
