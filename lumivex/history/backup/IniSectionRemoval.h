// Taking one picture's section out of an older ini history file that several
// pictures share, and telling whether the section read for a picture is
// another's. Sections are found as the ini reader finds them: a line
// whose first non-blank character is "[" starts a section, and its name (up
// to the first "]", without surrounding blanks) is the name asked for, else,
// when no section has that very name, the first one that differs from it only
// in ASCII case. Everything outside the removed sections stays byte for byte,
// in the file's own encoding (UTF-16LE after its byte-order mark, else 8-bit).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lvx {

// The file's bytes without the picture's sections: their header lines and
// the lines up to the next header. Every section of exactly the name goes;
// without one, the first differing only in case goes, unless it is exactly
// the name of one of `otherPictures` (the escaped names of the folder's
// other pictures): it is theirs then, and nothing goes. Names are ASCII
// (escaped names).
std::string withoutIniSection(std::string_view bytes, std::string_view section,
                              std::span<const std::string> otherPictures = {});

// Whether the section the reader reads for the name is exactly that of one
// of `otherPictures`: no section has the very name, and the first that
// differs from it only in case is theirs.
bool iniSectionIsAnothers(std::string_view bytes, std::string_view section,
                          std::span<const std::string> otherPictures);

// Rewrites the file without the section, replacing it in one step
// (temporary file, flush, rename). False when the file cannot be read or
// written; it then keeps its bytes. A file without the section is not
// rewritten.
bool removeIniSection(const std::string& utf8Path, std::string_view section,
                      std::span<const std::string> otherPictures = {});

}
