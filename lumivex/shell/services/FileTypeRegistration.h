// The program in the desktop's "Open with" list of every picture type it
// reads, for the current user: one desktop entry in
// $XDG_DATA_HOME/applications listing the MIME types of the picture tools'
// extensions. A type that neither the system's nor the user's MIME database
// knows gets a user MIME package of its own, which stays after a removal.
// The verb text of the registration is stored as "openWithValue", so a
// removal finds the entry after the language changed. GUI thread only.
#pragma once

#include "korvo/String.h"

#include <functional>
#include <string>
#include <vector>

namespace lvx {

// The XDG base folders the registration reads and writes.
struct SDesktopFolders {
    // $XDG_DATA_HOME, else ~/.local/share.
    std::string dataHome;
    // $XDG_DATA_DIRS, else /usr/local/share and /usr/share.
    std::vector<std::string> dataDirs;

    static SDesktopFolders fromEnvironment();
};

struct SFileTypeSetup {
    SDesktopFolders folders;
    std::string programPath;
    // Without the dot, in the picture tools' order.
    std::vector<std::string> extensions;
    // "Open with Quillomar Lumivex 3", localized.
    korvo::String verb;
    // Runs a desktop database tool given as its argument vector.
    std::function<void(const std::vector<std::string>&)> runTool;

    // The program's own: its path, its picture tools, its language, and the
    // tools update-desktop-database and update-mime-database where they are
    // installed.
    static SFileTypeSetup standard();
};

// Removes an earlier registration, then writes "openWithValue" (the verb
// without U+0000; the English verb when nothing else is left), the user
// MIME packages of unknown types and the desktop entry. Throws CError at
// the first write that fails; what was written before stays.
void registerFileExtensions(const SFileTypeSetup& setup);
// Deletes the desktop entry of the stored verb (an empty one too, which
// earlier registrations stored) and "openWithValue"; nothing when no verb
// is stored. Never throws for a missing entry.
void unRegisterFileExtensions(const SFileTypeSetup& setup);

// The same with the standard setup, when feature 2 is on.
void registerFileExtensions();
void unRegisterFileExtensions();
// Asks the next start to register again (after a change of language).
void requestShellExtensionUpdate();

// The desktop entry's file name for a verb: "lumivex-" + the verb with "/"
// and control characters replaced by "_" + ".desktop", the verb's part cut
// at a character so that the name takes at most 240 bytes (a file name's
// 255 less room for the temporary name of its replacement).
std::string desktopEntryNameOf(const korvo::String& verb);
// The program path as the first argument of an Exec line: quoted, with the
// quoting and the value escapes of desktop entries and "%" doubled.
std::string desktopExecArgument(const std::string& path);

}
