// The names of the central backup database: escaped folder names, the hash
// of a picture folder's address, the backup base folder names, the
// backup-ID file name, and the check of a backup-ID text read from a
// picture folder (which anyone with access to that folder can write).
#pragma once

#include "korvo/String.h"

#include <cstdint>

namespace lvx {

// The longest backup-ID text: a base folder name of 127 characters, "/"
// and a backup folder name of 8.
inline constexpr int32_t maxBackupIDLength = 136;
// A base folder name keeps at most this many characters of the escaped
// address.
inline constexpr int32_t maxEscapedBaseLength = 118;

// Every code point below 0x20, '"', '%', '*', '/', ':', ';', '<', '>',
// '?', '\', '|', the surrogates and every code point above 0xFFFF become
// "%xx" for each byte of their UTF-8 form (lower-case hex digits).
korvo::String escapeName(const korvo::String& text);
// h = c ^ (h >> 2) ^ (h << 3) over the code points, from h = 0.
uint32_t hashSourceText(const korvo::String& text);
// The last 118 characters of the escaped address text, "_" and the hash of
// the unescaped text as 8 upper-case hex digits.
korvo::String backupBaseFolderName(const korvo::String& sourceFolderText);
// "_lumivexBackupID_" followed by the escaped user name.
korvo::String backupIDFileName(const korvo::String& userName);
// A name as backupBaseFolderName makes them: at least one character, "_"
// and 8 upper-case hex digits, nothing that the escape replaces.
bool isBackupBaseFolderName(const korvo::String& name);
// "<base>/<backup>": two plain names, neither empty, "." or "..", neither
// holding "/" or "\", the first shaped like a base folder name.
bool isBackupIDText(const korvo::String& text);

}
