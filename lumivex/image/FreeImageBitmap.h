// FreeImage bitmaps held by a unique pointer, released with FreeImage_Unload
// on every path.
#pragma once

#include <FreeImage.h>
#include <memory>

namespace lvx {

struct SBitmapUnloader {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using UBitmap = std::unique_ptr<FIBITMAP, SBitmapUnloader>;

}
