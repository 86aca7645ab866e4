// The sections of an older ini history file that belong to the pictures
// beside a picture whose names differ from its own only in case: the reader
// finds a section ignoring case when none has the very name, and such a
// section is the twin's, never the picture's.
#pragma once

#include "korvo/String.h"
#include "korvo/URI.h"

#include <string>
#include <vector>

namespace lvx {

// The picture's name as its section names it (escaped, ASCII).
std::string iniSectionNameOf(const korvo::String& pictureName);

// The section names of the other pictures in the picture's folder whose
// names differ from its own only in ASCII case.
std::vector<std::string> caseTwinSectionsOf(const korvo::IURI& picture);

}
