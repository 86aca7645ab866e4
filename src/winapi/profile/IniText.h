// The text of an ini file and the lookup of one value in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace winapi {

// The file's bytes as UTF-16: UTF-16LE after its byte-order mark, else
// UTF-8 (without a byte-order mark) when every byte sequence is valid UTF-8,
// else Latin-1.
std::u16string decodeIniText(std::string_view bytes);

// The value of the first key `key` (compared ignoring ASCII case) in the
// first section named `section`, else, when no section has that very name,
// in the first whose name differs only in ASCII case (names of files that
// differ only in case are sections of their own); blanks around it and one
// pair of enclosing quotes removed. Nothing when the section or the key is
// missing.
std::optional<std::u16string> findIniValue(std::u16string_view text, std::u16string_view section,
                                           std::u16string_view key);

}
