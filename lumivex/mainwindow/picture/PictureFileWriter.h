// Writing a rendered picture over a picture file (or to a new one) without
// ever losing the file: the picture tools' save (IImageTools::saveImageWith)
// writes the picture into one temporary file beside the target, the
// metadata of the source file is copied into that file, which is then
// flushed and renamed over the target, keeping the target's permission
// bits (a target marked read-only gets its owner's write bit).
// The picture keeps the form of the source file (the target when there is
// no source). Whatever fails, the target keeps its old bytes, the
// temporary file is removed and the picture tools' save error
// (SaveError.h) reaches the caller. A failed metadata copy only
// logs (MetaDataCopy.h), and the picture is written again without it.
#pragma once

#include "lumivex/image/ImageTools.h"

#include "korvo/URI.h"
#include "korvo/gui/image/Image.h"

#include <cstdint>

namespace lvx {

// `format` is a FreeImage format number; `metaDataSource` may be null.
// The picture shows the source's pixels turned by `turn` (degrees,
// clockwise), which the metadata copy turns its orientation by.
void writePictureFile(IImageTools& tools, korvo::gui::IImage& picture, const korvo::IURI& target, int32_t format,
                      const korvo::IURI* metaDataSource, int32_t turn);

}
