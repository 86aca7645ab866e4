// The shell namespace of the layer: what each item-ID list names, and the
// names, attributes, icons and children of those places.
//
// Item data (after the 16-bit size) starts with a type byte:
//   0x1F 'C'          the computer (a child of the desktop, no disk path)
//   0x1F 'H'          the home folder (a child of the desktop)
//   0x2F mount-point  a volume (a child of the computer): its absolute,
//                     normalized mount point ("/", "/media/usb")
//   0x31 name         one path segment below a disk folder
// Paths and names are the file system's bytes, whatever their encoding; the
// wide texts of the calls carry them as Utf.h's file names do, and a shown
// name is the readable form of those bytes.
// Lists come from outside (shellid URIs), so every item is checked: a list
// that names nothing is refused, never guessed at.
#pragma once

#include "winapi/shell32.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winapi::shell {

enum class EPlace { desktop, computer, home, volume, path };

struct SLocation {
    EPlace place = EPlace::desktop;
    // The disk path of home, volume and path places.
    std::string path;
};

// The place an absolute list names; nothing for a list that names none.
std::optional<SLocation> resolve(std::string_view absoluteRun);
std::optional<SLocation> resolve(const ITEMIDLIST* absoluteList);

// Item data (type byte included).
std::string computerItem();
std::string homeItem();
std::string volumeItem(const std::string& mountPoint);
std::string segmentItem(std::string_view name);

// The list (as a byte run without terminator) relative to the folder at
// `folderRun` for a parse name: absolute disk paths and the computer's parse
// name from the desktop and the computer, relative paths from disk folders.
// The item must exist.
HRESULT parseName(std::string_view folderRun, const SLocation& folder, const std::u16string& name,
                  std::string& relativeRun);

// The absolute list (byte run) of an absolute disk path that exists.
HRESULT parseDiskPath(const std::string& path, std::string& absoluteRun);

HRESULT attributesOf(const SLocation& location, SFGAOF& attributes);
std::u16string displayNameOf(const SLocation& location, SHGDNF flags);
int iconIndexOf(const SLocation& location, bool opened);

// The child items (data, type byte included) of a folder place, sorted.
HRESULT childrenOf(const SLocation& folder, SHCONTF flags, std::vector<std::string>& children);

// Whether the place is a folder one can bind to.
HRESULT checkFolder(const SLocation& location);

// A new task-memory copy of the text with its terminator.
LPWSTR newTaskText(const std::u16string& text);

// The run of an item-ID list's bytes without its terminator.
std::string runOf(const ITEMIDLIST* list);

}
