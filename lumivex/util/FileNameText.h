// File names as the file system stores them (bytes) and as framework text.
// Bytes that are UTF-8 text read as that text; each other byte b becomes the
// lone unit U+DC00 + b, the form the Win32 layer gives and takes for such
// names, so that every name the file system allows survives the way back.
#pragma once

#include "korvo/String.h"

#include <string>
#include <string_view>

namespace lvx {

korvo::String stringOfFileName(std::string_view bytes);
// The bytes of a file name; other lone surrogates are written as the
// framework's UTF-8 writes them.
std::string fileNameBytesOf(const korvo::String& name);
// A file name (or path) as it is shown: each byte that is no UTF-8 read as
// Latin-1, one of the control characters 0x80 to 0x9F as U+FFFD. Not the
// way back to the file.
korvo::String readableFileName(const korvo::String& name);
}
