// A lossless turn of a JPEG picture written from the coefficients libjpeg
// read: the compressor takes each turned block straight from the read
// blocks as it writes, so that the turn holds one set of coefficients, not
// a turned copy beside them. The file is the one libjpeg-turbo's own
// transform writes of a turn that leaves no edge block unturned (jpegtran
// -perfect -copy all): the same frame, tables and scan, every APPn and COM
// marker copied, the Exif picture size swapped where the turn swaps sides.
#pragma once

#include "lumivex/image/formats/JpegCodec.h"

struct jpeg_decompress_struct;
struct jvirt_barray_control;

namespace lvx {

// The turned file; empty when the picture is not made of whole blocks where
// the turn needs them (the edge that becomes the right or bottom one), or
// libjpeg stops. `decompress` has read every block into `blocks` and has
// kept the markers (CJpegDecoder::keepMarkers); its Exif marker's picture
// size is changed in place.
CJpegBytes writeTurnedCoefficients(jpeg_decompress_struct& decompress, jvirt_barray_control** blocks,
                                   EQuarterTurn turn);

}
