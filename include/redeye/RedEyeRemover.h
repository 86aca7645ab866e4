// The red-eye remover: finds red eyes in a rectangle of a picture and
// corrects them, in place or as a pair of redo and undo streams that
// handleUndoRedo applies later (also to a picture loaded again).
//
//     imgu::IRedEyeRemover* remover = imgu::createRedEyeRemover();
//     remover->init(picture);                  // the working format only
//     int32_t eyes = remover->doRedEyeScan(x, y, width, height, reactor);
//     remover->writeRedEyeUndoRedo(0, redoFile, undoFile);
//     ...
//     remover->destroy();
//
// A plain interface without reference counting: the creator deletes it with
// destroy. Failures are korvo::CError with fixed English texts. Scans,
// corrections and stream writing need a successful init; the eye operations
// also refuse the results of a cancelled scan. Streams stay valid after any
// later init or scan. GUI thread only.
#pragma once

#include "korvo/P.h"
#include "korvo/URI.h"
#include "korvo/gui/image/Image.h"
#include "redeye/ProgressReactor.h"

#include <cstdint>

namespace imgu {

class IRedEyeRemover {
public:
    // Prepares the detection on the picture, which must be an RGBA image in
    // the working format (32 bits: bytes blue, green, red, alpha). Pictures
    // larger than 2500 pixels on a side are scanned on a copy scaled down to
    // 2500; the eyes found are corrected at full resolution.
    virtual void init(korvo::gui::IImage* picture) = 0;
    // Scans the rectangle (picture coordinates; a negative width or height
    // counts from the other corner) and answers the number of eyes found.
    virtual int32_t doRedEyeScan(int32_t x, int32_t y, int32_t width, int32_t height, IProgressReactor* reactor) = 0;
    virtual int32_t getRedEyeCount() = 0;
    // The eye's circle in picture coordinates; an index out of range leaves
    // the outputs as they are.
    virtual void getRedEyeInfo(int32_t index, double& centreX, double& centreY, double& radius) = 0;
    // Correct the picture's pixels in place; the picture must have the size
    // and format of the one given to init. An eye index out of range, or an
    // eye without a refined area, changes nothing.
    virtual void removeRedEyeInCircle(korvo::gui::IImage* picture, double centreX, double centreY,
                                      double radius) = 0;
    virtual void removeRedEye(korvo::gui::IImage* picture, int32_t index) = 0;
    // Write the streams of a correction of the picture given to init, which
    // itself stays as it is. The eye form answers -1 and writes nothing for
    // an eye without a refined area (or an index out of range), else 0.
    virtual void writeCircleUndoRedo(double centreX, double centreY, double radius, korvo::IURI* redoTarget,
                                     korvo::IURI* undoTarget) = 0;
    virtual int32_t writeRedEyeUndoRedo(int32_t index, korvo::IURI* redoTarget, korvo::IURI* undoTarget) = 0;
    // A copy of the picture in the working format with the stream applied;
    // the picture itself is never changed. A stream of another kind is
    // ignored; a damaged one, or one made from a picture of another size, is
    // an error. Needs no init.
    virtual korvo::P<korvo::gui::IRGBAImage> handleUndoRedo(korvo::gui::IImage* picture, korvo::IURI* source) = 0;
    virtual void destroy() = 0;
    // Internal data of the last completed scan as a new picture: 1 skin
    // mask, 2 white mask, 3 pixel classes, 4 eye mask, 5 and 7 the refined
    // areas, 6 the eye circles, 8 the corrected eyes, any other kind the
    // scanned pixels.
    virtual korvo::P<korvo::gui::IRGBAImage> getDebugImage(int32_t kind) = 0;

protected:
    virtual ~IRedEyeRemover() = default;
};

// A new remover, or null when memory is exhausted.
IRedEyeRemover* createRedEyeRemover();

}
