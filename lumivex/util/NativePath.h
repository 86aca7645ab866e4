// A native path in the two forms the picture code hands on: the bytes that
// FreeImage and libturbojpeg open, and the UTF-16 text of the Win32 layer
// (a name's bytes that are no UTF-8 as FileNameText.h writes them).
#pragma once

#include "korvo/String.h"

#include <string>

namespace lvx {

std::string utf8PathOf(const korvo::String& path);
std::u16string widePathOf(const std::string& utf8Path);

}
