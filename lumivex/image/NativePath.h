// A native path in the two forms the picture code hands on: the UTF-8 bytes
// that FreeImage and libturbojpeg open, and the UTF-16 text of the Win32
// layer.
#pragma once

#include "korvo/String.h"

#include <string>

namespace lvx {

std::string utf8PathOf(const korvo::String& path);
std::u16string widePathOf(const std::string& utf8Path);

}
