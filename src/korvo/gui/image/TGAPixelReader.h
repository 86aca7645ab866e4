// Reads the pixel data of a TGA file, which follows the header, the ID and
// the colour map, into a buffer of width x height pixels in file order.
//
// Raw data is one readFully. Run-length data is read in blocks, each no
// larger than the fewest bytes the rest of the image can take (one packet of
// one pixel per 128 pixels), so no byte after the image is taken from the
// stream. Packets may cross row ends; a packet that would run past the last
// pixel is cut to the pixels left. A stream that ends first throws
// CEndOfStreamError.
#pragma once

#include "korvo/gui/image/TGAHeader.h"

#include "korvo/Streams.h"

#include <cstdint>

namespace korvo::gui {

// The buffer holds header.pixelCount() x header.bytesPerPixel() bytes.
void readTGAPixels(IInStream& stream, const STGAHeader& header, uint8_t* pixels);

}
