// The small text files of the backup databases ("_sourceID" and the
// backup-ID file): UTF-8 without byte order mark or line end.
#pragma once

#include "korvo/String.h"
#include "korvo/URI.h"

#include <cstdint>

namespace lvx {

inline constexpr int32_t noTextLimit = -1;

// A regular file, or a link to one; asked without opening it.
bool isRegularFile(const korvo::IURI& file);
// The file's text, or the null string when it is missing, not a regular
// file, unreadable, larger than 5 bytes per allowed character (without a
// log entry) or longer than the limit ("Contents too long."). Failures are
// logged with the file's address; nothing is thrown.
korvo::String readTextFile(const korvo::IURI& file, int32_t maxCharacters);
// Replaces the file in one step (temporary file beside it, flushed and
// renamed). A failure is logged and thrown as korvo::CFileError.
void writeTextFile(const korvo::IURI& file, const korvo::String& text);

}
