// Carrying a picture's metadata (Exif, IPTC, XMP and the comment) over to a
// newly written file with Exiv2. Paths are UTF-8, handed to Exiv2 as they
// are. Exiv2 rewrites the target in place, so the target is always a file
// that the caller has just written and nobody else knows of yet.
#pragma once

#include "korvo/String.h"

#include <cstdint>
#include <string>

namespace lvx {

// The source's whole metadata replaces the target's; a file that Exiv2 does
// not take as a valid picture is skipped. The target holds the source's
// pixels turned by `turn` (degrees, clockwise): its metadata is turned with
// them (TurnedMetaData.h). Exiv2's errors (std::exception) reach the caller.
void copyMetaData(const std::string& targetPath, const std::string& sourcePath, int32_t turn);

// The picture format (a FreeImage format number) holds metadata that Exiv2
// writes: JPEG, TIFF and PNG.
bool carriesMetaData(int32_t format);

// copyMetaData for a format that carries metadata; false when the copy
// failed, which is logged on the channel "Exiv2" naming the source and
// `targetName`, and leaves the target without the source's metadata.
bool copyMetaDataIfSupported(int32_t format, const std::string& targetPath, const std::string& sourcePath,
                             int32_t turn, const korvo::String& targetName);

}
