// File names the file system allows that the program's command line must
// carry whole, on a first start and on a second start's hand-over.
#pragma once

#include "lumivex/shell/NarrowCommandLine.h"
#include "lumivex/util/CommandLineToken.h"
#include "lumivex/util/FileNameText.h"

#include <string>
#include <vector>

namespace commandlinetest {

inline const std::vector<std::string> fileNames = {
    "photo.jpg",
    "my photo.jpg",
    "say \"cheese\".jpg",
    "\"quoted\".jpg",
    "\"",
    "a\"\"b.jpg",
    "ends with a backslash\\",
    "back\\\"slash.jpg",
    "tab\there.jpg",
    "  two leading blanks.jpg",
    "trailing blank ",
    "caf\xE9.jpg",
    "\xC3\xA4rger \xF0\x9F\x98\x80.png",
    "\xED\xA0\x80 surrogate bytes.jpg",
    "\xFF\xFE.bmp",
    "cut \xC3",
    "-u",
};

// The argument a command line of `bytes` gives the program, as the bytes of
// a file name: what the entry hands to the application object and what the
// running instance reads from a hand-over are read alike.
inline std::string argumentOf(const std::string& bytes)
{
    return lvx::fileNameBytesOf(lvx::firstCommandLineToken(lvx::commandLineText(bytes)));
}

}
