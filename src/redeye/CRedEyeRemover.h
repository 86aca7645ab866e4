// The red-eye remover (RedEyeRemover.h): the picture given to init, the
// working copy on which the detection runs (scaled down when a side exceeds
// largestScannedSide), the buffers and results of the last scan (the
// buffers of the scaled frame kept for the next).
//
// States: empty after creation or a failed init; initialised after init
// (picture and working copy set, no eyes); scanned after a scan that ran to
// its end. A scan that fails or is cancelled leaves no eyes behind, and the
// eye operations refuse to run until the next init or completed scan.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/P.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "redeye/CAdvancedRedPixelCollector.h"
#include "redeye/CImageModifier.h"
#include "redeye/EyeMask.h"
#include "redeye/RedEyeRemover.h"
#include "redeye/ScanBuffer.h"

#include <vector>

namespace imgu {

// The longest side scanned: a larger picture is scanned on a copy scaled down
// to it (some 4 megapixels), so that the scan of a whole 24-megapixel picture
// takes about a second; the eyes found are corrected at full resolution.
inline constexpr int32_t largestScannedSide = 2500;

class CRedEyeRemover : public IRedEyeRemover {
public:
    CRedEyeRemover() = default;
    CRedEyeRemover(const CRedEyeRemover&) = delete;
    CRedEyeRemover& operator=(const CRedEyeRemover&) = delete;

    void init(korvo::gui::IImage* picture) override;
    int32_t doRedEyeScan(int32_t x, int32_t y, int32_t width, int32_t height, IProgressReactor* reactor) override;
    int32_t getRedEyeCount() override { return eyeCount; }
    void getRedEyeInfo(int32_t index, double& centreX, double& centreY, double& radius) override;
    void removeRedEyeInCircle(korvo::gui::IImage* picture, double centreX, double centreY, double radius) override;
    void removeRedEye(korvo::gui::IImage* picture, int32_t index) override;
    void writeCircleUndoRedo(double centreX, double centreY, double radius, korvo::IURI* redoTarget,
                             korvo::IURI* undoTarget) override;
    int32_t writeRedEyeUndoRedo(int32_t index, korvo::IURI* redoTarget, korvo::IURI* undoTarget) override;
    korvo::P<korvo::gui::IRGBAImage> handleUndoRedo(korvo::gui::IImage* picture, korvo::IURI* source) override;
    void destroy() override;
    korvo::P<korvo::gui::IRGBAImage> getDebugImage(int32_t kind) override;

private:
    ~CRedEyeRemover() override = default;

    void releaseScan();
    // CError "CRedEyeRemover::<operation> - not initialized" without a
    // successful init; the scan form also after a scan that did not end.
    void requireInit(const char* operation) const;
    void requireScanResults(const char* operation) const;
    // The picture as an RGBA image of the initialised picture's format and
    // size, or CError.
    korvo::P<korvo::gui::IRGBAImage> checkedPicture(korvo::gui::IImage* picture) const;
    bool isEye(int32_t index) const { return index >= 0 && index < eyeCount; }
    // The scan rectangle's pixels of the picture given to init.
    std::vector<uint8_t> copyRectOfPicture() const;
    korvo::P<korvo::gui::IRGBAImage> imageOf(const uint8_t* pixels, int32_t width, int32_t height) const;

    korvo::P<korvo::gui::IRGBAImage> sourceImage;
    korvo::P<korvo::gui::IRGBAImage> workingCopy;
    // The scaled frame and the classifier's outputs, kept for the next scan.
    CScanBuffer rectPixels;
    CScanBuffer skinMask;
    CScanBuffer whiteMask;
    CScanBuffer classImage;
    SEyeMask eyeMask;
    korvo::P<CAdvancedRedPixelCollector> collector;
    korvo::P<CImageModifier> modifier;
    korvo::CRect rect;
    korvo::CRect scaledRect;
    korvo::CSize sourceSize;
    korvo::CSize workingSize;
    double scale = 1.0;
    // The working copy's (ColourMeasures.h exposureOf).
    double exposure = 1.0;
    korvo::gui::CRGBAPixelFormat pixelFormat{32, 8, 16, 8, 8, 8, 0, 8, 24};
    int32_t eyeCount = 0;
    // Set while a scan runs and kept when it does not end.
    bool m_scanUnfinished = false;
};

}
