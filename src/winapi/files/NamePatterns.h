// Win32 file-name patterns: "*" matches any run of characters, "?" one
// character, letters A-Z match ignoring case, and a pattern ending in ".*"
// also matches names without an extension (so "*.*" matches everything).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace winapi {

bool matchesNamePattern(std::u32string_view pattern, std::u32string_view name);

// The code points of strict UTF-8; nothing for text that is no UTF-8.
std::optional<std::u32string> decodeUtf8(std::string_view text);

}
