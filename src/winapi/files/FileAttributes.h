// What the layer reports about a file or folder on disk: its attribute word,
// times and size, read from statx and two extended attributes.
//
// Attribute word: DIRECTORY for folders; READONLY when the owner may not
// write; HIDDEN when the name starts with "." (other than "." and "..") or
// the extended attribute "user.hidden" holds "1"; REPARSE_POINT for a
// symbolic link, whose other values are those of its target when the target
// exists; NORMAL when no other bit applies. Folders have size 0.
#pragma once

#include "winapi/kernel32.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace winapi {

inline constexpr const char* hiddenAttribute = "user.hidden";

struct FileFacts {
    DWORD attributes = 0;
    FILETIME creationTime{};
    FILETIME lastAccessTime{};
    FILETIME lastWriteTime{};
    uint64_t size = 0;
    bool isSymbolicLink = false;
};

// False with errno set when the path cannot be examined.
bool readFileFacts(const std::string& path, FileFacts& facts);

// Copies the facts into the fields that WIN32_FILE_ATTRIBUTE_DATA and
// WIN32_FIND_DATAW share.
template <class Data>
void copyFileFacts(const FileFacts& facts, Data& data)
{
    data.dwFileAttributes = facts.attributes;
    data.ftCreationTime = facts.creationTime;
    data.ftLastAccessTime = facts.lastAccessTime;
    data.ftLastWriteTime = facts.lastWriteTime;
    data.nFileSizeHigh = static_cast<DWORD>(facts.size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(facts.size & 0xFFFFFFFFu);
}

// The last component of a path, trailing "/" ignored; empty for "/".
std::string_view lastPathComponent(std::string_view path);
// A name that starts with "." and is neither "." nor "..".
bool isDotName(std::string_view name);
// "user.hidden" is set to "1" on the file (links followed).
bool hasHiddenMark(const std::string& path);

// Sets the last error for a failed extended-attribute call: ERROR_NOT_SUPPORTED
// where the file system keeps none, else the errno mapping.
void setLastErrorOfExtendedAttribute(int error);

}
