// Helpers the system service's file operations share (SystemFiles.cpp,
// SystemFileMoves.cpp, SystemUniqueNames.cpp). Paths come from
// uriToNativePath; only file URIs name files, every other URI becomes the
// empty path, which the system calls reject. No operation takes the system
// lock.
#pragma once

#include "korvo/String.h"
#include "winapi/kernel32.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace korvo::win32::systemfiles {

// The wide text without the 0 units a String may end with.
std::u16string wideTextWithoutEndZeros(const String& text);

// A terminated UTF-16 copy of a path for the system calls.
class SWidePath {
public:
    explicit SWidePath(const String& path) : m_units(wideTextWithoutEndZeros(path)) {}
    operator LPCWSTR() const { return m_units.c_str(); }

private:
    std::u16string m_units;
};

String withoutTrailingSeparators(const String& path);

// Fills every placeholder in one pass, so text put in for one placeholder is
// never read as another.
String fillPlaceholders(const String& text, std::initializer_list<std::pair<const char16_t*, String>> values);

uint32_t nextRandomNumber();

inline bool isRealFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
        && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// The deletions below are defined in SystemFiles.cpp.

// Deletes one file, link or other non-folder; read-only files too. A link
// is deleted itself and its target's attributes are never touched.
bool deleteFileAt(const String& path);

// `folder` ends with "/". Links inside are deleted as links: the walk never
// leaves the tree.
bool deleteTreeAt(const String& folder);

}
