// Reading pixels line by line, top to bottom, in a known pixel format,
// whatever holds them: an image's plain scan, a converter over another scan,
// a scaling scan.
//
//     scan->rewind();                  // or a new scan: before line 0
//     while (scan->nextLine())
//         use(scan->getLine(0), scan->getLineSize(0));
//
// Lines are packed pixels of the scan's format from the area's left edge. The
// line memory belongs to the scan (or is the image's own) and stays valid
// until the scan moves or goes; callers copy what they keep. Only plane 0
// exists; another plane is CInvalidArgError. A scan belongs to one thread.
#pragma once

#include "korvo/Geometry.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/gui/image/PixelFormat.h"

#include <cstdint>

namespace korvo::gui {

class IImageScan : public virtual IBase {
public:
    // The area covered.
    virtual CRect getRect() const = 0;
    virtual P<IPixelFormat> getPixelFormat() const = 0;
    virtual const uint8_t* getLine(int32_t plane) = 0;
    virtual int32_t getLineSize(int32_t plane) const = 0;
    // -1 before the first line.
    virtual int32_t getLineIndex() const = 0;
    // False, and no move, when there is no further line.
    virtual bool nextLine() = 0;
    // Moves on by up to count lines, never past the last one; answers the
    // lines moved (0 for a count below 1).
    virtual int32_t skipLines(int32_t count) = 0;
    // Back before the first line.
    virtual void rewind() = 0;
};

}
