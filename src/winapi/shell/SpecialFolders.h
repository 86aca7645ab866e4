// The folders behind the special folder numbers, from the XDG base and user
// directories.
#pragma once

#include <optional>
#include <string>

namespace winapi {

// $HOME, else the password database's home folder; nothing when neither is
// an absolute path.
std::optional<std::string> homeFolder();

// The value of `key` (such as "XDG_PICTURES_DIR") in
// ${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs. Only the forms
// KEY="$HOME/..." and KEY="/absolute/..." are taken (the file is read as
// data, never run); escapes \" \\ \$ \` are honoured. Nothing when the file,
// the key or a usable value is missing.
std::optional<std::string> userDirectory(const char* key);

// The path of a CSIDL number (flags removed), and whether it is a data folder
// that is created when missing; nothing for numbers without a disk folder
// here (the desktop and the computer among them).
struct SSpecialFolder {
    std::string path;
    bool createWhenMissing = false;
};
std::optional<SSpecialFolder> specialFolderPath(int csidl);

}
