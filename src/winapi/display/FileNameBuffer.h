// The texts of the open and save dialogs in their Win32 forms: the filter
// list, the name the dialog starts with, the default extension and the
// buffer that receives the chosen files.
#pragma once

#include "winapi/comdlg32.h"

#include <string>
#include <vector>

namespace winapi {

struct FileFilter {
    std::u16string description;
    // Split at ";", empty ones dropped.
    std::vector<std::u16string> patterns;
};

// The pairs of a filter list (description, patterns), up to the empty text
// that ends it; a description without its patterns is dropped.
std::vector<FileFilter> parseFileFilters(LPCWSTR list);

// The text in lpstrFile when the dialog starts: up to its terminator, or
// nMaxFile units when it has none.
std::u16string initialFileText(const OPENFILENAMEW& dialog);

// The path with "." and the extension appended when its name (after the
// last "/") contains no "."; unchanged for a null or empty extension.
std::u16string withDefaultExtension(const std::u16string& path, LPCWSTR extension);

// Writes the chosen absolute paths into lpstrFile and sets nFileOffset and
// nFileExtension. One path is written whole, followed by two terminators.
// Several (with OFN_ALLOWMULTISELECT) are written as their common folder
// (no "/" at its end unless it is the root), then each name relative to it,
// each terminated, then one more terminator; nFileOffset is then where the
// first name starts. False with the error of CommDlgExtendedError when they
// do not fit: FNERR_BUFFERTOOSMALL, with the units needed in the first unit
// when that fits, or FNERR_INVALIDFILENAME when an offset would not fit its
// 16 bits or there is no path.
bool writeChosenFiles(const std::vector<std::u16string>& paths, OPENFILENAMEW& dialog, DWORD& error);

}
