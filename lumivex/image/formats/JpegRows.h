// Decoding a JPEG's rows with libturbojpeg, taking a decoding that ended
// with a warning only when the decoder wrote every row: libturbojpeg also
// reports a warning when its decoder warned and then stopped on an error,
// with rows it never wrote left as they were.
#pragma once

#include "lumivex/image/formats/TurboJpegHandle.h"

#include "korvo/Geometry.h"

#include <cstdint>
#include <span>

namespace lvx {

enum class EJpegWarnings { accepted, refused };

// Decodes the picture into rows of blue, green, red and 0xFF, `stride`
// bytes apart (positive), at `size`, one of libturbojpeg's scalings of the
// picture. True when every row was written; with `accepted`, a decoding
// that warned counts too (a cut file, whose missing rows the decoder
// fills), one that stopped does not; `warned` (when not null) tells
// whether the decoding that counted warned. A file of more than
// libturbojpeg's limit of scans (500) is refused: each scan is decoded over
// the whole picture.
bool decodeJpegRows(const CTurboJpeg& decoder, std::span<const uint8_t> bytes, uint8_t* rows, korvo::CSize size,
                    int32_t stride, EJpegWarnings warnings, bool* warned = nullptr);

}
