// The metadata of a picture whose pixels were turned, with Exiv2. Viewers
// show a picture file through the orientation it declares (TIFF tag 274,
// which is Exif.Image.Orientation, and Xmp.tiff.Orientation), a turn or a
// mirror of the stored pixels; the picture tools show the stored pixels.
// When a user turns them, a declared mirror must turn with them, so that
// viewers show the file turned the same way: turned by a quarter, a mirror
// left to right becomes one top to bottom and the mirror across one
// diagonal the one across the other. Turns (and a half turn of anything)
// stay as they are. The embedded Exif thumbnail still shows the pixels
// unturned and goes.
#pragma once

#include <cstdint>
#include <string>

namespace Exiv2 {
class Image;
}

namespace lvx {

// The orientation that shows pixels turned by `angle` (degrees, clockwise)
// as `orientation` showed them before, turned by it: 2 and 4, 5 and 7
// swap for an odd number of quarter turns. Any other value, and any angle
// that is not a whole number of quarter turns, keeps it.
int64_t orientationAfterTurn(int64_t orientation, int32_t angle);

// Gives the picture's metadata in memory the orientations of pixels turned
// by `angle` and, unless the angle is a whole number of turns, no Exif
// thumbnail; true when anything changed.
bool turnMetaData(Exiv2::Image& picture, int32_t angle);

// turnMetaData on the file's metadata, which is written back only when it
// changed (Exiv2 may replace the file). Exiv2's errors (std::exception),
// of a file it cannot read or write, reach the caller.
void turnMetaDataOfFile(const std::string& path, int32_t angle);

}
