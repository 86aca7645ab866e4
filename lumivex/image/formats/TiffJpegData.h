// libtiff's JPEG decoder passes on only the first warning libjpeg gives in
// each strip or tile; damage after a harmless first warning (stray bytes
// before a marker, an unknown JFIF revision, a restart taken as due) goes
// unheard, its rows filled grey. Decoding each strip's or tile's JPEG
// stream again with this program's decoder hears every warning.
#pragma once

#include "korvo/String.h"

#include <string>
#include <tiffio.h>

namespace lvx {

// Whether libjpeg decodes the JPEG stream of every strip or tile of the
// directory, each with the directory's JPEG tables, without a warning that
// loses pixels (JpegDecoder.h); true for a directory of another
// compression. The first strip or tile that is not is logged with the path.
bool tiffJpegDataIsWhole(TIFF* tiff, const korvo::String& pathText);
// The same of the first directory of the file at the path, opened as
// CTiffFileReader opens it; false when it cannot be read.
bool tiffFileJpegDataIsWhole(const std::string& utf8Path, const korvo::String& pathText);

}
