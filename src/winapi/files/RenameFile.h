// rename(2) that keeps an existing target.
#pragma once

#include <string>

namespace winapi {

// Renames `from` to `to`, refusing an existing target with EEXIST, also where
// the file system has no RENAME_NOREPLACE. Answers 0 or an errno value.
int renameWithoutReplacing(const std::string& from, const std::string& to);

}
