// The TIFF pictures of the layouts FreeImage gets wrong, decoded with
// libtiff's RGBA reader (TiffSampleLayout.h says which), into the bitmap
// FreeImage would give for them, or straight into a picture: 32 bits a pixel, rows from the bottom,
// marked transparent when the picture has an alpha. FreeImage reads TIFF
// files with the same libtiff, so no library is added to the process.
//
// The reader decodes the file's first directory, read from its bytes in
// memory (TiffMemoryReader.h), set up as TiffRgbaSetUp.h says: as it is
// stored, whatever orientation the file declares, its alpha plain.
#pragma once

#include "lumivex/image/formats/FreeImageBitmap.h"
#include "lumivex/image/formats/TiffScreening.h"

#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/gui/image/Image.h"

#include <string>

namespace lvx {

// Null when the file cannot be read, libtiff reads its first directory
// otherwise than the screen did, or reports an error or a warning that
// loses pixels while it reads it (TiffReports.h).
UBitmap decodeTiffWithRgbaReader(const std::string& path, const STiffFileScreen& file,
                                 const korvo::String& pathText);

// The picture of the file, the reader's rows given straight to it
// (DecodedPicture.h): the pixels and alpha toRGBAImage gives of
// decodeTiffWithRgbaReader's bitmap; null alike.
korvo::P<korvo::gui::IImage> decodeTiffPictureWithRgbaReader(const std::string& path, const STiffFileScreen& file,
                                                             const korvo::String& pathText);

}
