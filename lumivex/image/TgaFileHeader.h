// The header of a TGA file, read before FreeImage sees the file: FreeImage
// reads a file whose ID or colour map runs past its end beyond that end, and
// then returns a bitmap that is none.
#pragma once

#include "korvo/gui/image/TGAHeader.h"

#include <optional>
#include <string>

namespace lvx {

// The file's header when the file holds all of it and the ID and the colour
// map that follow it; none otherwise, or when the file cannot be read.
std::optional<korvo::gui::STGAHeader> readTgaHeaderInsideFile(const std::string& utf8Path);

}
