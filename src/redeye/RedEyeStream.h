// The redo and undo streams of a red-eye correction. Both have one layout,
// all numbers little-endian:
//
//   int32 header length, header text ("Quillomar RedoStream RedEyes" or
//   "Quillomar UndoStream RedEyes", no terminator), int32 version 1,
//   double centre x, centre y, radius, int32 picture width W, height H,
//   int32 x0, x1, y0, y1 (the circle's box, clamped to the picture),
//   int32 word count n, then n int32 words: per row y0 .. y1 the x start,
//   the count c and c pixel words (0xAARRGGBB) of that row from x start on.
//
// The undo stream holds the pixels before the correction, the redo stream
// those after it; apart from the header and the pixel words the two are
// identical. The streams live in files of the picture's backup folder and
// are read back on every later load of the picture.
#pragma once

#include "korvo/Streams.h"
#include "redeye/CircleCorrection.h"
#include "redeye/PixelPlane.h"

#include <cstdint>
#include <vector>

namespace imgu {

inline constexpr char redoStreamHeader[] = "Quillomar RedoStream RedEyes";
inline constexpr char undoStreamHeader[] = "Quillomar UndoStream RedEyes";

// The streams of correcting the circle of the pixels, which stay as they are.
struct SRedEyeStreams {
    std::vector<uint8_t> redo;
    std::vector<uint8_t> undo;
};
SRedEyeStreams buildRedEyeStreams(const SConstPixelPlane& pixels, const CCircleCorrection& correction,
                                  double centreX, double centreY, double radius);

// Writes all the bytes; the stream stays open.
void writeAllBytes(korvo::IOutStream& stream, const std::vector<uint8_t>& bytes);

// Reads the whole stream, checks it against the pixels and only then writes
// its words into them. A stream with another header (or too short for one)
// is left after its header and changes nothing. A stream of a picture
// of another size is CError "CImageModifier::handleUndoRedo - Stream of
// another Image size"; one that ends early or whose records leave the
// picture or its word count is CError "CImageModifier::handleUndoRedo -
// damaged Stream". Errors of the stream itself pass through.
void applyRedEyeStream(const SPixelPlane& pixels, korvo::IInStream& stream);

}
